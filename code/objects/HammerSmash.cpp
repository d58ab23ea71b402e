/*
 * Creates a nova object that carries the knight's smash and applies its hits cell by cell.
 * HammerSmashStart copies the knight's attack power, base damage and damage flags into that
 * object, and SmashImpactAt reads them from there for each cell. SmashKnock runs after the damage,
 * so it sees the state the hit left the target in.
 */
#include "HammerSmash.h"

#include "Buffs.h"
#include "EffectObjects.h"
#include "GameObject.h"
#include "GameObjectTypes.h"
#include "KnightSpecials.h"
#include "MonsterTurns.h"
#include "ObjectCombat.h"
#include "ObjectDraw.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "sound/Sound.h"

constexpr int SMASH_ROWS = 3;                   // rows 0..2 of the combat zone
constexpr int32_t SMASH_UNDERLAY_LAYER = 130001;
constexpr int32_t SMASH_OVERLAY_LAYER = 129999;

GameObject* HammerSmashStart(GameObject* pKnight)
{
    gBoard->ShakeCamera(10, 10, Vec2{0.0f, 2.0f});
    int base = pKnight->GetSpecialBaseDamage();
    float attack = pKnight->GetKnightAttackPower();
    KnightSpecialFirstUse(pKnight);
    if (ObjectHasAffix(pKnight, AFFIX_SHIELDING))
        AddShieldCover(pKnight);
    int flags = KnightSpecialDamageFlags(pKnight) | DAMAGE_CHARGED;
    if (ObjectHasAffix(pKnight, AFFIX_KNOCK_OUT))
        flags |= DAMAGE_KNOCKOUT;
    GameObject* pSmash = gBoard->CreateObject(GO_NOVA, NOVA_SUBTYPE, 0);
    pSmash->mZone = pKnight->mZone;
    pSmash->mPosition = GameObjectGetGroundPos(pKnight);
    // The nova's origin is one column spacing to the +x side of the knight, while mPosition is the
    // knight's ground position.
    pSmash->mNovaOrigin = pKnight->mPosition + Vec3{CombatPlaceGetSpacing().x, 0.0f, 0.0f};
    pSmash->mStateTimer = 0;
    pSmash->mState = GOSTATE_NOVA;
    pSmash->mChargeLevel = pKnight->mChargeLevel;
    pSmash->mNovaStep = 1;
    pSmash->mAttackPower = attack;
    pSmash->mBaseDamage = base;
    pSmash->mDamageFlags = flags;
    pSmash->mOwnerId = GameObjectGetId(pKnight);
    return pSmash;
}

void SmashImpactAt(GameObject* pSmash, CombatPlace place)
{
    // Only z 0, 1 and 2 count: a wave at z -1 or 3 hits nothing and shows no particles.
    if (place.mCoord.z < 0 || place.mCoord.z >= SMASH_ROWS)
        return;
    Vec3 at = CombatPlaceToWorld(place);
    GameObject* pTarget = gBoard->FindObjectAtPlace(place, SIDE_MONSTERS);
    if (pTarget != nullptr && pTarget->IsTargetableMonster())
    {
        pTarget->TakeDamage(GameObjectTryToGet(pSmash->mOwnerId), pSmash->mAttackPower, pSmash->mBaseDamage,
                            pSmash->mDamageFlags, NextDamageId());
        SmashKnock(pSmash, pTarget);
        // With a target the particles follow its ground position; an empty cell still shows them
        // at its own.
        at = GameObjectGetGroundPos(pTarget);
    }
    gBoard->CreateParticle(at, (int)at.z + SMASH_UNDERLAY_LAYER, gPrt_particle_hammer_smash_underlay);
    gBoard->CreateParticle(at, (int)at.z + SMASH_OVERLAY_LAYER, gPrt_particle_hammer_smash_overlay);
}

void SmashKnock(GameObject* pSmash, GameObject* pTarget)
{
    // The hit just dealt may have killed the target, and a knock must not disturb its death. A
    // hiding turtle gets neither stun nor knock.
    if (pTarget->mState == GOSTATE_TURTLE_HIDING || pTarget->mState == GOSTATE_DEATH)
        return;
    const GameObjectTypeRow& row = GameObjectTypeGet(pTarget->mObjectType);
    if (row.mOnSmashed != nullptr)
    {
        row.mOnSmashed(pTarget);
        SoundPlay(gSnd_sound_new_shield_metal_hit_small);
    }
    // DAMAGE_KNOCKOUT, which HammerSmashStart adds for AFFIX_KNOCK_OUT, raises the stun's value
    // from 1 to 2.
    BuffApply(pTarget, BUFF_STUNNED, (pSmash->mDamageFlags & DAMAGE_KNOCKOUT) ? 2 : 1);
    if (row.mKnockedUp)
        KnockupStart(pTarget);
    else
        KnockbackStart(pTarget);
}
