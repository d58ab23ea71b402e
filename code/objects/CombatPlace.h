// Combat places: the integer cells of the run's combat grid on which fighters stand, the
// room-relative places and the formation offsets of the party.
#pragma once

#include "math/Vector.h"

#include <cstdint>

struct GameObject;

// x the column (grows towards the monsters), y the height level, z the row. Global to the run:
// a room's cells are offset by its position in rooms times (7, 5, 9).
struct CombatPlace
{
    Vec3I mCoord;
};

constexpr int NUM_MONSTER_SLOTS = 12;
constexpr int NUM_FORMATION_SLOTS = 6;

// The value's own arithmetic.
inline CombatPlace CombatPlaceMake(int x, int y, int z) { return CombatPlace{Vec3I{x, y, z}}; }
inline CombatPlace CombatPlaceOffset(CombatPlace place, int dx, int dy, int dz)
{
    return CombatPlaceMake(place.mCoord.x + dx, place.mCoord.y + dy, place.mCoord.z + dz);
}
inline bool CombatPlaceEquals(CombatPlace a, CombatPlace b) { return a.mCoord == b.mCoord; }
inline int Vec3IDistanceSq(Vec3I a, Vec3I b)
{
    Vec3I d = b - a;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Room places: the monsters' block starts two columns right of the room's origin cell and four
// rows nearer; slots 0..11 fill it front column first, middle row first.
CombatPlace RoomGetMonsterBasePlace(uint32_t roomInstanceId);
CombatPlace RoomGetPlace(uint32_t roomInstanceId, int x, int y, int z);   // from the monster base
CombatPlace CombatPlaceFromZoneSlotXZ(uint32_t roomInstanceId, int slot);
CombatPlace RoomGetEntrancePlace(uint32_t roomInstanceId);   // where the party is placed on entering
CombatPlace RoomGetCenterPlace(uint32_t roomInstanceId);     // where the party walks to
Vec3 RoomGetCenterWorldPos(uint32_t roomInstanceId);         // its y is the room's ground
Vec3I GetFormationOffset(int teamPosition);                  // team positions 0..5

// Occupancy: an object in the zone standing on the cell, or one that reserved it by moving there.
bool IsCombatSlotEmpty(int zone, CombatPlace place);
bool IsAheadOfKnights(CombatPlace place);   // every active knight stands in a lower column
// A free cell ahead of the knights one step from the object (diagonals forward, straight forward,
// sideways), picked with equal chances; false when there is none.
bool PickFreeStepCell(const GameObject* pObject, CombatPlace* pOut);
// The first targetable monster on the cells at the offsets from the place, tried in order.
GameObject* FindTargetableMonsterAt(CombatPlace from, const Vec3I* pOffsets, int count);

CombatPlace GameObjectGetCombatPlace(const GameObject* pObject);   // the cell nearest its position
bool IsInCombatZone(const GameObject* pObject);   // in a zone, not running away and not dying
