/*
 * Carries projectiles from a shooter to a target object or a combat place and lands their hit.
 * Aiming records the end point, the target's id and the aimed cell, then launching copies what it
 * needs from the shooter and starts the flight timer. The updates act only in the flight state and
 * place the projectile by that timer, on a straight line or an arc. When the flight ends, the hit
 * works out who is standing at the aimed place, applies the effect of the projectile's subtype and
 * marks the projectile for removal.
 */
#include "Projectiles.h"

#include "Buffs.h"
#include "GameObject.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/BBox.h"
#include "math/Quat.h"
#include "math/XCurve.h"
#include "render/Particle.h"
#include "render/Texture.h"

constexpr float LAUNCH_HEIGHT = 80.0f;
constexpr float AIM_AHEAD_OF_TARGET = 40.0f;
// Relative to the projectile's position: sBox turns it into the 50 by 50 box that is tested for
// overlaps.
constexpr RectF PROJECTILE_PICK_RECT = {-25.0f, -25.0f, 25.0f, 25.0f};
constexpr int DART_SLEEP_STEPS = 300;
// A target in this state, like one in GOSTATE_REFORM, is not put to sleep by a dart.
constexpr int DART_IMMUNE_STATE = 33;
constexpr int STUCK_ARROW_SORT_ABOVE = 10;
constexpr int POISON_TURNS = 1;

void ProjectileInit(GameObject* pProjectile)
{
    pProjectile->mPickRect = PROJECTILE_PICK_RECT;
}

void ProjectileLaunch(GameObject* pProjectile, GameObject* pShooter, int hitSide)
{
    pProjectile->mPosition = pShooter->mPosition + DIR_UP * LAUNCH_HEIGHT;
    pProjectile->mZone = pShooter->mZone;
    pProjectile->mRoomInstanceId = pShooter->mRoomInstanceId;
    pProjectile->mOwnerId = GameObjectGetId(pShooter);
    pProjectile->mStateStartPos = pProjectile->mPosition;
    // True when the flight runs towards greater x. This reads mStateEndPos, so the end must be set
    // before the launch.
    pProjectile->mFlipped = pProjectile->mStateStartPos.x < pProjectile->mStateEndPos.x;
    // The timer is read against the duration: equal means at the start, 0 means arrived.
    pProjectile->mMoveDuration = pProjectile->mStateTimer = PROJECTILE_FLIGHT_STEPS;
    pProjectile->mState = GOSTATE_PROJECTILE_FLIGHT;
    pProjectile->mProjectileHitSide = hitSide;
    pProjectile->mMonsterLevel = pShooter->mMonsterLevel;
}

void ProjectileAimAtObject(GameObject* pProjectile, GameObject* pShooter, GameObject* pTarget, int hitSide)
{
    // Both the id and the cell are kept, because the target may move away or be gone by the time
    // of the hit; sResolveTarget weighs one against the other.
    pProjectile->mTargetId = GameObjectGetId(pTarget);
    pProjectile->mAimPlace = GameObjectGetCombatPlace(pTarget);
    Vec3 front = pTarget->mFlipped ? DIR_RIGHT : DIR_LEFT;
    // The end lies before the target's front, not at its centre: 40 units ahead at scale 1, 80 at
    // scale 2.
    pProjectile->mStateEndPos =
        pTarget->mPosition + DIR_UP * LAUNCH_HEIGHT + front * (AIM_AHEAD_OF_TARGET * pTarget->mScale);
    ProjectileLaunch(pProjectile, pShooter, hitSide);
}

void ProjectileAimAtPlace(GameObject* pProjectile, CombatPlace place, GameObject* pShooter, int hitSide)
{
    pProjectile->mAimPlace = place;
    // No object is followed, so the hit goes to whoever occupies the cell on landing.
    pProjectile->mTargetId = DATAID_NULL;
    pProjectile->mStateEndPos = CombatPlaceToWorld(place) + DIR_UP * LAUNCH_HEIGHT;
    ProjectileLaunch(pProjectile, pShooter, hitSide);
}

// ---- Flight ----

static BBox sBox(const GameObject* pObject)
{
    const RectF& r = pObject->mPickRect;
    // Both corners take the object's own z, so the box has no depth.
    return BBoxSet(pObject->mPosition + Vec3{r.x0, r.y0, 0.0f}, pObject->mPosition + Vec3{r.x1, r.y1, 0.0f});
}

