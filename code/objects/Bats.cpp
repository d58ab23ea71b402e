/*
 * Runs a bat as a small state machine, together with the guy it belongs to. In combat the bat goes
 * from hovering to threatening a knight, swooping, rising and threatening again; a tap it survives
 * sends it back to its guy, and it flies off once the guy no longer exists. mStateTimer and
 * mMoveDuration start out equal, so their difference is the time spent in a state. Bat2Update
 * picks the knight, then looks up the guy, then moves the bat, and the later steps rely on that
 * order. Bat and guy hold each other by id, since either may vanish first.
 */
#include "Bats.h"

#include "GameObject.h"
#include "Knights.h"
#include "MonsterDraw.h"
#include "MonsterTurns.h"
#include "Monsters.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "math/XCurve.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "sound/Sound.h"

#include <cmath>

// The order of these numbers matters: sShowsReticle tests for the range from THREATEN to RISE, 46
// to 50, so a state put inside that range keeps the tap reticle.
constexpr int GOSTATE_BAT2_RETURN = 44;
constexpr int GOSTATE_BAT2_HOVER = 45;
constexpr int GOSTATE_BAT2_THREATEN = 46;
constexpr int GOSTATE_BAT2_CHASE = 47;
constexpr int GOSTATE_BAT2_WAIT = 48;
constexpr int GOSTATE_BAT2_SWOOP = 49;
constexpr int GOSTATE_BAT2_RISE = 50;
constexpr int GOSTATE_BAT_GUY_ANGRY = 32;
constexpr int GOSTATE_KNIGHT_DOWN = 15;

constexpr RectF BAT_PICK_RECT = {-56.0f, -75.0f, 56.0f, 12.0f};
constexpr int BAT_HEALTH = 72;
constexpr int BAT_BASE_DAMAGE = 24;
constexpr int BAT_ATTACK_TIME_MIN = 200;
constexpr int BAT_ATTACK_TIME_MAX = 400;
constexpr int BAT_BLEND_STEPS = 10;
constexpr int RETURN_STEPS = 50;
constexpr int HOVER_MIN = 150;
constexpr int HOVER_MAX = 300;
constexpr int THREATEN_STEPS = 350;
constexpr int OPEN_ENDED_STEPS = 5000;      // swoop and rise end on arrival
constexpr int SWOOP_STEPS = 25;
constexpr int RISE_STEPS = 50;
constexpr int FLY_AWAY_STEPS = 100;
// A bat still at BAT_HEALTH goes 72, 48, 24, 0, so the third tap kills it.
constexpr int TAP_DAMAGE = 24;
constexpr float THREAT_HEIGHT = 220.0f;
constexpr float THREAT_APPROACH_STEPS = 100.0f;
constexpr float THREAT_WOBBLE_PERIOD = 750.0f;
// The phase is mStateTimer / 750 + 0.85, so it falls from about 1.32 to 0.85 while the timer runs
// from 350 to 0. At 0.85 the x wobble is sin(8.5 x PI) = 1, its full 125 to the right.
constexpr float THREAT_WOBBLE_PHASE = 0.85f;
constexpr Vec3 THREAT_WOBBLE = {125.0f, 65.0f, 10.0f};
constexpr Vec3 THREAT_WOBBLE_RATE = {10.0f, 8.0f, 7.0f};   // half-turns per unit of phase
// Has to stay below the x wobble at timer 0, which is 125. With a larger value here, or another
// phase or rate, the bat could fail the test at the end of its threat and not swoop.
constexpr float SWOOP_LEAVE_X = 100.0f;
constexpr float SWOOP_END_HEIGHT = 50.0f;
constexpr Vec3 HOVER_OFFSET = {60.0f, -120.0f, 10.0f};
constexpr Vec3 RISE_OFFSET = {-200.0f, -250.0f, 0.0f};
constexpr Vec3 FLY_AWAY_OFFSET = {-100.0f, -800.0f, 0.0f};
constexpr Vec3 SPAWN_OFFSET = {40.0f, 10.0f, 10.0f};
constexpr float SPAWN_HEIGHT = 150.0f;
constexpr Vec2 RETICLE_OFFSET = {0.0f, -25.0f};

// ---- The bat's states ----

