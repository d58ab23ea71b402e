/*
 * Builds treasure records and answers questions about them from constant tables. Creation writes
 * straight into a slot of gPlayer: the record is cleared and filled, the upgrade roll may swap its
 * type, and the stats are rolled last. Affixes are chosen separately by GorbAffixRoll, which
 * filters the table by level and item type and draws from what is left. gPlayer has to exist
 * before any call that touches slots.
 */
#include "Gorb.h"

#include "GorbPower.h"
#include "screens/InventoryActions.h"
#include "screens/Player.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "math/Rand.h"

#include <algorithm>
#include <cstring>

// Rows in the order the hub has always listed them: ids 31..37 come before 25..30.
static const GorbAffixDef sGorbAffixDefs[NUM_GORB_AFFIX_DEFS] = {
    {0, 0, "", "", "", 0},
    {5, 1, "Empowered", "Double slash", "", 0},
    {5, 2, "Reach", "Swing hits second row", "", 0},
    {5, 3, "Cleave", "Swing hits all in row", "", 0},
    {0, 4, "Overtime", "Punch twice as many times", "", 0},
    {0, 5, "Wild Fists", "Regular attacks also hit nearby foes", "", 0},
    {0, 6, "Wild Punches", "Punches also hit nearby foes", "", 0},
    {0, 7, "Knock Out", "Foes are stunned for a longer time",
     "Foes are stunned for 1 turn longer when they are knocked up by the Hammer.", 0},
    {0, 8, "Wild Hammer", "Regular attacks also hit nearby foes",
     "Regular attacks also hit foes in front, behind, and to the sides", 0},
    {0, 9, "Shielding", "Gain a Shield Buff after Slamming", "", 0},
    {0, 10, "Energizer", "Special costs 1 less Mana Berry", "", 0},
    {5, 11, "Extra Damage", "50% more regular damage", "", 0},
    {5, 12, "Lifesteal", "Attacks steal life", "", 0},
    {5, 13, "Whacker", "50% more {special} damage", "", 0},
    {0, 14, "Weakening", "{special} decreases foe's attack", "", 0},
    {5, 15, "Lifesteal", "{special} steals life", "", 0},
    {0, 16, "Backstab", "{special} backstabs foe in back row", "", 0},
    {0, 17, "Firebrand", "{special} sets foes on fire", "Burning foes take damage over time.", 0},
    {0, 18, "Chillbrand", "{special} chills foes", "Chilled foes only attack 50% of the time.", 0},
    {0, 19, "Frostbrand", "{special} freezes foes", "Frozen foes can't attack or move.", 0},
    {0, 20, "Shockbrand", "Shocks foes when Fully Charged", "Shocked foes take double damage.", 0},
    {0, 21, "Berryland", "First attack in each room makes a mana berry", "", 0},
    {5, 22, "Rejuvinate", "First {special} on each run fully heals you", "", 0},
    {5, 23, "Rejuvinate Neighbors", "First {special} on each run fully heals everyone near you", "", 0},
    {5, 24, "Bash", "First {special} on each run stuns foes", "", 0},
    {0, 31, "Toughness", "Extra Health", "You have {8H} extra health.", 0},
    {0, 32, "Treasure Hunting", "Extra Gorb", "Foes drop more gorb", 0},
    {0, 33, "Sweetness", "Extra Candy", "", 0},
    {0, 34, "Berry", "Extra Mana Berry Drops", "", 0},
    {5, 35, "Burninator", "Increases Fire Damage", "", 0},
    {5, 36, "Frostburn", "Chill effects Freeze instead",
     "If you would ever chill a foe, freeze it instead. Frozen foes cannot attack.", 0},
    {5, 37, "Permafrost", "Cold effects last longer", "Chill or Freeze effects last twice as long.", 0},
    {0, 25, "Reinforced", "Reduces Damage by a half heart", "", 0},
    {0, 26, "Thorns", "Damages Attacking Foes", "Foes take {8H} reflected damage when they attack you.", 0},
    {0, 27, "Fireproof", "Immune to Fire", "", 0},
    {0, 28, "Bash", "Blocking stuns foes", "Foes in the front get stunned when you block.", 0},
    {0, 29, "Thorns", "Reflects attacks when Blocking", "", 0},
    {5, 30, "Shatter", "Blocking shatters frozen foes", "", 0},
};

// Which item types may carry each run of affix ids: a bit per item type.
struct GorbAffixRule
{
    int mFirstId;
    int mLastId;
    uint64_t mTypes;
};

