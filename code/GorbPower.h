// Item power and the knights' equipment: power ranges by item level, the expected powers, and
// which player slot holds what for each knight.
#pragma once

struct GameObject;
struct GorbItem;

constexpr int GORBSLOT_NONE = -1;
constexpr int GORBSLOT_SELL_FOR_CANDY = 248;   // beyond the player's slots: consumed on landing
constexpr int GORBSLOT_HERB_BAG = 249;

// Equipment kinds of a knight.
constexpr int GORB_SLOT_KIND_WEAPON = 1;
constexpr int GORB_SLOT_KIND_ARMOR = 2;
constexpr int GORB_SLOT_KIND_THIRD = 3;

// Power ranges grow by 15 % a level (single precision); itemLevel must be above 0.
void GorbGetPowerRange(int type, int itemLevel, float* pLo, float* pHi);
float GorbExpectedPower(int itemLevel, int type);   // the middle of the range; 0 for candy, 10 for 37, 38
// Sets the item level, and the power of weapons and armour but the bow.
void GorbRollStatsForItem(GorbItem* pItem, int itemLevel);
int GetEquipSlotForGorbType(int itemType);          // GORBSLOT_NONE when it is not equippable
int KnightGetGorbSlotType(int knightType, int kind);   // GORBSLOT_NONE for a bad pair
int KnightGetTypeFromSlotType(int slot);            // KNIGHTTYPE_NONE for a slot of no knight
GorbItem* KnightGetGorbItem(int knightType, int kind);   // in gPlayer; null for a bad pair
float KnightGetWeaponPower(int knightType);         // 6 with an empty slot
float KnightGetArmorPower(int knightType);
float GetExpectedPlayerAttackPower(int playerLevel);
float GetExpectedPlayerDefensePower(int playerLevel);

// Kid cards and knight types: 28 <-> 1, 29 <-> 2, 30 <-> 5, 31 <-> 3, 32 <-> 4; anything else 0.
inline int GorbTypeToKnightType(int itemType)
{
    static constexpr int kKnightTypes[] = {1, 2, 5, 3, 4};
    return itemType >= 28 && itemType <= 32 ? kKnightTypes[itemType - 28] : 0;
}
inline int KnightTypeToKidGorbType(int knightType)
{
    static constexpr int kKidTypes[] = {28, 29, 31, 32, 30};
    return knightType >= 1 && knightType <= 5 ? kKidTypes[knightType - 1] : 0;
}

// True when the item in either gear slot of the knight's type carries the affix.
bool KnightHasAffix(const GameObject* pKnight, int affixId);
bool AnyKnightHasAffix(int affixId);
