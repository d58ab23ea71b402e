/*
 * Works out attack and defence power, and carries a hit from TakeDamage to lost health or death.
 * TakeDamage packs the attack into a Hit and passes it through fixed steps: first-attack bonus,
 * fire, reductions, blocks, absorption, then sHitLands; immunity, a block or absorption ends the
 * road early. The steps share the Hit's damage, which several of them rewrite, and sHitLands and
 * sAfterHit call the reactions found in the target's type row. Thorns go through ReflectDamage,
 * which enters TakeDamage again on the attacker with DAMAGE_REFLECTED set.
 */
#include "ObjectCombat.h"

#include "Buffs.h"
#include "EffectObjects.h"
#include "GameObject.h"
#include "GameObjectTypes.h"
#include "HealthBar.h"
#include "KnightSpecials.h"
#include "Knights.h"
#include "Monsters.h"
#include "ObjectDeath.h"
#include "ObjectAnim.h"
#include "ObjectDraw.h"
#include "Oozes.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/GorbPower.h"
#include "code/screens/Player.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/Scalar.h"
#include "render/Flanim.h"
#include "sound/Sound.h"

constexpr float WEAKEN_ATTACK_FACTOR = 0.75f;
constexpr float LEAGUE_ATTACK_FACTOR = 0.5f;
constexpr int FIRST_LEAGUE_RUN_TYPE = 10;
constexpr float FIRST_LEAGUE_ATTACK_DROP = 3.0f;
constexpr int LOW_MONSTER_LEVEL = 2;
constexpr float LOW_LEVEL_ATTACK_DROP = 2.0f;
constexpr float MONSTER_DEFENSE_DROP = 0.5f;
constexpr int SPECIAL_BASE_DAMAGE = 24;
constexpr int WHACKER_BASE_DAMAGE = 36;
constexpr int BLOCK_FLASH_STEPS = 10;
constexpr int BRAND_TURNS = 2;
constexpr int PERMAFROST_TURNS = 4;
constexpr int SHOCK_TURNS = 4;
constexpr int WEAKEN_TURNS = 4;
constexpr Vec2 LOST_PARTICLE_OFFSET = {-5.0f, 7.0f};
constexpr float HIT_FLASH_TOWARD_ATTACKER = 0.2f;
constexpr float HIT_FLASH_RAISE = 0.7f;
constexpr float HIT_FLASH_LOWER = 0.2f;

// ---- Powers ----

float GameObject::GetKnightAttackPower() const
{
    return KnightGetWeaponPower(KnightGetType(this));
}

float GameObject::GetAttackPower() const
{
    float power = 0.0f;
    if (IsKnight(this))
        power = GetKnightAttackPower();
    else
    {
        XASSERT(mMonsterLevel > 0);
        // A monster's attack is measured against the defence expected of a player at its level,
        // and at most one adjustment follows: an expected 10 becomes 5 in league mode, otherwise 7
        // in run type 10, otherwise 8 at levels 1 and 2.
        power = GetExpectedPlayerDefensePower(mMonsterLevel);
        if (gBoard->mLeagueMode)
            power *= LEAGUE_ATTACK_FACTOR;
        else if (gBoard->mRunType == FIRST_LEAGUE_RUN_TYPE)
            power -= FIRST_LEAGUE_ATTACK_DROP;
        else if (mMonsterLevel <= LOW_MONSTER_LEVEL)
            power -= LOW_LEVEL_ATTACK_DROP;
    }
    // Weaken scales what is left after the adjustment, for knights and monsters alike: 8 becomes
    // 6.
    return BuffHas(this, BUFF_WEAKEN) ? power * WEAKEN_ATTACK_FACTOR : power;
}

// A knight's defence is its armour power; a monster's lies half a point under the attack expected
// of a player at its level, so an expected 10 gives 9.5. League mode and Weaken do not enter into
// it.
float GameObject::GetDefensePower() const
{
    if (IsKnight(this))
        return KnightGetArmorPower(KnightGetType(this));
    XASSERT(mMonsterLevel > 0);
    return GetExpectedPlayerAttackPower(mMonsterLevel) - MONSTER_DEFENSE_DROP;
}

