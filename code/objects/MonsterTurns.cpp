/*
 * Decides what a monster does with its turn, and handles the interrupts, knocks and silences that
 * disturb it. MonsterFindTargetFrom answers whether a knight can be hit from a given cell; the
 * attack starts use it for the monster's own cell, and MonsterTryAdvance uses it both to stay put
 * and to judge a change of row. MonsterCombatActionStart looks up the type's start function, whose
 * false result passes the turn. Timed moves and knock-backs share mStateStartPos, mStateEndPos and
 * mStateTimer, so Interrupt has to settle the position before it changes the state.
 */
#include "MonsterTurns.h"

#include "Bats.h"
#include "Buffs.h"
#include "GameObject.h"
#include "Hazards.h"
#include "Knights.h"
#include "LeafMonster.h"
#include "MonsterActions.h"
#include "Monsters.h"
#include "ObjectAnim.h"
#include "ObjectCombat.h"
#include "Oozes.h"
#include "StarBoss.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "core/XAssert.h"
#include "math/XCurve.h"

#include <iterator>

constexpr int KNOCKBACK_STEPS = 20;
constexpr float KNOCKBACK_HOP = 20.0f;
constexpr int KNOCKUP_STEPS = 20;
constexpr float KNOCKUP_HEIGHT = 20.0f;

// Rows tried after the column ahead: the offset, and the one-row step the monster takes for it.
struct RowChange
{
    int mOffset;
    int mStep;
};
static constexpr RowChange kRowChanges[] = {{-1, -1}, {1, 1}, {-2, -1}, {2, 1}};

// Cells a melee monster reaches from its place, in the order they are searched.
static constexpr Vec3I kMeleeReach[] = {{-1, 0, 0}, {-1, 0, -1}, {-1, 0, 1}};

// The star boss runs its own list of actions on its own clock; were it counted as mid-action,
// combat would never be idle and the knights would never get a turn.
static bool sInOwnAction(const GameObject* pMonster)
{
    // The range test relies on the boss's action states being numbered in one unbroken run from
    // the first name to the last.
    return pMonster->mObjectType == GO_STAR_WUBBET && pMonster->mState >= GOSTATE_STAR_LASER_AND_DOTS &&
           pMonster->mState <= GOSTATE_STAR_MOVE;
}

bool MonsterIsBusy(const GameObject* pMonster)
{
    // MonsterTryAdvance does not move a monster in any of these. The axe spin is a flag beside the
    // state, so it is tested on its own.
    int state = pMonster->mState;
    return pMonster->mAxeSpinning || state == GOSTATE_CHANNEL || state == GOSTATE_TURTLE_HIDING ||
           state == GOSTATE_OGRE_WINDUP || sInOwnAction(pMonster);
}

static bool sIsRanged(int type)
{
    // Goes by type alone, so a spear orc keeps its long reach after mHasSpear has dropped to 0.
    return type == GO_ORC_SPEAR || type == GO_SKELETON_ARCHER || type == GO_ORC_WIZARD;
}

// ---- Targets ----

GameObject* FindNearestKnight(GameObject*, CombatPlace place)
{
    GameObject* pBest = nullptr;
    int bestDistance = 0;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
    {
        if (pObject->mSide != SIDE_KNIGHTS || pObject->mZone == COMBATZONE_NONE || !IsTargetable(pObject))
            continue;
        // Squared distances are enough for comparing. From (3,0,0), a knight at (1,0,0) is at 4
        // and one at (2,0,1) at 2, so the second wins; on a tie the one met first stays.
        int distance = Vec3IDistanceSq(GameObjectGetCombatPlace(pObject).mCoord, place.mCoord);
        if (pBest == nullptr || distance < bestDistance)
        {
            pBest = pObject;
            bestDistance = distance;
        }
    }
    return pBest;
}

GameObject* MonsterFindTargetFrom(GameObject* pMonster, CombatPlace place)
{
    if (sIsRanged(pMonster->mObjectType))
        return FindNearestKnight(pMonster, place);
    bool straightOnly = pMonster->mObjectType == GO_ORC_AXE || pMonster->mObjectType == GO_SWALLIGATOR;
    // A straight-only monster searches just the first entry, so the cell directly ahead must stay
    // first in kMeleeReach.
    int cells = straightOnly ? 1 : (int)std::size(kMeleeReach);
    for (int i = 0; i < cells; i++)
    {
        GameObject* pKnight = gBoard->FindObjectAtPlace(CombatPlace{place.mCoord + kMeleeReach[i]}, SIDE_KNIGHTS);
        // A knight that cannot be targeted does not end the search; the diagonal cells are still
        // tried.
        if (pKnight != nullptr && IsTargetable(pKnight))
            return pKnight;
    }
    return nullptr;
}