// Returns the first overlap in iteration order, not the nearest. *ppHit is written only on true,
// so the caller presets it.
bool ProjectileCollisionQuery(const GameObject* pProjectile, GameObject** ppHit)
{
    BBox box = sBox(pProjectile);
    int side = pProjectile->mProjectileHitSide;
    GameObject* pObject = nullptr;
    // Side 3 shares the knights' loop and returns from it; the monsters' loop runs for
    // SIDE_MONSTERS alone.
    if (side == SIDE_KNIGHTS || side == 3)
    {
        while (IterateNextKnight(&pObject))
        {
            // Knights that are not targetable are flown through.
            if (IsTargetable(pObject) && BBoxOverlaps(box, sBox(pObject)))
                return (*ppHit = pObject) != nullptr;
        }
        return false;
    }
    if (side != SIDE_MONSTERS)
    {
        XASSERTFAIL("");
        return false;
    }
    while (gBoard->IterateNextObject(&pObject))
    {
        if (pObject->mSide == SIDE_MONSTERS && BBoxOverlaps(box, sBox(pObject)))
            return (*ppHit = pObject) != nullptr;
    }
    return false;
}

// An object it overlaps on the way only ends the flight; the hit goes to the target at the end.
void ProjectileUpdate(GameObject* pProjectile)
{
    if (pProjectile->mState != GOSTATE_PROJECTILE_FLIGHT)
        return;
    // The timer runs from mMoveDuration down to 0, so at 15 of 30 steps the projectile is halfway.
    XCurveEvalVec3(&pProjectile->mPosition, pProjectile->mMoveDuration, 0, pProjectile->mStateTimer,
                   pProjectile->mStateStartPos, pProjectile->mStateEndPos, XCURVE_LINEAR);
    GameObject* pOverlap = nullptr;
    // Tested after the move, at the new position. The timer ends a flight that meets nothing, such
    // as a shot at an empty cell.
    if (ProjectileCollisionQuery(pProjectile, &pOverlap) || pProjectile->mStateTimer == 0)
        ProjectileHitTarget(pProjectile);
}

// Its height runs up to the end's height at mid-flight and back down; it points along its path.
void ProjectileArcUpdate(GameObject* pProjectile)
{
    if (pProjectile->mState != GOSTATE_PROJECTILE_FLIGHT)
        return;
    // Kept from before the move, since the heading is the difference between the two positions.
    Vec3 before = pProjectile->mPosition;
    int duration = pProjectile->mMoveDuration;
    int timer = pProjectile->mStateTimer;
    const Vec3& start = pProjectile->mStateStartPos;
    const Vec3& end = pProjectile->mStateEndPos;
    Vec3 at;
    XCurveEvalVec3(&at, duration, 0, timer, start, end, XCURVE_LINEAR);
    // Replaces the linear y; x and z stay linear. With a start height of 80 and an end height of
    // 200, it peaks at 200 at mid-flight and lands at 80.
    at.y = XCurveEvalFloat(duration, 0, timer, start.y, end.y, XCURVE_PARABOLA);
    pProjectile->mPosition = at;
    Vec3 move = at - before;
    move.z = 0.0f;
    // A heading needs movement in x or y. At a full timer the position is still the start, so the
    // timer must have dropped before the first update after a launch.
    XASSERT_CHECK(SqrLen(move) > 0.0f, "len > 0", "");
    // Turns the image from pointing left to pointing along the move, keeping its face to the
    // viewer.
    QuatFromFramePair(&pProjectile->mRotation, DIR_LEFT, DIR_TOWARD_VIEWER, NormSafe(move), DIR_TOWARD_VIEWER);
    // Unlike the straight shot, a throw passes over whatever it overlaps and lands only when the
    // timer runs out.
    if (timer == 0)
        ProjectileHitTarget(pProjectile);
}

// ---- The hit ----

bool GameObjectHasShield(const GameObject* pObject)
{
    return pObject->mShieldCovers >= 1 || pObject->mPowerupTurns >= 1 || pObject->mShieldBlocks >= 1;
}

void ApplyBurn(GameObject* pTarget, int turns, int)
{
    // The affix is looked up on knights only; other objects go straight to the buff.
    if (IsKnight(pTarget) && ObjectHasAffix(pTarget, AFFIX_FIREPROOF))
        return;
    BuffApply(pTarget, BUFF_BURN, turns);
}

// The one standing where it aimed: its target if still there, else whoever stands in the cell,
// else its target wherever it went; null when there is nobody.
static GameObject* sResolveTarget(const GameObject* pProjectile)
{
    GameObject* pTarget = GameObjectTryToGet(pProjectile->mTargetId);
    if (pTarget != nullptr && CombatPlaceEquals(GameObjectGetCombatPlace(pTarget), pProjectile->mAimPlace))
        return pTarget;
    // If the target stepped aside and another object of the hit side took its cell, that one is
    // hit instead.
    if (GameObject* pInCell = gBoard->FindObjectAtPlace(pProjectile->mAimPlace, pProjectile->mProjectileHitSide))
        return pInCell;
    return pTarget;
}

static void sDamage(GameObject* pProjectile, GameObject* pTarget, int flags)
{
    pTarget->TakeDamage(pProjectile, pProjectile->mAttackPower, pProjectile->mBaseDamage, flags, NextDamageId());
}

// Asked after the damage, so that burn and poison go only onto a target that survived the hit.
static bool sStillStanding(const GameObject* pTarget)
{
    return pTarget->mHealth > 0 && pTarget->mState != GOSTATE_DEATH && !pTarget->mRemove;
}

