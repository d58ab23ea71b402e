/*
 * Starts and carries through the special turns of several monster types. A start function returns
 * true once it has put the monster into an action state, and false to pass the turn; the matching
 * update then runs that state step by step. The archer, spear orc and witch release their arrow,
 * spear or summons on the animation's "contact" event and finish when the animation is done, while
 * the ogre, bunny and snakedeusa wait for mStateTimer to reach 0. States an update does not handle
 * itself go to MonsterDefaultUpdate, except the ogre's wind-up, which is simply held.
 */
#include "MonsterActions.h"

#include "GameObject.h"
#include "InteractionOld.h"
#include "MonsterTurns.h"
#include "Monsters.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"
#include "Projectiles.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "render/Flanim.h"
#include "sound/Sound.h"

constexpr Vec3 ARROW_START_SHIFT = {-53.0f, 0.0f, 0.0f};
constexpr Vec3 ARROW_END_SHIFT = {24.0f, 0.0f, 0.0f};
constexpr int SPEAR_FLIGHT_STEPS = 100;
constexpr float SPEAR_RELEASE_HEIGHT = 80.0f;
constexpr float SPEAR_APEX_HEIGHT = 230.0f;
constexpr int SPEAR_BASE_DAMAGE = 24;
constexpr int WITCH_CAST_STEPS = 75;
constexpr int WITCH_CAST_CHANCE = 50;
constexpr float SUMMON_SCALING_FACTOR = 0.75f;
constexpr int SUMMON_FLASH_SUBTYPE = 41;
constexpr Vec3 SUMMON_FLASH_OFFSET = {0.0f, 0.0f, -2.0f};
constexpr ColorRgbaI SUMMON_FLASH_COLOR = {168, 255, 0, 255};
constexpr int OGRE_WINDUP_CHANCE = 50;
constexpr int OGRE_SMASH_STEPS = 140;
constexpr int OGRE_SMASH_DAMAGE = 48;
constexpr int OGRE_SWING_STEPS = 20;
constexpr int OGRE_SHAKE_STEPS = 10;
constexpr Vec2 OGRE_SHAKE = {-5.0f, 0.0f};
constexpr int SELF_HEAL_STEPS = 100;
constexpr int SELF_HEAL_BITES[] = {100, 66, 33};
constexpr int GAZE_STEPS = 75;

static bool sContact(GameObject* pMonster)
{
    // Without a flanim there is no contact, so an action that waits for one releases nothing.
    FlanimInstance* pFlanim = GameObjectGetFlanim(pMonster);
    return pFlanim != nullptr && FlanimEventTriggered(pFlanim, "contact");
}

// ---- Skeleton archer ----

bool ArcherActionStart(GameObject* pArcher)
{
    GameObject* pTarget = MonsterFindTarget(pArcher);
    if (pTarget == nullptr)
        return false;
    ObjAnimPlay(pArcher, "basic_attack_bow", 1.0f);
    if (FlanimInstance* pFlanim = GameObjectGetFlanim(pArcher))
        pFlanim->mNoInterpolation = true;
    // The id is kept, not the pointer, because the knight may be gone by the time the bow is
    // released.
    pArcher->mMonsterTargetId = GameObjectGetId(pTarget);
    pArcher->mState = GOSTATE_MONSTER_BASIC_ATTACK;
    return true;
}

