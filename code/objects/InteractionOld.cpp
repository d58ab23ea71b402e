/*
 * Runs scripted sequences from one pool, one step per call of InteractionsOldUpdate. An entry is
 * either finished, waiting for another entry, waiting out a delay, or updated by its kind. Larger
 * sequences are built from smaller ones: the king's intro starts monster walks, a walk starts one
 * curve move per point, and each waits by id until the smaller entry has been freed. Finishing
 * only sets a flag; clean-up happens on a later visit, in sDispose, which gives the monster or the
 * Board its normal state back.
 */
#include "InteractionOld.h"

#include "GameObject.h"
#include "Monsters.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/BoardServices.h"
#include "core/XAssert.h"
#include "math/XCurve.h"

static DataArray<UnionInteractionTypes> gInteractionsOld;   // made with the Board, freed with it

// The intro's skeletons, one per slot in order; each ends on its own formation cell.
static constexpr int kIntroSlots[SKELETON_KING_INTRO_SKELETONS] = {1, 2, 4, 5, 7, 8};
constexpr int KING_INTRO_FIRST_DELAY = 50;
constexpr int KING_INTRO_SPAWN_DELAY = 45;
constexpr Vec3I WALK_IN_START = {5, 0, 1};
constexpr int WALK_ROUTE_CELLS = 6;
// (x, z) in the room's monster block: route A for slots 1, 4, 7 and 10, route B for the others.
static constexpr Vec2I kWalkRouteA[WALK_ROUTE_CELLS] = {{5, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}};
// Both routes start at (5, 1) and run towards lower x along their own side, so cutting cells off
// the end makes a monster stop further back.
static constexpr Vec2I kWalkRouteB[WALK_ROUTE_CELLS] = {{5, 1}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}};

// ---- Pool ----

void InteractionsOldInit()
{
    DataArrayInitialize(&gInteractionsOld, INTERACTION_OLD_POOL_SIZE, "Interactions");
}

void InteractionsOldDestroy()
{
    DataArrayDispose(&gInteractionsOld);
}

UnionInteractionTypes* InteractionOldCreate(int kind)
{
    // A new entry has no delay and no wait, so unless its maker sets one, the pool updates it at
    // step 0 on its next visit.
    UnionInteractionTypes* pEntry = DataArrayAlloc(&gInteractionsOld);
    pEntry->mHeader.mKind = kind;
    pEntry->mHeader.mStartTick = GameGetTicks();
    return pEntry;
}

UnionInteractionTypes* InteractionOldGet(DataId id)
{
    return id == DATAID_NULL ? nullptr : DataArrayTryToGet(&gInteractionsOld, id);
}

DataId InteractionOldGetId(const UnionInteractionTypes* pEntry)
{
    return DataArrayGetId(pEntry);
}

static int sNextStep(const UnionInteractionTypes* pEntry, int nextStep)
{
    return nextStep == -1 ? pEntry->mHeader.mStep + 1 : nextStep;
}

void InteractionOldDelay(UnionInteractionTypes* pEntry, int steps, int nextStep)
{
    pEntry->mHeader.mDelay = steps;
    pEntry->mHeader.mNextStep = sNextStep(pEntry, nextStep);
}

void InteractionOldDelayUntil(UnionInteractionTypes* pEntry, int ticksAfterCreation, int nextStep)
{
    // Turns a time counted from creation into a delay from now: created at tick 1000 and called at
    // 1040 with 100, it waits 60 steps. The time must still lie ahead, because the pool takes the
    // next step only when a positive delay runs out.
    pEntry->mHeader.mDelay = ticksAfterCreation + pEntry->mHeader.mStartTick - GameGetTicks();
    pEntry->mHeader.mNextStep = sNextStep(pEntry, nextStep);
}

void InteractionOldWaitFor(UnionInteractionTypes* pEntry, DataId id, int nextStep)
{
    // Zero in this field means no wait. If the entry named is already gone, the wait ends at the
    // next visit.
    pEntry->mHeader.mWaitFor = (int32_t)id;
    pEntry->mHeader.mNextStep = sNextStep(pEntry, nextStep);
}

void InteractionOldFinish(UnionInteractionTypes* pEntry)
{
    // The entry stays allocated here, so the update that called this can still use its pointer
    // until it returns.
    pEntry->mHeader.mFinished = 1;
}

// ---- Curve move ----

static DataId sCurveMoveStart(GameObject* pObject, Vec3 end, bool walkStep)
{
    UnionInteractionTypes* pEntry = InteractionOldCreate(INTERACTION_OLD_CURVE_MOVE);
    CurveMove& move = pEntry->mCurveMove;
    move.mObjectId = GameObjectGetId(pObject);
    move.mStart = pObject->mPosition;
    move.mEnd = end;
    move.mEndTick = GameGetTicks() + CURVE_MOVE_STEPS;
    move.mWalkStep = walkStep;
    return InteractionOldGetId(pEntry);
}

