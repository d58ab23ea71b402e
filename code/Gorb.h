// Treasure ("gorb"): the item record kept in the player's slots, in item objects and in room
// rewards; the item types and their predicates, the affix table, and item creation.
#pragma once

#include <cstddef>
#include <cstdint>

// Written byte for byte into the player's save file: the layout is a file format.
struct GorbItem
{
    int32_t mGorbType;          // GORB_NONE: an empty slot
    int32_t mQuality;           // 0..10; rolled gear 4 or 5; the icon's outline is tinted by it
    int32_t mAffixes[6];        // affix ids, the first mNumAffixes in use
    int32_t mNumAffixes;        // 0..6
    uint8_t mIsNew;             // dropped or banked in a run and not yet clicked in the hub
    uint8_t mFoundThisRun;      // cleared in every slot when a run starts
    uint8_t mReserved;
    uint8_t mStarred;
    int32_t mPower;             // attack or defence of weapons and armour
    int32_t mItemLevel;         // the level it was rolled at
    int32_t mStackSize;         // count held of stacking items
};

static_assert(sizeof(GorbItem) == 52, "GorbItem is a file record");
static_assert(offsetof(GorbItem, mQuality) == 4 && offsetof(GorbItem, mAffixes) == 8 &&
                  offsetof(GorbItem, mNumAffixes) == 32 && offsetof(GorbItem, mIsNew) == 36 &&
                  offsetof(GorbItem, mFoundThisRun) == 37 && offsetof(GorbItem, mStarred) == 39 &&
                  offsetof(GorbItem, mPower) == 40 && offsetof(GorbItem, mItemLevel) == 44 &&
                  offsetof(GorbItem, mStackSize) == 48,
              "GorbItem offsets are a file format");

constexpr int MAX_GORB_AFFIXES = 6;
constexpr int MAX_GORB_TYPE = 56;
constexpr int MAX_AFFIX_ID = 37;
constexpr int MAX_GORB_QUALITY = 10;
constexpr int GORB_QUALITY_PLAIN = 1;
constexpr int NUM_GORB_AFFIX_DEFS = 38;         // ids 0..37, 0 being "no affix"

// Item types: one numbering for all treasure.
enum GorbType : int32_t
{
    GORB_NONE = 0,
    GORB_PENNY = 1,
    GORB_CANDY = 2,
    GORB_DIAMOND = 3,
    GORB_MANA_BERRIES = 4,
    GORB_SUPER_MANA_BERRIES = 5,
    GORB_HEALING_HEARTS = 6,
    GORB_FULL_HEART = 7,
    GORB_POISON_POTION = 8,
    GORB_WEAPON_POWERUPS = 9,
    GORB_SUPER_WEAPON_POWERUPS = 10,
    GORB_SHIELD_CHARGES = 11,
    GORB_FULL_SHIELD_CHARGES = 12,
    GORB_BAG_OF_CANDY = 13,
    GORB_GOLDEN_CHEST = 14,
    GORB_HEART_CONTAINER = 15,
    GORB_DOUBLE_HEART_CONTAINER = 16,
    GORB_HERB_BAG = 17,
    GORB_SWEETBLOOM = 18,
    GORB_TOADSHROOM = 19,
    GORB_BAT = 20,
    GORB_HAMMER = 21,
    GORB_BOXING_GLOVES = 22,
    GORB_SHIELD = 23,
    GORB_ANKH = 24,
    GORB_BOW = 25,
    GORB_SPORT_ARMOR = 26,
    GORB_SCIENCE_ARMOR = 27,
    GORB_BAT_KID = 28,
    GORB_DAGGER_KID = 29,
    GORB_SHIELD_KID = 30,
    GORB_HAMMER_KID = 31,
    GORB_HEALER_KID = 32,
    GORB_MAP_TENT = 33,
    GORB_RING_OF_FIRE = 34,
    GORB_RING_OF_HEALTH = 35,
    GORB_RING_OF_DAMAGE = 36,
    GORB_HEALING_POTION = 51,
    GORB_DRAGON_POWER_UPGRADE = 52,
    GORB_RECIPE_HEALING_POTION = 53,
    GORB_RECIPE_MANA_POTION = 54,
    GORB_DIAMOND_CANDIES = 55,
    GORB_BLUE_KEY = 56
};

