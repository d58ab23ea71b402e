/*
 * Checks how a Board starts, plays and ends a run, by what it leaves in the Board, the Player and
 * the calls recorded by the doubles. Most tests set up one moment by hand, with EnterOneRoom or
 * RunUnderWay, and then make the call under test. The two long tests at the end instead step
 * Board::Update in a loop and act for the player between steps, through sPlayKnightTurn. Recorded
 * calls pile up until DoubleReset, so a test that loops over cases and reads them resets them,
 * takes the last one or expects running totals.
 */
#include "RunFixture.h"

#include "code/BoardGrid.h"
#include "code/BoardSpawn.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/Minimap.h"
#include "code/RoomInstance.h"
#include "code/screens/GameDialog.h"
#include "code/screens/Player.h"
#include "math/Rand.h"
#include "math/Random.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The fixture for tests that need a run with something to bank. RunUnderWay leaves known amounts
// on both the Board and the Player, so one banking, no banking and a double banking each give a
// different sum.
class BoardRunTest : public RunFixture
{
protected:
    // A run under way in a combat room, with candy and pennies collected.
    void RunUnderWay(int runType, bool league = false)
    {
        mpBoard->mLeagueMode = league;
        EnterOneRoom(ROOM_KIND_ENCOUNTER, ROOM_CONTENT_NONE, runType);
        // Set after EnterOneRoom, so the run stands in combat whatever state entering the room
        // left behind.
        mpBoard->mState = BOARD_STATE_COMBAT;
        // Banking adds these to the player's own amounts below: 100 + 30 gives 130 candy and 1 + 4
        // gives 5 pennies. A second banking would show as 160 and 9.
        mpBoard->mRunCandy = 30;
        mpBoard->mRunPennies = 4;
        mpPlayer->mCandy = 100;
        mpPlayer->mPennies = 1;
    }
};

// The empty second slot yields no knight and does not stop the later slots, so four slots give
// three knights in slot order. The last check holds that a gorb that is no knight card, here
// candy, asserts instead of spawning something.
TEST_F(BoardRunTest, TheTeamsCardsBecomeKnightsAtTheirHomes)
{
    GiveTeam({GORB_BAT_KID, GORB_NONE, GORB_SHIELD_KID, GORB_HEALER_KID});
    mpBoard->StartRun(RUN_TYPE_TOWN);
    std::vector<GameObject*> knights = Knights();
    ASSERT_EQ(knights.size(), 3u);
    EXPECT_EQ(knights[0]->mObjectType, GO_KNIGHT_SWORD);
    EXPECT_EQ(knights[0]->mHomePlace, (Vec3I{0, 0, 1}));
    EXPECT_EQ(knights[1]->mObjectType, GO_KNIGHT_SHIELD);
    EXPECT_EQ(knights[1]->mHomePlace, (Vec3I{0, 0, 0}));
    EXPECT_EQ(knights[2]->mObjectType, GO_KNIGHT_HEAL);
    EXPECT_EQ(knights[2]->mHomePlace, (Vec3I{-1, 0, 1}));
    EXPECT_EQ(mpBoard->mMana, 2);
    EXPECT_XASSERT(SpawnKnightByType(GORB_CANDY), "");
}

// With mSkipToGorbRun set, StartRunAtMapLocation takes the run type and index from the map place
// and clears the found marks of the last run, but leaves the Board in BOARD_STATE_NONE behind the
// entrance screen.
TEST_F(BoardRunTest, AQuestPlaceStartsItsRunUnlessTreasureRunsShowTheEntranceFirst)
{
    mpPlayer->mLastRunQuestIndex = 1;
    WorldQuest& quest = mpPlayer->mWorldQuests[1];
    quest.questState = QS_OPEN;
    quest.mMinimap.numLocations = 3;
    quest.mMinimap.locations[2].runType = 14;
    // A mark left from an earlier run. It has to be gone once the new run is set up, even though
    // the entrance screen is still open.
    mpPlayer->mSlots[40].mGorbType = GORB_CANDY;
    mpPlayer->mSlots[40].mFoundThisRun = 1;
    mpBoard->mSkipToGorbRun = true;
    mpBoard->StartRunAtMapLocation(2);
    EXPECT_EQ(mpBoard->mRunType, 14);
    EXPECT_EQ(mpBoard->mMapLocationIndex, 2);
    EXPECT_EQ(mpPlayer->mSlots[40].mFoundThisRun, 0);
    EXPECT_EQ(DoubleCount("EntranceScreen::EntranceScreenOpen"), 1);
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_NONE) << "the entrance screen starts the run when it closes";
    // The quest has 3 locations, so 2 is the last valid index and 3 is the first one that must
    // assert.
    EXPECT_XASSERT(mpBoard->StartRunAtMapLocation(3), "aMinimapLocation < aQuest->minimap.numLocations");
}

