/*
 * Runs the scarecrow boss fight as a set of small interactions, each with an update function bound
 * to its id at the end of the file. Spawning makes the boss, its crow and an outer sequence that
 * waits for the intro and then for the fight. The fight watches the boss's health and swaps
 * phases; a phase draws actions from a shared deck, which either drop haybales or send the crow
 * off through the mGo flag of its AI. Interactions refer to objects by id and to each other by
 * handle, and look them up again on each update, ending themselves when what they depend on is
 * gone.
 */
#include "ScarecrowBoss.h"

#include "GameObject.h"
#include "Knights.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/BoardServices.h"
#include "code/GameAssets.h"
#include "code/RunLayout.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Random.h"
#include "render/Attachment.h"
#include "sound/Sound.h"

#include <cmath>

constexpr float SCARECROW_SCALE = 1.3f;
constexpr int SCARECROW_STATE_TIMER = 125;
constexpr Vec3 CROW_SPAWN_OFFSET = {40.0f, -160.0f, 10.0f};
// Differs from the spawn offset in x only, so after its first flight the crow settles 20 units
// closer to the boss than where it began.
constexpr Vec3 CROW_PERCH_OFFSET = {20.0f, -160.0f, 10.0f};
constexpr int INTRO_ASLEEP_STEPS = 300;
constexpr int INTRO_AWAKE_STEPS = 300;
constexpr int INTRO_LAST_STEPS = 100;
// One above the highest threshold, so that 100 counts as not yet passed and the first update at
// full health starts phase 1.
constexpr int NO_THRESHOLD = 101;
constexpr int PHASE1_PAUSE = 1000;
constexpr int PHASE2_FIRST_PAUSE = 200;
constexpr int PHASE2_SECOND_PAUSE = 800;
constexpr int PHASE3_PAUSE = 300;
constexpr int HAYBALE_FIRST_DELAY = 100;
constexpr int HAYBALE_NEXT_DELAY = 200;
constexpr int HAYBALE_COLUMNS_AHEAD = 4;
constexpr int HAYBALE_ROWS = 3;
constexpr int CROW_TAKE_OFF_STEPS = 100;
constexpr float CROW_TAKE_OFF_RIGHT = 200.0f;
constexpr float CROW_TAKE_OFF_UP = 140.0f;
constexpr float CROW_CIRCLE_UP = 200.0f;
// Ticks after which the whole circling pattern repeats. In that time x swings five times and z
// four times: x alone repeats every 150 ticks, z every 187.5.
constexpr float CROW_CIRCLE_PERIOD = 750.0f;
constexpr float CROW_CIRCLE_X = 125.0f;
constexpr float CROW_CIRCLE_Z = 65.0f;
// Where in the pattern the circling starts: at f = 0.85 the x offset is 125 · sin(8.5π) = 125, the
// far end of its swing, and the z offset is 65 · sin(6.8π), about 38.
constexpr float CROW_CIRCLE_PHASE = 0.85f;
constexpr float CROW_CIRCLE_SPEED = 5.0f;
constexpr int CROW_CIRCLE_STEPS = 400;
constexpr int CROW_DIVE_STEPS = 50;
constexpr float CROW_DIVE_UP = 30.0f;
constexpr int CROW_RETURN_STEPS = 50;
constexpr int MOVE_KIND_EASE = 1;
constexpr int MOVE_KIND_DIVE = 2;
constexpr int MOVE_KIND_PULL_UP = 3;
// The health thresholds in the order they are tested, and the phase each starts.
static constexpr struct
{
    // The phase starts once the boss's percent is at or below this value. The entries must stay in
    // falling order, because the last one crossed in a single update is the phase that remains.
    int mPercent;
    int mPhaseId;
} kThresholds[] = {{100, SCARECROW_PHASE1_ID}, {75, SCARECROW_PHASE2_ID}, {50, SCARECROW_PHASE3_ID}};

static int sNow()
{
    return GameGetTicks();
}

// ---- The classes ----

class ScarecrowBoss : public Interaction
{
public:
    ScarecrowBoss(DataId bossId, DataId crowId) : mBossId(bossId), mCrowId(crowId)
    {
        // The type must match the id registered at the end of the file, which ties the object to
        // its update and cleanup functions.
        mInteractionType = SCARECROW_BOSS_ID;
    }
    DataId mBossId;
    DataId mCrowId;
};

