/*
 * Prepares each treasure test with a board, a seeded gRandom and doubles that answer from fixture
 * state. The answers look at gPlayer and mUsableGear when they are called, so a helper may change
 * either in the middle of a test.
 */
#include "GorbFixture.h"

#include "code/GorbPower.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "support/DoubleRecorder.h"

#include <functional>

void GorbFixture::SetUp()
{
    GameFixture::SetUp();
    mpBoard = MakeBoard();
    DoubleReset();
    RandomSeed(&gRandom, 12345);
    DoubleAnswerWith<ShopItem*, int>("GetShopItemForGorbType", [](int type) -> ShopItem* {
        // The first match wins; records added after SetUp are found too.
        for (int i = 0; i < gPlayer->mNumShopItems; i++)
        {
            if (gPlayer->mShopItems[i].mGorbType == type)
                return &gPlayer->mShopItems[i];
        }
        return nullptr;
    });
    SetUsableGear({20, 21, 22, 23, 24, 25, 26, 27});
    SetHerbBagBought(false);
}

void GorbFixture::AddShopItem(int type, int timesBought)
{
    ShopItem& item = gPlayer->mShopItems[gPlayer->mNumShopItems++];
    // Assigning the whole record leaves nothing from an earlier one at this index.
    item = ShopItem{type, 215, 10, 1, 0, timesBought};
}

void GorbFixture::SetUsableGear(std::set<int> types)
{
    mUsableGear = std::move(types);
    // The lambda holds this, so it must not be called once the fixture is gone.
    DoubleAnswerWith<bool, int, int>("KnightSlotCanUseGorbType",
                                     [this](int, int type) { return mUsableGear.count(type) != 0; });
}

void GorbFixture::SetHerbBagBought(bool bought)
{
    DoubleAnswer("PlayerCanGatherHerbs", bought);
}

GameObject* GorbFixture::AddKnight(int objectType)
{
    return mpBoard->CreateObjectOfType(objectType);
}

GorbItem* GorbFixture::Equip(int knightType, int kind, int itemType, std::initializer_list<int32_t> affixes)
{
    GorbItem* pItem = KnightGetGorbItem(knightType, kind);
    // Clearing zeroes mNumAffixes, which the append below counts from.
    GorbItemClear(pItem);
    pItem->mGorbType = itemType;
    for (int32_t id : affixes)
        pItem->mAffixes[pItem->mNumAffixes++] = id;
    return pItem;
}

uint32_t GorbPeekNextRandom()
{
    // Drawing from a copy leaves gRandom where it was.
    Random copy = gRandom;
    return RandomNext(&copy);
}