// The arrow leaves from the bow, in front of the archer; a target gone since the draw gives way
// to the knight the archer would pick now.
static void sArcherShoot(GameObject* pArcher)
{
    GameObject* pTarget = GameObjectTryToGet(pArcher->mMonsterTargetId);
    if (pTarget == nullptr)
        pTarget = MonsterFindTarget(pArcher);
    if (pTarget == nullptr)
        return;
    GameObject* pArrow = gBoard->CreateObject(GO_PROJECTILE, PROJECTILE_ARROW, 0);
    ProjectileAimAtObject(pArrow, pArcher, pTarget, SIDE_KNIGHTS);
    // Moves the start 53 to the left, then copies it to mStateStartPos so the flight begins where
    // the arrow stands. The end gets its own shift of 24 to the right.
    pArrow->mPosition += ARROW_START_SHIFT;
    pArrow->mStateStartPos = pArrow->mPosition;
    pArrow->mStateEndPos += ARROW_END_SHIFT;
    pArrow->mDrawLayer += PROJECTILE_LAYER_ABOVE_SHOOTER;
    pArrow->mScale = pArcher->mScale;
    // Power and damage are read at release, so a change to the archer during the draw still counts
    // and a later one does not.
    pArrow->mAttackPower = pArcher->GetAttackPower();
    pArrow->mBaseDamage = pArcher->mBaseDamage;
    SoundPlay(gSnd_sound_new_bow_shoot);
}

void ArcherUpdate(GameObject* pArcher)
{
    if (pArcher->mState == GOSTATE_MONSTER_BASIC_ATTACK)
    {
        // Contact is handled before the end of the animation, so an arrow due on the last step
        // still leaves.
        if (sContact(pArcher))
            sArcherShoot(pArcher);
        if (ObjAnimIsDone(pArcher))
            MonsterIdleOrReady(pArcher);
    }
    else
        MonsterDefaultUpdate(pArcher);
    ObjAnimUpdate(pArcher);
}

// ---- Spear orc ----

bool SpearOrcActionStart(GameObject* pOrc)
{
    // Without a spear, or with no knight to aim at, the turn falls back to the basic attack, which
    // looks for a target itself and returns false if it finds none.
    GameObject* pTarget = pOrc->mHasSpear ? MonsterFindTarget(pOrc) : nullptr;
    if (pTarget == nullptr)
        return MonsterStartBasicAttack(pOrc, "basic_attack_orc");
    ObjAnimPlay(pOrc, "basic_attack_spear_orc", 1.0f);
    pOrc->mMonsterTargetId = GameObjectGetId(pTarget);
    pOrc->mState = GOSTATE_SPEAR_THROW;
    return true;
}

// The spear is lobbed high over the target and comes down on it after a second.
static void sSpearOrcThrow(GameObject* pOrc)
{
    // The target is picked anew at the moment of release, not taken from mMonsterTargetId. With no
    // knight left the action ends here and the orc keeps its spear, as mHasSpear is cleared only
    // further down.
    GameObject* pTarget = MonsterFindTarget(pOrc);
    if (pTarget == nullptr)
    {
        MonsterIdleOrReady(pOrc);
        return;
    }
    pOrc->mHasSpear = 0;
    GameObject* pSpear = gBoard->CreateObject(GO_PROJECTILE_ARC, PROJECTILE_SPEAR, 0);
    ProjectileAimAtObject(pSpear, pOrc, pTarget, SIDE_KNIGHTS);
    // Duration and timer must start equal, so that the flight begins at its first step and lasts
    // 100.
    pSpear->mMoveDuration = pSpear->mStateTimer = SPEAR_FLIGHT_STEPS;
    pSpear->mStateStartPos = GameObjectGetGroundPos(pOrc) + DIR_UP * (SPEAR_RELEASE_HEIGHT * pOrc->mScale);
    pSpear->mPosition = pSpear->mStateStartPos;
    // The end point hangs above the target, not on its ground. Both heights follow the orc's
    // scale: at 1.5 the spear leaves at 120 and is aimed at 345.
    pSpear->mStateEndPos = GameObjectGetGroundPos(pTarget) + DIR_UP * (SPEAR_APEX_HEIGHT * pOrc->mScale);
    pSpear->mDrawLayer += PROJECTILE_LAYER_ABOVE_SHOOTER;
    pSpear->mScale = pOrc->mScale;
    pSpear->mAttackPower = pOrc->GetAttackPower();
    pSpear->mBaseDamage = SPEAR_BASE_DAMAGE;
    SoundPlay(gSnd_sound_new_bow_shoot);
    // Changes only the animation; the state stays GOSTATE_SPEAR_THROW until the update sees it
    // through.
    ObjAnimSetIdle(pOrc, "idle_orc", 1.0f);
}