// The town is walked into from five columns further on, facing back, and keeps the run's result.
TEST_F(BoardRunTest, TheTownKeepsTheRunsCandyMusicAndResult)
{
    GiveTeam({GORB_BAT_KID});
    // These four values stand for a run that has just ended. StartRun must leave them alone for a
    // town run, as the town comes after the run whose result it still holds.
    mpBoard->mRunResult = RUN_RESULT_DEFEAT;
    mpBoard->mRunCandy = 12;
    mpBoard->mRunPennies = 3;
    mpBoard->mRoomsPassed = 5;
    mpBoard->StartRun(RUN_TYPE_TOWN);
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_TOWN);
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_DEFEAT);
    EXPECT_EQ(mpBoard->mRunCandy, 12);
    EXPECT_EQ(mpBoard->mRunPennies, 3);
    EXPECT_EQ(mpBoard->mRoomsPassed, 5);
    EXPECT_EQ(DoubleCount("BuffTurnUpdate"), 0) << "no combat in the town";
    GameObject* pKnight = Knights().at(0);
    EXPECT_EQ(PlaceText(pKnight), "(1, 0, 1)");
    EXPECT_EQ(pKnight->mFlipped, 1);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
    EXPECT_EQ(DoubleCallTexts("ObjAnimSetIdle"),
              std::vector<std::string>{"ObjAnimSetIdle(" + DoubleArgText(pKnight) + ", \"walk\", 0.8)"});
}

// The walk in takes a fixed time and not a fixed speed: a knight with a longer way must cover more
// ground per step, so that the party arrives together.
TEST_F(BoardRunTest, EveryKnightWalksInIn120Steps)
{
    GameObject* pNear = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pFar = AddKnight(GO_KNIGHT_SHIELD, {-1, 0, 0});
    EnterOneRoom(ROOM_KIND_ENCOUNTER);
    // Moved only after the room is entered, so that the second KnightsWalkIn starts with one
    // knight 900 units further back than his place. Both timers must still read 120.
    pFar->mPosition = pFar->mPosition - Vec3{900.0f, 0.0f, 0.0f};
    mpBoard->KnightsWalkIn();
    for (const std::string& call : DoubleCallTexts("DefaultKnightWalkParams"))
        EXPECT_NE(call.find("\"walk\""), std::string::npos) << call;
    EXPECT_EQ(pNear->mStateTimer, 120);
    EXPECT_EQ(pFar->mStateTimer, 120);
}

// A knight moves up to column 0 only if nobody else has a home in his row. In the second case both
// knights share row 1, so the one at -1 stays behind; in the third the only knight of row 2 moves
// from -1 to 0.
TEST_F(BoardRunTest, KnightsOnePerRowStepToTheFront)
{
    struct Case
    {
        const char* label;
        std::vector<Vec3I> homes;
        // The expected columns in ascending order. The test sorts the actual ones as well, so the
        // order in which Knights returns the party does not matter.
        std::vector<int> homeX;
    } cases[] = {
        {"three rows", {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}}, {0, 0, 0}},
        {"one behind another", {{0, 0, 1}, {-1, 0, 1}}, {-1, 0}},
        {"alone at the back", {{-1, 0, 2}}, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        for (Vec3I home : c.homes)
            AddKnight(GO_KNIGHT_SWORD, home);
        EnterOneRoom(ROOM_KIND_ENCOUNTER);
        std::vector<int> homeX;
        for (GameObject* pKnight : Knights())
            homeX.push_back(pKnight->mHomePlace.x);
        std::sort(homeX.begin(), homeX.end());
        EXPECT_EQ(homeX, c.homeX);
        // Clears this case's knights, which would otherwise share rows with those of the next case
        // and hold them back.
        mpBoard->ClearAllObjects();
    }
}