GameObject* MonsterFindTarget(GameObject* pMonster)
{
    return MonsterFindTargetFrom(pMonster, GameObjectGetCombatPlace(pMonster));
}

bool IsNextToAKnight(const GameObject* pObject)
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        // Asked from the knights' side: the object counts as adjacent only if it is the very
        // target some knight would pick.
        if (pKnight->FindAdjacentTarget() == pObject)
            return true;
    }
    return false;
}

// ---- The advance ----

bool MonsterCanStepTo(GameObject* pMonster, CombatPlace cell)
{
    return IsAheadOfKnights(cell) && IsCombatSlotEmpty(pMonster->mZone, cell);
}

static bool sHoldsItsColumn(const GameObject* pMonster)
{
    // These types never step forward but can still change row. A bat guy is held only while its
    // partner lives.
    int type = pMonster->mObjectType;
    if (type == GO_ORC_WITCH || type == GO_ORC_WIZARD || type == GO_SKELETON_ARCHER)
        return true;
    return type == GO_BAT_GUY && BatGuyHasLivePartner(pMonster);
}

// A row offset applies only when the cell it aims at and the one-row cell the monster moves to
// are both free, so the reform never lands on a taken cell.
static bool sTryRowChange(GameObject* pMonster, CombatPlace here, RowChange change)
{
    // Aim is the row to attack from, step the cell moved to now. From row 2 with an offset of -2
    // the monster aims at row 0 but moves to row 1, and a knight must be in reach from row 0.
    CombatPlace aim = CombatPlaceOffset(here, 0, 0, change.mOffset);
    CombatPlace step = CombatPlaceOffset(here, 0, 0, change.mStep);
    if (!MonsterCanStepTo(pMonster, aim) || MonsterFindTargetFrom(pMonster, aim) == nullptr)
        return false;
    if (!CombatPlaceEquals(aim, step) && !MonsterCanStepTo(pMonster, step))
        return false;
    pMonster->DoReform(step);
    return true;
}

bool MonsterTryAdvance(GameObject* pMonster)
{
    int type = pMonster->mObjectType;
    if (MonsterIsBusy(pMonster) || type == GO_SCARECROW || type == GO_STAR_WUBBET)
        return false;
    CombatPlace here = GameObjectGetCombatPlace(pMonster);
    // A monster that can already hit someone stays where it is, whatever cells are free.
    if (MonsterFindTargetFrom(pMonster, here) != nullptr)
        return false;
    CombatPlace ahead = CombatPlaceOffset(here, -1, 0, 0);
    // The step ahead needs only a free cell, while a row change must also lead to a target. That
    // keeps a monster closing in from afar without wandering sideways.
    if (!sHoldsItsColumn(pMonster) && MonsterCanStepTo(pMonster, ahead))
    {
        pMonster->DoReform(ahead);
        return true;
    }
    for (RowChange change : kRowChanges)
    {
        if (sTryRowChange(pMonster, here, change))
            return true;
    }
    return false;
}

// ---- Actions ----

bool MonsterStartBasicAttack(GameObject* pMonster, const char* animation)
{
    // State, animation and target id are touched only once a knight is found, so a false return
    // leaves the monster as it was. No damage is dealt here.
    GameObject* pTarget = MonsterFindTarget(pMonster);
    if (pTarget == nullptr)
        return false;
    ObjAnimPlay(pMonster, animation, 1.0f);
    pMonster->mMonsterTargetId = GameObjectGetId(pTarget);
    pMonster->mState = GOSTATE_MONSTER_BASIC_ATTACK;
    return true;
}

constexpr float SKELETON_CHARGE_FPS = 48.0f;

static bool sSkeletonStart(GameObject* pSkeleton)
{
    if (!MonsterStartBasicAttack(pSkeleton, "charge_attack"))
        return false;
    // Played again after the shared start, so that the rate of 48 frames per second replaces the
    // normal speed set there.
    ObjAnimPlayAtFps(pSkeleton, "charge_attack", SKELETON_CHARGE_FPS);
    return true;
}