// Each starts a flight from where the bat is, looping its action from the pose it is in.
static void sBatState(GameObject* pBat, int state, int steps, const char* action)
{
    pBat->mState = state;
    pBat->mStateStartPos = pBat->mPosition;
    // Equal at the start, so elapsed time begins at 0. The open-ended states need a count well
    // above their real travel time of 25 or 50 steps.
    pBat->mStateTimer = pBat->mMoveDuration = steps;
    FlanimInstance* pFlanim = GameObjectGetFlanim(pBat);
    // Read before the action changes and written back after it; read later, it would be the new
    // action's time and the pose would be lost.
    float time = pFlanim != nullptr ? pFlanim->mTime : 0.0f;
    ObjAnimPlayIdleNow(pBat, action, 1.0f, BAT_BLEND_STEPS);
    if (pFlanim != nullptr)
        pFlanim->mTime = time;
}

// Used when there is no knight, when the knight is down or running away, and after a tap the bat
// survives.
static void sBatReturnToGuy(GameObject* pBat)
{
    sBatState(pBat, GOSTATE_BAT2_RETURN, RETURN_STEPS, "flap");
}

static void sBatHover(GameObject* pBat)
{
    sBatState(pBat, GOSTATE_BAT2_HOVER, RandIntRange(HOVER_MIN, HOVER_MAX), "idle");
}

static void sBatThreaten(GameObject* pBat)
{
    // The bat comes here again after every rise, so a reticle that is still alive is kept and not
    // stacked with a second one.
    if (ParticleTryToGet(pBat->mReticleParticleId) == nullptr)
    {
        ParticleSystem* pReticle = pBat->AttachParticle(0, gPrt_particle_tap_reticle, RETICLE_OFFSET);
        // Attaching may yield no particle; the null id then makes the next threat try again.
        pBat->mReticleParticleId = pReticle != nullptr ? ParticleGetId(pReticle) : DATAID_NULL;
    }
    sBatState(pBat, GOSTATE_BAT2_THREATEN, THREATEN_STEPS, "flap");
}

static void sBatSwoop(GameObject* pBat, const GameObject* pKnight)
{
    pBat->mStateEndPos = pKnight->mPosition + DIR_UP * SWOOP_END_HEIGHT;
    sBatState(pBat, GOSTATE_BAT2_SWOOP, OPEN_ENDED_STEPS, "flap");
}

static void sBatRise(GameObject* pBat)
{
    pBat->mStateEndPos = pBat->mPosition + RISE_OFFSET;
    sBatState(pBat, GOSTATE_BAT2_RISE, OPEN_ENDED_STEPS, "flap");
}

static void sBatSwoopOrThreaten(GameObject* pBat, const GameObject* pKnight)
{
    if (pKnight != nullptr)
        sBatSwoop(pBat, pKnight);
    else
        sBatThreaten(pBat);
}

// Bat2Update calls this on each step outside combat or in a state without a reticle, so it also
// runs when none is attached. Clearing the id lets the next threat attach a new one.
static void sDropReticle(GameObject* pBat)
{
    AttachmentDestroyByParticleAsset(&pBat->mAttachments[0], gPrt_particle_tap_reticle);
    pBat->mReticleParticleId = DATAID_NULL;
}

// Sets the health total before SetHealth reads it, and the body before sBatHover, which starts the
// idle loop.
void BatInit(GameObject* pBat)
{
    pBat->mPickRect = BAT_PICK_RECT;
    pBat->mHealthTotal = BAT_HEALTH;
    pBat->mBaseDamage = BAT_BASE_DAMAGE;
    pBat->mAttackTimeMin = BAT_ATTACK_TIME_MIN;
    pBat->mAttackTimeMax = BAT_ATTACK_TIME_MAX;
    pBat->SetHealth(pBat->mHealthTotal);
    MonsterSetBody(pBat, gFla_monster_bat_bat, "idle");
    pBat->PlayIdleAnim();
    GameObjectInitLocator(pBat);
    sBatHover(pBat);
}

// ---- The bat's update ----

static Vec3 sHoverSpot(const GameObject* pGuy)
{
    // Worked out from the guy's present position on every step, so a returning or hovering bat
    // follows him if he moves.
    return pGuy->mPosition + HOVER_OFFSET;
}

static bool sInCombat()
{
    return gBoard->mState == BOARD_STATE_COMBAT;
}

static bool sShowsReticle(int state)
{
    return state >= GOSTATE_BAT2_THREATEN && state <= GOSTATE_BAT2_RISE;
}