static void sStuckArrow(GameObject* pArrow)
{
    ParticleSystem* pStuck =
        gBoard->CreateParticle(pArrow->mPosition, pArrow->GetSortKey() + STUCK_ARROW_SORT_ABOVE, gPrt_arrow_into_shield);
    // The stuck arrow is only for show; without a particle the hit goes on as usual.
    if (pStuck == nullptr)
        return;
    // Mirrored with the arrow, so it sticks out on the side it came from.
    Vec3 scale = {pArrow->mFlipped ? -1.0f : 1.0f, 1.0f, 1.0f};
    Mat4FromPosQuatScale(&pStuck->mMatrix, pArrow->mPosition, QUAT_IDENTITY, scale);
}

static ParticleSystem* sStuckSpear(GameObject* pSpear, Vec3 at)
{
    return gBoard->CreateParticle(at, pSpear->GetSortKey(), gPrt_spear_into_shield);
}

static void sApplyHit(GameObject* pProjectile, GameObject* pTarget)
{
    // Read before any damage, so the cases below judge the shield as the projectile met it.
    bool shielded = GameObjectHasShield(pTarget);
    switch (pProjectile->mSubtype)
    {
    case PROJECTILE_LIGHTNING:
        sDamage(pProjectile, pTarget, 0);
        break;
    case PROJECTILE_DART:
        if (pTarget->mState != GOSTATE_REFORM && pTarget->mState != DART_IMMUNE_STATE)
        {
            // A dart deals no damage. It overwrites state and timer, so a target already asleep
            // starts its 300 steps afresh.
            pTarget->mState = GOSTATE_ASLEEP;
            pTarget->mStateTimer = DART_SLEEP_STEPS;
        }
        break;
    case PROJECTILE_ARROW:
        // The shield only adds the stuck arrow here; the damage is passed on either way.
        if (shielded)
            sStuckArrow(pProjectile);
        sDamage(pProjectile, pTarget, 0);
        break;
    case PROJECTILE_FIRE_ARROW:
        sDamage(pProjectile, pTarget, 0);
        if (sStillStanding(pTarget))
            ApplyBurn(pTarget, APPLY_BURN_TURNS, 0);
        break;
    case PROJECTILE_SPEAR:
        if (shielded)
            sStuckSpear(pProjectile, Vec3{pProjectile->mPosition.x, pProjectile->mStateStartPos.y,
                                          pProjectile->mPosition.z});
        sDamage(pProjectile, pTarget, DAMAGE_CHARGED);
        break;
    case PROJECTILE_POISON_SPEAR:
        // A shield stops this spear entirely: it sticks, and neither damage nor poison follows.
        if (shielded)
        {
            // The particle is the plain spear's, so its image is swapped for the poisoned one.
            if (ParticleSystem* pStuck = sStuckSpear(pProjectile, pProjectile->mPosition))
                pStuck->mImageOverride = gTex_spear_poisoned;
            break;
        }
        sDamage(pProjectile, pTarget, 0);
        if (sStillStanding(pTarget))
            BuffApply(pTarget, BUFF_POISON, POISON_TURNS);
        break;
    case PROJECTILE_FIREBALL:
        sDamage(pProjectile, pTarget, DAMAGE_CHARGED | DAMAGE_FIRE);
        break;
    default:
        XASSERTFAIL("");
        break;
    }
}

void ProjectileHitTarget(GameObject* pProjectile)
{
    if (GameObject* pTarget = sResolveTarget(pProjectile))
        sApplyHit(pProjectile, pTarget);
    // Set even when nobody was hit. The object is only marked here, so the pointer can still be
    // used by the calling update.
    pProjectile->mRemove = 1;
}

// ---- Drawing ----

static XAsset* sImage(int subtype)
{
    switch (subtype)
    {
    case PROJECTILE_LIGHTNING: return gTex_lightning;
    case PROJECTILE_DART: return gTex_dart;
    case PROJECTILE_DOT: return gTex_monster_star_wubbet_dot_projectile;
    case PROJECTILE_ARROW: return gTex_monster_skeleton_skel_bow_arrow;
    case PROJECTILE_FIRE_ARROW: return gTex_arrow_fire;
    case PROJECTILE_SPEAR: return gTex_spear;
    case PROJECTILE_POISON_SPEAR: return gTex_spear_poisoned;
    case PROJECTILE_FIREBALL: return gTex_fireball;
    default: XASSERTFAIL(""); return nullptr;
    }
}

void ProjectileDraw(GameObject* pProjectile, int)
{
    XAsset* pImage = sImage(pProjectile->mSubtype);
    if (pImage == nullptr)
        return;
    Vec2 size = TextureGetSize(pImage);
    // Centres the image on the position: one of 64 by 32 is offset by -32 and -16.
    ObjDrawSprite(pProjectile, pImage, -size.x * 0.5f, -size.y * 0.5f);
}