class ScarecrowBossIntro : public Interaction
{
public:
    explicit ScarecrowBossIntro(DataId bossId) : mBossId(bossId) { mInteractionType = SCARECROW_BOSS_INTRO_ID; }
    DataId mBossId;
};

// The phases and the tornado share one layout; the registered id tells them apart.
class ScarecrowFightPart : public Interaction
{
public:
    // The id passed in selects the update function, so it must be one of those registered with
    // this class's size: the three phases or the tornado.
    ScarecrowFightPart(int id, InteractionHandle fight) : mFight(fight) { mInteractionType = id; }
    InteractionHandle mFight;
};

class HaybaleAction : public Interaction
{
public:
    explicit HaybaleAction(DataId bossId) : mBossId(bossId) { mInteractionType = HAYBALE_ACTION_ID; }
    DataId mBossId;
    // Counted down after each drop; the action ends when it reaches zero.
    int mHaybalesLeft = HAYBALES_PER_ACTION;
    int mLastRow = 0;
};

class MoveToAction : public Interaction
{
public:
    // The start is the object's position at this moment, and the move's time runs from the
    // interaction's creation. So it has to be created just when the move should begin, not kept
    // for later.
    MoveToAction(GameObject* pObject, int duration, Vec3 end, int mode)
        : mObjectId(GameObjectGetId(pObject)), mDuration(duration), mStart(pObject->mPosition), mEnd(end), mMode(mode)
    {
        mInteractionType = MOVE_TO_ACTION_ID;
    }
    DataId mObjectId;
    int mDuration;
    Vec3 mStart;
    Vec3 mEnd;
    int mMode;
};

class MoveToTargetAction : public Interaction
{
public:
    // Unlike MoveToAction it stores no end point: the end is worked out on each update from the
    // target's current position plus the offset.
    MoveToTargetAction(GameObject* pObject, GameObject* pTarget, int duration, Vec3 offset, int mode)
        : mObjectId(GameObjectGetId(pObject)), mTargetId(GameObjectGetId(pTarget)), mDuration(duration),
          mStart(pObject->mPosition), mOffset(offset), mMode(mode)
    {
        mInteractionType = MOVE_TO_TARGET_ACTION_ID;
    }
    DataId mObjectId;
    DataId mTargetId;
    int mDuration;
    Vec3 mStart;
    Vec3 mOffset;
    int mMode;
};

// The tap reticle over an object while it may be tapped.
class ReticleParticle : public Interaction
{
public:
    explicit ReticleParticle(GameObject* pObject) : mObjectId(GameObjectGetId(pObject))
    {
        mInteractionType = RETICLE_PARTICLE_ID;
        // The reticle goes at the centre of the pick rectangle, so that rectangle must be set
        // before this is created; later changes to it don't move the reticle.
        RectF r = pObject->mPickRect;
        pObject->AttachParticle(0, gPrt_particle_tap_reticle, Vec2{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f});
    }
    DataId mObjectId;
};

// The crow's AI is made together with the fight, which keeps the crow at rest during the intro.
// The phase handle stays zero until the first update starts phase 1, and the empty deck is dealt
// at the first draw.
ScarecrowBossFight::ScarecrowBossFight(DataId bossId, DataId crowId)
    : mBossId(bossId), mCrowId(crowId), mPhase(0), mDeck{}, mLastThreshold(NO_THRESHOLD)
{
    mInteractionType = SCARECROW_BOSS_FIGHT_ID;
    mCrowAI = (new CrowAI(bossId, crowId))->GetHandle();
}

// The crow must exist at this point, since the handle is written straight into it. CrowAIGet finds
// the AI through that handle when the crow is tapped.
CrowAI::CrowAI(DataId bossId, DataId crowId) : mBossId(bossId), mCrowId(crowId)
{
    mInteractionType = CROW_AI_ID;
    GameObjectGet(crowId)->mCrowAIHandle = GetHandle();
}

// ---- Spawn and the outer sequence ----