static bool sShieldSkeletonStart(GameObject* pSkeleton)
{
    return MonsterStartBasicAttack(pSkeleton,
                                   pSkeleton->mShieldBlocks >= 1 ? "basic_attack_shield_block" : "basic_attack");
}

static bool sSkeletonKingStart(GameObject* pKing)
{
    return MonsterStartBasicAttack(pKing, "basic_attack_king");
}

static bool sOrcStart(GameObject* pOrc)
{
    return MonsterStartBasicAttack(pOrc, "basic_attack_orc");
}

static bool sOozeStart(GameObject* pOoze)
{
    return OozeActionStart(pOoze);
}

// The action start of each type that acts on its turn; the others pass the turn.
struct ActionStartRow
{
    int mType;
    bool (*mStart)(GameObject* pMonster);
};
static constexpr ActionStartRow kActionStarts[] = {
    {GO_SKELETON, sSkeletonStart},
    {GO_SKELETON_ARCHER, ArcherActionStart},
    {GO_SKELETON_SHIELD, sShieldSkeletonStart},
    {GO_SKELETON_KING, sSkeletonKingStart},
    {GO_ORC, sOrcStart},
    {GO_ORC_ARMOR, sOrcStart},
    {GO_ORC_AXE, AxeOrcActionStart},
    {GO_ORC_SPEAR, SpearOrcActionStart},
    {GO_BAT_GUY, BatGuyActionStart},
    {GO_ORC_WITCH, WitchOrcActionStart},
    {GO_OGRE, OgreActionStart},
    {GO_OOZE, sOozeStart},
    {GO_OOZE_POISON, sOozeStart},
    {GO_ORC_WIZARD, WizardOrcActionStart},
    {GO_SCARECROW, SleepingWizardActionStart},
    {GO_TURTLE, TurtleActionStart},
    {GO_SWALLIGATOR, SwalligatorActionStart},
    {GO_LEAF_MONSTER, LeafMonsterActionStart},
};

bool MonsterCombatActionStart(GameObject* pMonster)
{
    for (const ActionStartRow& row : kActionStarts)
    {
        if (row.mType == pMonster->mObjectType)
            return row.mStart(pMonster);
    }
    return false;
}

void GameObject::MonsterHit(GameObject* pTarget, int flags, int baseDamage)
{
    // Stored on the attacker before the damage is dealt, so it is already up to date while
    // TakeDamage runs.
    mHitDirection = NormSafe(pTarget->mPosition - mPosition);
    pTarget->TakeDamage(this, GetAttackPower(), baseDamage, flags, NextDamageId());
}

// ---- Interrupts and knocks ----

static bool sIsTimedMove(int state)
{
    // In these states mStateEndPos is the place the object is on its way to, which Interrupt
    // relies on.
    return state == GOSTATE_REFORM || state == GOSTATE_KNIGHT_WALK || state == GOSTATE_KNIGHT_CHARGE ||
           state == GOSTATE_KNIGHT_PUSHED_BACK;
}

void GameObject::Interrupt()
{
    // These tests read the state being interrupted, so they must come before the idle call at the
    // end replaces it.
    if (mState == GOSTATE_CHANNEL)
    {
        StopChannelingSound();
        WizardOrcEndChannelEffect(this);
    }
    if (mAxeSpinning)
    {
        mAxeSpinning = 0;
        ObjAnimBlendToIdle(this, "idle_axe_orc", 1.0f, 0);
    }
    mBackstabbing = 0;
    // The move is completed at once; otherwise the object would be left standing between two
    // places.
    if (sIsTimedMove(mState))
        mPosition = mStateEndPos;
    // A knock-back hops from where the object stood, so it lands back there.
    else if (mState == GOSTATE_KNOCKED_BACK)
        mPosition = mStateStartPos;
    // Oozes get the clean-up and the position above but keep their state.
    if (mObjectType == GO_OOZE || mObjectType == GO_OOZE_POISON)
        return;
    if (IsKnight(this))
        KnightIdleOrReady(this);
    else
        MonsterIdleOrReady(this);
}