void SpearOrcUpdate(GameObject* pOrc)
{
    if (pOrc->mState == GOSTATE_SPEAR_THROW)
    {
        if (sContact(pOrc))
            sSpearOrcThrow(pOrc);
        // The state is tested again because sSpearOrcThrow may already have ended the action,
        // which must not be ended twice.
        if (pOrc->mState == GOSTATE_SPEAR_THROW && ObjAnimIsDone(pOrc))
            MonsterIdleOrReady(pOrc);
    }
    else
        MonsterDefaultUpdate(pOrc);
    ObjAnimUpdate(pOrc);
}

// ---- Witch orc ----

bool WitchOrcActionStart(GameObject* pWitch)
{
    CombatPlace cell;
    // The free cell is tested first, so the 50 percent roll is made only when a summon has
    // somewhere to go. The cell found here is not kept: sWitchSummon picks again at contact, when
    // this one may be taken.
    if (PickFreeStepCell(pWitch, &cell) && RandPercent(WITCH_CAST_CHANCE))
    {
        pWitch->mState = GOSTATE_WITCH_CAST;
        pWitch->mSummonType = GO_SKELETON;
        ObjAnimPlay(pWitch, "cast_witch_orc", 1.0f);
        return true;
    }
    return MonsterStartBasicAttack(pWitch, "basic_attack_witch_orc");
}

// Used when GOSTATE_WITCH_WAIT runs out, not on a turn, which is why it also rolls a fresh attack
// timer.
static void sWitchCastStart(GameObject* pWitch, int summonType)
{
    pWitch->mState = GOSTATE_WITCH_CAST;
    pWitch->mStateTimer = WITCH_CAST_STEPS;
    pWitch->mAttackTimer = MonsterRandomAttackTime(pWitch);
    pWitch->mSummonType = summonType;
    ObjAnimPlay(pWitch, "cast_witch_orc", 1.0f);
}

// The summoned monster rises from the ground in a green flash.
static void sSummonAt(GameObject* pWitch, CombatPlace cell, float scaling)
{
    GameObject* pMonster =
        gBoard->CreateMonsterInCombatPlace(pWitch->mSummonType, 0, MONSTER_TYPE_NORMAL, scaling, pWitch->mMonsterLevel,
                                           cell, pWitch->mRoomInstanceId, COMBATZONE_ROOM);
    // No monster was made, so no flash is shown either.
    if (pMonster == nullptr)
        return;
    pMonster->mState = GOSTATE_SUMMONED;
    ObjAnimPlay(pMonster, "summon", 1.0f);
    uint32_t room = pWitch->mRoomInstanceId;
    // The flash is placed relative to its room, so the room's origin is taken off the world
    // position.
    Vec3 at = GameObjectGetGroundPos(pMonster) + SUMMON_FLASH_OFFSET - gBoard->GetRoomWorldOrigin(room);
    GameObject* pFlash = gBoard->AddObjectInRoom3(GO_DECORATION, SUMMON_FLASH_SUBTYPE, room, at);
    GameObjectSetFlanim(pFlash, gFla_effects_flash_explosions, "idle");
    if (FlanimInstance* pFlanim = GameObjectGetFlanim(pFlash))
    {
        // Clamped so that the flash plays through once and does not loop.
        FlanimPlayAction(pFlanim, "idle", FLANIM_PLAY_CLAMP, 1.0f);
        pFlanim->mSpriteColor = SpriteColor{SUMMON_FLASH_COLOR, {0, 0, 0, 0}};
    }
}