void ScarecrowBossSpawn(const RoomLayout* pRoom, uint32_t roomInstanceId)
{
    GameObject* pBoss = gBoard->CreateMonster(GO_SCARECROW, 0, MONSTER_TYPE_BOSS, pRoom->monsterScaling, pRoom->level,
                                              roomInstanceId, 0, COMBATZONE_ROOM);
    pBoss->mScale = SCARECROW_SCALE;
    // Replaces the health the monster was created with. Both values are set alike so that the
    // fight's first percent is 100.
    pBoss->mHealth = pBoss->mHealthTotal = SCARECROW_HEALTH;
    pBoss->mStateTimer = SCARECROW_STATE_TIMER;
    GameObject* pCrow = gBoard->CreateObject(GO_CROW, 0, 0);
    pCrow->mRoomInstanceId = roomInstanceId;
    // The boss must be placed first, as the crow's position is taken from it, and the crow's room,
    // position and side are filled in before GameObjectPostInit runs.
    pCrow->mPosition = pBoss->mPosition + CROW_SPAWN_OFFSET;
    pCrow->mSide = SIDE_MONSTERS;
    pCrow->GameObjectPostInit();
    pCrow->mPartnerId = GameObjectGetId(pBoss);
    pBoss->mPartnerId = GameObjectGetId(pCrow);
    pCrow->mMonsterLevel = pBoss->mMonsterLevel;
    new ScarecrowBoss(GameObjectGetId(pBoss), GameObjectGetId(pCrow));
    ObjAnimSetIdle(pBoss, "asleep", 1.0f);
    ObjAnimSetIdle(pCrow, "idle", 1.0f);
}

// Losing either the boss or the crow ends the whole sequence at any step. Otherwise each step
// creates the next interaction and names the step to go to once it has ended.
static void sScarecrowBossUpdate(Interaction* pInteraction)
{
    ScarecrowBoss* pSelf = (ScarecrowBoss*)pInteraction;
    GameObject* pBoss = GameObjectTryToGet(pSelf->mBossId);
    GameObject* pCrow = GameObjectTryToGet(pSelf->mCrowId);
    if (pBoss == nullptr || pCrow == nullptr)
        return pSelf->Kill();
    switch (pSelf->mStep)
    {
    case 0: pSelf->WaitForInteraction((new ScarecrowBossIntro(pSelf->mBossId))->GetHandle(), 1); break;
    case 1:
        pSelf->WaitForInteraction((new ScarecrowBossFight(pSelf->mBossId, pSelf->mCrowId))->GetHandle(), 2);
        break;
    case 2: pSelf->Kill(); break;
    default: XASSERTFAIL(""); break;
    }
}

// Runs however the sequence ended, so the crow never outlives it. The boss is left alone.
static void sScarecrowBossCleanup(Interaction* pInteraction)
{
    if (GameObject* pCrow = GameObjectTryToGet(((ScarecrowBoss*)pInteraction)->mCrowId))
        pCrow->mRemove = 1;
}

static void sIntroUpdate(Interaction* pInteraction)
{
    ScarecrowBossIntro* pSelf = (ScarecrowBossIntro*)pInteraction;
    GameObject* pBoss = GameObjectTryToGet(pSelf->mBossId);
    if (pBoss == nullptr)
        return pSelf->Kill();
    switch (pSelf->mStep)
    {
    // Without a step given, Delay goes on to the next one: 300 ticks asleep, then step 1.
    case 0: pSelf->Delay(INTRO_ASLEEP_STEPS); break;
    case 1:
        ObjAnimSetIdle(pBoss, "idle", 1.0f);
        // Names step 4 because steps 2 and 3 have no case and would hit the assertion. The intro
        // lasts 300 + 300 + 100 = 700 ticks in all.
        pSelf->Delay(INTRO_AWAKE_STEPS, 4);
        break;
    case 4: pSelf->Delay(INTRO_LAST_STEPS); break;
    case 5: pSelf->Kill(); break;
    default: XASSERTFAIL(""); break;
    }
}

// ---- The fight ----

int ScarecrowBossFightNextAction(ScarecrowActionDeck* pDeck)
{
    // Index 0 is the undealt deck, index 2 a used-up one. Each deal holds both actions once, so
    // the same action can come twice in a row across two deals (haybales, crow, then crow,
    // haybales) but never three times.
    if (pDeck->mIndex == 0 || pDeck->mIndex == 2)
    {
        pDeck->mActions[0] = SCARECROW_ACTION_HAYBALES;
        pDeck->mActions[1] = SCARECROW_ACTION_CROW;
        ShuffleInts(pDeck->mActions, 2);
        pDeck->mIndex = 0;
    }
    return pDeck->mActions[pDeck->mIndex++];
}