void KnockbackStart(GameObject* pObject)
{
    // A second knock mid-hop starts again from the ground it hopped from.
    if (pObject->mState == GOSTATE_KNOCKED_BACK)
        pObject->mPosition = pObject->mStateStartPos;
    pObject->mState = GOSTATE_KNOCKED_BACK;
    pObject->mStateStartPos = pObject->mPosition;
    // This is a point 20 above the start, not a landing place, which is why an interrupted hop
    // returns to mStateStartPos.
    pObject->mStateEndPos = pObject->mPosition + DIR_UP * KNOCKBACK_HOP;
    pObject->mMoveDuration = pObject->mStateTimer = KNOCKBACK_STEPS;
}

void KnockupStart(GameObject* pObject)
{
    // Back to the ground first, so a second knock does not leave it hanging at the first's height.
    pObject->mPosition.y += pObject->mKnockUpHeight;
    // A knock-up runs on its own counter and leaves mState alone, so it can go on during a walk or
    // an attack.
    pObject->mKnockUpCounter = KNOCKUP_STEPS;
    pObject->mKnockUpHeight = 0.0f;
}

void KnockupUpdate(GameObject* pObject)
{
    if (pObject->mKnockUpCounter == 0)
        return;
    XASSERT_CHECK(pObject->mKnockUpCounter > 0, "obj.mKnockUpCounter > 0", "");
    // Counted down before the curve is read, so the last update evaluates it at 0, where the
    // height is 0 again and the object is back on the ground.
    pObject->mKnockUpCounter--;
    float height = XCurveEvalFloat(KNOCKUP_STEPS, 0, pObject->mKnockUpCounter, 0.0f, KNOCKUP_HEIGHT, XCURVE_TRIANGLE);
    // Only the change since the last step is applied, so other movement of the same position
    // survives. The first two heights are 2 and 4, and each moves y by 2.
    pObject->mPosition.y -= height - pObject->mKnockUpHeight;
    pObject->mKnockUpHeight = height;
}

void PunchingBagStrikeBack(GameObject* pBag)
{
    // A hit that comes while the bag is already striking, or frozen, starts nothing new.
    if (pBag->mState != GOSTATE_READY || BuffHas(pBag, BUFF_FROZEN))
        return;
    GameObject* pKnight =
        gBoard->FindObjectAtPlace(CombatPlaceOffset(GameObjectGetCombatPlace(pBag), -1, 0, 0), SIDE_KNIGHTS);
    // The bag swings even with nobody in front of it; the target is then the null id.
    pBag->mMonsterTargetId = pKnight != nullptr ? GameObjectGetId(pKnight) : DATAID_NULL;
    ObjAnimPlay(pBag, "basic_attack", 1.0f);
    pBag->mState = GOSTATE_MONSTER_BASIC_ATTACK;
}

// ---- Silence ----

class SilenceModifier : public Interaction
{
public:
    SilenceModifier(DataId objectId, int steps) : mObjectId(objectId), mSteps(steps)
    {
        mInteractionType = SILENCE_MODIFIER_ID;
    }
    // An id and not a pointer, since the object may be gone before the silence runs out.
    DataId mObjectId;
    int mSteps;
};

static void sSilenceModifierUpdate(Interaction* pInteraction)
{
    SilenceModifier* pSelf = (SilenceModifier*)pInteraction;
    // Step 0 waits mSteps and goes on to step 1, which ends the interaction. The count is given
    // back in the end handler, not here.
    if (pSelf->mStep == 0)
        pSelf->Delay(pSelf->mSteps, 1);
    else if (pSelf->mStep == 1)
        pSelf->Kill();
    else
        XASSERTFAIL("");
}

static void sSilenceModifierEnd(Interaction* pInteraction)
{
    // If the object no longer exists there is no count to lower.
    if (GameObject* pObject = GameObjectTryToGet(((SilenceModifier*)pInteraction)->mObjectId))
        pObject->mSilenceCount--;
}

// Ties the handlers to the id that the constructor stores in mInteractionType; the two must stay
// the same.
static CRegisterInteraction sRegisterSilence(SILENCE_MODIFIER_ID, sSilenceModifierUpdate, sSilenceModifierEnd,
                                             sizeof(SilenceModifier), "SilenceModifier");

void SilenceModifierStart(GameObject* pObject, int steps)
{
    new SilenceModifier(GameObjectGetId(pObject), steps);
    // A count and not a flag, so silences can overlap: with one of 100 steps and one of 300 it
    // goes from 2 to 1 and reaches 0 only when the longer ends.
    pObject->mSilenceCount++;
}
