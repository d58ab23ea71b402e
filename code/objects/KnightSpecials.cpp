/*
 * Carries out the special move of each knight class through a table of functions.
 * DefaultKnightStartSpecial draws a damage id and runs the class's start; from then on
 * DefaultKnightSpecialUpdate reads the animation, striking on its "contact" event and repeating or
 * ending when it has played out. The hammer first passes through a charge-up state, and the shield
 * has a state of its own that ends when its last cover is used up. Strikes left, the damage id,
 * the backstab place and the first-use mark live on the knight, so a start must set them before
 * its contact reads them.
 */
#include "KnightSpecials.h"

#include "Buffs.h"
#include "GameObject.h"
#include "HammerSmash.h"
#include "Knights.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "Projectiles.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/screens/Mission.h"
#include "core/XAssert.h"
#include "math/Scalar.h"
#include "render/Flanim.h"
#include "sound/Sound.h"

#include <climits>
#include <iterator>

constexpr int HAMMER_CHARGE_LEVEL = 2;
constexpr int HAMMER_CHARGEUP_STEPS = 100000;       // ended by the lift's animation, not by time
constexpr int HEAL_AMOUNT = 24;
constexpr int NEARBY_DISTANCE_SQ = 2;               // itself and the eight cells around
constexpr int SWORD_BASE_SWINGS = 1;
constexpr int SWORD_MAX_COLUMNS = 3;                // a swing reaches columns 1 and 2 ahead at most
constexpr int SHIELD_BASH_TURNS = 1;
constexpr int32_t SHATTER_SORT_KEY = 130000;
constexpr Vec3 SHATTER_ABOVE = {0.0f, -100.0f, 0.0f};
constexpr int TUTORIAL_HINT_BREAK_BARREL = 1;

static float sSpecialAttackPower(const GameObject* pKnight)
{
    float attackPower = pKnight->GetKnightAttackPower();
    XASSERT_CHECK(attackPower > 0, "attackPower > 0", "");
    return attackPower;
}

// Every hit of one special carries the same mSpecialDamageId, so DefaultKnightStartSpecial must
// have drawn it before any contact comes here.
static void sSpecialHit(GameObject* pKnight, GameObject* pTarget, int baseDamage, int flags)
{
    pTarget->TakeDamage(pKnight, sSpecialAttackPower(pKnight), baseDamage, flags, pKnight->mSpecialDamageId);
}

// ---- Healing ----

// Every standing knight within the squared distance gains health and shows it; one sound for all.
static void sHealKnights(const GameObject* pHealer, int maxDistanceSq)
{
    Vec3I centre = GameObjectGetCombatPlace(pHealer).mCoord;
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        // Distances are compared squared: with a limit of 2 a diagonal neighbour (1 + 1 = 2) is
        // healed and a knight two cells straight ahead (4) is not. The healer is at distance 0 and
        // heals too, unless swallowed.
        if (BuffHas(pKnight, BUFF_SWALLOWED) ||
            Vec3IDistanceSq(centre, GameObjectGetCombatPlace(pKnight).mCoord) > maxDistanceSq)
            continue;
        pKnight->Heal(HEAL_AMOUNT);
        pKnight->PlayHealEffect();
    }
    SoundPlay(gSnd_sound_new_heal);
}

void KnightSpecialFirstUse(GameObject* pKnight)
{
    if (pKnight->mUsedFirstSpecial)
        return;
    // The mark is set before the knight test and the affixes, so the effects below run at most
    // once for as long as it stays set. Nothing in these functions clears it.
    pKnight->mUsedFirstSpecial = 1;
    if (!IsKnight(pKnight))
        return;
    if (ObjectHasAffix(pKnight, AFFIX_REJUVINATE))
    {
        // Health goes straight to the full total here, while the neighbour affix below gives the
        // fixed HEAL_AMOUNT through Heal.
        pKnight->mHealth = pKnight->mHealthTotal;
        pKnight->PlayHealEffect();
        SoundPlay(gSnd_sound_new_heal);
    }
    if (ObjectHasAffix(pKnight, AFFIX_REJUVINATE_NEIGHBORS))
        sHealKnights(pKnight, NEARBY_DISTANCE_SQ);
}

// The result depends on the moment of the call: the stun is there only until KnightSpecialFirstUse
// sets its mark, and the unblockable flag only while mBackstabbing is set.
int KnightSpecialDamageFlags(const GameObject* pKnight)
{
    int flags = DAMAGE_SPECIAL;
    if (ObjectHasAffix(pKnight, AFFIX_FIRST_SPECIAL_STUN) && !pKnight->mUsedFirstSpecial)
        flags |= DAMAGE_STUN;
    if (pKnight->mBackstabbing)
        flags |= DAMAGE_UNBLOCKABLE;
    return flags;
}

