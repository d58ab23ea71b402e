/*
 * Computes item power from item level, and finds the player slots where each knight's items are
 * kept. Rolling an item's stats and estimating the expected power at a player level share the
 * range from GorbGetPowerRange. The knight lookups go from knight type and slot kind to a slot
 * number, then to the item in gPlayer, and from there to power or affixes. Knight types and slot
 * kinds count from 1, with table indices one lower.
 */
#include "GorbPower.h"

#include "Board.h"
#include "Gorb.h"
#include "objects/GameObject.h"
#include "screens/Player.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Scalar.h"

#include <cmath>

constexpr float GORB_EMPTY_SLOT_POWER = 6.0f;
constexpr int NUM_KNIGHT_TYPES = 5;
constexpr int NUM_GORB_SLOT_KINDS = 3;

// Player slots by knight type (1..5) and slot kind (weapon, armour, third).
static const int sKnightGorbSlots[NUM_KNIGHT_TYPES][NUM_GORB_SLOT_KINDS] = {
    {0, 237, 242},
    {2, 238, 243},
    {4, 239, 244},
    {5, 240, 245},
    {1, 241, 246},
};

struct GorbEquipSlot
{
    int mType;
    int mSlot;
};

// Types not listed have no equipment slot. Rings 34 and 36 share slot 20; the hub uses that.
static const GorbEquipSlot sGorbEquipSlots[] = {
    {GORB_BAT, 0}, {GORB_SHIELD, 1}, {GORB_BOXING_GLOVES, 2}, {GORB_HAMMER, 4}, {GORB_ANKH, 5}, {GORB_BOW, 6},
    {GORB_SHIELD_CHARGES, 16}, {GORB_FULL_SHIELD_CHARGES, 16}, {GORB_WEAPON_POWERUPS, 17},
    {GORB_SUPER_WEAPON_POWERUPS, 17}, {GORB_HEALING_HEARTS, 18}, {GORB_DIAMOND_CANDIES, 19},
    {GORB_RING_OF_FIRE, 20}, {GORB_RING_OF_DAMAGE, 20}, {GORB_RING_OF_HEALTH, 22}, {GORB_HEALING_POTION, 26},
    {GORB_BLUE_KEY, 27}, {GORB_MAP_TENT, 33}, {38, 162}, {50, 162}, {37, 163}, {46, 163}, {42, 164}, {49, 164},
    {40, 165}, {48, 165}, {39, 166}, {47, 166}, {43, 167}, {44, 168}, {41, 169}, {45, 170},
    {GORB_HEART_CONTAINER, 192}, {GORB_DOUBLE_HEART_CONTAINER, 192}, {GORB_RECIPE_HEALING_POTION, 194},
    {GORB_RECIPE_MANA_POTION, 195}, {GORB_DRAGON_POWER_UPGRADE, 228}, {GORB_BAG_OF_CANDY, GORBSLOT_SELL_FOR_CANDY},
    {GORB_GOLDEN_CHEST, GORBSLOT_SELL_FOR_CANDY}, {GORB_HERB_BAG, GORBSLOT_HERB_BAG},
};

// ---- Power ----

void GorbGetPowerRange(int type, int itemLevel, float* pLo, float* pHi)
{
    XASSERT_CHECK(itemLevel > 0, "aItemLevel > 0", "");
    bool gear = GorbTypeIsWeapon(type) || GorbTypeIsArmor(type);
    // The first levels have fixed ranges; the curve takes over at level 2 for gear, 3 for the rest.
    if (itemLevel == 1 || (itemLevel == 2 && !gear))
    {
        *pLo = itemLevel == 1 && !gear ? 6.0f : 8.0f;
        *pHi = *pLo + 1.0f;
        return;
    }
    // The lower offset puts other types one level behind gear: gear at level 2 and the rest at
    // level 3 both start at 1.15 to the power 16.8, about 10.46. The top is the next level's
    // bottom less 1, here about 11.03, so neighbouring ranges on the curve do not overlap.
    float offset = gear ? 14.8f : 13.8f;
    *pLo = powf(1.15f, (float)itemLevel + offset);
    *pHi = powf(1.15f, (float)itemLevel + 1.0f + offset) - 1.0f;
}

float GorbExpectedPower(int itemLevel, int type)
{
    // Candy and types 37 and 38 have fixed values and return before the level is checked.
    if (type == GORB_CANDY)
        return 0.0f;
    if (type == 37 || type == 38)
        return 10.0f;
    float lo = 0.0f, hi = 0.0f;
    GorbGetPowerRange(type, itemLevel, &lo, &hi);
    return (lo + hi) / 2.0f;
}

static bool sGorbTypeHasPower(int type)
{
    return (GorbTypeIsWeapon(type) && type != GORB_BOW) || GorbTypeIsArmor(type);
}