// Sets bits first to last inclusive: the right shift drops everything above last, the left shift
// everything below first. For 20 and 25, bits 20 to 25 remain. Both must lie in 0..63, with first
// not above last.
static constexpr uint64_t sGorbTypeBits(int first, int last)
{
    return ((~0ull) >> (63 - last)) & ((~0ull) << first);
}

static constexpr uint64_t GORB_BITS_BAT = sGorbTypeBits(GORB_BAT, GORB_BAT);
static constexpr uint64_t GORB_BITS_HAMMER = sGorbTypeBits(GORB_HAMMER, GORB_HAMMER);
static constexpr uint64_t GORB_BITS_GLOVES = sGorbTypeBits(GORB_BOXING_GLOVES, GORB_BOXING_GLOVES);
static constexpr uint64_t GORB_BITS_SHIELD = sGorbTypeBits(GORB_SHIELD, GORB_SHIELD);
// The range from bat to bow takes in the shield and the ankh, so affixes 10 to 12 and 21 to 23 can
// land on those too.
static constexpr uint64_t GORB_BITS_WEAPONS = sGorbTypeBits(GORB_BAT, GORB_BOW);
static constexpr uint64_t GORB_BITS_ARMOR = sGorbTypeBits(GORB_SPORT_ARMOR, GORB_SCIENCE_ARMOR);

// The runs do not overlap and together cover ids 1 to 37, so row order does not matter. A new
// affix id needs a run here, or no item can carry it.
static const GorbAffixRule sGorbAffixRules[] = {
    {1, 3, GORB_BITS_BAT},
    {4, 6, GORB_BITS_GLOVES},
    {7, 9, GORB_BITS_HAMMER},
    {10, 12, GORB_BITS_WEAPONS},
    {21, 23, GORB_BITS_WEAPONS},
    {13, 15, GORB_BITS_BAT | GORB_BITS_HAMMER | GORB_BITS_GLOVES},
    {24, 24, GORB_BITS_BAT | GORB_BITS_HAMMER | GORB_BITS_GLOVES},
    {16, 16, GORB_BITS_BAT | GORB_BITS_GLOVES},
    {17, 20, GORB_BITS_BAT | GORB_BITS_HAMMER},
    {25, 27, GORB_BITS_ARMOR},
    {28, 30, GORB_BITS_SHIELD},
    {31, 37, ~0ull},
};

// {type, value} of the currencies and the mana berries.
struct GorbTypeValue
{
    int mType;
    int mValue;
};

static const GorbTypeValue sGorbCandyValues[] = {{GORB_CANDY, 1}, {GORB_DIAMOND, 10}, {GORB_BAG_OF_CANDY, 100}};
static const GorbTypeValue sGorbManaValues[] = {{GORB_MANA_BERRIES, 1}, {GORB_SUPER_MANA_BERRIES, 3}};

// The array size is deduced, so a table can gain rows without a change here. A type absent from
// the table asserts and counts as 0.
template <size_t N>
static int sGorbLookUpValue(const GorbTypeValue (&values)[N], int type)
{
    for (const GorbTypeValue& value : values)
    {
        if (value.mType == type)
            return value.mValue;
    }
    XASSERTFAIL("no value for this item type");
    return 0;
}

int GorbGetCandyValue(const GorbItem* pItem)
{
    return sGorbLookUpValue(sGorbCandyValues, pItem->mGorbType);
}

int GorbGetManaValue(const GorbItem* pItem)
{
    return sGorbLookUpValue(sGorbManaValues, pItem->mGorbType);
}

// ---- Stored items ----

const char* GorbItemCheck(const GorbItem* pItem)
{
    if (pItem->mGorbType < GORB_NONE || pItem->mGorbType > MAX_GORB_TYPE)
        return "item type is not 0..56";
    if (pItem->mQuality < 0 || pItem->mQuality > MAX_GORB_QUALITY)
        return "quality is not 0..10";
    if (pItem->mNumAffixes < 0 || pItem->mNumAffixes > MAX_GORB_AFFIXES)
        return "affix count is not 0..6";
    // The count was checked above, so the loop stays inside the six entries; those past the count
    // are not looked at.
    for (int i = 0; i < pItem->mNumAffixes; i++)
    {
        if (pItem->mAffixes[i] < 1 || pItem->mAffixes[i] > MAX_AFFIX_ID)
            return "affix id is not 1..37";
    }
    return nullptr;
}