static void sWitchSummon(GameObject* pWitch)
{
    // Summons have three quarters of the witch's scaling but at least 1: a witch at 2.0 gives 1.5,
    // one at 1.2 would give 0.9 and gives 1.0.
    float scaling = MaxFloat(1.0f, SUMMON_SCALING_FACTOR * pWitch->mMonsterScaling);
    // During the countdown a summon fills the three rows of column 1; in combat it brings one
    // monster, and none when no cell is free.
    if (gBoard->mState == BOARD_STATE_COUNTDOWN)
    {
        for (int z = 0; z < 3; z++)
            sSummonAt(pWitch, RoomGetPlace(pWitch->mRoomInstanceId, 1, 0, z), scaling);
    }
    else
    {
        CombatPlace cell;
        if (PickFreeStepCell(pWitch, &cell))
            sSummonAt(pWitch, cell, scaling);
    }
    SoundPlay(gSnd_sound_new_enemy_witch_summon);
}

void WitchOrcUpdate(GameObject* pWitch)
{
    if (pWitch->mState == GOSTATE_WITCH_WAIT)
    {
        if (pWitch->mStateTimer == 0)
            sWitchCastStart(pWitch, GO_SKELETON);
    }
    else if (pWitch->mState == GOSTATE_WITCH_CAST)
    {
        XASSERT_CHECK(GameObjectGetFlanim(pWitch) != nullptr, "anim != NULL", "");
        if (sContact(pWitch))
            sWitchSummon(pWitch);
        if (ObjAnimIsDone(pWitch))
            pWitch->mState = GOSTATE_READY;
    }
    else
        MonsterDefaultUpdate(pWitch);
    ObjAnimUpdate(pWitch);
}

// ---- Ogre ----

bool OgreActionStart(GameObject* pOgre)
{
    // Second half of a wind-up begun on an earlier turn. The smash is spent even when no knight is
    // in reach, so the ogre does not stay wound up.
    if (pOgre->mState == GOSTATE_OGRE_WINDUP)
    {
        pOgre->mState = GOSTATE_OGRE_SMASH;
        pOgre->mStateTimer = OGRE_SMASH_STEPS;
        if (GameObject* pTarget = MonsterFindTarget(pOgre))
            pOgre->MonsterHit(pTarget, DAMAGE_CHARGED | DAMAGE_STUN, OGRE_SMASH_DAMAGE);
        return true;
    }
    GameObject* pTarget = MonsterFindTarget(pOgre);
    if (pTarget == nullptr)
        return false;
    // mOgreWoundUp stays 1 through the smash and is cleared by the plain swing. The turn after a
    // smash is therefore a swing, and only after that can the ogre wind up again.
    if (RandPercent(OGRE_WINDUP_CHANCE) && !pOgre->mOgreWoundUp)
    {
        pOgre->mOgreWoundUp = 1;
        pOgre->mState = GOSTATE_OGRE_WINDUP;
        return true;
    }
    pOgre->mOgreWoundUp = 0;
    pOgre->mState = GOSTATE_OGRE_SWING;
    pOgre->mStateTimer = OGRE_SWING_STEPS;
    // The damage lands now; the 20 steps of the timer only hold the swing's pose.
    pOgre->MonsterHit(pTarget, 0, pOgre->mBaseDamage);
    gBoard->ShakeCamera(OGRE_SHAKE_STEPS, OGRE_SHAKE_STEPS, OGRE_SHAKE);
    return true;
}

void OgreUpdate(GameObject* pOgre)
{
    // The wind-up has no branch: the ogre skips the default update and waits until OgreActionStart
    // is called again.
    int state = pOgre->mState;
    if (state == GOSTATE_OGRE_SWING || state == GOSTATE_OGRE_SMASH)
    {
        if (pOgre->mStateTimer == 0)
            MonsterIdleOrReady(pOgre);
    }
    else if (state != GOSTATE_OGRE_WINDUP)
        MonsterDefaultUpdate(pOgre);
}

// ---- Bunny and snakedeusa ----

