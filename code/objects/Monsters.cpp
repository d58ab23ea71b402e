/*
 * Sets up the monsters listed in kInitRows and carries their states from the start of an action
 * back to ready. MonsterInit fills an object from its table row, then adds what its type needs.
 * From then on MonsterDefaultUpdate asks whether the current state is over, and MonsterIdleOrReady
 * picks what follows: frozen, stunned or ready. The axe orc and the wizard orc spread an attack
 * over two turns, carried by a flag or a state, and catch their own states before the default
 * update. The rest strips shields and spears and deals the instant kill.
 */
#include "Monsters.h"

#include "Buffs.h"
#include "GameObject.h"
#include "MonsterTurns.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"
#include "Projectiles.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/MonsterTables.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "math/Rand.h"
#include "math/XCurve.h"
#include "render/Attachment.h"
#include "render/Flanim.h"
#include "render/Particle.h"
#include "sound/Sound.h"

#include <iterator>

// Stored in the same mState field as the shared GOSTATE_ values, so it must differ from them.
constexpr int GOSTATE_AXE_STRIKE = 67;
constexpr int BLOCK_FLASH_STEPS = 10;
constexpr int WIZARD_HOLD_COMBAT_END = 100;
constexpr int KILL_DAMAGE = 10000;
constexpr int AXE_ORC_DRAW_LAYER = 10;
constexpr Vec3 DROPPED_GEAR_OFFSET = {-10.0f, -66.0f, 0.0f};
constexpr Vec2 CHANNEL_GLOW_OFFSET = {-2.0f, -47.0f};
// Has to match the layer name in the skeleton flanim; otherwise GameObjectSetLayerImage logs it
// and the shield keeps its image.
const char* const SHIELD_LAYER = "shield skel/MCs/skel_shield";

// ---- Set-up ----

// The types set up here: their body flanim (none for the sprite monsters), first idle and base damage.
struct MonsterInitRow
{
    int mType;
    // The address of the asset global, not its value, so the asset is read when MonsterInit runs
    // and not when the table is built.
    XAsset** mpFlanim;
    const char* mIdle;
    int mBaseDamage;
};
static const MonsterInitRow kInitRows[] = {
    {GO_SKELETON, &gFla_monster_skeleton_skeleton, "idle", 24},
    {GO_SKELETON_ARCHER, &gFla_monster_skeleton_skeleton, "idle_bow", 24},
    {GO_SKELETON_SHIELD, &gFla_monster_skeleton_skeleton, "idle_shield_block", 24},
    {GO_SKELETON_KING, &gFla_monster_skeleton_skeleton, "idle_king", 24},
    {GO_PUNCHING_BAG, &gFla_monster_punching_bag_punching_bag, "idle", 24},
    {GO_ORC, &gFla_monster_orc_orc, "idle_orc", 24},
    {GO_ORC_ARMOR, &gFla_monster_orc_orc, "idle_orc", 24},
    {GO_ORC_AXE, &gFla_monster_orc_orc, "idle_axe_orc", 72},
    {GO_ORC_SPEAR, &gFla_monster_orc_orc, "idle_spear_orc", 24},
    {GO_ORC_WITCH, &gFla_monster_orc_orc, "idle_witch_orc", 24},
    {GO_OGRE, nullptr, nullptr, 48},
    {GO_SNAKEDEUSA, nullptr, nullptr, 24},
    {GO_BUNNY, nullptr, nullptr, 48},
    {GO_ORC_WIZARD, &gFla_monster_wizard_wizard, "idle", 48},
    {GO_SWALLIGATOR, &gFla_monster_swalligator_swalligator, "idle", 24},
    {GO_TURTLE, &gFla_monster_turtle_turtle, "idle", 24},
};

void MonsterDefaultAttackTime(GameObject* pMonster)
{
    pMonster->mAttackTimeMin = MONSTER_ATTACK_TIME_MIN;
    pMonster->mAttackTimeMax = MONSTER_ATTACK_TIME_MAX;
}

void MonsterInitHealth(GameObject* pMonster)
{
    pMonster->mHealthTotal = MonsterGetHP(pMonster->mObjectType, pMonster->mSubtype, pMonster->mMonsterType);
    pMonster->mHealth = pMonster->mHealthTotal;
}