int GameObject::GetSpecialBaseDamage() const
{
    return ObjectHasAffix(this, AFFIX_WHACKER) ? WHACKER_BASE_DAMAGE : SPECIAL_BASE_DAMAGE;
}

int KnightGetHearts(const GameObject* pKnight)
{
    return gPlayer->mHeartContainers + (KnightHasAffix(pKnight, AFFIX_TOUGHNESS) ? 1 : 0);
}

// Accepts null, so the hit's steps can pass an attacker that may be missing without testing it
// first. A true result also proves that the object is there and is a knight.
bool ObjectHasAffix(const GameObject* pObject, int affixId)
{
    return pObject != nullptr && IsKnight(pObject) && KnightHasAffix(pObject, affixId);
}

int NextDamageId()
{
    return gBoard->mNextDamageId++;
}

// TakeDamage asks this before anything else, so an object in its death or ooze morph state takes
// no further hit, and the attack does not count as the attacker's first of the room.
bool IsTargetable(const GameObject* pObject)
{
    if (gBoard->mState == BOARD_STATE_DEFEAT || pObject->mIsRunningAway || pObject->mBackstabbing)
        return false;
    if (BuffHas(pObject, BUFF_SWALLOWED))
        return false;
    int type = pObject->mObjectType;
    if (type == GO_OOZLING || type == GO_OOZLING_POISON || type == GO_BAT2)
        return false;
    return pObject->mState != GOSTATE_DEATH && pObject->mState != GOSTATE_OOZE_MORPH;
}

// The list must have a free slot on entry, because the id is written at the current count before
// that grows. sAbsorbed compares later hits with these ids.
int HitPreventionAlloc(GameObject* pObject, int damageId)
{
    XASSERT_CHECK(pObject->mNumHitPreventions < MAX_HIT_PREVENTIONS, "obj.mNumHitPreventions < 4", "");
    pObject->mHitPreventions[pObject->mNumHitPreventions++] = damageId;
    return damageId;
}

// A skeleton ready for it reacts with a hit animation other than its last one.
void SkeletonHitReaction(GameObject* pSkeleton)
{
    static const char* const kReactions[] = {"hit", "hit2", "hit3"};
    if (pSkeleton->mState != GOSTATE_READY)
        return;
    int pick = RandInt(2);
    // Skips over the last reaction without rolling again: after reaction 1, a pick of 0 stays 0
    // and a pick of 1 becomes 2.
    int reaction = pick >= pSkeleton->mLastHitAnim ? pick + 1 : pick;
    pSkeleton->mLastHitAnim = reaction;
    ObjAnimPlay(pSkeleton, kReactions[reaction], 1.0f);
}

void KnightAtZeroHealth(GameObject* pKnight, int)
{
    // By the time sAfterHit gets here the health is already gone, so a knight that may not fall is
    // lifted back to 1 rather than spared the loss.
    if (gBoard->mRunType == FIRST_LEAGUE_RUN_TYPE || gBoard->mKnightsCannotDie || gBoard->IsHeartFlyingToScore())
        pKnight->mHealth = 1;
    else
        KnightDefeated(pKnight);
}

void OozeAtZeroHealth(GameObject* pOoze, int flags)
{
    // The flag is tested first, so a hit that forbids splitting never starts one.
    if ((flags & DAMAGE_NO_SPLIT) || !OozeTrySplit(pOoze))
        pOoze->Die();
}

// ---- The hit's steps ----

// One attack's state as it goes through the steps.
struct Hit
{
    GameObject* pTarget;
    GameObject* pAttacker;
    float attackPower;
    // Stays as the caller gave it while damage changes, so sHitLands can still recognise a hit
    // that was meant to do none.
    int baseDamage;
    int flags;
    int damageId;
    int damage;
};

// Callers pass a place one or more past the hearts and armour that remain, so the particle appears
// where the lost one stood.
static void sLostParticle(GameObject* pTarget, XAsset* pParticle, int heartIndex)
{
    pTarget->AttachParticle(2, pParticle, HealthBarGetHeartPos(pTarget, heartIndex) + LOST_PARTICLE_OFFSET);
}