// From (0, 0, 1) the path ahead leads to (4, 0, 1), four columns on in the same row, and the other
// path to (0, 0, 4), up the rows in the same column.
TEST_F(BoardRunTest, WalkingOutGoesAheadOrUpTheOtherPath)
{
    for (int pathChoice : {0, 1})
    {
        SCOPED_TRACE(pathChoice);
        GameObject* pKnight = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
        // Both passes use the same Board, so a room queued by the first pass's AdvanceRoom must
        // not carry over into the second.
        mpBoard->mQueuedRoomInstanceIDToSpawn = ROOMINSTANCEID_NONE;
        EnterOneRoom(ROOM_KIND_ENCOUNTER);
        // Gives the layout a second room, so that AdvanceRoom has somewhere to go from the one
        // just entered.
        mpBoard->mRunLayout.numRooms = 2;
        mpBoard->mRunLayout.rooms[1] = RoomLayout{};
        // Puts the knight exactly on his place, because the walk's target is reckoned from where
        // he stands and the expected texts assume (0, 0, 1).
        pKnight->mPosition = CombatPlaceToWorld(CombatPlaceMake(0, 0, 1));
        mpBoard->mPathChoice = pathChoice;
        mpBoard->AdvanceRoom();
        EXPECT_EQ(mpBoard->mState, BOARD_STATE_WALK_OUT);
        EXPECT_EQ(mpBoard->mStateTimer, 50);
        // The calls are not reset between the passes and earlier walks may be among them, so only
        // the last one belongs to this AdvanceRoom.
        EXPECT_EQ(DoubleCallTexts("DefaultKnightWalk").back(),
                  "DefaultKnightWalk(" + DoubleArgText(pKnight) + (pathChoice == 1 ? ", (0, 0, 4))" : ", (4, 0, 1))"));
        mpBoard->ClearAllObjects();
    }
}

// RemoveRoomObjects marks objects through mRemove and does not free them, which is why the
// pointers can still be read afterwards. With keepNearView, objects less than 100 outside the
// room's width survive; without it, a room object survives only if it is a gorb flying to the
// score.
TEST_F(BoardRunTest, LeavingARoomRemovesWhatLiesOutOfView)
{
    uint32_t room = EnterOneRoom(ROOM_KIND_ENCOUNTER);
    mpBoard->mRoomLayoutIndex = 1;
    float width = RoomGetWorldSize().x;
    struct Case
    {
        const char* label;
        float x;
        uint32_t room;
        int gorbType;
        bool flying;
        // Whether the object survives when keepNearView is true. The limits themselves are
        // outside: -99 is kept, while -100 and width + 100 are removed.
        bool keptNear;
        // Whether the object survives in both passes. That holds for an object that belongs to no
        // room and for candy already on its way to the score, however far out they are.
        bool keptAlways;
    } cases[] = {
        {"inside", 500.0f, room, 0, false, true, false},
        {"just left", -99.0f, room, 0, false, true, false},
        {"too far left", -100.0f, room, 0, false, false, false},
        {"too far right", width + 100.0f, room, 0, false, false, false},
        {"no room", -5000.0f, 0, 0, false, true, true},
        {"flying candy", -5000.0f, room, GORB_CANDY, true, true, true},
        {"lost candy", -5000.0f, room, GORB_CANDY, false, false, false},
    };
    for (bool keepNearView : {true, false})
    {
        SCOPED_TRACE(keepNearView);
        std::vector<GameObject*> objects;
        for (const Case& c : cases)
        {
            GameObject* pObject = mpBoard->CreateObjectOfType(c.gorbType != 0 ? GO_GORB : GO_BARREL);
            pObject->mObjectAge = 1;
            pObject->mPosition.x = c.x;
            pObject->mRoomInstanceId = c.room;
            pObject->mItem.mGorbType = c.gorbType;
            // Borrows the text value as a flag for the double below, so that each object carries
            // its own answer to IsGorbFlyingToScore.
            pObject->mTextValue = c.flying;
            objects.push_back(pObject);
        }
        DoubleAnswerWith<bool, const GameObject*>("GameObject::IsGorbFlyingToScore",
                                                  [](const GameObject* pObject) { return pObject->mTextValue != 0; });
        mpBoard->RemoveRoomObjects(keepNearView);
        for (size_t i = 0; i < objects.size(); i++)
        {
            SCOPED_TRACE(cases[i].label);
            bool kept = cases[i].keptAlways || (keepNearView && cases[i].keptNear);
            EXPECT_EQ(objects[i]->mRemove, kept ? 0 : 1);
        }
        // Running totals over both passes: each pass loses the one candy that is not flying and
        // leaves the room once. The flying candy must not count as missed.
        EXPECT_EQ(DoubleCount("MissionOnCandyMissed"), keepNearView ? 1 : 2);
        EXPECT_EQ(DoubleCount("MissionOnRoomExit"), keepNearView ? 1 : 2);
        // Takes the borrowed flag back before the objects are cleared, so that the clean-up does
        // not meet a text value that was never a real one.
        for (GameObject* pObject : objects)
            pObject->mTextValue = 0;
        mpBoard->ClearAllObjects();
    }
}