// One row of the affix table.
struct GorbAffixDef
{
    int32_t mMinItemLevel;
    int32_t mId;
    const char* mName;
    const char* mText;          // may hold "{special}" and "{8H}"
    const char* mLongText;      // "" when none
    uint8_t mFlags;
};

// Type predicates (inclusive ranges).
inline bool GorbTypeIsHerb(int type) { return type >= GORB_SWEETBLOOM && type <= GORB_TOADSHROOM; }
inline bool GorbTypeIsWeapon(int type) { return type >= GORB_BAT && type <= GORB_BOW; }
inline bool GorbTypeIsArmor(int type) { return type >= GORB_SPORT_ARMOR && type <= GORB_SCIENCE_ARMOR; }
inline bool GorbTypeIsKid(int type) { return type >= GORB_BAT_KID && type <= GORB_HEALER_KID; }
inline bool GorbTypeIsScroll(int type) { return type >= 37 && type <= 50; }
inline bool GorbTypeIsPotion(int type) { return type >= GORB_RECIPE_HEALING_POTION && type <= GORB_RECIPE_MANA_POTION; }
inline bool GorbTypeGoesInBackpack(int type)
{
    return !((type >= GORB_PENNY && type <= GORB_FULL_HEART) || (type >= 9 && type <= 12) || GorbTypeIsHerb(type) ||
             GorbTypeIsKid(type) || type == GORB_MAP_TENT);
}
int GorbGetCandyValue(const GorbItem* pItem);       // types 2, 3 and 13 only
int GorbGetManaValue(const GorbItem* pItem);        // types 4 and 5 only

// Null when a stored item may be used as it is (type 0..56, quality 0..10, 0..6 affixes whose ids
// are 1..37), else what is wrong with it. Items from a save pass it before anything reads them.
const char* GorbItemCheck(const GorbItem* pItem);

// Items. Every initialisation ends with the upgrade roll, which reads the shop's purchases.
void GorbItemInit(int type, int quality, int numAffixes, const int32_t* pAffixIds, GorbItem* pItem);
void GorbItemInitOfType(int type, GorbItem* pItem);  // quality 1, no affixes
void GorbItemInitPoisonPotion(GorbItem* pItem);      // only the type is set; no roll
void GorbItemClear(GorbItem* pItem);
inline void GorbItemCopy(GorbItem* pDestination, const GorbItem* pSource) { *pDestination = *pSource; }
void GorbItemUpgradeRoll(GorbItem* pItem);           // candy to diamond, power-ups to super ones
// The player's item in that slot (-1: the type's equipment slot), rolled for the item level;
// null when the slot is not a player slot.
GorbItem* GorbCreate(int type, int slot, int quality, int numAffixes, const int32_t* pAffixIds, int itemLevel);
GorbItem* GorbCreateInSlot(int type, int slot);
GorbItem* GorbCreateEquipped(int type);
int FindEmptyBackpackSlot();                         // the first empty slot of 34..161, or -1
void GorbDebugLevelHook(int level);                  // empty; the cheat dialog calls it

// Qualities: 1 plain; 4..9 carry quality - 3 affixes; rolled gear is 4 or 5.
int GorbQualityNumAffixes(int quality);
int GorbRollQuality(int type, int itemLevel);

// Affixes.
const GorbAffixDef* GorbAffixDefGet(int affixId);    // ids 0..37
bool ItemCanHaveAffix(int itemType, int affixId);    // ids 1..37
// Writes the rolled ids, ascending, and returns their count (0 for a plain item).
int GorbAffixRoll(int itemLevel, int itemType, int quality, int32_t pAffixIds[MAX_GORB_AFFIXES]);