// ---- Items ----

void GorbItemClear(GorbItem* pItem)
{
    memset(pItem, 0, sizeof(*pItem));
}

void GorbItemInit(int type, int quality, int numAffixes, const int32_t* pAffixIds, GorbItem* pItem)
{
    XASSERT(numAffixes >= 0 && numAffixes <= MAX_GORB_AFFIXES);
    GorbItemClear(pItem);
    pItem->mGorbType = type;
    pItem->mQuality = quality;
    // The clamp keeps the copy below inside the array. With a count of 0 pAffixIds is not read, so
    // it may be null, as GorbItemInitOfType passes it.
    pItem->mNumAffixes = std::clamp(numAffixes, 0, MAX_GORB_AFFIXES);
    for (int i = 0; i < pItem->mNumAffixes; i++)
        pItem->mAffixes[i] = pAffixIds[i];
    GorbItemUpgradeRoll(pItem);
}

void GorbItemInitOfType(int type, GorbItem* pItem)
{
    GorbItemInit(type, GORB_QUALITY_PLAIN, 0, nullptr, pItem);
}

void GorbItemInitPoisonPotion(GorbItem* pItem)
{
    // Every other field keeps its contents, so a record that needs them zero has to be cleared
    // first.
    pItem->mGorbType = GORB_POISON_POTION;
}

static int sGorbTimesBought(int type)
{
    const ShopItem* pShopItem = GetShopItemForGorbType(type);
    return pShopItem == nullptr ? 0 : pShopItem->mTimesBought;
}

// Buying "Diamond Candies" turns candy into diamonds; buying a power-up more than three times
// makes its drops the super kind, at 20 % more per further purchase.
void GorbItemUpgradeRoll(GorbItem* pItem)
{
    if (pItem->mGorbType == GORB_CANDY)
    {
        // The purchase count is itself the percentage: 7 purchases give a 7 percent chance.
        int timesBought = sGorbTimesBought(GORB_DIAMOND_CANDIES);
        if (timesBought != 0 && RandPercent(timesBought))
            pItem->mGorbType = GORB_DIAMOND;
        return;
    }
    // 4 purchases give 20 percent, 5 give 40 and 8 give 100. Any type bought that often reaches
    // the roll, but only the two named below change.
    int timesBought = sGorbTimesBought(pItem->mGorbType);
    if (timesBought < 4 || !RandPercent((timesBought - 3) * 20))
        return;
    if (pItem->mGorbType == GORB_WEAPON_POWERUPS)
        pItem->mGorbType = GORB_SUPER_WEAPON_POWERUPS;
    else if (pItem->mGorbType == GORB_SHIELD_CHARGES)
        pItem->mGorbType = GORB_FULL_SHIELD_CHARGES;
}

GorbItem* GorbCreate(int type, int slot, int quality, int numAffixes, const int32_t* pAffixIds, int itemLevel)
{
    if (slot == GORBSLOT_NONE)
        slot = GetEquipSlotForGorbType(type);
    // The slots past the player's (sell for candy, the herb bag) are consumed by the hub, never held.
    XASSERT_CHECK(slot >= 0 && slot < NUM_CHARACTER_SLOTS, "slot != GORBSLOT_NONE && slot < NUM_CHARACTER_SLOTS", "");
    if (slot < 0 || slot >= NUM_CHARACTER_SLOTS)
        return nullptr;
    // The pointer leads into the player's record, so it is not the caller's to free, and whatever
    // the slot held is overwritten.
    GorbItem* pItem = &gPlayer->mSlots[slot];
    GorbItemInit(type, quality, numAffixes, pAffixIds, pItem);
    // Has to follow the initialisation, so that it sees the type the upgrade roll settled on.
    GorbRollStatsForItem(pItem, itemLevel);
    return pItem;
}

GorbItem* GorbCreateInSlot(int type, int slot)
{
    return GorbCreate(type, slot, GORB_QUALITY_PLAIN, 0, nullptr, 1);
}

GorbItem* GorbCreateEquipped(int type)
{
    return GorbCreateInSlot(type, GORBSLOT_NONE);
}

int FindEmptyBackpackSlot()
{
    for (int slot = PLAYER_SLOT_BAG_FIRST; slot <= PLAYER_SLOT_BAG_LAST; slot++)
    {
        if (gPlayer->mSlots[slot].mGorbType == GORB_NONE)
            return slot;
    }
    // Callers must test for -1 before passing the result on: GorbCreate takes it as a request for
    // the type's equipment slot.
    return -1;
}

