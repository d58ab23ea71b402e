#include "Board.h"

#include "objects/Bats.h"
#include "objects/Buffs.h"
#include "objects/EffectObjects.h"
#include "objects/KnightSpecials.h"
#include "objects/MonsterTurns.h"
#include "core/XAssert.h"
#include "math/Rand.h"

#include <iterator>

constexpr int COMBAT_SKIPPED_TURN_HOLD = 100;   // steps a turn lost to a stun or a freeze is shown
constexpr int CHILLED_SKIP_PERCENT = 50;
constexpr int TURN_PRIORITY_OTHER = 1000;
constexpr int TURN_PRIORITY_OTHER_KNIGHT = 40;

struct TurnPriority
{
    int32_t mObjectType;
    int mPriority;
};

// Lower goes first.
static const TurnPriority kMonsterTurnPriorities[] = {
    {GO_ORC, 100},          {GO_ORC_ARMOR, 110},  {GO_SKELETON, 120},      {GO_SKELETON_SHIELD, 130},
    {GO_ORC_AXE, 140},      {GO_BAT_GUY, 150},    {GO_OOZE, 160},          {GO_OOZE_POISON, 170},
    {GO_SWALLIGATOR, 180},  {GO_PUNCHING_BAG, 190}, {GO_TURTLE, 200},      {GO_LEAF_MONSTER, 210},
    {GO_OGRE, 220},         {GO_SKELETON_KING, 230}, {GO_ORC_WITCH, 240},  {GO_ORC_SPEAR, 250},
    {GO_ORC_WIZARD, 260},   {GO_SKELETON_ARCHER, 270},
};

// Knights by their formation home, front middle row first.
static const struct
{
    Vec3I mHome;
    int mPriority;
} kKnightTurnPriorities[] = {{{0, 0, 1}, 10}, {{0, 0, 2}, 20}, {{0, 0, 0}, 30}};

int GetTurnPriority(const GameObject* pObject)
{
    if (IsKnight(pObject))
    {
        for (const auto& row : kKnightTurnPriorities)
        {
            if (row.mHome == pObject->mHomePlace)
                return row.mPriority;
        }
        return TURN_PRIORITY_OTHER_KNIGHT;
    }
    for (const TurnPriority& row : kMonsterTurnPriorities)
    {
        if (row.mObjectType == pObject->mObjectType)
            return row.mPriority;
    }
    return TURN_PRIORITY_OTHER;
}

static bool sIsProjectile(const GameObject* pObject)
{
    return pObject->mObjectType == GO_PROJECTILE || pObject->mObjectType == GO_PROJECTILE_ARC ||
           pObject->mObjectType == GO_PROJECTILE2;
}

static bool sStateIsIn(int state, std::initializer_list<int> states)
{
    for (int s : states)
    {
        if (state == s)
            return true;
    }
    return false;
}

// What keeps combat busy: something in flight, or a fighter in the middle of a move. The star
// boss's dots are the exception: they fly on its own clock for 1000 steps and it sprays more
// before they end, so waiting on them would never give the knights a turn; they harm no one.
static bool sObjectKeepsCombatBusy(const GameObject* pObject)
{
    if (pObject->mObjectType == GO_NOVA || (sIsProjectile(pObject) && pObject->mObjectType != GO_PROJECTILE2))
        return true;
    if (!IsKnight(pObject) && MonsterIsBusy(pObject))
        return false;
    if (pObject->IsLiveMonster())
        return !sStateIsIn(pObject->mState, {GOSTATE_READY, GOSTATE_FROZEN, GOSTATE_STUNNED});
    if (IsActiveKnight(pObject))
        return pObject->mActionPending ||
               !sStateIsIn(pObject->mState, {GOSTATE_KNIGHT_WAIT, GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD,
                                             GOSTATE_FROZEN, GOSTATE_STUNNED});
    return false;
}

bool Board::IsCombatIdle()
{
    if (mCombatEndHold > 0)
        return false;
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (sObjectKeepsCombatBusy(pObject))
            return false;
    }
    return true;
}