int MonsterRandomAttackTime(const GameObject* pMonster)
{
    // The shortest wait must stay longer than the swing; the default range of 700 to 850 clears
    // the 20 easily.
    XASSERT_CHECK(pMonster->mAttackTimeMin > BUGBEAR_SWING_TIME, "mAttackTimeMin > BUGBEAR_SWING_TIME", "");
    return RandIntRange(pMonster->mAttackTimeMin, pMonster->mAttackTimeMax);
}

static const MonsterInitRow& sInitRow(int type)
{
    for (const MonsterInitRow& row : kInitRows)
    {
        if (row.mType == type)
            return row;
    }
    // An unlisted type asserts and then gets the skeleton's row, so the caller still has a valid
    // reference.
    XASSERTFAIL("");
    return kInitRows[0];
}

// What a type sets beyond the common set-up.
static void sInitExtras(GameObject* pMonster)
{
    switch (pMonster->mObjectType)
    {
    case GO_SKELETON_SHIELD:
        // One block for the normal skeleton, two for the variants with the big shield;
        // ShieldSkeletonLoseShield counts them down and uses the same type test to pick its
        // images.
        pMonster->mShieldBlocks = pMonster->mMonsterType == MONSTER_TYPE_NORMAL ? 1 : 2;
        if (pMonster->mMonsterType != MONSTER_TYPE_NORMAL)
            GameObjectSetLayerImage(pMonster, SHIELD_LAYER, gTex_monster_skeleton_skel_shield_big);
        break;
    case GO_ORC_ARMOR:
        pMonster->mArmor = pMonster->mArmorTotal = 1;
        break;
    case GO_ORC_AXE:
        pMonster->mDrawLayer += AXE_ORC_DRAW_LAYER;
        break;
    case GO_ORC_SPEAR:
        pMonster->mHasSpear = 1;
        break;
    case GO_BUNNY:
        pMonster->mCanSelfHeal = 1;
        break;
    case GO_ORC_WIZARD:
        // The locator baseline is taken with the idle on the flanim, so that WizardOrcUpdate adds
        // only the movement made since this pose.
        pMonster->PlayIdleAnim();
        GameObjectInitLocator(pMonster);
        break;
    default:
        break;
    }
}

// The extras come last because the big shield image and the wizard's locator need the flanim that
// MonsterSetBody creates. Types with a null flanim in their row skip the body and get only the
// numbers, the state and their extras.
void MonsterInit(GameObject* pMonster)
{
    const MonsterInitRow& row = sInitRow(pMonster->mObjectType);
    MonsterDefaultAttackTime(pMonster);
    MonsterInitHealth(pMonster);
    pMonster->mBaseDamage = row.mBaseDamage;
    pMonster->SetHealth(pMonster->mHealthTotal);
    pMonster->mState = GOSTATE_READY;
    if (row.mpFlanim != nullptr)
        MonsterSetBody(pMonster, *row.mpFlanim, row.mIdle);
    sInitExtras(pMonster);
}

void MonsterSetBody(GameObject* pMonster, XAsset* pFlanim, const char* idle)
{
    GameObjectSetFlanim(pMonster, pFlanim, idle);
    // GameObjectSetFlanim returns before naming the idle when no instance could be made, so it is
    // named here. With a body the name is already set, and this call restarts nothing.
    ObjAnimSetIdle(pMonster, idle, 1.0f);
}

void GameObjectSetLayerImage(GameObject* pObject, const char* layer, XAsset* pTexture)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pObject);
    if (pFlanim == nullptr)
        return;
    int index = FlanimGetLayerIndex(pFlanim, layer);
    // The index comes from the layer's name but is used on the instance's own states, so it is
    // also checked against the number allocated.
    if (index < 0 || index >= pFlanim->mNumAllocatedLayers)
    {
        XDebugPrintf("missing flanim layer %s in %s\n", layer, AssetGetPath(pFlanim->mAsset).CStr());
        return;
    }
    pFlanim->mpLayerStates[index].mImageOverride = pTexture;
}

// ---- The shared update ----