// The attacker's first attack of the room; with "Berryland" it drops a mana berry.
static void sFirstAttackInRoom(const Hit& hit)
{
    // This runs before immunity and blocks, so an attack that is stopped still uses up the first
    // attack.
    if (hit.pAttacker == nullptr || hit.pAttacker->mAttackedThisRoom)
        return;
    hit.pAttacker->mAttackedThisRoom = 1;
    if (ObjectHasAffix(hit.pAttacker, AFFIX_BERRYLAND))
        GameObjectLaunchItemOfType(GORB_MANA_BERRIES, hit.pTarget);
}

// False when the target is immune to the fire.
static bool sApplyFire(Hit* pHit)
{
    if (!(pHit->flags & DAMAGE_FIRE))
        return true;
    // The bonus goes in before the reductions, which then work on the raised number: 24 becomes
    // 36, and Reinforced brings it back to 24.
    if (ObjectHasAffix(pHit->pAttacker, AFFIX_BURNINATOR))
        pHit->damage += DAMAGE_BURNINATOR_BONUS;
    if (ObjectHasAffix(pHit->pTarget, AFFIX_FIREPROOF))
    {
        PlayEffect(pHit->pTarget, EFFECT_IMMUNE);
        // Ends TakeDamage before the blocks, so a fireproof target spends neither shield nor
        // armour on fire.
        return false;
    }
    return true;
}

static void sApplyReductions(Hit* pHit)
{
    // The subtractions come before the doubling, and the order matters: 36 with all three falls to
    // 24, then 12, then doubles to 24, while doubling first would leave 48.
    if (ObjectHasAffix(pHit->pTarget, AFFIX_REINFORCED))
        pHit->damage = MaxInt(pHit->damage - DAMAGE_REDUCTION, DAMAGE_MINIMUM_REDUCED);
    if (pHit->pAttacker != nullptr && BuffHas(pHit->pAttacker, BUFF_WEAKEN))
        pHit->damage = MaxInt(pHit->damage - DAMAGE_REDUCTION, DAMAGE_MINIMUM_REDUCED);
    if (BuffHas(pHit->pTarget, BUFF_VULNERABLE))
        pHit->damage *= 2;
}

// Shield covers, a monster's shield and a hiding turtle each stop the hit; true when one did.
static bool sBlocked(const Hit& hit)
{
    GameObject* pTarget = hit.pTarget;
    // Only the three blocks below are skipped; sAbsorbed still runs, so armour or a remembered id
    // can stop an unblockable hit.
    if (hit.flags & DAMAGE_UNBLOCKABLE)
        return false;
    if (pTarget->mShieldCovers > 0)
    {
        pTarget->mBlockFlashTime = BLOCK_FLASH_STEPS;
        SoundPlay(gSnd_sound_new_shield_metal_hit_small);
        ShieldBlockConsume(pTarget);
        // Only a knight can have the affix, so asking for its knight attack power is valid.
        // Passing hit.flags on keeps DAMAGE_REFLECTED, which makes ReflectDamage ignore a hit that
        // was itself reflected.
        if (ObjectHasAffix(pTarget, AFFIX_BLOCK_THORNS))
            pTarget->ReflectDamage(hit.pAttacker, pTarget->GetKnightAttackPower(), DAMAGE_THORNS, hit.flags);
        PlayEffect(pTarget, EFFECT_BLOCKED);
        return true;
    }
    // Reached only once no shield cover is left. One block stops one hit, however large; a
    // skeleton goes through its own routine in place of the plain count.
    if (pTarget->mShieldBlocks > 0)
    {
        if (IsSkeleton(pTarget))
            ShieldSkeletonLoseShield(pTarget, false);
        else
            pTarget->mShieldBlocks--;
        SoundPlay(gSnd_sound_new_shield_metal_hit_small);
        return true;
    }
    if (pTarget->mState == GOSTATE_TURTLE_HIDING)
    {
        pTarget->mBlockFlashTime = BLOCK_FLASH_STEPS;
        SoundPlay((hit.flags & DAMAGE_SLASH) ? gSnd_sound_new_shield_metal_hit_slash
                                             : gSnd_sound_new_shield_metal_hit_small);
        return true;
    }
    return false;
}

