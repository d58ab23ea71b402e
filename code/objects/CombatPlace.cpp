#include "CombatPlace.h"

// Room places and the fighters' own places are not built yet: every place is (0, 0, 0).
CombatPlace CombatPlaceFromZoneSlotXZ(uint32_t, int) { return CombatPlace{}; }
CombatPlace RoomGetEntrancePlace(uint32_t) { return CombatPlace{}; }
CombatPlace RoomGetCenterPlace(uint32_t) { return CombatPlace{}; }
Vec3I GetFormationOffset(int) { return Vec3I{}; }
CombatPlace GameObjectGetCombatPlace(const GameObject*) { return CombatPlace{}; }
bool IsInCombatZone(const GameObject*) { return false; }