static void sEndSpecial(GameObject* pKnight)
{
    // Left set, this would make later hits unblockable and have sSwordReaches go on measuring from
    // the old backstab place.
    pKnight->mBackstabbing = 0;
    DefaultKnightWaitStart(pKnight, SPECIAL_END_WAIT);
}

// ---- Dagger ----

GameObject* DaggerSpecialTarget(const GameObject* pKnight)
{
    // With the backstab affix the search covers six cells, the three rows of both columns ahead,
    // instead of the adjacent target alone.
    static constexpr Vec3I kBackstabCells[] = {{2, 0, 0}, {2, 0, -1}, {2, 0, 1}, {1, 0, 0}, {1, 0, -1}, {1, 0, 1}};
    if (!ObjectHasAffix(pKnight, AFFIX_BACKSTAB))
        return pKnight->FindAdjacentTarget();
    return FindTargetableMonsterAt(GameObjectGetCombatPlace(pKnight), kBackstabCells, (int)std::size(kBackstabCells));
}

static void sDaggerStart(GameObject* pKnight)
{
    pKnight->mSpecialHitsLeft = 1;
    // The overtime affix turns one punch into two, held to DAGGER_MAX_PUNCHES.
    if (ObjectHasAffix(pKnight, AFFIX_OVERTIME))
        pKnight->mSpecialHitsLeft = MinInt(pKnight->mSpecialHitsLeft + 1, DAGGER_MAX_PUNCHES);
    pKnight->mState = GOSTATE_KNIGHT_SPECIAL;
    GameObject* pTarget = DaggerSpecialTarget(pKnight);
    // With nobody to hit, the knight goes back to waiting without playing the attack, so no
    // contact follows and the first use is not spent.
    if (pTarget == nullptr)
    {
        pKnight->mTargetId = DATAID_NULL;
        DefaultKnightWaitStart(pKnight, KNIGHT_READY_CHECK_STEPS);
        return;
    }
    pKnight->mTargetId = GameObjectGetId(pTarget);
    if (ObjectHasAffix(pKnight, AFFIX_BACKSTAB))
    {
        pKnight->mBackstabbing = 1;
        // One column beyond the target: a foe at x = 5 gives a backstab place at x = 6 in the same
        // row.
        pKnight->mBackstabPlace = CombatPlaceOffset(GameObjectGetCombatPlace(pTarget), 1, 0, 0);
    }
    ObjAnimPlay(pKnight, "special_attack", 1.0f);
    pKnight->mActionDuration = ObjAnimGetDuration(pKnight);
    // The timer spans all the punches, since each replays the whole animation: 30 steps with two
    // punches give 60.
    pKnight->mStateTimer = pKnight->mActionDuration * pKnight->mSpecialHitsLeft;
}