void MonsterIdleOrReady(GameObject* pMonster)
{
    if (BuffHas(pMonster, BUFF_FROZEN))
        pMonster->mState = GOSTATE_FROZEN;
    else if (BuffHas(pMonster, BUFF_STUNNED))
    {
        pMonster->PlayIdleAnim();
        pMonster->mState = GOSTATE_STUNNED;
    }
    else
    {
        if (pMonster->mObjectType == GO_BAT_GUY && pMonster->mBatGuyAngry)
            ObjAnimSetIdle(pMonster, "angry_idle", 1.0f);
        pMonster->mState = GOSTATE_READY;
    }
}

static void sSlide(GameObject* pMonster, int curve)
{
    // The time span is given backwards because mStateTimer runs down: with a duration of 20, a
    // timer of 5 is three quarters of the way through.
    XCurveEvalVec3(&pMonster->mPosition, pMonster->mMoveDuration, 0, pMonster->mStateTimer, pMonster->mStateStartPos,
                   pMonster->mStateEndPos, curve);
}

// False while the state goes on; true once it is over and the monster returns to ready.
static bool sStateOver(GameObject* pMonster)
{
    switch (pMonster->mState)
    {
    case GOSTATE_REFORM:
        // The slide is evaluated before the timer is tested, so the step that reaches 0 still
        // places the monster at the end of its move.
        sSlide(pMonster, XCURVE_LINEAR);
        if (pMonster->mStateTimer > 0)
            return false;
        if (pMonster->mObjectType == GO_SWALLIGATOR)
            ObjAnimBlendToIdle(pMonster, pMonster->mSwalligatorFull ? "idle_full" : "idle", 1.0f, 0);
        return true;
    case GOSTATE_KNOCKED_BACK:
        sSlide(pMonster, XCURVE_TRIANGLE_EASE_IN);
        return pMonster->mStateTimer == 0;
    case GOSTATE_ASLEEP:
        return pMonster->mStateTimer == 0;
    case GOSTATE_SUMMONED:
        // A summon has no timer; it lasts as long as its animation.
        return ObjAnimIsDone(pMonster);
    case GOSTATE_FROZEN:
        return !BuffHas(pMonster, BUFF_FROZEN);
    case GOSTATE_STUNNED:
        return !BuffHas(pMonster, BUFF_STUNNED);
    default:
        // A state without a case here never ends by itself, so a type that adds one must handle it
        // in its own update.
        XASSERTFAIL("");
        return false;
    }
}

void MonsterDefaultUpdate(GameObject* pMonster)
{
    int state = pMonster->mState;
    // These states do not end through this update, so they are left before sStateOver, which has
    // no case for them.
    if (state == GOSTATE_READY || state == GOSTATE_WALK_IN_INTERACTION || state == GOSTATE_DEATH)
        return;
    if (state == GOSTATE_MONSTER_BASIC_ATTACK)
        ObjFlanimBasicAttackUpdate(pMonster);
    else if (sStateOver(pMonster))
        MonsterIdleOrReady(pMonster);
}

// The order matters: ObjAnimUpdate puts the idle loop in place of a finished one-shot, so the
// state update has to ask ObjAnimIsDone first.
void MonsterUpdate(GameObject* pMonster)
{
    MonsterDefaultUpdate(pMonster);
    ObjAnimUpdate(pMonster);
}

void ObjFlanimBasicAttackUpdate(GameObject* pMonster)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pMonster);
    XASSERT_CHECK(pFlanim != nullptr, "anim != NULL", "");
    if (pFlanim != nullptr && FlanimEventTriggered(pFlanim, "contact"))
    {
        // The target was stored as an id when the attack began and may be gone or no longer
        // targetable by now; then the swing deals nothing and still plays to its end.
        GameObject* pTarget = GameObjectTryToGet(pMonster->mMonsterTargetId);
        if (pTarget != nullptr && IsTargetable(pTarget))
            pMonster->MonsterHit(pTarget, 0, pMonster->mBaseDamage);
    }
    else if (ObjAnimIsDone(pMonster))
        MonsterIdleOrReady(pMonster);
}

// ---- Shields and spears ----

static ParticleSystem* sDropGear(GameObject* pMonster, XAsset* pParticle)
{
    return gBoard->CreateParticle(pMonster->mPosition + DROPPED_GEAR_OFFSET, pMonster->GetSortKey() + 1, pParticle);
}