void BunnyUpdate(GameObject* pBunny)
{
    // Tested before the default update, so the heal cuts into whatever the bunny is doing.
    // mCanSelfHeal is cleared only once the heal is complete, so one that is interrupted starts
    // over from 100 while health is below half.
    if (pBunny->mCanSelfHeal == 1 && pBunny->mHealth < pBunny->mHealthTotal / 2 &&
        pBunny->mState != GOSTATE_SELF_HEAL)
    {
        pBunny->mState = GOSTATE_SELF_HEAL;
        pBunny->mStateTimer = SELF_HEAL_STEPS;
    }
    if (pBunny->mState != GOSTATE_SELF_HEAL)
    {
        MonsterDefaultUpdate(pBunny);
        return;
    }
    for (int bite : SELF_HEAL_BITES)
    {
        // The timer must match exactly, so each bite sounds on its own step. The first, at 100,
        // falls in the update that starts the heal.
        if (pBunny->mStateTimer == bite)
            SoundPlay(gSnd_sound_new_gorb_fireberry_eat);
    }
    if (pBunny->mStateTimer > 0)
        return;
    SoundPlay(gSnd_sound_new_enemy_witch_summon);
    // Health comes back all at once at the end, not bite by bite.
    pBunny->mHealth = pBunny->mHealthTotal;
    pBunny->mState = GOSTATE_READY;
    pBunny->mCanSelfHeal = 0;
}

void SnakedeusaUpdate(GameObject* pSnakedeusa)
{
    // Needs a knight in reach as well as low health. mHasGazed is set as the gaze begins, so
    // unlike the bunny's heal an interrupted gaze is not repeated.
    if (pSnakedeusa->mState != GOSTATE_GAZE && !pSnakedeusa->mHasGazed &&
        pSnakedeusa->mHealth < pSnakedeusa->mHealthTotal / 2 && MonsterFindTarget(pSnakedeusa) != nullptr)
    {
        pSnakedeusa->mState = GOSTATE_GAZE;
        pSnakedeusa->mStateTimer = GAZE_STEPS;
        SoundPlay(gSnd_sound_new_enemy_lightning_strike);
        pSnakedeusa->mHasGazed = 1;
    }
    if (pSnakedeusa->mState == GOSTATE_GAZE)
    {
        if (pSnakedeusa->mStateTimer == 0)
            pSnakedeusa->mState = GOSTATE_READY;
    }
    else
        MonsterDefaultUpdate(pSnakedeusa);
}

// ---- Skeleton king ----

constexpr int KING_SUMMON_STEPS = 100;
// The cells a summoned skeleton walks to, tried in order, and the slots that end on them.
static constexpr struct
{
    Vec3I mCell;
    int mSlot;
} kKingSummons[] = {{{3, 0, 0}, 7}, {{3, 0, 2}, 8}};

static void sSkeletonKingSummon(GameObject* pKing)
{
    // mAttackTimer serves as the pause between summons. It is set here only when a skeleton is
    // spawned, so while both cells are taken the king looks again on each update.
    if (gBoard->mBossIntroRunning || pKing->mAttackTimer > 0)
        return;
    for (const auto& summon : kKingSummons)
    {
        CombatPlace cell = RoomGetPlace(pKing->mRoomInstanceId, summon.mCell.x, summon.mCell.y, summon.mCell.z);
        // Tests the cell where the walk ends, not where the skeleton enters.
        if (!IsCombatSlotEmpty(pKing->mZone, cell))
            continue;
        SpawnSkeletonWalkIn(GO_SKELETON, pKing->mMonsterScaling, pKing->mMonsterLevel, pKing->mRoomInstanceId,
                            summon.mSlot);
        pKing->mAttackTimer = KING_SUMMON_STEPS;
        return;
    }
}

void SkeletonKingUpdate(GameObject* pKing)
{
    // Summoning has no state of its own; it goes on beside whatever the default update is doing,
    // an attack included.
    MonsterDefaultUpdate(pKing);
    sSkeletonKingSummon(pKing);
    ObjAnimUpdate(pKing);
}
