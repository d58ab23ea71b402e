/*
 * Moves the board from room to room through mState. Each UpdateState call runs the timers down
 * once, then calls the function its table lists for the current state, if there is one. A
 * countdown leads to the walk-in and then to ArriveInRoom, which opens the map, moves on, ends at
 * the last room or starts combat. RoomCleared picks the state after a fight. Several states share
 * mStateTimer, so code that enters one of them has to set the timer as well.
 */
#include "Board.h"

#include "GameAssets.h"
#include "Minimap.h"
#include "Music.h"
#include "Parallax.h"
#include "objects/Buffs.h"
#include "sound/Sound.h"

constexpr int COUNTDOWN_STEPS = 250;
constexpr int COUNTDOWN_STEPS_BOSS = 350;
// The trumpet comes 210 steps into a normal countdown and 310 steps into a boss one.
constexpr int COUNTDOWN_TRUMPET_STEP = 40;   // the charge sounds this many steps before the walk-in
constexpr int DEFEAT_STEPS = 150;
constexpr int TUTORIAL_STEP_TIMED_HINT = 5;
constexpr int BOSS_CHEST_SUBTYPE = 33;
constexpr Vec2 BOSS_CHEST_POINT = {766.0f, 490.0f};

// The conditions a cleared room takes off every knight.
static const int kBuffsRemovedOnClear[] = {BUFF_FROZEN, BUFF_STUNNED, BUFF_BURN, BUFF_POISON, BUFF_VULNERABLE};

bool AreKnightsDoneWalking()
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        // A knight still in the walk state counts as arrived once his timer is 0. With no knights
        // at all the answer is true.
        if (pKnight->mState == GOSTATE_KNIGHT_WALK && pKnight->mStateTimer > 0)
            return false;
    }
    return true;
}

bool Board::IsBossRoomNext()
{
    // The index must already point at a room of the layout; it is used without a range check.
    return mRunLayout.rooms[mRoomLayoutIndex].content == ROOM_CONTENT_BOSS;
}

int Board::GetCountdownLength()
{
    return IsBossRoomNext() ? COUNTDOWN_STEPS_BOSS : COUNTDOWN_STEPS;
}

void Board::StartDefeat()
{
    StopLowHealthSound();
    MusicPlay(gSnd_music_in_the_halls_of_the_dead_short, false, MUSIC_MODE_CUT);
    // Both timers start at the same length, but the end of the run waits on mStateTimer.
    mDefeatTimer = DEFEAT_STEPS;
    mState = BOARD_STATE_DEFEAT;
    mStateTimer = DEFEAT_STEPS;
}

// Repeating runs lay out no map place; the others visit theirs on the quest's map (a run
// without a quest visits a map of its own that nothing keeps).
static void sVisitRunLocation(Board* pBoard)
{
    if (!pBoard->CurrentRunIsARepeater())
        MinimapVisitLocation(GetCurrentMinimap2(), pBoard->mMapLocationIndex);
}

void Board::ArriveInRoom()
{
    int kind = GetCurrentRoomKind();
    if (kind == ROOM_KIND_CHOICE || kind == ROOM_KIND_MAP_CHOICE)
    {
        // A path picked before arriving makes the stop needless, so the knights go straight on.
        if (mPathChoice != 0)
            return AdvanceRoom();
        mState = BOARD_STATE_FULL_MAP;
        // While this flag is set, Board::Update takes its paused branch and runs no steps.
        mShowFullMap = true;
        return sVisitRunLocation(this);
    }
    if (kind == ROOM_KIND_END)
    {
        mState = BOARD_STATE_END_ROOM;
        return sVisitRunLocation(this);
    }
    if (kind == ROOM_KIND_ENTRANCE)
        return AdvanceRoom();
    mState = BOARD_STATE_COMBAT;
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
        pObject->mAttackedThisRoom = 0;
    // Has to follow the change to combat, because RoomCleared sets a state of its own. A room with
    // nothing to fight thus passes through combat at once.
    if (IsRoomCleared())
        RoomCleared();
}

void Board::RoomCleared()
{
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        for (int buff : kBuffsRemovedOnClear)
            BuffRemove(pKnight, buff);
    }
    int kind = GetCurrentRoomKind();
    // Boss rooms are tested before the run type, so a boss in a chest-room run still leaves its
    // chest.
    if (kind == ROOM_KIND_BOSS || kind == ROOM_KIND_BOSS_ALT)
    {
        AddObjectInRoom2(GO_CHEST, BOSS_CHEST_SUBTYPE, mCurrentRoomID, BOSS_CHEST_POINT);
        StopLowHealthSound();
        MusicPlay(gSnd_music_victory_and_peace_short, false, MUSIC_MODE_CUT);
        MusicPlay(gSnd_music_kings_market_at_noon, true, MUSIC_MODE_DEFERRED);
        mState = BOARD_STATE_BOSS_CHEST;
    }
    else if (mRunType == RUN_TYPE_CHEST_ROOMS)
        mState = BOARD_STATE_CLEARED_CENTRE;
    else if (kind == ROOM_KIND_PEDESTAL)
        mState = BOARD_STATE_PEDESTAL_CLEARED;
    else
        mState = BOARD_STATE_CLEARED;
}