// The knight it harasses: the one it had, else the nearest; with none it goes back to its guy,
// unless it is on its way there or hovering already.
static GameObject* sBatKnight(GameObject* pBat)
{
    // The old target is kept as long as it exists, even when another knight has come nearer.
    GameObject* pKnight = GameObjectTryToGet(pBat->mTargetId);
    if (pKnight == nullptr)
        pKnight = FindNearestKnight(pBat, GameObjectGetCombatPlace(pBat));
    pBat->mTargetId = pKnight != nullptr ? GameObjectGetId(pKnight) : DATAID_NULL;
    // The two excluded states matter: starting the return again on every step would reset its
    // start position and timer, and the bat would never arrive.
    if (pKnight == nullptr && pBat->mState != GOSTATE_BAT2_RETURN && pBat->mState != GOSTATE_BAT2_HOVER)
        sBatReturnToGuy(pBat);
    return pKnight;
}

// Sets the state by hand and not through sBatState, so the action that is playing carries on.
// Bat2Update returns early in this state, which keeps the assert from being met twice.
static void sFlyAway(GameObject* pBat)
{
    XASSERT_CHECK(pBat->mState != GOSTATE_BAT2_FLY_AWAY, "mState != GOSTATE_BAT2_FLY_AWAY", "");
    pBat->mState = GOSTATE_BAT2_FLY_AWAY;
    pBat->mMoveDuration = pBat->mStateTimer = FLY_AWAY_STEPS;
    pBat->mStateStartPos = pBat->mPosition;
    pBat->mStateEndPos = pBat->mPosition + FLY_AWAY_OFFSET;
}

// A spot 220 above the knight plus three sine waves of different rates, which makes the path look
// irregular although it depends only on the timer.
static Vec3 sThreatSpot(const GameObject* pBat, const GameObject* pKnight)
{
    float phase = (float)pBat->mStateTimer / THREAT_WOBBLE_PERIOD + THREAT_WOBBLE_PHASE;
    Vec3 wobble = {std::sin(phase * THREAT_WOBBLE_RATE.x * PI) * THREAT_WOBBLE.x,
                   std::sin(phase * THREAT_WOBBLE_RATE.y * PI) * THREAT_WOBBLE.y,
                   std::sin(phase * THREAT_WOBBLE_RATE.z * PI) * THREAT_WOBBLE.z};
    return pKnight->mPosition + DIR_UP * THREAT_HEIGHT + wobble;
}

static void sBatThreatenUpdate(GameObject* pBat, GameObject* pKnight)
{
    // Holds because sBatKnight ran earlier in the same update and has already switched a bat
    // without a knight to the return state.
    XASSERT_CHECK(pKnight != nullptr, "pTarget", "");
    if (pKnight->mState == GOSTATE_KNIGHT_DOWN || pKnight->mIsRunningAway)
    {
        sBatReturnToGuy(pBat);
        return;
    }
    // Blends from the start position to the moving spot over the first 100 steps: with the timer
    // at 300, 50 steps have passed and u is 0.5. From step 100 on the bat sits exactly on the
    // spot.
    float u = Clamp01((float)(pBat->mMoveDuration - pBat->mStateTimer) / THREAT_APPROACH_STEPS);
    pBat->mPosition = Lerp(pBat->mStateStartPos, sThreatSpot(pBat, pKnight), u);
    if (pBat->mStateTimer == 0 && pBat->mPosition.x > pKnight->mPosition.x + SWOOP_LEAVE_X)
        sBatSwoop(pBat, pKnight);
}

// Follows the knight for 25 steps and deals its damage on arrival. sBatRise then changes the state
// in the same update, so one swoop hits once.
static void sBatSwoopUpdate(GameObject* pBat, GameObject* pKnight)
{
    // Aimed again on each step, because the knight may have moved since the swoop began.
    if (pKnight != nullptr)
        pBat->mStateEndPos = pKnight->mPosition + DIR_UP * SWOOP_END_HEIGHT;
    int elapsed = pBat->mMoveDuration - pBat->mStateTimer;
    if (!MoveTo(&pBat->mPosition, pBat->mStateStartPos, pBat->mStateEndPos, SWOOP_STEPS, MOVE_SWOOP, elapsed))
        return;
    if (pKnight != nullptr)
    {
        // The particle is attached to the knight, so its place is given relative to him.
        pKnight->AttachParticle3(0, gPrt_particle_impact, pBat->mPosition - pKnight->mPosition);
        pKnight->TakeDamage(pBat, pBat->GetAttackPower(), pBat->mBaseDamage, 0, NextDamageId());
    }
    SoundPlay(gSnd_sound_new_bat_got_hit);
    sBatRise(pBat);
}

