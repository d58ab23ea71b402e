/*
 * Runs the star boss and its dots step by step. In combat, StarWubbetUpdate picks the phase from
 * the health and passes its action table to sPhaseUpdate, which runs the update matching mState
 * and deals the next action once that one reports done. The list in mRandomActions, its count and
 * mRandomActionIndex carry the order between steps. Starting an action plays its animation and
 * sets mStateTimer to that animation's length; the updates take zero as the end, and events inside
 * the animation time the laser and the dots.
 */
#include "StarBoss.h"

#include "GameObject.h"
#include "Monsters.h"
#include "ObjectAnim.h"
#include "ObjectDraw.h"
#include "Projectiles.h"

#include "code/Board.h"
#include "code/BoardCamera.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Random.h"
#include "render/Flanim.h"

#include <cmath>
#include <iterator>

constexpr int STAR_ATTACK_TIME_MIN = 130;
constexpr int STAR_ATTACK_TIME_MAX = 180;
constexpr int STAR_BASE_DAMAGE = 1;
constexpr int PHASE_FIRST = 0;
constexpr int PHASE_SWITCHING = 1;
constexpr int PHASE_SECOND = 2;
constexpr int PHASE_SWITCH_PERCENT = 50;
constexpr int STATE_NO_ACTION = -1;
constexpr Vec3 EYE_OFFSET = {0.0f, -55.0f, 0.0f};
constexpr float DOT_SPREAD = 100.0f;
constexpr float DOT_SPEED = 1.0f;
constexpr float DOT_REACH = 1000.0f;
constexpr int DEBUG_DRAW_ROOM = 1;
// The dots fly out diagonally, up-left first (up is -y).
static constexpr Vec3 kDotDirections[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
static constexpr int kPhase1Actions[] = {GOSTATE_STAR_LASER, GOSTATE_STAR_DOTS};
static constexpr int kPhase2Actions[] = {GOSTATE_STAR_LASER_AND_DOTS};

// ---- The action list ----

void RandomizeActions(GameObject* pObject, const int* pActions, int numActions)
{
    // Strictly less, so at least one slot stays free for an action appended after the shuffle.
    XASSERT_CHECK(numActions < MAX_RANDOM_ACTIONS, "numActions < MAX_RANDOM_ACTIONS", "");
    for (int i = 0; i < numActions; i++)
        pObject->mRandomActions[i] = pActions[i];
    pObject->mNumRandomActions = numActions;
    ShuffleInts(pObject->mRandomActions, numActions);
}

void AddRandomAction(GameObject* pObject, int action)
{
    XASSERT_CHECK(pObject->mNumRandomActions < MAX_RANDOM_ACTIONS, "obj.mNumRandomActions < MAX_RANDOM_ACTIONS", "");
    pObject->mRandomActions[pObject->mNumRandomActions++] = action;
}

int BossHealthPercent(const GameObject* pBoss)
{
    // Multiplying before dividing keeps the precision: of 1920, a health of 980 gives 51 and 979
    // gives 50, which is where the first phase ends. The total must not be zero.
    return pBoss->mHealth * 100 / pBoss->mHealthTotal;
}

// ---- Set-up and drawing ----

void StarWubbetInit(GameObject* pBoss)
{
    pBoss->mAttackTimeMin = STAR_ATTACK_TIME_MIN;
    pBoss->mAttackTimeMax = STAR_ATTACK_TIME_MAX;
    pBoss->mHealthTotal = STAR_BOSS_HEALTH;
    pBoss->mBaseDamage = STAR_BASE_DAMAGE;
    pBoss->SetHealth(pBoss->mHealthTotal);
    pBoss->mState = GOSTATE_READY;
    MonsterSetBody(pBoss, gFla_monster_star_wubbet_star_wubbet, "idle");
    pBoss->mBossPhase = PHASE_FIRST;
}

void StarWubbetDraw(GameObject* pBoss, int)
{
    GameObjectDrawFlanimBody(pBoss);
}

// ---- Actions ----

static int sSideOpposite(int side)
{
    if (side != 0 && side != 1)
        XASSERTFAIL("");
    return side == 0 ? 1 : 0;
}

// The duration read is that of the animation just started, so the play must come first.
// mActionDuration keeps the full length for sMoveUpdate while mStateTimer runs down to zero.
static void sPlayTimed(GameObject* pBoss, const char* action)
{
    ObjAnimPlay(pBoss, action, 1.0f);
    pBoss->mActionDuration = pBoss->mStateTimer = ObjAnimGetDuration(pBoss);
}

// Beside a cloud platform in view, on a free cell; where there is none the boss stays.
static Vec3 sPickMoveTarget(GameObject* pBoss)
{
    BBox view = OrthogonalFrustumGet(gBoard->mCurrentRoomID);
    // Two places per platform, left and right, so the cap on platforms also keeps this array from
    // overflowing.
    CombatPlace candidates[2 * MAX_MOVE_PLATFORMS];
    int numCandidates = 0;
    int numPlatforms = 0;
    GameObject* pObject = nullptr;
    // The cap is tested before the next object is fetched, and platforms out of view do not count
    // towards it.
    while (numPlatforms < MAX_MOVE_PLATFORMS && gBoard->IterateNextObject(&pObject))
    {
        if (pObject->mObjectType != GO_CLOUD_PLATFORM || !BBoxContainsPoint(view, pObject->mPosition))
            continue;
        numPlatforms++;
        CombatPlace platform = GameObjectGetCombatPlace(pObject);
        for (int dx : {-1, 1})
        {
            CombatPlace beside = CombatPlaceOffset(platform, dx, 0, 0);
            if (IsCombatSlotEmpty(pBoss->mZone, beside))
                candidates[numCandidates++] = beside;
        }
    }
    if (numCandidates == 0)
        return pBoss->mPosition;
    return CombatPlaceToWorld(candidates[RandInt(numCandidates)]);
}

static void sStartMove(GameObject* pBoss)
{
    sPlayTimed(pBoss, "move");
    // sMoveUpdate runs between these two positions; where no free place was found they are equal,
    // and the boss plays the move on the spot.
    pBoss->mStateStartPos = pBoss->mPosition;
    pBoss->mStateEndPos = sPickMoveTarget(pBoss);
    pBoss->mFacingSide = sSideOpposite(pBoss->mFacingSide);
}

static void sStartAction(GameObject* pBoss, int action)
{
    pBoss->mState = action;
    switch (action)
    {
    case GOSTATE_STAR_LASER_AND_DOTS: sPlayTimed(pBoss, "laser_dots_attack"); break;
    case GOSTATE_STAR_LASER: sPlayTimed(pBoss, "laser_attack"); break;
    case GOSTATE_STAR_DOTS: sPlayTimed(pBoss, "dots_attack"); break;
    case GOSTATE_STAR_MOVE: sStartMove(pBoss); break;
    default: XASSERTFAIL(""); break;
    }
}

// When the list is used up it is made again: the phase's actions shuffled, the move last.
static void sNextAction(GameObject* pBoss, const int* pActions, int numActions)
{
    // A first-phase list holds the laser and the dots in random order, then a move; a second-phase
    // list is the combined attack, then a move.
    if (pBoss->mRandomActionIndex >= pBoss->mNumRandomActions)
    {
        RandomizeActions(pBoss, pActions, numActions);
        AddRandomAction(pBoss, GOSTATE_STAR_MOVE);
        pBoss->mRandomActionIndex = 0;
    }
    sStartAction(pBoss, pBoss->mRandomActions[pBoss->mRandomActionIndex++]);
}

static bool sLaserUpdate(GameObject* pBoss)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pBoss);
    XASSERT_CHECK(pFlanim != nullptr, "anim != NULL", "");
    if (pFlanim != nullptr && FlanimEventTriggered(pFlanim, "start_laser"))
    {
        Mat4 local;
        // The eye offset has no x part, so for side 1 it is enough to mirror the beam and leave
        // the offset alone.
        Vec3 mirror = {pBoss->mFacingSide == 1 ? -1.0f : 1.0f, 1.0f, 1.0f};
        Mat4FromPosQuatScale(&local, EYE_OFFSET, QUAT_IDENTITY, mirror);
        pBoss->AttachParticleMatrix(0, gPrt_monster_star_wubbet_eye_laser, local);
    }
    return pBoss->mStateTimer == 0;
}