static void sDaggerContact(GameObject* pKnight)
{
    static constexpr Vec3I kPunchSides[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    SoundPlay(gSnd_sound_new_player_punch);
    gBoard->ShakeCamera(10, 10, Vec2{1.0f, 0.0f});
    KnightSpecialFirstUse(pKnight);
    // The target is kept as an id and looked up at each punch, because it may be gone or dying by
    // the second one. The knight does not choose another.
    GameObject* pTarget = GameObjectTryToGet(pKnight->mTargetId);
    if (pTarget == nullptr || !pTarget->IsTargetableMonster())
        return;
    int flags = KnightSpecialDamageFlags(pKnight);
    // Taken before the hit, so the wild punches below go around the cell where the target stood,
    // whatever the hit does to it.
    CombatPlace targetPlace = GameObjectGetCombatPlace(pTarget);
    sSpecialHit(pKnight, pTarget, pKnight->GetSpecialBaseDamage(), flags);
    if (!ObjectHasAffix(pKnight, AFFIX_WILD_PUNCHES))
        return;
    for (Vec3I side : kPunchSides)
    {
        GameObject* pFound = gBoard->FindObjectAtPlace(CombatPlace{targetPlace.mCoord + side}, SIDE_MONSTERS);
        // The side hits use the plain mBaseDamage, not the special's base damage, but share its
        // flags and damage id.
        if (pFound != nullptr && pFound->IsTargetableMonster())
            sSpecialHit(pKnight, pFound, pKnight->mBaseDamage, flags);
    }
}

static void sDaggerNextPunch(GameObject* pKnight)
{
    ObjAnimPlay(pKnight, "special_attack", 1.0f);
}

// ---- Sword ----

static void sSwordNextSwing(GameObject* pKnight)
{
    XASSERT_CHECK(pKnight->mObjectType == GO_KNIGHT_SWORD, "obj.mObjectType == GO_KNIGHT_SWORD", "");
    ObjAnimPlay(pKnight, "special_attack", 1.0f);
    // The swing's frames show as drawn, without in-betweens.
    if (FlanimInstance* pFlanim = GameObjectGetFlanim(pKnight))
        pFlanim->mNoInterpolation = true;
}

// Behind the foes two columns ahead, or two columns ahead when that column is empty.
static CombatPlace sSwordBackstabDestination(const GameObject* pKnight)
{
    CombatPlace here = GameObjectGetCombatPlace(pKnight);
    for (int dz = -1; dz <= 1; dz++)
    {
        // A knight in that column counts as well as a monster. From x = 3, anyone at x = 5 in the
        // three rows sends the knight to x = 6; otherwise it goes to x = 5, and foes at x = 4 are
        // then one column from it.
        if (gBoard->FindObjectAtPlace(CombatPlaceOffset(here, 2, 0, dz), SIDE_MONSTERS | SIDE_KNIGHTS) != nullptr)
            return CombatPlaceOffset(here, 3, 0, 0);
    }
    return CombatPlaceOffset(here, 2, 0, 0);
}

static void sSwordStart(GameObject* pKnight)
{
    if (gBoard->mTutorialStep == TUTORIAL_HINT_BREAK_BARREL)
        gBoard->mTutorialStep = 0;
    pKnight->mState = GOSTATE_KNIGHT_SPECIAL;
    sSwordNextSwing(pKnight);
    pKnight->mSpecialHitsLeft = SWORD_BASE_SWINGS + (ObjectHasAffix(pKnight, AFFIX_EMPOWERED) ? 1 : 0);
    if (ObjectHasAffix(pKnight, AFFIX_BACKSTAB))
    {
        pKnight->mBackstabbing = 1;
        pKnight->mBackstabPlace = sSwordBackstabDestination(pKnight);
    }
}

// Columns are measured from where the knight strikes (its backstab place, facing back), rows
// from its own row.
static bool sSwordReaches(const GameObject* pKnight, CombatPlace knightPlace, CombatPlace place)
{
    // The subtraction is turned round for a backstab because the knight strikes back the way it
    // came: from x = 6, a foe at x = 5 gives dx = 1. Zero or less means beside or behind the
    // striker.
    int dx = pKnight->mBackstabbing ? pKnight->mBackstabPlace.mCoord.x - place.mCoord.x
                                    : place.mCoord.x - knightPlace.mCoord.x;
    int dz = place.mCoord.z - knightPlace.mCoord.z;
    // Column 1 is always open, column 2 needs the reach affix, and the cleave affix below lifts
    // the limit of one row to either side.
    if (dx <= 0 || dx >= SWORD_MAX_COLUMNS || (dx != 1 && !ObjectHasAffix(pKnight, AFFIX_REACH)))
        return false;
    return (dz >= -1 && dz <= 1) || ObjectHasAffix(pKnight, AFFIX_CLEAVE);
}

static void sSwordContact(GameObject* pKnight)
{
    SoundPlay(gSnd_sound_new_player_bat_slash);
    gBoard->StartScreenShake(gPrt_particle_screen_shake_slash);
    // Read before KnightSpecialFirstUse below, which sets the mark that would take the
    // first-special stun away.
    int flags = KnightSpecialDamageFlags(pKnight) | DAMAGE_SLASH;
    // The count drops only after a swing has played out, so 1 here means the last swing. An
    // empowered knight's first swing sees 2 and is not charged.
    if (pKnight->mSpecialHitsLeft == 1)
        flags |= DAMAGE_CHARGED;
    KnightSpecialFirstUse(pKnight);
    // The targets are picked before any is hit: a hit may add objects to the pool.
    CombatPlace here = GameObjectGetCombatPlace(pKnight);
    // One slot for each object of the pool. Ids are stored, not pointers, so a target removed by
    // an earlier hit is looked up as null and passed over.
    DataId targets[BOARD_POOL_SIZE];
    int count = 0;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (pObject->mSide == SIDE_MONSTERS && pObject->IsTargetableMonster() &&
            sSwordReaches(pKnight, here, GameObjectGetCombatPlace(pObject)))
            targets[count++] = GameObjectGetId(pObject);
    }
    for (int i = 0; i < count; i++)
    {
        if (GameObject* pTarget = GameObjectTryToGet(targets[i]))
            sSpecialHit(pKnight, pTarget, pKnight->GetSpecialBaseDamage(), flags);
    }
}