static int sNextAction(ScarecrowBossFight* pFight)
{
    return ScarecrowBossFightNextAction(&pFight->mDeck);
}

// The haybale action runs on by itself and nobody waits for it, so it outlasts a change of phase.
// The crow is only asked to go: its AI decides on its own update whether it can.
static void sStartAction(ScarecrowBossFight* pFight, int action)
{
    if (action == SCARECROW_ACTION_HAYBALES)
        new HaybaleAction(pFight->mBossId);
    else if (action == SCARECROW_ACTION_CROW)
    {
        CrowAI* pAI = (CrowAI*)InteractionGet(pFight->mCrowAI);
        // Without its AI the crow cannot attack again, so the fight ends, and the outer sequence
        // waiting on it moves on to its last step.
        if (pAI == nullptr)
            return pFight->Kill();
        pAI->mGo = 1;
    }
    else
        XASSERTFAIL("");
}

// The percent falls through the thresholds in order; one fall may cross several, and each
// replaces the phase the one before started.
static void sFightUpdate(Interaction* pInteraction)
{
    ScarecrowBossFight* pSelf = (ScarecrowBossFight*)pInteraction;
    GameObject* pBoss = GameObjectTryToGet(pSelf->mBossId);
    if (pBoss == nullptr)
        return pSelf->Kill();
    // Whole-number division rounds down: 759 of 1000 gives 75 and already starts phase 2. The
    // total must not be zero.
    int percent = pBoss->mHealth * 100 / pBoss->mHealthTotal;
    for (const auto& threshold : kThresholds)
    {
        // Skips thresholds not yet reached and those already used. The last threshold only goes
        // down, so healing never brings an earlier phase back. A fall from 80 to 40 percent in one
        // update starts phase 2 and at once replaces it with phase 3.
        if (percent > threshold.mPercent || pSelf->mLastThreshold <= threshold.mPercent)
            continue;
        InteractionKill(pSelf->mPhase);
        pSelf->mPhase = (new ScarecrowFightPart(threshold.mPhaseId, pSelf->GetHandle()))->GetHandle();
        pSelf->mLastThreshold = threshold.mPercent;
    }
}

// Returns null when the fight is gone or about to go, having already killed the part, so callers
// must stop at once. This is how a phase ends with its fight, which has no cleanup of its own.
static ScarecrowBossFight* sPartFight(ScarecrowFightPart* pPart)
{
    ScarecrowBossFight* pFight = (ScarecrowBossFight*)InteractionGet(pPart->mFight);
    if (pFight == nullptr || pFight->mMarkedForDelete)
    {
        pPart->Kill();
        return nullptr;
    }
    return pFight;
}

static void sPhase1Update(Interaction* pInteraction)
{
    ScarecrowFightPart* pSelf = (ScarecrowFightPart*)pInteraction;
    if (ScarecrowBossFight* pFight = sPartFight(pSelf))
    {
        sStartAction(pFight, sNextAction(pFight));
        // Back to step 0, so this phase repeats one action every 1000 ticks.
        pSelf->Delay(PHASE1_PAUSE, 0);
    }
}

static void sPhase2Update(Interaction* pInteraction)
{
    ScarecrowFightPart* pSelf = (ScarecrowFightPart*)pInteraction;
    ScarecrowBossFight* pFight = sPartFight(pSelf);
    if (pFight == nullptr)
        return;
    // Both steps act; only the pause after them differs: an action, 200 ticks, an action, 800
    // ticks, and again. The deck belongs to the fight, so a card left over from phase 1 is played
    // first here.
    sStartAction(pFight, sNextAction(pFight));
    if (pSelf->mStep == 0)
        pSelf->Delay(PHASE2_FIRST_PAUSE, 1);
    else
        pSelf->Delay(PHASE2_SECOND_PAUSE, 0);
}