// Takes one block, or all of them at once. A big shield starts with 2: the first loss leaves 1,
// swaps the image and flashes, and the second reaches 0 and drops it. A normal shield has 1 and
// drops on the first loss. With no blocks left the call does nothing, so the shield drops once.
void ShieldSkeletonLoseShield(GameObject* pSkeleton, bool all)
{
    if (pSkeleton->mShieldBlocks == 0)
        return;
    bool big = pSkeleton->mMonsterType != MONSTER_TYPE_NORMAL;
    if (all)
        pSkeleton->mShieldBlocks = 0;
    else
    {
        pSkeleton->mShieldBlocks--;
        if (big)
            GameObjectSetLayerImage(pSkeleton, SHIELD_LAYER, gTex_monster_skeleton_skel_shield_big2);
    }
    if (pSkeleton->mShieldBlocks > 0)
    {
        pSkeleton->mBlockFlashTime = BLOCK_FLASH_STEPS;
        return;
    }
    if (ParticleSystem* pDrop = sDropGear(pSkeleton, gPrt_shield_drop))
        pDrop->mImageOverride = big ? gTex_monster_skeleton_skel_shield_big2 : gTex_monster_skeleton_skeleton_shield_item;
    // Leaves the shield pose. If an action is playing, only the name changes now and the new idle
    // starts when the action ends.
    ObjAnimSetIdle(pSkeleton, "idle", 1.0f);
}

void SpearOrcDropSpear(GameObject* pOrc)
{
    // The flag makes a second call do nothing, so only one spear falls.
    if (!pOrc->mHasSpear)
        return;
    pOrc->mHasSpear = 0;
    ObjAnimSetIdle(pOrc, "idle_orc", 1.0f);
    sDropGear(pOrc, gPrt_spear_into_shield);
}

// ---- The instant kill ----

void GameObject::Kill()
{
    if (IsLiveMonster())
    {
        // Armour would take the whole hit, so the kill takes the armour first.
        mArmor = 0;
        TakeDamage(nullptr, 1.0f, KILL_DAMAGE, DAMAGE_SCRIPTED | DAMAGE_UNBLOCKABLE | DAMAGE_NO_SPLIT, NextDamageId());
    }
    if (mObjectType == GO_GORB_RAT)
    {
        // The gorb rat counts hits, so the count is cut to 1 before the hit is dealt.
        mHitsLeft = 1;
        GorbRatHit();
    }
}

// ---- Axe orc ----

static constexpr Vec3I kAxeOrcReformCells[] = {{-1, 0, 0}, {0, 0, -1}, {0, 0, 1}};

// Only a free cell ahead of the knights from which a knight is in reach.
static bool sAxeOrcTryReform(GameObject* pOrc)
{
    CombatPlace here = GameObjectGetCombatPlace(pOrc);
    for (Vec3I offset : kAxeOrcReformCells)
    {
        CombatPlace cell = CombatPlace{here.mCoord + offset};
        if (MonsterCanStepTo(pOrc, cell) && MonsterFindTargetFrom(pOrc, cell) != nullptr)
        {
            pOrc->DoReform(cell);
            return true;
        }
    }
    return false;
}

// The second turn of the attack. With no knight in reach the orc first tries to move; mAxeSpinning
// then stays set, so its next turn comes back here. If it cannot move either, it swings at nothing
// and the spin is over.
static void sAxeOrcStrike(GameObject* pOrc)
{
    GameObject* pTarget = MonsterFindTarget(pOrc);
    if (pTarget == nullptr && sAxeOrcTryReform(pOrc))
        return;
    // The spin was set as the idle loop, so the normal idle must be restored or the orc would go
    // back to spinning after the strike.
    ObjAnimSetIdle(pOrc, "idle_axe_orc", 1.0f);
    ObjAnimPlay(pOrc, "attack_impact_axe_orc", 1.0f);
    pOrc->mState = GOSTATE_AXE_STRIKE;
    pOrc->mAxeSpinning = 0;
    SoundPlay(gSnd_sound_new_enemy_axe_swing);
    if (pTarget == nullptr)
        return;
    pOrc->mMonsterTargetId = GameObjectGetId(pTarget);
    // The damage is dealt as the strike starts, without waiting for a "contact" event as the basic
    // attack does.
    pOrc->MonsterHit(pTarget, DAMAGE_CHARGED, pOrc->mBaseDamage);
}

