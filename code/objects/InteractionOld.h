// The game's own scripted sequences, kept in its pool "Interactions" apart from the engine's
// registered interactions: the skeleton king's intro, monster walks and timed straight moves.
// Each entry is a small state machine over numbered steps that waits by steps or for another
// entry; objects are named by id, so a removed object ends its sequence.
#pragma once

#include "core/DataArray.h"
#include "math/Vector.h"

#include <cstdint>

constexpr int INTERACTION_OLD_POOL_SIZE = 1024;
constexpr int MAX_PATH_NODES = 32;             // a walk holds fewer points than this
constexpr int CURVE_MOVE_STEPS = 25;           // every timed move, whatever its length
constexpr int SKELETON_KING_INTRO_SKELETONS = 6;

enum InteractionOldKind : int32_t
{
    INTERACTION_OLD_SKELETON_KING_INTRO = 0,
    INTERACTION_OLD_MONSTER_WALK = 2,
    INTERACTION_OLD_CURVE_MOVE = 3
};

// Every kind of sequence begins with this.
struct InteractionOldHeader
{
    int32_t mKind;
    int32_t mStep;        // 0 at creation
    int32_t mStartTick;   // game steps since the game started, at creation
    int32_t mDelay;       // steps still to wait before the next update
    int32_t mNextStep;    // taken when the wait ends
    int32_t mFinished;    // 1: disposed and freed at the next pool update
    int32_t mWaitFor;     // id of another entry; while it lives this one waits
};

struct SkeletonKingIntro
{
    InteractionOldHeader mHeader;
    int32_t mSpawned;
    DataId mKingId;
};

struct MonsterWalk
{
    InteractionOldHeader mHeader;
    DataId mMonsterId;
    Vec3 mPoints[MAX_PATH_NODES];
    int32_t mNumPoints;
    int32_t mNextPoint;
};

struct CurveMove
{
    InteractionOldHeader mHeader;
    DataId mObjectId;
    Vec3 mStart;
    Vec3 mEnd;
    int32_t mEndTick;
    uint8_t mWalkStep;    // one move of a walk: ends when its monster stops walking
};

// One pool entry: as large as the largest kind of sequence.
union UnionInteractionTypes
{
    InteractionOldHeader mHeader;
    SkeletonKingIntro mKingIntro;
    MonsterWalk mWalk;
    CurveMove mCurveMove;
};

struct GameObject;

// The pool's life; the Board's initialisation, step and destructor call these.
void InteractionsOldInit();
void InteractionsOldUpdate();
void InteractionsOldDestroy();

// Entries: made zeroed with the kind and the start tick; a stale id gives null.
UnionInteractionTypes* InteractionOldCreate(int kind);
UnionInteractionTypes* InteractionOldGet(DataId id);
DataId InteractionOldGetId(const UnionInteractionTypes* pEntry);

// Waits; a next step of -1 is the current step + 1.
void InteractionOldDelay(UnionInteractionTypes* pEntry, int steps, int nextStep);
void InteractionOldDelayUntil(UnionInteractionTypes* pEntry, int ticksAfterCreation, int nextStep);
void InteractionOldWaitFor(UnionInteractionTypes* pEntry, DataId id, int nextStep);
void InteractionOldFinish(UnionInteractionTypes* pEntry);

// The skeleton king's intro: six skeletons walk in while the Board's mBossIntroRunning is set.
void SkeletonKingIntroStart(GameObject* pKing);
// The other starts answer their entry's id.
// A monster made in the room's slot walks in from the back of the room to that slot's cell.
DataId SpawnSkeletonWalkIn(int objectType, float scaling, int level, uint32_t roomInstanceId, int slot);
// The monster walks from point to point (fewer than MAX_PATH_NODES), its last cell reserved.
DataId MonsterWalkStart(GameObject* pMonster, const Vec3* pPoints, int numPoints);
DataId CurveMoveStart(GameObject* pObject, Vec3 end);