// A remembered damage id or an armour piece takes the whole hit; true when one did.
static bool sAbsorbed(Hit* pHit)
{
    GameObject* pTarget = pHit->pTarget;
    bool blocked = false;
    for (int i = 0; i < pTarget->mNumHitPreventions; i++)
    {
        if (pTarget->mHitPreventions[i] == pHit->damageId)
        {
            pHit->damage = 0;
            blocked = true;
        }
    }
    // One piece takes the whole hit, whatever its size. A hit of 0 damage or with a remembered id
    // costs no piece.
    if (pTarget->mArmor > 0 && pHit->damage > 0 && !blocked)
    {
        pTarget->mArmor--;
        // The armour count has already dropped here. With three full hearts and armour going from
        // 2 to 1, 3 + 1 + 1 gives place 5, just past what remains.
        sLostParticle(pTarget, gPrt_particle_lost_armor_square,
                      pTarget->mHealth / HEALTH_PER_HEART + pTarget->mArmor + 1);
        blocked = true;
        // Without the remembered id, the same attack reaching the target again would take another
        // piece or go through to its health.
        HitPreventionAlloc(pTarget, pHit->damageId);
    }
    return blocked;
}

static void sLifesteal(GameObject* pTarget, GameObject* pAttacker)
{
    pAttacker->Heal(LIFESTEAL_HEALTH);
    pAttacker->PlayHealEffect();
    gBoard->CreateParticle(pTarget->mPosition, pTarget->GetSortKey() + 1, gPrt_particle_life_steal);
}

// The flash sits a fifth of the way towards the attacker, at its reach, mirrored to face it.
static void sHitFlash(const Hit& hit)
{
    GameObject* pTarget = hit.pTarget;
    GameObject* pAttacker = hit.pAttacker;
    GameObjectSpawnHitPuffs(pTarget);
    Vec3 ground = GameObjectGetGroundPos(pTarget);
    Vec3 point = ground;
    float height = RectHeight(pTarget->mPickRect);
    if (pAttacker != nullptr)
    {
        // With the target's ground point at x 0, the attacker's at x 100 and a height of 100, the
        // flash ends up at x 20 and 70 above the ground, since a smaller y is higher.
        point = Lerp(ground, GameObjectGetGroundPos(pAttacker), HIT_FLASH_TOWARD_ATTACKER);
        // An attacker with a pick rect less than 1 high gives no useful reach, so the target's own
        // height stays in use.
        if (RectHeight(pAttacker->mPickRect) >= 1.0f)
            height = RectHeight(pAttacker->mPickRect);
    }
    point.y -= HIT_FLASH_RAISE * height;
    if (GameObjectTypeGet(pTarget->mObjectType).mHitFlashLowered)
        point.y += HIT_FLASH_LOWER * RectHeight(pTarget->mPickRect);
    bool mirrored = pAttacker != nullptr && pTarget->mPosition.x < pAttacker->mPosition.x;
    Mat4 local;
    // The matrix is relative to the target the flash hangs on, hence the point minus the ground
    // position; a scale of -1 in x does the mirroring.
    Mat4FromPosQuatScale(&local, point - ground, QUAT_IDENTITY, Vec3{mirrored ? -1.0f : 1.0f, 1.0f, 1.0f});
    if (FlanimInstance* pFlash = pTarget->AttachFlanimMatrix(0, gFla_effects_flash_hits, local))
        FlanimPlayAction(pFlash, "hit1", FLANIM_PLAY_ONCE, 1.0f);
}

static int sChillTurns(const GameObject* pKnight)
{
    return ObjectHasAffix(pKnight, AFFIX_PERMAFROST) ? PERMAFROST_TURNS : BRAND_TURNS;
}