// ---- Hammer ----

static void sHammerStart(GameObject* pKnight)
{
    pKnight->mState = GOSTATE_KNIGHT_CHARGEUP;
    pKnight->mActionDuration = pKnight->mStateTimer = HAMMER_CHARGEUP_STEPS;
    pKnight->mChargeLevel = HAMMER_CHARGE_LEVEL;
    ObjAnimPlay(pKnight, "chargeup", 1.0f);
    SoundPlay(gSnd_sound_new_player_hammer_lift_01);
}

void DefaultKnightChargeup(GameObject* pKnight)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pKnight);
    XASSERT_CHECK(pFlanim != nullptr, "anim != NULL", "");
    // The lift must play through once before the strike; until then this returns and is tried
    // again on the next call.
    if (pFlanim == nullptr || pFlanim->mLoopCount < 1)
        return;
    pKnight->mState = GOSTATE_KNIGHT_SPECIAL;
    ObjAnimPlay(pKnight, "special_attack", 1.0f);
}

static void sHammerContact(GameObject* pKnight)
{
    HammerSmashStart(pKnight);
}

// ---- Heal ----

static void sHealStart(GameObject* pKnight)
{
    pKnight->mState = GOSTATE_KNIGHT_SPECIAL;
    ObjAnimPlay(pKnight, "special_attack", 1.0f);
}

static void sHealContact(GameObject* pKnight)
{
    KnightSpecialFirstUse(pKnight);
    // INT_MAX takes in the whole board. On a first use with the neighbour affix, the call above
    // has already healed the nearby knights, so they get two heals of 24.
    sHealKnights(pKnight, INT_MAX);
}

// ---- Shield ----

void AddShieldCover(GameObject* pObject)
{
    // A count, not a flag, so covers from several shield knights add up, and each block uses one.
    pObject->mShieldCovers++;
}

static void sShieldKnightEndSpecial(GameObject* pKnight)
{
    XASSERT_CHECK(pKnight->mState == GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD,
                  "obj.mState == GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD", "");
    ObjAnimPlay(pKnight, "special_end", 1.0f);
    // sShieldStart made the raised loop the idle animation, so the normal idle must be put back
    // here or the knight would keep the raised pose.
    ObjAnimSetIdle(pKnight, "idle", 1.0f);
    pKnight->mState = GOSTATE_KNIGHT_WAIT;
    pKnight->mActionDuration = pKnight->mStateTimer = SPECIAL_END_WAIT;
}

void ShieldBlockConsume(GameObject* pObject)
{
    if (pObject->mShieldCovers < 1)
        return;
    pObject->mShieldCovers--;
    // A covered neighbour just loses its cover; only a knight in the shield state lowers its
    // shield. Two shield knights side by side hold two covers each, so the first block leaves the
    // shield up.
    if (pObject->mShieldCovers == 0 && pObject->mState == GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD)
        sShieldKnightEndSpecial(pObject);
}

static void sShatter(GameObject* pFoe)
{
    pFoe->Kill();
    // The place is read after Kill, so this relies on the killed object still having its place on
    // the board.
    gBoard->CreateParticle(CombatPlaceToWorld(GameObjectGetCombatPlace(pFoe)) + SHATTER_ABOVE, SHATTER_SORT_KEY,
                           gPrt_particle_shatter);
    SoundPlay(gSnd_sound_new_player_sword_slash);
}

// Only what can still be targeted is stunned: a dying monster takes no buff.
static void sShieldBash(GameObject* pFoe)
{
    if (!pFoe->IsTargetableMonster() || GameObjectHasShield(pFoe))
        return;
    BuffApply(pFoe, BUFF_STUNNED, SHIELD_BASH_TURNS);
    SoundPlay(gSnd_sound_new_shield_metal_hit_big);
}

static void sEachFoeInFront(const GameObject* pKnight, void (*pAct)(GameObject* pFoe))
{
    CombatPlace here = GameObjectGetCombatPlace(pKnight);
    for (int dz = -1; dz <= 1; dz++)
    {
        // Passes on whatever stands on the monsters' side, so each action must itself test whether
        // the foe suits it.
        if (GameObject* pFoe = gBoard->FindObjectAtPlace(CombatPlaceOffset(here, 1, 0, dz), SIDE_MONSTERS))
            pAct(pFoe);
    }
}