void GorbRollStatsForItem(GorbItem* pItem, int itemLevel)
{
    XASSERT_CHECK(itemLevel > 0, "aItemLevel > 0", "");
    // The level is stored for every type, while types without power leave mPower as it was. Gear
    // with power rolls between about 10.46 and 11.03 at level 2, and so ends at 10 or 11.
    pItem->mItemLevel = itemLevel;
    if (!sGorbTypeHasPower(pItem->mGorbType))
        return;
    float lo = 0.0f, hi = 0.0f;
    GorbGetPowerRange(pItem->mGorbType, itemLevel, &lo, &hi);
    pItem->mPower = RoundToInt(RandFloatRange(lo, hi));
}

float GetExpectedPlayerAttackPower(int playerLevel)
{
    XASSERT_CHECK(playerLevel > 0, "aPlayerLevel > 0", "");
    return GorbExpectedPower(playerLevel, GORB_BAT);
}

float GetExpectedPlayerDefensePower(int playerLevel)
{
    XASSERT_CHECK(playerLevel > 0, "aPlayerLevel > 0", "");
    return GorbExpectedPower(playerLevel, GORB_SPORT_ARMOR);
}

// ---- Equipment slots ----

int GetEquipSlotForGorbType(int itemType)
{
    // Armour has no single slot: each knight type keeps it in a different one, so
    // KnightGetGorbSlotType must be used for it.
    XASSERT_CHECK(!GorbTypeIsArmor(itemType), "!GorbTypeIsArmor(aGorbType)", "");
    for (const GorbEquipSlot& row : sGorbEquipSlots)
    {
        if (row.mType == itemType)
            return row.mSlot;
    }
    return GORBSLOT_NONE;
}

int KnightGetGorbSlotType(int knightType, int kind)
{
    // Knight type 3 with kind 2 reads row 2, column 1 and gives slot 239.
    // KnightGetTypeFromSlotType turns 239 back into 3, which works because no slot appears twice
    // in the table.
    bool known = knightType >= 1 && knightType <= NUM_KNIGHT_TYPES && kind >= 1 && kind <= NUM_GORB_SLOT_KINDS;
    XASSERT(known);
    return known ? sKnightGorbSlots[knightType - 1][kind - 1] : GORBSLOT_NONE;
}

int KnightGetTypeFromSlotType(int slot)
{
    for (int knight = 0; knight < NUM_KNIGHT_TYPES; knight++)
    {
        for (int kind = 0; kind < NUM_GORB_SLOT_KINDS; kind++)
        {
            if (sKnightGorbSlots[knight][kind] == slot)
                return knight + 1;
        }
    }
    XASSERTFAIL("no knight has this slot");
    return KNIGHTTYPE_NONE;
}

GorbItem* KnightGetGorbItem(int knightType, int kind)
{
    int slot = KnightGetGorbSlotType(knightType, kind);
    // This points into the player's own slots, so a write through it changes the player. An empty
    // slot is not null but an item of type GORB_NONE, which callers must test for.
    return slot == GORBSLOT_NONE ? nullptr : &gPlayer->mSlots[slot];
}

static float sKnightGetGorbPower(int knightType, int kind)
{
    const GorbItem* pItem = KnightGetGorbItem(knightType, kind);
    // An empty slot still counts as 6, the low end of the level 1 range for types other than gear.
    return pItem == nullptr || pItem->mGorbType == GORB_NONE ? GORB_EMPTY_SLOT_POWER : (float)pItem->mPower;
}

float KnightGetWeaponPower(int knightType)
{
    return sKnightGetGorbPower(knightType, GORB_SLOT_KIND_WEAPON);
}

float KnightGetArmorPower(int knightType)
{
    return sKnightGetGorbPower(knightType, GORB_SLOT_KIND_ARMOR);
}

// ---- Affixes of the party ----

// Counts beyond the six ids are never trusted: a stored item may not have been checked.
static bool sGorbItemHasAffix(const GorbItem* pItem, int affixId)
{
    if (pItem == nullptr || pItem->mGorbType == GORB_NONE)
        return false;
    int count = pItem->mNumAffixes < MAX_GORB_AFFIXES ? pItem->mNumAffixes : MAX_GORB_AFFIXES;
    for (int i = 0; i < count; i++)
    {
        if (pItem->mAffixes[i] == affixId)
            return true;
    }
    return false;
}

bool KnightHasAffix(const GameObject* pKnight, int affixId)
{
    int knightType = KnightGetType(pKnight);
    XASSERT_CHECK(knightType != KNIGHTTYPE_NONE, "knightType != KNIGHTTYPE_NONE", "");
    if (knightType == KNIGHTTYPE_NONE)
        return false;
    // The third slot kind is not searched, so an affix there does not count.
    return sGorbItemHasAffix(KnightGetGorbItem(knightType, GORB_SLOT_KIND_WEAPON), affixId) ||
           sGorbItemHasAffix(KnightGetGorbItem(knightType, GORB_SLOT_KIND_ARMOR), affixId);
}

bool AnyKnightHasAffix(int affixId)
{
    // Iteration starts from null, and knights count while they are objects on the board. Per-run
    // drop planning calls this, so the knights must be on the board by then for their affix to
    // matter.
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (IsKnight(pObject) && KnightHasAffix(pObject, affixId))
            return true;
    }
    return false;
}