void GorbDebugLevelHook(int) {}

// ---- Qualities ----

int GorbQualityNumAffixes(int quality)
{
    XASSERT(quality >= 4 && quality <= 9);
    return quality >= 4 && quality <= 9 ? quality - 3 : 0;
}

int GorbRollQuality(int type, int itemLevel)
{
    if (!GorbTypeIsWeapon(type) && !GorbTypeIsArmor(type))
        return GORB_QUALITY_PLAIN;
    // From level 6 gear has an even chance of quality 5, which carries two affixes; below that it
    // gets quality 4 with one.
    return RandPercent(itemLevel >= 6 ? 50 : 0) ? 5 : 4;
}

// ---- Affixes ----

const GorbAffixDef* GorbAffixDefGet(int affixId)
{
    // Searched by id because a row's position is not its id: index 25 holds id 31.
    for (const GorbAffixDef& def : sGorbAffixDefs)
    {
        if (def.mId == affixId)
            return &def;
    }
    XASSERTFAIL("no such affix");
    return nullptr;
}

bool ItemCanHaveAffix(int itemType, int affixId)
{
    XASSERT(affixId >= 1 && affixId <= MAX_AFFIX_ID);
    // Keeps the shift below defined: a 64-bit value may only be shifted by 0 to 63.
    if (itemType < 0 || itemType > 63)
        return false;
    for (const GorbAffixRule& rule : sGorbAffixRules)
    {
        // Affix 8 falls in the run 7 to 9, whose mask holds only bit 21, so a hammer gets true and
        // a bat, type 20, gets false.
        if (affixId >= rule.mFirstId && affixId <= rule.mLastId)
            return (rule.mTypes >> itemType) & 1;
    }
    return false;
}

static int sGorbAffixCountForQuality(int quality)
{
    // Plain leaves before the assert, which admits only the two rolled qualities. Qualities 6 to 9
    // have a count in GorbQualityNumAffixes but give 0 here.
    if (quality == GORB_QUALITY_PLAIN)
        return 0;
    XASSERT(quality == 4 || quality == 5);
    return quality == 4 || quality == 5 ? GorbQualityNumAffixes(quality) : 0;
}

static int sGorbAffixCandidates(int itemLevel, int itemType, int32_t pIds[NUM_GORB_AFFIX_DEFS])
{
    int count = 0;
    for (int id = 0; id <= MAX_AFFIX_ID; id++)
    {
        const GorbAffixDef* pDef = GorbAffixDefGet(id);
        // Id 0 is ruled out before ItemCanHaveAffix, which asserts on it. Armour at level 1 gets
        // seven candidates, 25 to 27 and 31 to 34; level 5 adds 35 to 37.
        if (pDef->mMinItemLevel <= itemLevel && pDef->mFlags == 0 && id != 0 && ItemCanHaveAffix(itemType, id))
            pIds[count++] = id;
    }
    return count;
}

// The first countToShuffle places get a random pick of the rest, in order.
static void sGorbShuffleUpTo(int32_t* pValues, int count, int countToShuffle)
{
    XASSERT(countToShuffle <= count);
    // Each place swaps with itself or a later one, so earlier picks stay put and no id is drawn
    // twice. With 7 candidates and 2 wanted, the draws cover places 0 to 6, then 1 to 6.
    for (int i = 0; i < countToShuffle; i++)
        std::swap(pValues[i], pValues[RandIntRange(i, count - 1)]);
}

int GorbAffixRoll(int itemLevel, int itemType, int quality, int32_t pAffixIds[MAX_GORB_AFFIXES])
{
    int wanted = sGorbAffixCountForQuality(quality);
    if (wanted == 0)
        return 0;
    int32_t candidates[NUM_GORB_AFFIX_DEFS];
    int count = sGorbAffixCandidates(itemLevel, itemType, candidates);
    // Too few candidates means no affixes at all rather than a shorter list, and pAffixIds is left
    // unwritten.
    if (count < wanted)
    {
        XDebugPrintf("There aren't affixes to put on this item.");
        return 0;
    }
    sGorbShuffleUpTo(candidates, count, wanted);
    // Only the picked front part is sorted and copied. The count is at most 2 here, so it fits the
    // caller's array.
    std::sort(candidates, candidates + wanted);
    std::copy(candidates, candidates + wanted, pAffixIds);
    return wanted;
}