// Quitting pays out like any other end, 130 candy and 5 pennies, and ends the missions once. Only
// the screens are left out.
TEST_F(BoardRunTest, QuittingBanksTheRunAndOpensNothing)
{
    RunUnderWay(14);
    mpBoard->EndRun(RUN_RESULT_QUIT);
    EXPECT_EQ(mpPlayer->mCandy, 130);
    EXPECT_EQ(mpPlayer->mPennies, 5);
    EXPECT_EQ(DoubleCount("AdventureCompleteScreen::AdventureCompleteScreenShow"), 0);
    EXPECT_EQ(DoubleCount("GameDialog::GameDialogShow"), 0);
    EXPECT_EQ(DoubleCount("MissionOnRunEnd"), 1);
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_QUIT);
}

TEST_F(BoardRunTest, ShortRunsEndInTheRunFinishedDialog)
{
    for (int runType : {1, 3, 5})
    {
        SCOPED_TRACE(runType);
        // Each run type must show exactly one dialog, so the calls of the type before must not be
        // counted in.
        DoubleReset();
        RunUnderWay(runType);
        mpBoard->EndRun(RUN_RESULT_COMPLETED);
        std::vector<std::string> shown = DoubleCallTexts("GameDialog::GameDialogShow");
        ASSERT_EQ(shown.size(), 1u);
        // Matches only the tail of the recorded call, from the 2 onwards, so the arguments before
        // it may vary. The 30 in the text is the candy set by RunUnderWay.
        EXPECT_NE(shown[0].find(", 2, \"      Run Finished!      \", \"You collected 30 candy! Nice!\", \"Ok\", \"\", 1)"),
                  std::string::npos)
            << shown[0];
        EXPECT_EQ(DoubleCallTexts("GameDialog::GameDialogSetPos").at(0),
                  "GameDialog::GameDialogSetPos(" + DoubleArgText(mpBoard->mGameDialog) + ", (0, -20))");
        EXPECT_EQ(DoubleCount("AdventureCompleteScreen::AdventureCompleteScreenShow"), 0);
    }
}