// The brands of a charged special.
static void sApplyBrands(GameObject* pTarget, GameObject* pKnight)
{
    // Frostbrand wins over Chillbrand, so the cold is applied once. Fire and shock are tested on
    // their own below and can join it on the same hit.
    if (ObjectHasAffix(pKnight, AFFIX_FROSTBRAND))
    {
        BuffApply(pTarget, BUFF_FROZEN, sChillTurns(pKnight));
        SoundPlay(gSnd_sound_new_freeze);
    }
    else if (ObjectHasAffix(pKnight, AFFIX_CHILLBRAND))
    {
        int buff = ObjectHasAffix(pKnight, AFFIX_FROSTBURN) ? BUFF_FROZEN : BUFF_CHILLED;
        BuffApply(pTarget, buff, sChillTurns(pKnight));
        SoundPlay(gSnd_sound_new_freeze);
    }
    if (ObjectHasAffix(pKnight, AFFIX_FIREBRAND) && !ObjectHasAffix(pTarget, AFFIX_FIREPROOF))
    {
        BuffApply(pTarget, BUFF_BURN, BRAND_TURNS);
        SoundPlay(gSnd_sound_new_on_fire);
    }
    if (ObjectHasAffix(pKnight, AFFIX_SHOCKBRAND))
    {
        BuffApply(pTarget, BUFF_VULNERABLE, SHOCK_TURNS);
        SoundPlay(gSnd_sound_new_enemy_lightning_strike);
    }
}

// A special's hit: a white flash and the knight's on-hit affixes; any other hit shakes.
static void sOnHitEffects(const Hit& hit)
{
    GameObject* pTarget = hit.pTarget;
    if (!(hit.flags & DAMAGE_SPECIAL))
    {
        if (IsKnight(pTarget))
            pTarget->mHitShakeTime = HIT_SHAKE_KNIGHT;
        else if (pTarget->mState != GOSTATE_MONSTER_BASIC_ATTACK)
            pTarget->mHitShakeTime = HIT_SHAKE_MONSTER;
        // The affixes below therefore need DAMAGE_SPECIAL, and the brands need DAMAGE_CHARGED as
        // well.
        return;
    }
    pTarget->mFlashTime = FLASH_STEPS;
    if (hit.flags & DAMAGE_CHARGED)
        sApplyBrands(pTarget, hit.pAttacker);
    if (ObjectHasAffix(hit.pAttacker, AFFIX_WEAKENING))
        BuffApply(pTarget, BUFF_WEAKEN, WEAKEN_TURNS);
    if (ObjectHasAffix(hit.pAttacker, AFFIX_SPECIAL_LIFESTEAL))
        sLifesteal(pTarget, hit.pAttacker);
}

static void sPopupAndSound(const Hit& hit)
{
    // The first match wins: a poison or burn popup replaces a knight's usual one, and poison goes
    // before burn when both flags are set.
    if (hit.flags & DAMAGE_POISON_POPUP)
    {
        PlayEffect(hit.pTarget, EFFECT_POISONED);
        SoundPlay(gSnd_sound_new_player_ouch);
    }
    else if (hit.flags & DAMAGE_BURN_POPUP)
    {
        PlayEffect(hit.pTarget, EFFECT_BURNED);
        SoundPlay(gSnd_sound_new_player_ouch);
    }
    else if (IsKnight(hit.pTarget))
    {
        PlayEffect(hit.pTarget, EFFECT_OUCH);
        SoundPlay(gSnd_sound_new_player_ouch);
        SoundPlay(gSnd_sound_new_player_got_hit);
    }
    else
        SoundPlay((hit.flags & DAMAGE_SLASH) ? gSnd_sound_new_enemy_got_hit_slash : gSnd_sound_new_player_got_hit);
}

// Rounds up, so a single point of health still shows a heart, and one point more than a full heart
// shows two.
static int sHeartsShown(int health)
{
    return (health + HEALTH_PER_HEART - 1) / HEALTH_PER_HEART;
}

// Compares the hearts shown before and after. Going from 3 to 1 leaves particles at places 2 and
// 3; a loss within the same heart leaves none.
static void sLoseHealth(GameObject* pTarget, int damage)
{
    int heartsBefore = sHeartsShown(pTarget->mHealth);
    pTarget->mHealth -= damage;
    int heartsAfter = sHeartsShown(pTarget->mHealth);
    for (int k = 0; k < heartsBefore - heartsAfter; k++)
        sLostParticle(pTarget, gPrt_particle_lost_health_square, heartsAfter + k + 1);
}

