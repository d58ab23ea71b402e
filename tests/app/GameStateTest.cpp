/*
 * Checks the data of a running game: its two clocks, its debug flags, its restart and the input
 * queue that lives for one step. All tests but the first get a started game from RunningAppTest,
 * and either run steps or write the fields of GetGameData directly. Both clocks are ints in
 * milliseconds that are allowed to wrap, so times near INT_MAX are tested as well.
 */
#include "app/GameState.h"

#include "app/App.h"
#include "support/AssertCapture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using GameState = RunningAppTest;

TEST(GameStateWithoutGame, AccessorsAnswerNothingAndTheRestAsserts)
{
    // Fatal, since a game left over from another test would make the rest meaningless.
    ASSERT_FALSE(GameIsInitialized());
    EXPECT_FALSE(GameTestDebugFlag(0xFFFFFFFF));
    EXPECT_EQ(GameGetCurrentWorld(), 0u);
    EXPECT_XASSERT(GetGameData(), "gpGameData");
    EXPECT_XASSERT(GameDispose(), "gpGameData");
}

TEST_F(GameState, SecondInitializeAsserts)
{
    EXPECT_XASSERT(GameInitialize(nullptr), "gpGameData == NULL");
}

TEST_F(GameState, GameWithoutContextHasNoWorld)
{
    EXPECT_EQ(GameGetCurrentWorld(), 0u);
    EXPECT_EQ(GetGameData()->mFastStepMs, GAME_FAST_STEP_MS);
}

TEST_F(GameState, RestartResetsClocksFlagsAndPause)
{
    TestAppRunSteps(3);
    // Used only up to the restart; afterwards the data is fetched again, because the new game need
    // not keep it at the same address.
    GameData* pGame = GetGameData();
    pGame->mDebugFlags = GAME_DEBUG_FPS | GAME_DEBUG_PROFILER;
    pGame->mFastForward = true;
    ASSERT_EQ(GameGetGameTime(), 30);
    AppRequestStartGame(nullptr);
    AppUpdate();
    EXPECT_EQ(GameGetGameTime(), 0);
    EXPECT_EQ(GameGetTotalTime(), 0);
    EXPECT_FALSE(GameTestDebugFlag(0xFFFFFFFF));
    EXPECT_FALSE(GetGameData()->mFastForward);
}

TEST_F(GameState, DebugFlagTestMatchesAnyOfTheBits)
{
    GetGameData()->mDebugFlags = GAME_DEBUG_FPS;
    EXPECT_TRUE(GameTestDebugFlag(GAME_DEBUG_FPS | GAME_DEBUG_STRUCTURES));
    EXPECT_FALSE(GameTestDebugFlag(GAME_DEBUG_STRUCTURES));
}

struct ReachedCase
{
    const char* mLabel;
    int mClockMs;
    int mTimeMs;
    bool mExpected;
};

TEST_F(GameState, TimeIsReachedOnceTheClockGetsThereAcrossTheWrap)
{
    // INT_MAX - 5 and INT_MIN + 4 are 10 ms apart across the wrap: 5 to INT_MAX, 1 to INT_MIN, 4
    // beyond. A plain comparison would answer both wrap cases the wrong way round.
    const ReachedCase cases[] = {
        {"earlier time", 100, 50, true},
        {"same time", 100, 100, true},
        {"later time", 100, 101, false},
        {"time just past the wrap, clock before it", INT_MAX - 5, INT_MIN + 4, false},
        {"clock past the wrap", INT_MIN + 4, INT_MAX - 5, true},
    };
    for (const ReachedCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        GetGameData()->mGameTimeMs = c.mClockMs;
        GetGameData()->mTotalTimeMs = c.mClockMs;
        EXPECT_EQ(GameGameTimeReached(c.mTimeMs), c.mExpected);
        EXPECT_EQ(GameTotalTimeReached(c.mTimeMs), c.mExpected);
    }
}

TEST_F(GameState, ClocksWrapAfterTheirLongestRun)
{
    GetGameData()->mGameTimeMs = INT_MAX - 5;
    GetGameData()->mTotalTimeMs = INT_MAX - 5;
    TestAppRunSteps(1);
    EXPECT_EQ(GameGetGameTime(), INT_MIN + 4);
    EXPECT_EQ(GameGetTotalTime(), INT_MIN + 4);
}

TEST_F(GameState, QueueIsEmptiedAfterEveryStep)
{
    std::vector<int> queued;
    // Counts first and posts afterwards, so a key that survived its step would show up as 1 in the
    // next count.
    mApp.mOnUpdate = [&] {
        int count = 0;
        InputIterator iter = nullptr;
        while (InputGetNextUnhandled(&iter))
            count++;
        queued.push_back(count);
        InputPostSimple(INPUT_KEY_DOWN, 'Q');
    };
    TestAppRunSteps(3);
    EXPECT_EQ(queued, (std::vector<int>{0, 0, 0}));
    mApp.mOnUpdate = nullptr;
    // Nothing posted during the steps is left for the next frame.
    mApp.mInputs.clear();
    TestAppRunSteps(1);
    EXPECT_TRUE(mApp.mInputs.empty());
}

} // namespace
