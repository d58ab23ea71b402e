/*
 * Maps a room's id to the grid cells used by its monsters and party, and answers who stands where
 * on that grid. Objects keep world positions, and a fighter's cell is worked out from mPosition
 * each time it is asked for. A move claims its goal through mTargetZone and mTargetPlace, which
 * IsCombatSlotEmpty checks beside the standing objects. A cell from PickFreeStepCell is not
 * claimed until DoReform writes it, so nothing else may take it in between.
 */
#include "CombatPlace.h"

#include "GameObject.h"
#include "ObjectAnim.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "core/XAssert.h"
#include "math/XWeightedArray.h"

#include <iterator>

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

// The y of a slot entry holds the row, so it is passed on as z. Slot 3 is {2, 1}: from the base at
// origin + (2, 0, -4) it lands on origin + (4, 0, -3).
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

// Where a monster may step to, in the order they are tried.
static constexpr Vec3I kStepCandidates[] = {{-1, 0, -1}, {-1, 0, 0}, {-1, 0, 1}, {0, 0, -1}, {0, 0, 1}};
// Where a knight looks for something to hit: straight ahead, the rows beside, then behind.
static constexpr Vec3I kKnightNeighbours[] = {{1, 0, 0}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 0}, {-1, 0, -1}, {-1, 0, 1}};
// The party's slots: the front column middle, below, above, then the column behind.
static constexpr Vec3I kFormationOffsets[NUM_FORMATION_SLOTS] = {{0, 0, 0},  {0, 0, 1},  {0, 0, -1},
                                                                 {-1, 0, 0}, {-1, 0, 1}, {-1, 0, -1}};
constexpr int REFORM_STEPS = 25;

// A position outside 0 to 5 asserts and then yields the zero offset, the same cell as position 0.
Vec3I GetFormationOffset(int teamPosition)
{
    if (teamPosition < 0 || teamPosition >= NUM_FORMATION_SLOTS)
    {
        XASSERTFAIL("");
        return Vec3I{};
    }
    return kFormationOffsets[teamPosition];
}

CombatPlace GameObjectGetCombatPlace(const GameObject* pObject)
{
    return WorldToCombatPlace(pObject->mPosition);
}

bool IsInCombatZone(const GameObject* pObject)
{
    return pObject->mZone != COMBATZONE_NONE && !pObject->mIsRunningAway && pObject->mState != GOSTATE_DEATH;
}

// A moving object can block two cells, the one nearest its position and the one it reserved. The
// asking object is not left out, so its own present cell counts as taken.
bool IsCombatSlotEmpty(int zone, CombatPlace place)
{
    XASSERT_CHECK(zone != COMBATZONE_NONE, "zone != COMBATZONE_NONE", "");
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        bool standing = IsInCombatZone(pObject) && pObject->mZone == zone &&
                        CombatPlaceEquals(GameObjectGetCombatPlace(pObject), place);
        bool reserved = pObject->mTargetZone == zone && CombatPlaceEquals(pObject->mTargetPlace, place);
        if (standing || reserved)
            return false;
    }
    return true;
}

// An equal column is not ahead: with a knight in column 5, a place in column 5 fails and one in
// column 6 passes. With no knights to iterate the answer is true.
bool IsAheadOfKnights(CombatPlace place)
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        if (GameObjectGetCombatPlace(pKnight).mCoord.x >= place.mCoord.x)
            return false;
    }
    return true;
}

GameObject* FindTargetableMonsterAt(CombatPlace from, const Vec3I* pOffsets, int count)
{
    for (int i = 0; i < count; i++)
    {
        GameObject* pFound = gBoard->FindObjectAtPlace(CombatPlace{from.mCoord + pOffsets[i]}, SIDE_MONSTERS);
        if (pFound != nullptr && pFound->IsTargetableMonster())
            return pFound;
    }
    return nullptr;
}

GameObject* GameObject::FindAdjacentTarget() const
{
    return FindTargetableMonsterAt(GameObjectGetCombatPlace(this), kKnightNeighbours, (int)std::size(kKnightNeighbours));
}

// Items carry the index into cells, each with weight 1, so three free cells get a chance of one
// third each. pOut is left alone when the result is false. The object must be in a zone, because
// IsCombatSlotEmpty asserts on COMBATZONE_NONE.
bool PickFreeStepCell(const GameObject* pObject, CombatPlace* pOut)
{
    CombatPlace here = GameObjectGetCombatPlace(pObject);
    CombatPlace cells[std::size(kStepCandidates)];
    XAutoWeightedArray picks;
    for (size_t i = 0; i < std::size(kStepCandidates); i++)
    {
        cells[i] = CombatPlace{here.mCoord + kStepCandidates[i]};
        if (IsAheadOfKnights(cells[i]) && IsCombatSlotEmpty(pObject->mZone, cells[i]))
            picks.AddIntItem((int)i, 1);
    }
    if (picks.mItemCount == 0)
        return false;
    *pOut = cells[picks.PickIntItem()];
    return true;
}

void GameObject::DoReform(CombatPlace place)
{
    // Has to come before mTargetPlace is written, or the object's own reservation would make the
    // cell look taken.
    XASSERT_CHECK(IsCombatSlotEmpty(mZone, place), "IsCombatSlotEmpty(mZone, aCombatPlace)", "");
    mState = GOSTATE_REFORM;
    mTargetZone = mZone;
    mTargetPlace = place;
    // Starts from the exact position, not from the middle of the current cell, so the move begins
    // without a jump.
    mStateStartPos = mPosition;
    mStateEndPos = CombatPlaceToWorld(place);
    mMoveDuration = REFORM_STEPS;
    mStateTimer = REFORM_STEPS;
    if (mObjectType == GO_SWALLIGATOR)
    {
        ObjAnimStop(this);
        ObjAnimSetIdle(this, mSwalligatorFull ? "walk_full" : "walk", 1.0f);
    }
}
