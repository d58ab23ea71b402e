#include "GorbPower.h"

// Item power and the equipment rules are not built yet: no slot, no power, no affix.
void GorbRollStatsForItem(GorbItem*, int) {}
int GetEquipSlotForGorbType(int) { return GORBSLOT_NONE; }
int KnightGetGorbSlotType(int, int) { return GORBSLOT_NONE; }
int KnightGetTypeFromSlotType(int) { return 0; }
GorbItem* KnightGetGorbItem(int, int) { return nullptr; }
float KnightGetWeaponPower(int) { return 0.0f; }
float KnightGetArmorPower(int) { return 0.0f; }
float GetExpectedPlayerAttackPower(int) { return 0.0f; }
float GetExpectedPlayerDefensePower(int) { return 0.0f; }
bool KnightHasAffix(const GameObject*, int) { return false; }
bool AnyKnightHasAffix(int) { return false; }