static void sPhase3Update(Interaction* pInteraction)
{
    ScarecrowFightPart* pSelf = (ScarecrowFightPart*)pInteraction;
    ScarecrowBossFight* pFight = sPartFight(pSelf);
    if (pFight == nullptr)
        return;
    // Step 0 runs once, as the loop below returns to step 1. The first action waits until the
    // tornado part has ended.
    if (pSelf->mStep == 0)
        pSelf->WaitForInteraction(
            (new ScarecrowFightPart(SCARECROW_SPAWN_TORNADO_ID, pSelf->mFight))->GetHandle(), 1);
    else
    {
        sStartAction(pFight, sNextAction(pFight));
        pSelf->Delay(PHASE3_PAUSE, 1);
    }
}

// No tornado is made: the part ends on its first update.
static void sSpawnTornadoUpdate(Interaction* pInteraction)
{
    pInteraction->Kill();
}

// ---- Haybales ----

static void sDropHaybale(HaybaleAction* pSelf, GameObject* pBoss)
{
    // A row other than the last one used: the first never falls in row 0.
    int row = (pSelf->mLastRow + 1 + RandInt(HAYBALE_ROWS - 1)) % HAYBALE_ROWS;
    // RandInt(2) gives 0 or 1, so after row 2 comes (2 + 1) % 3 = 0 or (2 + 2) % 3 = 1, each
    // equally likely.
    pSelf->mLastRow = row;
    CombatPlace bossPlace = GameObjectGetCombatPlace(pBoss);
    CombatPlace base = RoomGetMonsterBasePlace(pBoss->mRoomInstanceId);
    // The column is counted from where the boss stands now, but the row from the base place of its
    // room, so the rows stay put if the boss changes row.
    CombatPlace cell = CombatPlaceMake(bossPlace.mCoord.x + HAYBALE_COLUMNS_AHEAD, 0, base.mCoord.z + row);
    GameObject* pHaybale = gBoard->CreateObject(GO_HAYBALE, 0, 0);
    pHaybale->mRoomInstanceId = pBoss->mRoomInstanceId;
    pHaybale->mPosition = CombatPlaceToWorld(cell);
    pHaybale->mSide = SIDE_MONSTERS;
    pHaybale->mReticleHandle = (new ReticleParticle(pHaybale))->GetHandle();
}

static void sHaybaleActionUpdate(Interaction* pInteraction)
{
    HaybaleAction* pSelf = (HaybaleAction*)pInteraction;
    GameObject* pBoss = GameObjectTryToGet(pSelf->mBossId);
    if (pBoss == nullptr)
        return pSelf->Kill();
    if (pSelf->mStep == 0)
        return pSelf->Delay(HAYBALE_FIRST_DELAY);
    sDropHaybale(pSelf, pBoss);
    // The first haybale falls after 100 ticks and each further one 200 later. Returning to step 1
    // skips the opening delay.
    if (--pSelf->mHaybalesLeft > 0)
        pSelf->Delay(HAYBALE_NEXT_DELAY, 1);
    else
        pSelf->Kill();
}

// ---- Moves and the reticle ----

static int sElapsed(const Interaction* pInteraction)
{
    return sNow() - pInteraction->mCreateTime;
}

static void sMoveToUpdate(Interaction* pInteraction)
{
    MoveToAction* pSelf = (MoveToAction*)pInteraction;
    GameObject* pObject = GameObjectTryToGet(pSelf->mObjectId);
    // MoveTo writes the position and returns true once the move is over. Killing the interaction
    // then is what releases whoever waits for its handle.
    if (pObject == nullptr ||
        MoveTo(&pObject->mPosition, pSelf->mStart, pSelf->mEnd, pSelf->mDuration, pSelf->mMode, sElapsed(pSelf)))
        pSelf->Kill();
}

static void sMoveToTargetUpdate(Interaction* pInteraction)
{
    MoveToTargetAction* pSelf = (MoveToTargetAction*)pInteraction;
    GameObject* pObject = GameObjectTryToGet(pSelf->mObjectId);
    GameObject* pTarget = GameObjectTryToGet(pSelf->mTargetId);
    // The target is read anew each time, so the object arrives at the right place even if the
    // target has moved since the start. If either is gone the move ends early, and a waiting
    // interaction goes on all the same.
    if (pObject == nullptr || pTarget == nullptr ||
        MoveTo(&pObject->mPosition, pSelf->mStart, pTarget->mPosition + pSelf->mOffset, pSelf->mDuration,
               pSelf->mMode, sElapsed(pSelf)))
        pSelf->Kill();
}