bool AxeOrcActionStart(GameObject* pOrc)
{
    if (pOrc->mAxeSpinning)
    {
        sAxeOrcStrike(pOrc);
        return true;
    }
    if (MonsterFindTarget(pOrc) == nullptr)
        return false;
    // The first turn only starts the spin. The state is not changed, so mAxeSpinning alone tells
    // the next turn to strike.
    pOrc->mAxeSpinning = 1;
    ObjAnimSetIdle(pOrc, "attack_cycle_axe_orc", 1.0f);
    return true;
}

void AxeOrcUpdate(GameObject* pOrc)
{
    // sStateOver has no case for the strike, so it is caught here, and before ObjAnimUpdate can
    // replace the finished animation.
    if (pOrc->mState == GOSTATE_AXE_STRIKE)
    {
        if (ObjAnimIsDone(pOrc))
            MonsterIdleOrReady(pOrc);
    }
    else
        MonsterDefaultUpdate(pOrc);
    ObjAnimUpdate(pOrc);
}

// ---- Wizard orc ----

void WizardOrcEndChannelEffect(GameObject* pWizard)
{
    AttachmentDestroyByParticleAsset(&pWizard->mAttachments[0], gPrt_particle_fireball_spawn);
}

// A wizard whose target has gone throws at the cell it aimed at.
static void sWizardThrow(GameObject* pWizard)
{
    // The target is looked up afresh, so the throw can go to another knight than the one first
    // aimed at.
    GameObject* pTarget = MonsterFindTarget(pWizard);
    CombatPlace aim = pTarget != nullptr ? GameObjectGetCombatPlace(pTarget) : pWizard->mAimPlace;
    // The loop must be stopped here, as the next channel asserts that no channelling sound is
    // left.
    pWizard->StopChannelingSound();
    WizardOrcEndChannelEffect(pWizard);
    SoundPlay(gSnd_sound_new_fireball_throw);
    GameObject* pFireball = gBoard->CreateObject(GO_PROJECTILE, PROJECTILE_FIREBALL, 0);
    ProjectileAimAtPlace(pFireball, aim, pWizard, SIDE_KNIGHTS);
    pFireball->mDrawLayer += PROJECTILE_LAYER_ABOVE_SHOOTER;
    pFireball->mAttackPower = pWizard->GetAttackPower();
    pFireball->mBaseDamage = pWizard->mBaseDamage;
    // The wizard is ready at once while the fireball is still to land, so the end of the combat is
    // held back.
    pWizard->mState = GOSTATE_READY;
    gBoard->HoldCombatEnd(WIZARD_HOLD_COMBAT_END);
}

// GOSTATE_CHANNEL marks the second turn: the first starts the glow and the loop and notes the
// target's cell, the second throws. Without a target no channel begins and the turn is not used.
bool WizardOrcActionStart(GameObject* pWizard)
{
    if (pWizard->mState == GOSTATE_CHANNEL)
    {
        sWizardThrow(pWizard);
        return true;
    }
    GameObject* pTarget = MonsterFindTarget(pWizard);
    if (pTarget == nullptr)
        return false;
    XASSERT_CHECK(pWizard->mChannelingSound == 0, "obj.mChannelingSound == 0", "");
    pWizard->mChannelingSound = SoundPlayLooping(gSnd_sound_new_fireball_loop);
    pWizard->AttachParticle(0, gPrt_particle_fireball_spawn, CHANNEL_GLOW_OFFSET);
    pWizard->mAimPlace = GameObjectGetCombatPlace(pTarget);
    pWizard->mState = GOSTATE_CHANNEL;
    return true;
}

void WizardOrcUpdate(GameObject* pWizard)
{
    // The channel ends by the wizard's next turn, not by a timer or an animation, so the default
    // update must not see it.
    if (pWizard->mState != GOSTATE_CHANNEL)
        MonsterDefaultUpdate(pWizard);
    GameObjectFollowLocator(pWizard);
}