static int sChaseSteps(const GameObject* pBat)
{
    return (int)(Dist(pBat->mStateStartPos, pBat->mStateEndPos) * 100.0f) / 500;
}

static void sBatStateUpdate(GameObject* pBat, GameObject* pGuy, GameObject* pKnight)
{
    int elapsed = pBat->mMoveDuration - pBat->mStateTimer;
    switch (pBat->mState)
    {
    case GOSTATE_BAT2_RETURN:
        // The start is fixed but the end is the live hover spot, so the flight still meets a guy
        // who moves.
        XCurveEvalVec3(&pBat->mPosition, 0, pBat->mMoveDuration, elapsed, pBat->mStateStartPos, sHoverSpot(pGuy),
                       XCURVE_EASE_IN);
        if (pBat->mStateTimer == 0)
            sBatHover(pBat);
        break;
    case GOSTATE_BAT2_HOVER:
        pBat->mPosition = sHoverSpot(pGuy);
        // Outside combat the wait is rolled again on each step, so the bat starts every fight with
        // a full wait and doesn't threaten at once.
        if (!sInCombat())
            pBat->mStateTimer = RandIntRange(HOVER_MIN, HOVER_MAX);
        else if (pBat->mStateTimer == 0 && pKnight != nullptr)
            sBatThreaten(pBat);
        break;
    case GOSTATE_BAT2_THREATEN:
        sBatThreatenUpdate(pBat, pKnight);
        break;
    case GOSTATE_BAT2_SWOOP:
        sBatSwoopUpdate(pBat, pKnight);
        break;
    case GOSTATE_BAT2_RISE:
        if (MoveTo(&pBat->mPosition, pBat->mStateStartPos, pBat->mStateEndPos, RISE_STEPS, MOVE_RISE, elapsed))
            sBatThreaten(pBat);
        break;
    case GOSTATE_BAT2_CHASE:
        if (MoveTo(&pBat->mPosition, pBat->mStateStartPos, pBat->mStateEndPos, sChaseSteps(pBat), MOVE_EASE_OUT,
                   MinInt(elapsed, sChaseSteps(pBat))))
            sBatSwoopOrThreaten(pBat, pKnight);
        break;
    case GOSTATE_BAT2_WAIT:
        if (pBat->mStateTimer == 0)
            sBatSwoopOrThreaten(pBat, pKnight);
        break;
    // Flying away doesn't reach this switch; a new bat state needs its own case here.
    default:
        XASSERTFAIL("");
        break;
    }
}

void Bat2Update(GameObject* pBat)
{
    if (!sInCombat() || !sShowsReticle(pBat->mState))
        sDropReticle(pBat);
    if (pBat->mState == GOSTATE_BAT2_FLY_AWAY)
    {
        // The curve runs backwards over the timer: 100 gives the start position and 0 the end, so
        // no elapsed time is needed.
        XCurveEvalVec3(&pBat->mPosition, pBat->mMoveDuration, 0, pBat->mStateTimer, pBat->mStateStartPos,
                       pBat->mStateEndPos, XCURVE_EASE_OUT);
        if (pBat->mStateTimer == 0)
            pBat->mRemove = 1;
        return;
    }
    // Comes before the guy check and may set the return state; if the guy is gone, sFlyAway
    // overrides that straight away.
    GameObject* pKnight = sBatKnight(pBat);
    GameObject* pGuy = GameObjectTryToGet(pBat->mPartner2Id);
    if (pGuy == nullptr)
    {
        sFlyAway(pBat);
        return;
    }
    sBatStateUpdate(pBat, pGuy, pKnight);
    // Comes last so that the locator is read after this step's move.
    GameObjectFollowLocator(pBat);
}

// The outline layer belongs to the fire and ice bats; the plain bat hides it.
void BatDraw(GameObject* pBat, int pass)
{
    const char* outline = "bat old/bat_outline";
    if (FlanimInstance* pFlanim = GameObjectGetFlanim(pBat))
    {
        // The layer is looked up and hidden on each draw. If the body lacks it, a line is logged
        // and the bat is still drawn.
        int layer = FlanimGetLayerIndex(pFlanim, outline);
        if (layer >= 0 && layer < pFlanim->mNumAllocatedLayers)
            pFlanim->mpLayerStates[layer].mTint.a = 0;
        else
            XDebugPrintf("missing flanim layer %s in %s\n", outline, AssetGetPath(pFlanim->mAsset).CStr());
    }
    MonsterDraw(pBat, pass);
}