// Only a completed run raises the level, here from 4 to 5. At level 10 there is nothing left to
// raise: the final screen opens in place of the results, and the Board stays in its combat state
// instead of going to the town.
TEST_F(BoardRunTest, LeagueRunsEndInResultsAndRaiseTheLevel)
{
    struct Case
    {
        const char* label;
        int level;
        int result;
        int levelAfter;
        bool results;
        bool finalScreen;
    } cases[] = {
        {"defeat", 4, RUN_RESULT_DEFEAT, 4, true, false},
        {"left", 4, RUN_RESULT_LEFT, 4, true, false},
        {"won", 4, RUN_RESULT_COMPLETED, 5, true, false},
        {"won the last", 10, RUN_RESULT_COMPLETED, 10, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DoubleReset();
        // Set anew for each case, since the won case leaves the player one level higher.
        mpPlayer->mLevel = c.level;
        RunUnderWay(14, true);
        mpBoard->EndRun(c.result);
        EXPECT_EQ(mpPlayer->mLevel, c.levelAfter);
        EXPECT_EQ(DoubleCount("AdventureCompleteScreen::AdventureCompleteScreenShow"), c.results ? 1 : 0);
        EXPECT_EQ(DoubleCount("GameOverScreenOpen"), c.finalScreen ? 1 : 0);
        EXPECT_EQ(mpBoard->mState, c.results ? BOARD_STATE_TOWN : BOARD_STATE_COMBAT);
        EXPECT_EQ(mpBoard->mRunCandy, 30) << "kept for the results screen";
        EXPECT_FALSE(mpBoard->mMenuButton.mHidden);
    }
}

// The run's candy used to be banked again by every later end: the Main Menu's "Yes" in the town,
// the destruction of the Board after the results, a second end in the boss room.
TEST_F(BoardRunTest, ARunIsBankedOnce)
{
    RunUnderWay(14);
    mpBoard->EndRun(RUN_RESULT_COMPLETED);
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_TOWN);
    // The run already has a result, so this end must change nothing: the result stays
    // RUN_RESULT_COMPLETED and is not overwritten with the quit.
    mpBoard->EndRun(RUN_RESULT_QUIT);
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_COMPLETED);
    // The third chance to bank. The sums are read only after it, so they cover all three ends at
    // once: 100 + 30 and 1 + 4, each added a single time.
    DeleteBoard();
    EXPECT_EQ(mpPlayer->mCandy, 130);
    EXPECT_EQ(mpPlayer->mPennies, 5);
    EXPECT_EQ(DoubleCount("MissionOnRunEnd"), 1);
}

// DeleteBoard ends a run as a side effect, but only if there is one. The first Board never started
// a run and reports no end; the second is destroyed in combat and must bank its 30 candy.
TEST_F(BoardRunTest, DestroyingTheBoardEndsOnlyARunUnderWay)
{
    DeleteBoard();
    EXPECT_EQ(DoubleCount("MissionOnRunEnd"), 0) << "no run, no missions to end";
    mpBoard = MakeBoard();
    RunUnderWay(14);
    DeleteBoard();
    EXPECT_EQ(mpPlayer->mCandy, 130);
    EXPECT_EQ(DoubleCount("MissionOnRunEnd"), 1);
}

// Ending the run in the boss room scores the reward in flight, whose banking ends the run: the
// inner end used to bank, raise the level and start the town inside the outer one.
TEST_F(BoardRunTest, EndingABossRunScoresTheRewardWithoutEndingAgain)
{
    mpPlayer->mLastRunQuestIndex = 0;
    mpPlayer->mWorldQuests[0].questState = QS_OPEN;
    mpPlayer->mWorldQuests[0].mMinimap.numLocations = 2;
    RunUnderWay(14, true);
    mpBoard->mMapLocationIndex = 1;
    mpBoard->mState = BOARD_STATE_BOSS_CHEST;
    // The reward still in flight when the run is ended. The double below reports this object, and
    // no other, as flying to the score.
    GameObject* pReward = mpBoard->CreateObjectOfType(GO_GORB);
    pReward->mObjectAge = 1;
    DoubleAnswerWith<bool, const GameObject*>("GameObject::IsGorbFlyingToScore",
                                              [pReward](const GameObject* pObject) { return pObject == pReward; });
    // Plays the part of the real scoring, which ends the run from within. The item is marked
    // removed first, and then the call re-enters EndRunAfterBossChest while the outer one is still
    // at work.
    DoubleAnswerWith<void, GameObject*>("GameObject::GorbScore", [](GameObject* pItem) {
        pItem->mRemove = 1;
        gBoard->EndRunAfterBossChest();
    });
    mpBoard->EndRunAfterBossChest();
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_COMPLETED);
    EXPECT_EQ(DoubleCount("GameObject::GorbScore"), 1);
    EXPECT_EQ(DoubleCount("MissionOnRunEnd"), 1);
    EXPECT_EQ(mpPlayer->mCandy, 130);
    EXPECT_EQ(mpPlayer->mLevel, 4) << "3, raised once";
    EXPECT_EQ(DoubleCount("AdventureCompleteScreen::AdventureCompleteScreenShow"), 1);
}