static void sReticleUpdate(Interaction* pInteraction)
{
    if (GameObjectTryToGet(((ReticleParticle*)pInteraction)->mObjectId) == nullptr)
        pInteraction->Kill();
}

// Takes the particle off an object that is still there. It runs on each way out, so callers only
// need to kill the reticle's handle.
static void sReticleCleanup(Interaction* pInteraction)
{
    if (GameObject* pObject = GameObjectTryToGet(((ReticleParticle*)pInteraction)->mObjectId))
        AttachmentDestroyByParticleAsset(&pObject->mAttachments[0], gPrt_particle_tap_reticle);
}

// ---- The crow ----

static GameObject* sRandomTargetableKnight()
{
    GameObject* pKnights[BOARD_POOL_SIZE];
    int count = 0;
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        if (IsTargetable(pKnight))
            pKnights[count++] = pKnight;
    }
    // Null when no knight can be targeted, which also keeps RandInt from being called with zero.
    return count == 0 ? nullptr : pKnights[RandInt(count)];
}

// Keeps the handle of the move so that CrowClick can break it off, and resumes the AI at nextStep
// when the move ends.
static void sCrowMove(CrowAI* pAI, Interaction* pMove, int nextStep)
{
    pAI->mMove = pMove->GetHandle();
    pAI->WaitForInteraction(pAI->mMove, nextStep);
}

// Back to its perch beside the boss, following the boss as it goes.
static void sCrowReturn(CrowAI* pAI, GameObject* pCrow, GameObject* pBoss)
{
    // Forgets the knight, so that a new one is drawn once the crow has landed.
    pCrow->mTargetId = DATAID_NULL;
    sCrowMove(pAI, new MoveToTargetAction(pCrow, pBoss, CROW_RETURN_STEPS, CROW_PERCH_OFFSET, MOVE_KIND_EASE),
              CROW_PERCHED);
}

// The end point is fixed from where the knight stands now. From here until it is tapped the crow
// carries a reticle and accepts taps.
static void sCrowTakeOff(CrowAI* pAI, GameObject* pCrow, GameObject* pTarget)
{
    ObjAnimSetIdle(pCrow, "flap", 1.0f);
    pAI->mReticle = (new ReticleParticle(pCrow))->GetHandle();
    pCrow->mCrowClickable = 1;
    Vec3 end = pTarget->mPosition + DIR_RIGHT * CROW_TAKE_OFF_RIGHT + DIR_UP * CROW_TAKE_OFF_UP;
    sCrowMove(pAI, new MoveToAction(pCrow, CROW_TAKE_OFF_STEPS, end, MOVE_KIND_EASE), CROW_CIRCLE);
}

static void sCrowCircle(CrowAI* pAI, GameObject* pCrow, GameObject* pTarget)
{
    ObjAnimSetIdle(pCrow, "flap", 1.0f);
    // Counts from the start of this step, so each return to circling begins at the same point of
    // the pattern and lasts the full 400 ticks.
    int inStep = sNow() - pAI->mStepStartTime;
    float f = (float)inStep / CROW_CIRCLE_PERIOD + CROW_CIRCLE_PHASE;
    Vec3 aim = pTarget->mPosition + DIR_UP * CROW_CIRCLE_UP +
               Vec3{CROW_CIRCLE_X * std::sin(10.0f * PI * f), 0.0f, CROW_CIRCLE_Z * std::sin(8.0f * PI * f)};
    Vec3 to = aim - pCrow->mPosition;
    // The crow chases the moving aim by at most 5 units an update. Closer than that it lands on
    // the aim, since a full step would overshoot and make it jitter.
    pCrow->mPosition = Len(to) < CROW_CIRCLE_SPEED ? aim : pCrow->mPosition + NormSafe(to) * CROW_CIRCLE_SPEED;
    if (inStep >= CROW_CIRCLE_STEPS)
        pAI->SetStep(CROW_DIVE);
}