DataId CurveMoveStart(GameObject* pObject, Vec3 end)
{
    // Reserves the destination cell before moving. The legs of a walk skip this, because
    // MonsterWalkStart has already reserved the final cell.
    pObject->mTargetPlace = WorldToCombatPlace(end);
    return sCurveMoveStart(pObject, end, false);
}

// A walking monster that was frozen, stunned or knocked out of its walk is no longer the
// walk's to move.
static bool sStillWalking(const GameObject* pMonster)
{
    return pMonster->mState == GOSTATE_WALK_IN_INTERACTION;
}

static void sCurveMoveUpdate(UnionInteractionTypes* pEntry)
{
    CurveMove& move = pEntry->mCurveMove;
    GameObject* pObject = GameObjectTryToGet(move.mObjectId);
    // A leg of a walk also stops when the monster leaves the walking state; a plain move carries
    // its object on in whatever state it is.
    if (pObject == nullptr || (move.mWalkStep && !sStillWalking(pObject)))
        return InteractionOldFinish(pEntry);
    // The last step lands on the end, so a walk leaves its monster standing on its cell.
    float t = XCurveEvalFloat(pEntry->mHeader.mStartTick, move.mEndTick, GameGetTicks(), 0.0f, 1.0f, XCURVE_LINEAR);
    // Interpolates from the stored start rather than adding to the position, so no rounding error
    // builds up: 10 ticks into the 25, t is 0.4.
    pObject->mPosition = move.mStart + (move.mEnd - move.mStart) * t;
    if (t >= 1.0f)
        InteractionOldFinish(pEntry);
}

// ---- Monster walk ----

DataId MonsterWalkStart(GameObject* pMonster, const Vec3* pPoints, int numPoints)
{
    XASSERT_CHECK(numPoints < MAX_PATH_NODES, "aNumPathNodes < MAX_PATH_NODES", "");
    XASSERT(numPoints > 0);
    UnionInteractionTypes* pEntry = InteractionOldCreate(INTERACTION_OLD_MONSTER_WALK);
    MonsterWalk& walk = pEntry->mWalk;
    // Set before the first update, which would otherwise find a monster that isn't walking and
    // finish at once.
    pMonster->mState = GOSTATE_WALK_IN_INTERACTION;
    walk.mMonsterId = GameObjectGetId(pMonster);
    walk.mNumPoints = numPoints;
    for (int i = 0; i < numPoints; i++)
        walk.mPoints[i] = pPoints[i];
    // The cell it ends on is held from the start, so no reform takes it on the way.
    pMonster->mTargetPlace = WorldToCombatPlace(pPoints[numPoints - 1]);
    pMonster->mTargetZone = pMonster->mZone;
    return InteractionOldGetId(pEntry);
}

static void sMonsterWalkUpdate(UnionInteractionTypes* pEntry)
{
    MonsterWalk& walk = pEntry->mWalk;
    GameObject* pMonster = GameObjectTryToGet(walk.mMonsterId);
    // After the last leg mNextPoint equals mNumPoints, and this same test ends the walk.
    if (pMonster == nullptr || !sStillWalking(pMonster) || walk.mNextPoint >= walk.mNumPoints)
        return InteractionOldFinish(pEntry);
    DataId move = sCurveMoveStart(pMonster, walk.mPoints[walk.mNextPoint], true);
    walk.mNextPoint++;
    // The next step stays 0, since a walk keeps its progress in mNextPoint and not in the step
    // number. The wait lasts until the leg's entry is freed.
    InteractionOldWaitFor(pEntry, move, 0);
}

static void sMonsterWalkDispose(UnionInteractionTypes* pEntry)
{
    GameObject* pMonster = GameObjectTryToGet(pEntry->mWalk.mMonsterId);
    // A monster frozen or stunned on the way keeps that state; one still walking would stay in the
    // walk state for good without this.
    if (pMonster != nullptr && sStillWalking(pMonster))
        MonsterIdleOrReady(pMonster);
}

// ---- Skeleton walk-in and the king's intro ----