static void sShatterIfFrozen(GameObject* pFoe)
{
    if (BuffHas(pFoe, BUFF_FROZEN))
        sShatter(pFoe);
}

static void sShieldStart(GameObject* pKnight)
{
    // Called at the start because the shield has no contact, the point where the other specials
    // here would call it.
    KnightSpecialFirstUse(pKnight);
    pKnight->mState = GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD;
    gBoard->HoldCombatEnd(SHIELD_HOLD_COMBAT_END);
    ObjAnimPlay(pKnight, "special_start", 1.0f);
    ObjAnimSetIdle(pKnight, "special_loop", 1.0f);
    SoundPlay(gSnd_sound_new_player_shield_raise);
    AddShieldCover(pKnight);
    CombatPlace here = GameObjectGetCombatPlace(pKnight);
    // The step of 2 visits only the rows on either side; the knight's own cell was covered above.
    for (int dz = -1; dz <= 1; dz += 2)
    {
        GameObject* pNeighbour = gBoard->FindObjectAtPlace(CombatPlaceOffset(here, 0, 0, dz), pKnight->mSide);
        if (pNeighbour != nullptr && IsKnight(pNeighbour))
            AddShieldCover(pNeighbour);
    }
    // The shatter goes before the bash, so with both affixes a frozen foe is already killed when
    // the bash tests whether it can be targeted.
    if (ObjectHasAffix(pKnight, AFFIX_SHATTER))
        sEachFoeInFront(pKnight, sShatterIfFrozen);
    if (ObjectHasAffix(pKnight, AFFIX_SHIELD_BASH))
        sEachFoeInFront(pKnight, sShieldBash);
}

// ---- Dispatch ----

// A class's special: its start, its "contact", and what follows a strike that played through
// (null: the special ends).
struct KnightSpecialRow
{
    int mType;
    void (*mStart)(GameObject* pKnight);
    // Null for the shield, which does all its work in its start; a "contact" event for such a row
    // is an assertion failure.
    void (*mContact)(GameObject* pKnight);
    void (*mNextStrike)(GameObject* pKnight);
};
static const KnightSpecialRow kKnightSpecials[] = {
    {GO_KNIGHT_DAGGER, sDaggerStart, sDaggerContact, sDaggerNextPunch},
    {GO_KNIGHT_SHIELD, sShieldStart, nullptr, nullptr},
    {GO_KNIGHT_SWORD, sSwordStart, sSwordContact, sSwordNextSwing},
    {GO_KNIGHT_HAMMER, sHammerStart, sHammerContact, nullptr},
    {GO_KNIGHT_HEAL, sHealStart, sHealContact, nullptr},
};

static const KnightSpecialRow* sSpecialRow(const GameObject* pKnight)
{
    for (const KnightSpecialRow& row : kKnightSpecials)
    {
        if (row.mType == pKnight->mObjectType)
            return &row;
    }
    // A type without a row asserts and gives null, which both callers test before using the row.
    XASSERTFAIL("");
    return nullptr;
}

void DefaultKnightStartSpecial(GameObject* pKnight)
{
    // The mission is told before the start runs, so it also hears of a dagger special that then
    // finds no target.
    MissionOnKnightSpecial(pKnight);
    pKnight->mSpecialDamageId = NextDamageId();
    if (const KnightSpecialRow* pRow = sSpecialRow(pKnight))
        pRow->mStart(pKnight);
}

void DefaultKnightSpecialUpdate(GameObject* pKnight)
{
    FlanimInstance* pFlanim = GameObjectGetFlanim(pKnight);
    XASSERT_CHECK(pFlanim != nullptr, "anim != NULL", "");
    const KnightSpecialRow* pRow = sSpecialRow(pKnight);
    if (pRow == nullptr || pFlanim == nullptr)
        return;
    // Contact is handled before the end of the animation is tested, so an event that arrives on
    // the final step still lands.
    if (FlanimEventTriggered(pFlanim, "contact"))
    {
        if (pRow->mContact == nullptr)
            XASSERTFAIL("");
        else
            pRow->mContact(pKnight);
    }
    if (!ObjAnimIsDone(pKnight))
        return;
    // Hammer and heal strike once and never set mBackstabbing, so they go straight to waiting.
    // With two strikes the count goes 2 to 1 and the next one plays, then 1 to 0 and sEndSpecial
    // clears the backstab.
    if (pRow->mNextStrike == nullptr)
        DefaultKnightWaitStart(pKnight, SPECIAL_END_WAIT);
    else if (--pKnight->mSpecialHitsLeft > 0)
        pRow->mNextStrike(pKnight);
    else
        sEndSpecial(pKnight);
}