GameObject* Board::GetActingObject()
{
    if (GameObject* pMonster = GameObjectTryToGet(mActingMonsterId))
        return pMonster;
    return GameObjectTryToGet(mActingKnightId);
}

static void sSendCombatantsEvent(Board* pBoard, int event)
{
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        if (IsCombatant(pObject))
            BuffTurnUpdate(pObject, event);
    }
}

static void sClearHasActed(Board* pBoard)
{
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
        pObject->mHasActed = 0;
}

// Each side's shield covers wear at the start of its half.
static void sConsumeShieldCovers(Board* pBoard, bool knights)
{
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        if (knights ? IsActiveKnight(pObject) : pObject->IsLiveMonster())
            ShieldBlockConsume(pObject);
    }
}

static void sStartKnightsHalf(Board* pBoard)
{
    pBoard->mKnightsHalf = true;
    sSendCombatantsEvent(pBoard, BUFF_EVENT_KNIGHTS_HALF_START);
    sConsumeShieldCovers(pBoard, true);
}

static void sSwitchHalf(Board* pBoard)
{
    if (pBoard->mKnightsHalf)
    {
        sSendCombatantsEvent(pBoard, BUFF_EVENT_KNIGHTS_HALF_END);
        pBoard->mKnightsHalf = false;
        sSendCombatantsEvent(pBoard, BUFF_EVENT_MONSTERS_HALF_START);
        sConsumeShieldCovers(pBoard, false);
        return;
    }
    sSendCombatantsEvent(pBoard, BUFF_EVENT_MONSTERS_HALF_END);
    sClearHasActed(pBoard);
    sStartKnightsHalf(pBoard);
}

void Board::StartCombat()
{
    sClearHasActed(this);
    sStartKnightsHalf(this);
    NextTurn();
}

bool Board::IsRoomCleared()
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (sIsProjectile(pObject))
            return false;
        if (pObject->IsLiveMonster() && pObject->mRoomInstanceId == mCurrentRoomID)
            return false;
    }
    return true;
}

// Entering a room decides its first turn while the party still walks in; the room's arrival rule
// (moving on, the map, an end room) must act before a room without foes counts as cleared.
static bool sPartyIsOnItsWay(const Board* pBoard)
{
    switch (pBoard->mState)
    {
    case BOARD_STATE_COUNTDOWN:
    case BOARD_STATE_WALK_IN:
    case BOARD_STATE_WALK_ON:
    case BOARD_STATE_WALK_ON_TO_BOSS: return true;
    default: return false;
    }
}

GameObject* Board::PickBestActor()
{
    for (;;)
    {
        GameObject* pBest = nullptr;
        int bestPriority = 0;
        GameObject* pObject = nullptr;
        while (IterateNextObject(&pObject))
        {
            bool candidate = mKnightsHalf ? IsActiveKnight(pObject) : pObject->IsLiveMonster();
            if (!candidate || pObject->mHasActed || BuffHas(pObject, BUFF_SWALLOWED))
                continue;
            // Pool order: at equal priority the lower slot keeps its place.
            int priority = GetTurnPriority(pObject);
            if (pBest == nullptr || priority < bestPriority)
            {
                pBest = pObject;
                bestPriority = priority;
            }
        }
        if (pBest == nullptr || !BuffHas(pBest, BUFF_CHILLED) || !RandPercent(CHILLED_SKIP_PERCENT))
            return pBest;
        pBest->mHasActed = 1;
    }
}

GameObject* Board::PickNextActor()
{
    // With nobody able to act on either side (no active knight, and every monster passing) the
    // halves would switch for ever: after both come up empty combat waits instead.
    int emptyHalves = 0;
    for (;;)
    {
        if (IsRoomCleared())
        {
            if (!sPartyIsOnItsWay(this))
                RoomCleared();
            return nullptr;
        }
        if (GameObject* pActor = PickBestActor())
        {
            pActor->mHasActed = 1;
            return pActor;
        }
        if (++emptyHalves == 2)
        {
            mCombatPhase = COMBAT_PHASE_CHOOSE;
            return nullptr;
        }
        sSwitchHalf(this);
        if (!IsCombatIdle())
        {
            mCombatPhase = COMBAT_PHASE_ACTION;
            return nullptr;
        }
    }
}