DataId SpawnSkeletonWalkIn(int objectType, float scaling, int level, uint32_t roomInstanceId, int slot)
{
    GameObject* pMonster = gBoard->CreateMonster(objectType, 0, MONSTER_TYPE_NORMAL, scaling, level, roomInstanceId,
                                                 slot, COMBATZONE_ROOM);
    pMonster->mPosition =
        CombatPlaceToWorld(RoomGetPlace(roomInstanceId, WALK_IN_START.x, WALK_IN_START.y, WALK_IN_START.z));
    const Vec2I* pRoute = (slot - 1) % 3 == 0 ? kWalkRouteA : kWalkRouteB;
    // Higher slots stop sooner: slot 1 takes 6 cells and ends at (1, 0), slot 4 takes 5 and ends
    // at (2, 0), slot 7 takes 4 and ends at (3, 0).
    int count = WALK_ROUTE_CELLS - slot / 3;
    Vec3 points[WALK_ROUTE_CELLS];
    for (int i = 0; i < count; i++)
        points[i] = CombatPlaceToWorld(RoomGetPlace(roomInstanceId, pRoute[i].x, 0, pRoute[i].y));
    return MonsterWalkStart(pMonster, points, count);
}

void SkeletonKingIntroStart(GameObject* pKing)
{
    // Cleared in sDispose, so the flag also drops when the king is removed halfway through.
    gBoard->mBossIntroRunning = true;
    UnionInteractionTypes* pEntry = InteractionOldCreate(INTERACTION_OLD_SKELETON_KING_INTRO);
    pEntry->mKingIntro.mKingId = GameObjectGetId(pKing);
    // The delay leads straight to step 1; step 0 has no case in sKingIntroUpdate and would hit its
    // assert.
    InteractionOldDelay(pEntry, KING_INTRO_FIRST_DELAY, 1);
}

static void sKingIntroUpdate(UnionInteractionTypes* pEntry)
{
    SkeletonKingIntro& intro = pEntry->mKingIntro;
    GameObject* pKing = GameObjectTryToGet(intro.mKingId);
    if (pKing == nullptr)
        return InteractionOldFinish(pEntry);
    switch (intro.mHeader.mStep)
    {
    case 1:
    {
        // The count goes up before it is compared, so the sixth spawn leaves this step and the
        // table is not read past its end.
        int slot = kIntroSlots[intro.mSpawned++];
        DataId walk = SpawnSkeletonWalkIn(GO_SKELETON, pKing->mMonsterScaling, pKing->mMonsterLevel,
                                          pKing->mRoomInstanceId, slot);
        if (intro.mSpawned == SKELETON_KING_INTRO_SKELETONS)
            InteractionOldWaitFor(pEntry, walk, 2);
        else
            InteractionOldDelay(pEntry, KING_INTRO_SPAWN_DELAY, 1);
        break;
    }
    case 2:
        InteractionOldFinish(pEntry);
        break;
    default:
        XASSERTFAIL("");
        break;
    }
}

// ---- The pool step ----

static void sDispose(UnionInteractionTypes* pEntry)
{
    switch (pEntry->mHeader.mKind)
    {
    case INTERACTION_OLD_SKELETON_KING_INTRO:
        gBoard->mBossIntroRunning = false;
        break;
    case INTERACTION_OLD_MONSTER_WALK:
        sMonsterWalkDispose(pEntry);
        break;
    case INTERACTION_OLD_CURVE_MOVE:
        break;
    default:
        XASSERTFAIL("");
        break;
    }
}

static void sUpdate(UnionInteractionTypes* pEntry)
{
    switch (pEntry->mHeader.mKind)
    {
    case INTERACTION_OLD_SKELETON_KING_INTRO:
        sKingIntroUpdate(pEntry);
        break;
    case INTERACTION_OLD_MONSTER_WALK:
        sMonsterWalkUpdate(pEntry);
        break;
    case INTERACTION_OLD_CURVE_MOVE:
        sCurveMoveUpdate(pEntry);
        break;
    default:
        XASSERTFAIL("");
        break;
    }
}

static void sAdvance(InteractionOldHeader* pHeader)
{
    pHeader->mDelay = 0;
    pHeader->mWaitFor = 0;
    // Both waits are cleared together with the step change, so the next visit goes to the kind's
    // update.
    pHeader->mStep = pHeader->mNextStep;
}

// Entries made during the pass are reached when they lie after the walk.
void InteractionsOldUpdate()
{
    UnionInteractionTypes* pEntry = nullptr;
    while (IterateNext(&gInteractionsOld, &pEntry))
    {
        InteractionOldHeader* pHeader = &pEntry->mHeader;
        // Tested first, so a finished entry is freed whatever wait it still holds. Once freed, its
        // id finds nothing, and that is what releases an entry waiting for it.
        if (pHeader->mFinished)
        {
            sDispose(pEntry);
            DataArrayFree(&gInteractionsOld, pEntry);
        }
        else if (pHeader->mWaitFor != 0)
        {
            if (InteractionOldGet((DataId)pHeader->mWaitFor) == nullptr)
                sAdvance(pHeader);
        }
        else if (pHeader->mDelay > 0)
        {
            if (--pHeader->mDelay == 0)
                sAdvance(pHeader);
        }
        else
            sUpdate(pEntry);
    }
}