static void sCrowStep(CrowAI* pAI, GameObject* pCrow, GameObject* pBoss, GameObject* pTarget)
{
    // A request that comes in mid-attack is dropped here, or the crow would set off again as soon
    // as it was back. One made while it flies home is kept and answered on the perch.
    if (pAI->mStep != CROW_PERCHED && pAI->mStep != CROW_TAPPED)
        pAI->mGo = 0;
    switch (pAI->mStep)
    {
    case CROW_PERCHED:
        if (pAI->mGo)
        {
            pAI->mGo = 0;
            pAI->SetStep(CROW_TAKE_OFF);
        }
        break;
    case CROW_TAKE_OFF: sCrowTakeOff(pAI, pCrow, pTarget); break;
    case CROW_CIRCLE: sCrowCircle(pAI, pCrow, pTarget); break;
    case CROW_DIVE:
        // Remembered before the move changes the position; the pull-up works out its end from it.
        pAI->mDiveStart = pCrow->mPosition;
        sCrowMove(pAI, new MoveToAction(pCrow, CROW_DIVE_STEPS, pTarget->mPosition + DIR_UP * CROW_DIVE_UP,
                                        MOVE_KIND_DIVE),
                  CROW_DIVE_DONE);
        break;
    case CROW_DIVE_DONE: pAI->SetStep(CROW_PULL_UP); break;
    case CROW_PULL_UP:
    {
        // Mirrored across the target, back up to the height it dived from.
        Vec3 end = {2.0f * pTarget->mPosition.x - pAI->mDiveStart.x, pAI->mDiveStart.y, pAI->mDiveStart.z};
        // With the knight at x = 300 and a dive from x = 420, the end is 2 · 300 - 420 = 180. Then
        // the crow circles again, and so on until it is tapped or no knight is left.
        sCrowMove(pAI, new MoveToAction(pCrow, CROW_DIVE_STEPS, end, MOVE_KIND_PULL_UP), CROW_CIRCLE);
        break;
    }
    case CROW_TAPPED:
        // The reticle and the tap flag go together, so the crow can't be tapped on its way home.
        InteractionKill(pAI->mReticle);
        pCrow->mCrowClickable = 0;
        ObjAnimSetIdle(pCrow, "idle", 1.0f);
        sCrowReturn(pAI, pCrow, pBoss);
        break;
    default: XASSERTFAIL(""); break;
    }
}

static void sCrowAIUpdate(Interaction* pInteraction)
{
    CrowAI* pSelf = (CrowAI*)pInteraction;
    GameObject* pBoss = GameObjectTryToGet(pSelf->mBossId);
    GameObject* pCrow = GameObjectTryToGet(pSelf->mCrowId);
    if (pBoss == nullptr || pCrow == nullptr)
        return pSelf->Kill();
    // An update that gets this far is not waiting on a move, so the old handle is cleared before a
    // step sets a new one.
    pSelf->mMove = 0;
    GameObject* pTarget = GameObjectTryToGet(pCrow->mTargetId);
    // A knight is kept for as long as it exists, even through several dives. A new one is drawn
    // only when there is none, and that already happens on the perch.
    if (pTarget == nullptr && (pTarget = sRandomTargetableKnight()) != nullptr)
        pCrow->mTargetId = GameObjectGetId(pTarget);
    // The steps in between use the target without testing it, so without a knight they must not
    // run. Perched and tapped don't need one and may go on.
    if (pTarget == nullptr && pSelf->mStep != CROW_PERCHED && pSelf->mStep != CROW_TAPPED)
        return sCrowReturn(pSelf, pCrow, pBoss);
    sCrowStep(pSelf, pCrow, pBoss, pTarget);
}

static void sCrowAICleanup(Interaction* pInteraction)
{
    CrowAI* pSelf = (CrowAI*)pInteraction;
    if (GameObject* pCrow = GameObjectTryToGet(pSelf->mCrowId))
    {
        // Ends the reticle along with the AI. If the crow itself is gone, the reticle notices that
        // on its own update.
        InteractionKill(pSelf->mReticle);
        pCrow->mCrowClickable = 0;
    }
}

// Null if the AI has ended; the caller has to test for it. The cast relies on the handle being
// written by CrowAI's constructor.
CrowAI* CrowAIGet(const GameObject* pCrow)
{
    Interaction* pAI = InteractionGet(pCrow->mCrowAIHandle);
    XASSERT_CHECK(pAI != nullptr, "ai", "");
    return (CrowAI*)pAI;
}

