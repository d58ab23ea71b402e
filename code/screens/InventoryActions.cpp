#include "InventoryActions.h"

#include "Player.h"

#include "code/Gorb.h"
#include "core/XAssert.h"

struct ShopStockEntry
{
    int32_t mGorbType;
    int32_t mPrice;             // candy
    int32_t mSlot;
};

static const ShopStockEntry sShopStartingStock[] = {
    {GORB_HEART_CONTAINER, 100, 215},
    {GORB_DIAMOND_CANDIES, 200, 216},
    {GORB_HERB_BAG, 400, 217},
    {GORB_HEALING_HEARTS, 600, 218},
};

void PlayerAddShopItem(Player* pPlayer, int type, int price, int slot)
{
    XASSERT(pPlayer->mNumShopItems < MAX_SHOP_ITEMS);
    pPlayer->mShopItems[pPlayer->mNumShopItems++] = ShopItem{type, slot, price, 1, 0, 0};
    GorbItemInit(type, 1, 0, nullptr, &pPlayer->mSlots[slot]);
}

void PlayerInitShopStock(Player* pPlayer)
{
    for (const ShopStockEntry& entry : sShopStartingStock)
        PlayerAddShopItem(pPlayer, entry.mGorbType, entry.mPrice, entry.mSlot);
}

// The rest of the hub's actions are not built yet: no shop record, no kid can use an item, no
// names.
ShopItem* GetShopItemForGorbType(int) { return nullptr; }
bool KnightSlotCanUseGorbType(int, int) { return false; }
XString GorbGetName(const GorbItem*) { return XString(); }
XString ItemAffixGetDescription(const GorbItem*, int) { return XString(); }