static void sAfterHit(const Hit& hit)
{
    GameObject* pTarget = hit.pTarget;
    const GameObjectTypeRow& row = GameObjectTypeGet(pTarget->mObjectType);
    if (pTarget->mHealth <= 0)
    {
        if (row.mOnZeroHealth != nullptr)
            row.mOnZeroHealth(pTarget, hit.flags);
        else
            pTarget->Die();
        // A handler may have put health back, as KnightAtZeroHealth does, but the target is still
        // not woken or treated as having survived the hit.
        return;
    }
    if (pTarget->mState == GOSTATE_ASLEEP)
        MonsterIdleOrReady(pTarget);
    if (row.mOnHitSurvived != nullptr)
        row.mOnHitSurvived(pTarget, hit.damage);
}

// Everything after the blocks: the hit lands.
static void sHitLands(Hit* pHit)
{
    GameObject* pTarget = pHit->pTarget;
    if (const auto onHitTaken = GameObjectTypeGet(pTarget->mObjectType).mOnHitTaken)
        onHitTaken(pTarget);
    // Keeps the health from going below 0, and gives mOnHitSurvived the health really lost rather
    // than the size of the blow.
    pHit->damage = MinInt(pHit->damage, pTarget->mHealth);
    if (pHit->pAttacker != nullptr && pHit->pAttacker->mSide == SIDE_KNIGHTS)
        GameObjectLaunchItemOfType(GORB_CANDY, pTarget);
    if (ObjectHasAffix(pHit->pAttacker, AFFIX_LIFESTEAL))
        sLifesteal(pTarget, pHit->pAttacker);
    // Thorns answer before the health is taken, so they strike back even when this hit kills.
    // Reflected hits are ruled out here, so no flags need to be passed on.
    if (ObjectHasAffix(pTarget, AFFIX_THORNS) && !(pHit->flags & DAMAGE_REFLECTED))
        pTarget->ReflectDamage(pHit->pAttacker, pTarget->GetKnightAttackPower(), DAMAGE_THORNS, 0);
    sHitFlash(*pHit);
    sOnHitEffects(*pHit);
    if (pHit->flags & DAMAGE_STUN)
        BuffApply(pTarget, BUFF_STUNNED, 1);
    sPopupAndSound(*pHit);
    // Burninator or the reduction floor can raise a hit of 0: with Reinforced, 0 - 12 is lifted to
    // 12. This sets it back, so such a hit brings its effects but costs no health.
    if (pHit->baseDamage == 0)
        pHit->damage = 0;
    sLoseHealth(pTarget, pHit->damage);
    sAfterHit(*pHit);
}

void GameObject::TakeDamage(GameObject* pAttacker, float attackPower, int baseDamage, int flags, int damageId)
{
    XASSERT_CHECK(attackPower > 0, "aAttackPower > 0", "");
    if (!IsTargetable(this))
        return;
    // The last field starts as a copy of baseDamage and is the one the steps change.
    Hit hit = {this, pAttacker, attackPower, baseDamage, flags, damageId, baseDamage};
    sFirstAttackInRoom(hit);
    if (!sApplyFire(&hit))
        return;
    sApplyReductions(&hit);
    // Blocks are tried first, so a shield saves the armour: sAbsorbed does not run once sBlocked
    // has stopped the hit.
    if (sBlocked(hit) || sAbsorbed(&hit))
        return;
    sHitLands(&hit);
}

void GameObject::ReflectDamage(GameObject* pAttacker, float attackPower, int baseDamage, int flags)
{
    // The flag limits thorns to one bounce: when A hits B, B's thorns hit A, and A's own thorns
    // stay quiet. Without it two thorny objects could go on hitting each other.
    if ((flags & DAMAGE_REFLECTED) || pAttacker == nullptr || pAttacker == this)
        return;
    int type = pAttacker->mObjectType;
    if (type == GO_PROJECTILE || type == GO_PROJECTILE_ARC || type == GO_PROJECTILE2)
        return;
    // The roles swap here, with this object as the attacker. A fresh id keeps the ids the other
    // side remembers from swallowing the hit.
    pAttacker->TakeDamage(this, attackPower, baseDamage, flags | DAMAGE_REFLECTED, NextDamageId());
}