static bool sDotsUpdate(GameObject* pBoss)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pBoss);
    XASSERT_CHECK(pFlanim != nullptr, "anim != NULL", "");
    if (pFlanim != nullptr && FlanimEventTriggered(pFlanim, "spawn_dot"))
    {
        for (Vec3 d : kDotDirections)
        {
            Vec3 direction = d * SQRT2;
            // One vector gives both the offset and the heading, so the dots start spread around
            // the eye and fly straight away from it.
            StarWubbetSpawnDot(pBoss, direction * DOT_SPREAD + EYE_OFFSET, direction);
        }
    }
    return pBoss->mStateTimer == 0;
}

static bool sLaserAndDotsUpdate(GameObject* pBoss)
{
    // Both updates run before either result is used, since each watches for its own event; both
    // end on the same timer, so they must agree.
    bool laserDone = sLaserUpdate(pBoss);
    bool dotsDone = sDotsUpdate(pBoss);
    XASSERT_CHECK(laserDone == dotsDone, "laserDone == dotsDone", "");
    return laserDone;
}

// In float: the fraction of the move made, so a move lasts its whole duration.
static bool sMoveUpdate(GameObject* pBoss)
{
    // With a duration of 60 and 45 steps left, u is 0.25. At timer 0 it is exactly 1, so the boss
    // stands on the end position when the move reports done.
    float u = 1.0f - (float)pBoss->mStateTimer / (float)pBoss->mActionDuration;
    pBoss->mPosition = Lerp(pBoss->mStateStartPos, pBoss->mStateEndPos, u);
    return u >= 1.0f;
}