static void sBatGuysTryGetAngry(Board* pBoard)
{
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        if (pObject->mObjectType == GO_BAT_GUY)
            BatGuyTryGetAngry(pObject);
    }
}

// A turn lost to a condition is shown for a while before the next one starts.
static void sSkipTurn(Board* pBoard, GameObject* pActor, int effect)
{
    if (effect != 0)
        PlayEffect(pActor, effect);
    pBoard->HoldCombatEnd(COMBAT_SKIPPED_TURN_HOLD);
    pBoard->mCombatPhase = COMBAT_PHASE_ACTION;
}

void Board::NextTurn()
{
    // A monster that neither steps forward nor acts hands the turn on at once: the loop takes
    // the next actor without growing the stack.
    for (;;)
    {
        if (GameObject* pActing = GetActingObject())
            BuffTurnUpdate(pActing, BUFF_EVENT_TURN_END);
        mActingKnightId = DATAID_NULL;
        mActingMonsterId = DATAID_NULL;
        if (mState == BOARD_STATE_COMBAT)
        {
            sBatGuysTryGetAngry(this);
            // CombatStateUpdate starts the turn again once combat is idle.
            if (!IsCombatIdle())
                return;
        }
        GameObject* pActor = PickNextActor();
        if (pActor == nullptr)
            return;
        bool monster = pActor->IsLiveMonster();
        (monster ? mActingMonsterId : mActingKnightId) = GameObjectGetId(pActor);
        BuffTurnUpdate(pActor, BUFF_EVENT_TURN_START);
        if (mState == BOARD_STATE_DEFEAT)
            return;
        if (!IsCombatant(pActor))
            return sSkipTurn(this, pActor, 0);
        if (BuffHas(pActor, BUFF_STUNNED))
            return sSkipTurn(this, pActor, EFFECT_STUNNED);
        if (BuffHas(pActor, BUFF_FROZEN))
            return sSkipTurn(this, pActor, EFFECT_FROZEN);
        if (!monster)
        {
            mCombatPhase = COMBAT_PHASE_CHOOSE;
            return;
        }
        if (MonsterTryAdvance(pActor))
        {
            mCombatPhase = COMBAT_PHASE_MONSTER_ADVANCED;
            return;
        }
        if (MonsterCombatActionStart(pActor))
        {
            mCombatPhase = COMBAT_PHASE_ACTION;
            return;
        }
    }
}

void CombatStateUpdate()
{
    Board* pBoard = gBoard;
    if (pBoard->mState != BOARD_STATE_COMBAT)
        return;
    if (pBoard->mWaitForIdle)
    {
        if (!pBoard->IsCombatIdle())
            return;
        pBoard->mWaitForIdle = false;
    }
    switch (pBoard->mCombatPhase)
    {
    case COMBAT_PHASE_CHOOSE:
    case COMBAT_PHASE_MOVED:
        return;
    case COMBAT_PHASE_MOVING:
        if (pBoard->IsCombatIdle())
            pBoard->mCombatPhase = COMBAT_PHASE_MOVED;
        return;
    case COMBAT_PHASE_ACTION:
        if (pBoard->IsCombatIdle())
            pBoard->NextTurn();
        return;
    case COMBAT_PHASE_MONSTER_ADVANCED:
        if (!pBoard->IsCombatIdle())
            return;
        {
            GameObject* pMonster = GameObjectTryToGet(pBoard->mActingMonsterId);
            if (pMonster != nullptr && MonsterCombatActionStart(pMonster))
                pBoard->mCombatPhase = COMBAT_PHASE_ACTION;
            else
                pBoard->NextTurn();
        }
        return;
    default:
        XASSERTFAIL("");
    }
}
