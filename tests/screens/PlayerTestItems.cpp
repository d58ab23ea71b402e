/*
 * Replaces the item library's functions with small predictable rules, so that tests of the player
 * record can state exact slots, levels and powers. Each rule is registered under the name of the
 * function it answers for and stays stateless, reading its arguments and the constant tables
 * above. PlayerTestInitRecord stands apart from the rules and fills a record without changing
 * which player is current.
 */
#include "PlayerTestItems.h"

#include "code/Gorb.h"
#include "code/GorbPower.h"
#include "code/Minimap.h"
#include "code/screens/Player.h"

#include "support/DoubleRecorder.h"

#include <cstring>

namespace
{

struct EquipSlot
{
    int mType;
    int mSlot;
};

// The equipment slots of the item types these tests place.
const EquipSlot kEquipSlots[] = {
    {GORB_BAT, 0},           {GORB_SHIELD, 1},  {GORB_BOXING_GLOVES, 2}, {GORB_HAMMER, 4},
    {GORB_ANKH, 5},          {GORB_BOW, 6},     {GORB_HEALING_HEARTS, 18}, {GORB_HEALING_POTION, 26},
    {GORB_HEART_CONTAINER, 192}, {GORB_BAG_OF_CANDY, GORBSLOT_SELL_FOR_CANDY},
};

// Weapon slots of knight types 1..5.
const int kWeaponSlots[] = {0, 2, 4, 5, 1};

}   // namespace

void PlayerTestInstallItemRules()
{
    DoubleAnswerWith<void, int, int, int, const int32_t*, GorbItem*>(
        "GorbItemInit", [](int type, int quality, int numAffixes, const int32_t* pAffixIds, GorbItem* pItem) {
            // Clearing comes first: the item may hold old data, and its level and power stay 0
            // until the stats are rolled.
            memset(pItem, 0, sizeof(*pItem));
            pItem->mGorbType = type;
            pItem->mQuality = quality;
            pItem->mNumAffixes = numAffixes;
            for (int i = 0; i < numAffixes; i++)
                pItem->mAffixes[i] = pAffixIds[i];
        });
    // A power that shows the level it was rolled for.
    DoubleAnswerWith<void, GorbItem*, int>("GorbRollStatsForItem", [](GorbItem* pItem, int itemLevel) {
        pItem->mItemLevel = itemLevel;
        pItem->mPower = 100 + itemLevel;
    });
    DoubleAnswerWith<int, int, int>("KnightGetGorbSlotType", [](int knightType, int kind) {
        // The table is indexed from 0 and knight types from 1, so type 5 reads the last entry,
        // slot 1. A type outside 1..5 would read past the table.
        if (kind == GORB_SLOT_KIND_WEAPON)
            return kWeaponSlots[knightType - 1];
        // Type 3 gets armor slot 239; a kind that is neither weapon nor armor gets 241 + 3 = 244.
        return kind == GORB_SLOT_KIND_ARMOR ? 236 + knightType : 241 + knightType;
    });
    DoubleAnswerWith<int, int>("GetEquipSlotForGorbType", [](int type) {
        for (const EquipSlot& slot : kEquipSlots)
        {
            if (slot.mType == type)
                return slot.mSlot;
        }
        // A type missing from the table counts as one that cannot be equipped, so a test that
        // places a new type needs an entry for it.
        return GORBSLOT_NONE;
    });
    // The checks refuse one field each, enough to show what a refusal does.
    DoubleAnswerWith<const char*, const GorbItem*>("GorbItemCheck", [](const GorbItem* pItem) {
        return pItem->mQuality >= 0 && pItem->mQuality <= 10 ? nullptr : "quality is not 0..10";
    });
    DoubleAnswerWith<const char*, const Minimap2*>("Minimap2Check", [](const Minimap2* pMap) {
        return pMap->numLocations >= 0 && pMap->numLocations <= 32 ? nullptr : "location count is not 0..32";
    });
    DoubleAnswerWith<int, const GorbItem*>("GorbGetCandyValue", [](const GorbItem* pItem) {
        return pItem->mGorbType == GORB_DIAMOND ? 10 : 1;
    });
}

void PlayerTestInitRecord(Player* pPlayer)
{
    // Init makes its record the current player. Putting the old pointer back keeps gPlayer from
    // pointing at a caller's local after that has gone.
    Player* pCurrent = gPlayer;
    pPlayer->Init();
    gPlayer = pCurrent;
}