// ---- The phases ----

// A freeze, a stun or a knock-back takes the boss out of its list; the shared monster update
// runs it, and the list goes on once it is ready again.
static void sPhaseUpdate(GameObject* pBoss, const int* pActions, int numActions)
{
    bool done = false;
    switch (pBoss->mState)
    {
    case GOSTATE_READY:
    case STATE_NO_ACTION:
        // The index moved on when the interrupted action began, so that action is not resumed; the
        // entry after it starts instead.
        sNextAction(pBoss, pActions, numActions);
        return;
    case GOSTATE_STAR_LASER_AND_DOTS: done = sLaserAndDotsUpdate(pBoss); break;
    case GOSTATE_STAR_LASER: done = sLaserUpdate(pBoss); break;
    case GOSTATE_STAR_DOTS: done = sDotsUpdate(pBoss); break;
    case GOSTATE_STAR_MOVE: done = sMoveUpdate(pBoss); break;
    default:
        MonsterDefaultUpdate(pBoss);
        return;
    }
    // The next action starts in the same step that ended the last one, with no pause between them.
    if (done)
        sNextAction(pBoss, pActions, numActions);
}

void StarWubbetUpdate(GameObject* pBoss)
{
    if (gBoard->mState == BOARD_STATE_COMBAT)
    {
        // Reaching half health first sets PHASE_SWITCHING and does nothing else; the next combat
        // step lands here, leaves any running action unfinished and opens the second phase.
        if (pBoss->mBossPhase == PHASE_SWITCHING)
        {
            pBoss->mBossPhase = PHASE_SECOND;
            // An empty list makes sNextAction build a new one from the second phase's actions,
            // dropping what was left of the old list.
            pBoss->mRandomActionIndex = 0;
            pBoss->mNumRandomActions = 0;
            sNextAction(pBoss, kPhase2Actions, (int)std::size(kPhase2Actions));
        }
        else if (BossHealthPercent(pBoss) > PHASE_SWITCH_PERCENT)
            sPhaseUpdate(pBoss, kPhase1Actions, (int)std::size(kPhase1Actions));
        else if (pBoss->mBossPhase == PHASE_SECOND)
            sPhaseUpdate(pBoss, kPhase2Actions, (int)std::size(kPhase2Actions));
        else
            pBoss->mBossPhase = PHASE_SWITCHING;
    }
    // Runs outside combat too, so the boss stays animated while its actions are held.
    ObjAnimUpdate(pBoss);
}

// ---- Boss projectiles ----

GameObject* StarWubbetSpawnDot(GameObject* pBoss, Vec3 offset, Vec3 direction)
{
    GameObject* pDot = gBoard->CreateObject(GO_PROJECTILE2, PROJECTILE_DOT, 0);
    pDot->mRoomInstanceId = pBoss->mRoomInstanceId;
    pDot->mPosition = pBoss->mPosition + offset;
    pDot->mProjectileSpeed = DOT_SPEED;
    pDot->mProjectileEnd = pDot->mPosition + direction * DOT_REACH;
    pDot->mProjectileLife = STAR_DOT_LIFE;
    // The dot hits the side opposite the boss's own: a boss on the monsters' side hits knights,
    // and one on any other side hits monsters.
    pDot->mProjectileHitSide = pBoss->mSide == SIDE_MONSTERS ? SIDE_KNIGHTS : SIDE_MONSTERS;
    return pDot;
}

void Projectile2Init(GameObject* pProjectile)
{
    if (pProjectile->mSubtype != PROJECTILE_DOT)
    {
        XASSERTFAIL("");
        return;
    }
    pProjectile->AttachParticle(0, gPrt_monster_star_wubbet_eye_dot, Vec2{0.0f, 0.0f});
}

// The dot has no particle of its own to leave behind; it deals no damage.
static void sProjectile2End(GameObject* pProjectile)
{
    pProjectile->mRemove = 1;
}

void Projectile2Update(GameObject* pProjectile)
{
    Vec3 to = pProjectile->mProjectileEnd - pProjectile->mPosition;
    float speed = pProjectile->mProjectileSpeed;
    // Less than one step from its end the dot stops here, instead of stepping past the end and
    // turning back.
    if (SqrLen(to) < speed * speed)
        return sProjectile2End(pProjectile);
    pProjectile->mPosition = pProjectile->mPosition + NormSafe(to) * speed;
    GameObject* pHit = nullptr;
    if (ProjectileCollisionQuery(pProjectile, &pHit) || pProjectile->mObjectAge >= pProjectile->mProjectileLife)
        sProjectile2End(pProjectile);
}

void Projectile2Draw(GameObject* pProjectile, int)
{
    // What the player sees of the dot is its attached particle; this draws coordinates in one
    // debug mode and otherwise nothing.
    if (gBoard->mDebugDrawMode == DEBUG_DRAW_ROOM)
        GameObjectDrawDebugCoords(pProjectile);
}