static void sCountDown(int32_t* pTimer)
{
    if (*pTimer > 0)
        (*pTimer)--;
}

// Some countdowns run "while non-zero", the others only while above 0; none goes below 0.
static void sRunCountdowns(Board* pBoard)
{
    if (pBoard->mTutorialTimer != 0)
    {
        pBoard->mTutorialTimer--;
        // Acts only on the step where the timer reaches 0, and only if the tutorial is still at
        // that hint; a later step is left alone.
        if (pBoard->mTutorialTimer == 0 && pBoard->mTutorialStep == TUTORIAL_STEP_TIMED_HINT)
            pBoard->mTutorialStep = 0;
    }
    if (pBoard->mDefeatTimer != 0)
        pBoard->mDefeatTimer--;
    if (pBoard->mCombatEndHold != 0)
        pBoard->mCombatEndHold--;
    // Runs before the state's own function, so a timer set to 150 is seen as 0 on the 150th call.
    sCountDown(&pBoard->mStateTimer);
    sCountDown(&pBoard->mTapTimer);
    if (pBoard->mPickupComboTimer > 0)
    {
        pBoard->mPickupComboTimer--;
        // A pickup chain lasts only while this timer runs; the combo is lost when it reaches 0.
        if (pBoard->mPickupComboTimer == 0)
            pBoard->mPickupCombo = 0.0f;
    }
    if (pBoard->mVacuumTimer != 0)
        pBoard->mVacuumTimer--;
}

static void sUpdateCountdown(Board* pBoard)
{
    // The timer falls by one per call, so it equals this value once in a countdown.
    if (pBoard->mStateTimer == COUNTDOWN_TRUMPET_STEP)
        SoundPlay(gSnd_sound_new_music_trumpet_charge);
    if (pBoard->mStateTimer == 0)
    {
        pBoard->mState = BOARD_STATE_WALK_IN;
        pBoard->KnightsWalkIn();
    }
}

static void sUpdateWalkIn(Board* pBoard)
{
    // Held at 0 for the whole walk-in, so the fight that follows counts from its own start.
    pBoard->mCombatSteps = 0;
    if (AreKnightsDoneWalking())
        pBoard->ArriveInRoom();
}

static void sUpdateWalkOut(Board* pBoard)
{
    if (pBoard->mStateTimer != 0)
        return;
    pBoard->PullKnightsForward();
    pBoard->EnterRoom();
}

static void sUpdateWalkOn(Board* pBoard)
{
    if (!AreKnightsDoneWalking())
        return;
    // The old objects go first, because ArriveInRoom can clear the new room at once and add a boss
    // chest that must stay.
    pBoard->RemoveRoomObjects(true);
    pBoard->ArriveInRoom();
}

static void sUpdateWalkOnToBoss(Board* pBoard)
{
    if (pBoard->mStateTimer != 0)
        return;
    pBoard->RemoveRoomObjects(true);
    // The timer is 0 at this point; without a new length the countdown would end on the next step.
    pBoard->mStateTimer = pBoard->GetCountdownLength();
    pBoard->mState = BOARD_STATE_COUNTDOWN;
}

// The map and the pedestals wait for a path to be chosen.
static void sUpdateWaitForPath(Board* pBoard)
{
    // 0 means that no path has been chosen yet.
    if (pBoard->mPathChoice != 0)
        pBoard->AdvanceRoom();
}

static void sUpdateDefeat(Board* pBoard)
{
    if (pBoard->mStateTimer == 0)
        pBoard->EndRun(RUN_RESULT_DEFEAT);
}

static void sUpdateCombat(Board* pBoard)
{
    pBoard->mCombatSteps++;
}

// Pairs a state with its function. Each state is listed once, so the order of the rows does not
// matter.
struct BoardStateRow
{
    int32_t mState;
    void (*mUpdate)(Board* pBoard);
};

// The states that act by themselves; the others wait for the player, a game object or the run.
static const BoardStateRow kBoardStates[] = {
    {BOARD_STATE_COUNTDOWN, sUpdateCountdown},
    {BOARD_STATE_WALK_IN, sUpdateWalkIn},
    {BOARD_STATE_COMBAT, sUpdateCombat},
    {BOARD_STATE_WALK_OUT, sUpdateWalkOut},
    {BOARD_STATE_WALK_ON, sUpdateWalkOn},
    {BOARD_STATE_WALK_ON_TO_BOSS, sUpdateWalkOnToBoss},
    {BOARD_STATE_FULL_MAP, sUpdateWaitForPath},
    {BOARD_STATE_PEDESTAL_CLEARED, sUpdateWaitForPath},
    {BOARD_STATE_DEFEAT, sUpdateDefeat},
};

void Board::UpdateState()
{
    UpdateBagIndicator();
    sRunCountdowns(this);
    for (const BoardStateRow& row : kBoardStates)
    {
        if (row.mState == mState)
        {
            row.mUpdate(this);
            // The function may have changed mState. Without the break, a countdown that just ended
            // would match the walk-in row further down and run it in the same step.
            break;
        }
    }
    ParallaxUpdateWind();
}