// Marking a boss place done also completes the quest around it and lifts the player's highest
// quest level to the quest's own, here from 4 to 6.
TEST_F(BoardRunTest, ABossLocationDoneCompletesItsQuest)
{
    mpPlayer->mLastRunQuestIndex = 2;
    WorldQuest& quest = mpPlayer->mWorldQuests[2];
    quest.questState = QS_OPEN;
    quest.mLevel = 6;
    quest.mMinimap.numLocations = 3;
    quest.mMinimap.locations[2].kind = MINIMAP_KIND_BOSS;
    mpPlayer->mHighestQuestLevel = 4;
    mpBoard->mRunType = 14;
    mpBoard->mMapLocationIndex = 2;
    mpBoard->MarkMapLocationDone();
    EXPECT_EQ(quest.questState, QS_COMPLETED);
    EXPECT_EQ(mpPlayer->mHighestQuestLevel, 6);
    EXPECT_EQ(quest.mMinimap.locations[2].revealState, MINIMAP_REVEAL_VISITED);
    EXPECT_TRUE(mpBoard->mMenuButton.mHidden);
    EXPECT_EQ(mpPlayer->mIntroDone, 0);
}

// ---- A league run through the doubles ----

// One line per change of the Board's state, and one per turn.
class RunTrace
{
public:
    explicit RunTrace(Board* pBoard) : mpBoard(pBoard) {}

    // Compares the Board with what was last written and adds text only on a difference, so calling
    // it every step keeps the trace short. The room count takes part in the test because a new
    // room can be reached with the state unchanged. As mRooms starts at -1, the first call writes
    // a state line.
    void Note(int step)
    {
        char line[256];
        if (mpBoard->mState != mState || mpBoard->mRoomsPassed != mRooms)
        {
            mState = mpBoard->mState;
            mRooms = mpBoard->mRoomsPassed;
            // A kind of -1 is written while there is no current room, as there is then no room to
            // ask for its kind.
            snprintf(line, sizeof(line), "%5d state %d timer %d room %d layout %d kind %d run type %d result %d\n",
                     step, mState, mpBoard->mStateTimer, mRooms, mpBoard->mRoomLayoutIndex,
                     mpBoard->mCurrentRoomID != 0 ? mpBoard->GetCurrentRoomKind() : -1, mpBoard->mRunType,
                     mpBoard->mRunResult);
            mText += line;
        }
        GameObject* pActor = mpBoard->GetActingObject();
        uint32_t id = pActor != nullptr ? GameObjectGetId(pActor) : 0;
        // A new actor or a new phase of the same actor gives a line. Phase changes without an
        // actor are passed over, and the end of a turn with no successor is written once as
        // "none". Since mActor starts at 0, the id used for no actor, nothing is written before
        // the first turn.
        if (id != mActor || (pActor != nullptr && mpBoard->mCombatPhase != mPhase))
        {
            mActor = id;
            mPhase = mpBoard->mCombatPhase;
            snprintf(line, sizeof(line), "%5d   turn %s type %d phase %d\n", step,
                     pActor == nullptr ? "none" : (IsKnight(pActor) ? "knight" : "monster"),
                     pActor != nullptr ? pActor->mObjectType : 0, mPhase);
            mText += line;
        }
    }

    std::string mText;

private:
    Board* mpBoard;
    int mState = -1;
    int mRooms = -1;
    uint32_t mActor = 0;
    int mPhase = -1;
};