// ---- Taps ----

// The taps carry no point: the impact shows at the tapped object.
static void sTapImpact(GameObject* pObject)
{
    SoundPlay(gSnd_sound_new_bat_got_hit);
    gBoard->CreateParticle(pObject->mPosition, pObject->GetSortKey() + 1, gPrt_particle_impact);
}

// The move under way and the wait on it end first, or the old move would steer on and its end
// would take the crow back to the step it waited for.
void CrowClick(GameObject* pCrow)
{
    CrowAI* pAI = CrowAIGet(pCrow);
    if (pAI == nullptr)
        return;
    InteractionKill(pAI->mMove);
    pAI->mMove = 0;
    pAI->mWaitHandle = 0;
    pAI->mDelayTicks = 0;
    // Only the step changes here. The next AI update removes the reticle, turns taps off and sends
    // the crow home.
    pAI->SetStep(CROW_TAPPED);
    sTapImpact(pCrow);
}

void HaybaleClick(GameObject* pHaybale)
{
    sTapImpact(pHaybale);
    pHaybale->DropGorb();
    // The haybale is only flagged, so it can still be read for its reticle handle on the next
    // line.
    pHaybale->mRemove = 1;
    InteractionKill(pHaybale->mReticleHandle);
}

// ---- Registration ----

static CRegisterInteraction sRegisterBoss(SCARECROW_BOSS_ID, sScarecrowBossUpdate, sScarecrowBossCleanup,
                                          sizeof(ScarecrowBoss), "ScarecrowBoss");
static CRegisterInteraction sRegisterIntro(SCARECROW_BOSS_INTRO_ID, sIntroUpdate, nullptr, sizeof(ScarecrowBossIntro),
                                           "ScarecrowBossIntro");
static CRegisterInteraction sRegisterFight(SCARECROW_BOSS_FIGHT_ID, sFightUpdate, nullptr, sizeof(ScarecrowBossFight),
                                           "ScarecrowBossFight");
// The three phases and the tornado are registered with the same size but different update
// functions, which is what lets one class serve all four.
static CRegisterInteraction sRegisterPhase1(SCARECROW_PHASE1_ID, sPhase1Update, nullptr, sizeof(ScarecrowFightPart),
                                            "ScarecrowBossFight::ScarecrowBossFight_Phase1");
static CRegisterInteraction sRegisterPhase2(SCARECROW_PHASE2_ID, sPhase2Update, nullptr, sizeof(ScarecrowFightPart),
                                            "ScarecrowBossFight::ScarecrowBossFight_Phase2");
static CRegisterInteraction sRegisterTornado(SCARECROW_SPAWN_TORNADO_ID, sSpawnTornadoUpdate, nullptr,
                                             sizeof(ScarecrowFightPart),
                                             "ScarecrowBossFight::ScarecrowBossFight_SpawnTornado");
static CRegisterInteraction sRegisterPhase3(SCARECROW_PHASE3_ID, sPhase3Update, nullptr, sizeof(ScarecrowFightPart),
                                            "ScarecrowBossFight::ScarecrowBossFight_Phase3");
static CRegisterInteraction sRegisterHaybales(HAYBALE_ACTION_ID, sHaybaleActionUpdate, nullptr, sizeof(HaybaleAction),
                                              "HaybaleAction");
static CRegisterInteraction sRegisterCrowAI(CROW_AI_ID, sCrowAIUpdate, sCrowAICleanup, sizeof(CrowAI), "CrowAI");
static CRegisterInteraction sRegisterMoveTo(MOVE_TO_ACTION_ID, sMoveToUpdate, nullptr, sizeof(MoveToAction),
                                            "MoveToAction");
static CRegisterInteraction sRegisterMoveToTarget(MOVE_TO_TARGET_ACTION_ID, sMoveToTargetUpdate, nullptr,
                                                  sizeof(MoveToTargetAction), "MoveToTargetAction");
// The reticle, the crow's AI and the outer boss sequence have cleanups, as these leave something
// on an object or on the board; the others simply stop.
static CRegisterInteraction sRegisterReticle(RETICLE_PARTICLE_ID, sReticleUpdate, sReticleCleanup,
                                             sizeof(ReticleParticle), "ReticleParticle");