void GameObject::Bat2Click()
{
    if (!IsClickable())
        return;
    mHealth -= TAP_DAMAGE;
    SoundPlay(gSnd_sound_new_bat_got_hit);
    gBoard->CreateParticleXY(mPosition.x, mPosition.y, GetSortKey() + 1, gPrt_particle_impact);
    // A surviving bat breaks off even a swoop, and its reticle goes at the next update because
    // returning doesn't show one.
    if (mHealth > 0)
    {
        sBatReturnToGuy(this);
        return;
    }
    // Has to come before the guy is told: BatGuyTryGetAngry does nothing while the bat still
    // counts as a live partner.
    Die();
    // In other combat phases the death neither angers the guy nor sets mWaitForIdle.
    if (gBoard->mCombatPhase != 0 && gBoard->mCombatPhase != 2)
        return;
    if (GameObject* pGuy = GameObjectTryToGet(mPartner2Id))
        BatGuyTryGetAngry(pGuy);
    gBoard->mWaitForIdle = true;
}

// ---- The bat guy ----

void BatGuyInit(GameObject* pGuy)
{
    MonsterInitHealth(pGuy);
    pGuy->mBaseDamage = BAT_BASE_DAMAGE;
    pGuy->SetHealth(pGuy->mHealthTotal);
    pGuy->mState = GOSTATE_READY;
    MonsterSetBody(pGuy, gFla_monster_bat_guy_bat_guy, "idle");
}

void BatGuySpawnBat(GameObject* pGuy)
{
    GameObject* pBat = gBoard->CreateObject(GO_BAT2, pGuy->mSubtype, 0);
    pBat->mRoomInstanceId = pGuy->mRoomInstanceId;
    pBat->mPosition = pGuy->mPosition + SPAWN_OFFSET + DIR_UP * SPAWN_HEIGHT;
    pBat->mSide = SIDE_MONSTERS;
    pBat->GameObjectPostInit();
    // Must be set before the bat's first update, which would otherwise find no guy and fly away.
    pBat->mPartner2Id = GameObjectGetId(pGuy);
    pBat->mMonsterLevel = pGuy->mMonsterLevel;
    // A guy of any other monster type gets a bat with the plain 72 health, whatever the set-up
    // above made of it.
    if (pGuy->mMonsterType != MONSTER_TYPE_NORMAL)
        pBat->mHealthTotal = pBat->mHealth = BAT_HEALTH;
    pGuy->mPartnerId = GameObjectGetId(pBat);
}

// A bat marked for removal counts as gone, even though its id can still be looked up.
bool BatGuyHasLivePartner(const GameObject* pGuy)
{
    const GameObject* pBat = GameObjectTryToGet(pGuy->mPartnerId);
    return pBat != nullptr && !pBat->mRemove;
}

void BatGuyTryGetAngry(GameObject* pGuy)
{
    if (!pGuy->mBatGuyAngry && pGuy->mState == GOSTATE_READY && !BatGuyHasLivePartner(pGuy))
        BatGuyGetAngry(pGuy);
}

// Must not be called twice, as the assert checks. A guy who is busy only gets the flag: he skips
// the angry animation but uses the fast attack from then on.
void BatGuyGetAngry(GameObject* pGuy)
{
    XASSERT_CHECK(!pGuy->mBatGuyAngry, "!mBatGuyAngry", "");
    SoundPlay(gSnd_sound_new_bat_guy_angry);
    pGuy->mBatGuyAngry = 1;
    if (pGuy->mState != GOSTATE_READY)
        return;
    pGuy->mState = GOSTATE_BAT_GUY_ANGRY;
    ObjAnimPlay(pGuy, "angry", 1.0f);
    ObjAnimSetIdle(pGuy, "angry_idle", 1.0f);
}

bool BatGuyActionStart(GameObject* pGuy)
{
    return MonsterStartBasicAttack(pGuy, pGuy->mBatGuyAngry ? "fast_attack" : "basic_attack");
}

// Once its anger has shown it attacks at once.
void BatGuyUpdate(GameObject* pGuy)
{
    if (pGuy->mState == GOSTATE_BAT_GUY_ANGRY)
    {
        // If the attack can't start, the guy still has to leave the angry state, or he would try
        // again on every step.
        if (ObjAnimIsDone(pGuy) && !BatGuyActionStart(pGuy))
            MonsterIdleOrReady(pGuy);
    }
    else
        MonsterDefaultUpdate(pGuy);
    ObjAnimUpdate(pGuy);
}