// The kid's choice on a knight's turn: swing at the first monster (every third swing kills it,
// and its death pays 5 candy) or pass.
static void sPlayKnightTurn(Board* pBoard, GameObject* pKnight, int* pSwings)
{
    // About one turn in four is passed, so the trace covers turns with and without a swing. A pass
    // does not count as a swing.
    if (RandPercent(25))
        return pBoard->NextTurn();
    // Puts the knight into his swing by hand. Leaving the choose phase matters as well: otherwise
    // the caller's loop would find the same knight still choosing on the next step and play his
    // turn again.
    pKnight->mState = GOSTATE_KNIGHT_FIGHT;
    pKnight->mStateTimer = 30;
    pBoard->mCombatPhase = COMBAT_PHASE_ACTION;
    // The count goes up before the test, so swings 1 and 2 return here and swing 3 goes on to
    // kill, then 6, 9 and so on. The count belongs to the caller and runs across knights and
    // rooms.
    if (++*pSwings % 3 != 0)
        return;
    // The iteration starts from null and ends when IterateNextObject returns false. If no live
    // monster is found, the swing still counts but pays no candy.
    GameObject* pObject = nullptr;
    while (pBoard->IterateNextObject(&pObject))
    {
        if (pObject->IsLiveMonster())
        {
            pObject->Kill();
            pBoard->AddRunCandy(5);
            return;
        }
    }
}

// Plays a whole league run from a fixed seed and compares the trace with a stored text, so a
// change in the order of states, turns or random draws shows up even where the final sums agree.
TEST_F(BoardRunTest, ASeededLeagueRunGoesAsBefore)
{
    // Seeded before anything of the run is made, as the stored text depends on every draw from
    // here on.
    RandomSeed(&gRandom, 2024);
    mpPlayer->mLevel = 4;
    mpPlayer->mCandy = 1000;
    GiveTeam({GORB_BAT_KID, GORB_DAGGER_KID, GORB_SHIELD_KID});
    mMonstersAct = true;
    mpBoard->mLeagueMode = true;
    StartLeagueQuestAdventure();
    RunTrace trace(mpBoard);
    int swings = 0;
    // Counts only the steps spent at the boss chest, since the state is tested first in the
    // condition below. The run is ended on the 60th; later steps go past 60 and do not end it
    // again.
    int chestSteps = 0;
    // The limit of 20000 steps keeps a run that gets stuck from looping forever. It then fails at
    // the check for BOARD_STATE_TOWN.
    for (int step = 0; step < 20000 && mpBoard->mState != BOARD_STATE_TOWN; step++)
    {
        // Noted before the step is played, so each line shows the Board as the last Update left
        // it, untouched by this step's actions.
        trace.Note(step);
        GameObject* pActor = mpBoard->GetActingObject();
        if (mpBoard->mState == BOARD_STATE_COMBAT && mpBoard->mCombatPhase == COMBAT_PHASE_CHOOSE &&
            pActor != nullptr && IsKnight(pActor))
            sPlayKnightTurn(mpBoard, pActor, &swings);
        else if (mpBoard->mState == BOARD_STATE_CLEARED)
            mpBoard->AdvanceRoom();
        else if (mpBoard->mState == BOARD_STATE_BOSS_CHEST && ++chestSteps == 60)
            mpBoard->EndRunAfterBossChest();
        // The view follows the party's room, as the Board's camera keeps it.
        if (mpBoard->mCurrentRoomID != ROOMINSTANCEID_NONE)
            mpBoard->mCamera.x = -mpBoard->GetRoomWorldOrigin(mpBoard->mCurrentRoomID).x;
        mpBoard->Update();
    }
    // The loop stops as soon as the town is reached, before that state is noted. This call adds
    // it, with -1 in place of a step number.
    trace.Note(-1);
    char line[128];
    snprintf(line, sizeof(line), "level %d, run candy %d, candy %d, swings %d\n", mpPlayer->mLevel,
             mpBoard->mRunCandy, mpPlayer->mCandy, swings);
    trace.mText += line;
    ExpectGoldenText(trace.mText, TEST_DATA_DIR "/league_run.txt");
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_TOWN);
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_COMPLETED);
    EXPECT_EQ(mpPlayer->mLevel, 5);
    // Copied because the Board is gone after DeleteBoard, while the sum below still needs the
    // amount.
    int runCandy = mpBoard->mRunCandy;
    EXPECT_GT(runCandy, 0);
    DeleteBoard();
    EXPECT_EQ(mpPlayer->mCandy, 1000 + runCandy) << "banked once";
}

