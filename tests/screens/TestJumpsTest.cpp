/*
 * Runs JumpToTest and JumpToRunTypeClamped against a quiet board and checks what they leave
 * behind: the recorded run-library calls, the board and screen flags, the player's fields and the
 * state of gRandom. The fixture writes each expected call as text, using the board's own recorded
 * form, and the tests compare it with the filtered record that RunCalls returns. The call record
 * and the board outlive a single jump, so the loops that expect calls reset the record before each
 * case.
 */
#include "code/screens/TestJumps.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/Player.h"
#include "code/screens/WorldQuest.h"
#include "math/Random.h"
#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

class TestJumpsTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mpBoard = MakeQuietBoard();
        // Needs mpBoard to be set already. The expected calls then name the board exactly as the
        // recorder writes it.
        mBoardText = DoubleArgText(mpBoard);
    }

    std::string StartRun(int runType) const
    {
        return "Board::StartRun(" + mBoardText + ", " + std::to_string(runType) + ")";
    }
    std::string Clear() const { return "Board::ClearGorbFoundThisRun(" + mBoardText + ")"; }

    // Keeps the order of the calls but drops the other doubled functions, so a jump may touch
    // sound or screens without upsetting the comparison.
    std::vector<std::string> RunCalls() const
    {
        return CallsOf({"Board::StartRun", "Board::ClearGorbFoundThisRun", "GorbCreateEquipped", "GorbCreateInSlot",
                        "GorbDebugLevelHook"});
    }

    Board* mpBoard = nullptr;
    std::string mBoardText;
};

TEST_F(TestJumpsTest, EachScenarioSetsItsRunOrScreenUpAndClearsTheCaveFlag)
{
    struct Case
    {
        int mScenario;
        int mLevel;
        std::vector<std::string> mCalls;       // of the run library, in order
        bool mReseeded;
        bool mLeague;
        bool mHub;
        bool mPickLeague;
        bool mSkipToTreasure;
    };
    const std::string clear = Clear();
    // Scenario 8 appears twice because the level decides its screen: at level 1 the league picker
    // shows, at level 2 the hub. Scenario 6 equips card 22, puts a second 22 in slot 1, and only
    // then clears the flag and starts run 1.
    const Case cases[] = {
        {3, 1, {clear, StartRun(5)}, false, false, false, false, false},
        {4, 1, {}, false, true, true, false, false},
        {5, 1, {clear, StartRun(7)}, false, false, false, false, false},
        {6, 1, {"GorbCreateEquipped(22)", "GorbCreateInSlot(22, 1)", clear, StartRun(1)}, false, false, false, false,
         false},
        {7, 1, {"GorbCreateEquipped(21)", clear, StartRun(1)}, false, false, false, false, false},
        {8, 1, {}, true, true, false, true, false},
        {8, 2, {}, true, true, true, false, false},
        {9, 1, {clear, StartRun(4)}, false, false, false, false, false},
        {10, 5, {}, true, false, true, false, true},
        {11, 1, {clear, StartRun(1)}, false, false, false, false, false},
        {12, 1, {clear, StartRun(6)}, true, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("scenario " + std::to_string(c.mScenario) + " at level " + std::to_string(c.mLevel));
        DoubleReset();
        mpBoard->mLeagueMode = false;
        mpBoard->mSkipToGorbRun = false;
        mpBoard->mInventoryScreen->mVisible = 0;
        mpBoard->mPickLeagueScreen->mVisible = 0;
        mpPlayer->mLevel = c.mLevel;
        mpPlayer->mIntroDone = 0;
        // Set to true so that the later check proves the jump itself switched it off.
        mpBoard->mKnightsCannotDie = true;
        RandomSeed(&gRandom, 12345);
        // The bytes are compared after the jump, so a false mReseeded means the generator's state
        // was left as it was.
        Random before = gRandom;

        JumpToTest(c.mScenario);

        EXPECT_EQ(RunCalls(), c.mCalls);
        EXPECT_EQ(memcmp(&before, &gRandom, sizeof(Random)) != 0, c.mReseeded);
        EXPECT_FALSE(mpBoard->mKnightsCannotDie);
        EXPECT_EQ(mpBoard->mLeagueMode, c.mLeague);
        EXPECT_EQ(mpBoard->mInventoryScreen->mVisible != 0, c.mHub);
        EXPECT_EQ(mpBoard->mPickLeagueScreen->mVisible != 0, c.mPickLeague);
        EXPECT_EQ(mpBoard->mSkipToGorbRun, c.mSkipToTreasure);
    }
}

TEST_F(TestJumpsTest, TheSkipToTreasureScenarioResetsThePlayerAndMarksTheIntroDone)
{
    // Both values differ from those of a reset player, otherwise the checks would pass without a
    // reset.
    mpPlayer->mLevel = 5;
    mpPlayer->mCandy = 900;
    JumpToTest(10);
    EXPECT_EQ(mpPlayer->mLevel, 1);
    EXPECT_EQ(mpPlayer->mCandy, 0);
    EXPECT_EQ(mpPlayer->mIntroDone, 1);
}

// The first quest is marked done with the reset: the world map must not find it as the last run's
// quest, at a place the map does not have.
TEST_F(TestJumpsTest, TheSkipToTreasureScenarioLeavesEveryQuestOnTheMap)
{
    JumpToTest(10);
    for (const WorldQuest& quest : mpPlayer->mWorldQuests)
    {
        SCOPED_TRACE(quest.mIndex);
        EXPECT_TRUE(quest.questState == QS_NONE || FindMapPlace(quest.mMapPlace) != nullptr);
    }
    // Null is a fair answer here: the last run's index need not match an active quest.
    const WorldQuest* pLast = WorldQuestGetByIndex(mpPlayer->mLastRunQuestIndex);
    EXPECT_TRUE(pLast == nullptr || FindMapPlace(pLast->mMapPlace) != nullptr);
}

TEST_F(TestJumpsTest, AScenarioWithoutASetUpIsAPreconditionFailure)
{
    // The scenarios with a set-up run from 3 to 12; these values lie on both sides, 2 and 13 being
    // the nearest.
    for (int scenario : {0, 1, 2, 13, -4})
    {
        SCOPED_TRACE(scenario);
        EXPECT_XASSERT(JumpToTest(scenario), "");
        EXPECT_TRUE(RunCalls().empty());
    }
}

TEST_F(TestJumpsTest, ClampedJumpsStayInTheCheatRunTypes)
{
    // Pairs of asked and used run type. The range is 10 to 31 with both ends included: 9 becomes
    // 10, 31 stays, 32 becomes 31.
    const int cases[][2] = {{-5, 10}, {9, 10}, {10, 10}, {20, 20}, {31, 31}, {32, 31}, {2147483647, 31}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        DoubleReset();
        JumpToRunTypeClamped(c[0]);
        std::string hook = "GorbDebugLevelHook(" + std::to_string(c[1]) + ")";
        // The debug hook comes first and is given the clamped number, not the one asked for.
        EXPECT_EQ(RunCalls(), (std::vector<std::string>{hook, Clear(), StartRun(c[1])}));
    }
}

} // namespace
