#include "CombatPlace.h"

#include "GameObject.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "core/XAssert.h"

constexpr Vec3I MONSTER_BASE_OFFSET = {2, 0, -4};
constexpr Vec3I ROOM_ENTRANCE_LOCAL = {-4, 0, 1};
constexpr Vec3I ROOM_CENTER_LOCAL = {0, 0, 1};

// (x, z) from the monster base place, by slot.
static constexpr Vec2I kMonsterSlots[NUM_MONSTER_SLOTS] = {
    {1, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {2, 2}, {3, 1}, {3, 0}, {3, 2}, {4, 1}, {4, 0}, {4, 2},
};

CombatPlace RoomGetMonsterBasePlace(uint32_t roomInstanceId)
{
    CombatPlace origin = WorldToCombatPlace(gBoard->GetRoomWorldOrigin(roomInstanceId));
    return CombatPlace{origin.mCoord + MONSTER_BASE_OFFSET};
}

CombatPlace RoomGetPlace(uint32_t roomInstanceId, int x, int y, int z)
{
    return CombatPlaceOffset(RoomGetMonsterBasePlace(roomInstanceId), x, y, z);
}

CombatPlace CombatPlaceFromZoneSlotXZ(uint32_t roomInstanceId, int slot)
{
    XASSERT_CHECK(slot >= 0 && slot < NUM_MONSTER_SLOTS, "aSlot >= 0 && aSlot < aArraySize", "");
    return RoomGetPlace(roomInstanceId, kMonsterSlots[slot].x, 0, kMonsterSlots[slot].y);
}

CombatPlace RoomGetEntrancePlace(uint32_t roomInstanceId)
{
    return RoomLocalToCombatPlace(ROOM_ENTRANCE_LOCAL, gBoard->GetRoomInstance(roomInstanceId));
}

CombatPlace RoomGetCenterPlace(uint32_t roomInstanceId)
{
    return RoomLocalToCombatPlace(ROOM_CENTER_LOCAL, gBoard->GetRoomInstance(roomInstanceId));
}

Vec3 RoomGetCenterWorldPos(uint32_t roomInstanceId)
{
    return RoomCombatCoordToWorld(Vec3FromVec3I(ROOM_CENTER_LOCAL), gBoard->GetRoomInstance(roomInstanceId));
}

// Formations come with the knights.
Vec3I GetFormationOffset(int) { return Vec3I{}; }

CombatPlace GameObjectGetCombatPlace(const GameObject* pObject)
{
    return WorldToCombatPlace(pObject->mPosition);
}

bool IsInCombatZone(const GameObject* pObject)
{
    return pObject->mZone != COMBATZONE_NONE && !pObject->mIsRunningAway && pObject->mState != GOSTATE_DEATH;
}