// A quest started from the world map: its entrance room moves on by itself, the path's choice
// room opens the full map, and the place picked there is walked to its end room; both places are
// visited. Rooms without foes act on arrival and never wait at the continue arrow.
TEST_F(BoardRunTest, AQuestRunFromTheWorldMapReachesItsEndRoom)
{
    // Fixes the random draws, so that the fights and the rooms passed are the same each time.
    RandomSeed(&gRandom, 7);
    GiveTeam({GORB_BAT_KID, GORB_DAGGER_KID});
    mpPlayer->mLastRunQuestIndex = 1;
    WorldQuest& quest = mpPlayer->mWorldQuests[1];
    quest.questState = QS_OPEN;
    quest.mRunType = 14;
    Minimap2& map = quest.mMinimap;
    // The Add functions return the index of the new place, which serves below for the connections,
    // the travel and the checks on the places. The route is a line: town, path, chest.
    int town = AddTownLocation(&map, Vec2{100.0f, 300.0f});
    int path = AddEncounterLocation(&map, Vec2{300.0f, 300.0f}, 14, 2, 2);
    int chest = AddEncounterLocation(&map, Vec2{500.0f, 300.0f}, 14, 1, 2);
    // The place is made as an encounter and turned into a chest afterwards, before the run starts.
    map.locations[chest].kind = MINIMAP_KIND_CHEST;
    MakeConnection(&map, town, path);
    MakeConnection(&map, path, chest);
    mMonstersAct = true;
    mpBoard->StartRunOfType(14);
    // Collects the kind of each room that waited in BOARD_STATE_CLEARED, taken before AdvanceRoom
    // changes the current room.
    std::vector<int> kindsAtTheArrow;
    bool mapShown = false;
    int swings = 0;
    for (int step = 0; step < 20000 && mpBoard->mState != BOARD_STATE_END_ROOM; step++)
    {
        GameObject* pActor = mpBoard->GetActingObject();
        if (mpBoard->mState == BOARD_STATE_COMBAT && mpBoard->mCombatPhase == COMBAT_PHASE_CHOOSE &&
            pActor != nullptr && IsKnight(pActor))
            sPlayKnightTurn(mpBoard, pActor, &swings);
        else if (mpBoard->mState == BOARD_STATE_CLEARED)
        {
            kindsAtTheArrow.push_back(mpBoard->GetCurrentRoomKind());
            mpBoard->AdvanceRoom();
        }
        else if (mpBoard->mState == BOARD_STATE_FULL_MAP && !mapShown)
        {
            // The place is picked only once. Should the Board come back to the full map, the loop
            // only updates it, and the checks at the end decide.
            mapShown = true;
            // The path counts as visited as soon as the map opens, before the next place is
            // chosen.
            EXPECT_EQ(map.locations[path].revealState, MINIMAP_REVEAL_VISITED);
            // As a tap on the map's place does.
            mpBoard->mShowFullMap = false;
            mpBoard->TravelToMapLocation(chest);
        }
        if (mpBoard->mCurrentRoomID != ROOMINSTANCEID_NONE)
            mpBoard->mCamera.x = -mpBoard->GetRoomWorldOrigin(mpBoard->mCurrentRoomID).x;
        mpBoard->Update();
    }
    EXPECT_TRUE(mapShown) << "the path's choice room opens the full map";
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_END_ROOM);
    EXPECT_EQ(mpBoard->GetCurrentRoomKind(), ROOM_KIND_END);
    EXPECT_EQ(mpBoard->mMapLocationIndex, chest);
    EXPECT_EQ(map.locations[chest].revealState, MINIMAP_REVEAL_VISITED);
    // The parentheses make a vector of three equal entries, so the arrow must have been waited at
    // exactly three times, each time in a combat room.
    EXPECT_EQ(kindsAtTheArrow, std::vector<int>(3, ROOM_KIND_ENCOUNTER)) << "only combat rooms wait at the arrow";
    EXPECT_GT(swings, 0);
}

} // namespace
