/*
 * Drives the frame loop with a clock the tests advance by hand, and checks how owed real time
 * turns into game steps, frames and start or stop requests. The fixture starts a game on a
 * CountingApp; StepsAfter then moves the clock, runs one AppUpdate and reports how many updates
 * that tick caused, while the counters tell what else was called. Time left over from one tick
 * carries into the next, so the order of ticks within a test matters. The tests without the
 * fixture set the global interfaces themselves before AppInitialize and close with AppShutdown,
 * since application, interfaces and compiling mode are shared by the whole process.
 */
#include "app/App.h"

#include "app/AppInterface.h"
#include "app/GameState.h"
#include "core/XPlatform.h"
#include "sound/SoundInterface.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/NotRegularFile.h"
#include "support/ScratchFolder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Counts what the controller asks of the application beyond what the recording one keeps.
class CountingApp : public RecordingApp
{
public:
    void UpcallInitForGame() override { mInitForGame++; }
    void UpcallDisposeForGame() override { mDisposeForGame++; }
    void UpcallPreUpdate() override { mPreUpdates++; }
    void UpcallUpdate(int stepMs) override
    {
        // The length is noted before the base call, and that call must stay: nothing in this class
        // advances mUpdates or runs the mOnUpdate hook, and the tests rely on both.
        mStepMs.push_back(stepMs);
        RecordingApp::UpcallUpdate(stepMs);
    }
    void UpcallRender() override { mRenders++; }
    void UpcallPostGameInitialize(int argument) override { mPostInitArgs.push_back(argument); }

    int mInitForGame = 0;
    int mDisposeForGame = 0;
    int mPreUpdates = 0;
    int mRenders = 0;
    std::vector<int> mStepMs;
    std::vector<int> mPostInitArgs;
};

// The first AppUpdate of the start applies the start request of the base application.
class AppFixture : public testing::Test
{
protected:
    // The start already leaves its mark on the counters: a test body begins with mInitForGame at 1
    // and a single 0 in mPostInitArgs. The check is fatal because GetGameData asserts when no game
    // runs.
    void SetUp() override
    {
        TestAppStart(&mApp);
        ASSERT_TRUE(GameIsInitialized());
    }

    void TearDown() override { TestAppStop(); }

    // Steps run by one tick after ms of real time.
    int StepsAfter(int ms)
    {
        // The difference is returned, not the total, so a test can tick many times without
        // clearing the counter.
        int before = mApp.mUpdates;
        TestClockAdvanceMs(ms);
        AppUpdate();
        return mApp.mUpdates - before;
    }

    CountingApp mApp;
};

struct StepCase
{
    const char* mLabel;
    bool mFastForward;
    bool mOneStepPerFrame;
    // Run in order within one case; a later tick counts on the remainder the earlier ones left.
    std::vector<std::pair<int, int>> mTicks;   // real ms before the tick, steps expected
};

TEST_F(AppFixture, OwedTimeBecomesWholeSteps)
{
    // A normal step costs 10 ms of real time: 25 ms gives 2 steps and keeps 5, 4 more make 9 and
    // no step, 1 more makes 10 and a step. In fast-forward a step costs 4 ms: 25 is 6 steps and 1
    // kept, then 3, then 4. The 5 s would be 500 steps, of which 100 run and the rest are
    // forgotten, and with one step per frame the other 4 of 50 ms are forgotten too.
    const StepCase cases[] = {
        {"9 ms is no step; 1 ms more is one", false, false, {{9, 0}, {1, 1}}},
        {"25 ms is two steps with 5 ms kept", false, false, {{25, 2}, {4, 0}, {1, 1}}},
        {"fast-forward: 25 ms is six steps with 1 ms kept", true, false, {{25, 6}, {2, 0}, {1, 1}}},
        {"5 s runs 100 steps and drops the backlog", false, false, {{5000, 100}, {9, 0}, {1, 1}}},
        {"one step per frame caps the frame", false, true, {{50, 1}, {0, 0}}},
    };
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        GetGameData()->mFastForward = c.mFastForward;
        AppSetOneStepPerFrame(c.mOneStepPerFrame);
        for (const auto& [ms, steps] : c.mTicks)
            EXPECT_EQ(StepsAfter(ms), steps) << "after " << ms << " ms";
        GetGameData()->mFastForward = false;
        AppSetOneStepPerFrame(false);
        // Back at normal speed, 1000 ms is exactly 100 whole steps, no more than the 5 s case ran
        // in one tick.
        StepsAfter(1000);   // settle: nothing owed for the next case
        StepsAfter(0);
    }
}

TEST_F(AppFixture, EveryStepIsTenGameMillisecondsEvenInFastForward)
{
    GetGameData()->mFastForward = true;
    // 20 ms of real time at 4 ms a step is 5 steps, and 5 steps of 10 game ms put both clocks at
    // 50.
    EXPECT_EQ(StepsAfter(20), 5);
    EXPECT_EQ(GameGetGameTime(), 50);
    EXPECT_EQ(GameGetTotalTime(), 50);
    // The parentheses matter: this is five entries of 10, while braces would make the two entries
    // 5 and 10.
    EXPECT_EQ(mApp.mStepMs, std::vector<int>(5, 10));
    EXPECT_EQ(mApp.mPreUpdates, 5);
}

TEST_F(AppFixture, SingleBigStepRunsTheOwedStepsAsOne)
{
    mApp.mSingleBigStep = true;
    // The three steps owed for 30 ms become one update told 30 ms, so the game clock ends where
    // three separate steps would have put it.
    EXPECT_EQ(StepsAfter(30), 1);
    EXPECT_EQ(mApp.mStepMs, std::vector<int>{30});
    EXPECT_EQ(GameGetGameTime(), 30);
}

TEST_F(AppFixture, PauseConsumesTimeAndSingleStepRunsOneStep)
{
    AppPauseOrStep();
    EXPECT_TRUE(GetGameData()->mPaused);
    EXPECT_EQ(StepsAfter(50), 0);
    // Still 0, so neither the start's tick nor the paused one rendered.
    EXPECT_EQ(mApp.mRenders, 0);

    AppPauseOrStep();   // already paused: one step
    // 30 ms would be three steps in a running game; the request allows one, and the frame that ran
    // it renders. The next tick runs none, because the pause holds again.
    EXPECT_EQ(StepsAfter(30), 1);
    EXPECT_EQ(mApp.mRenders, 1);
    EXPECT_EQ(StepsAfter(30), 0);

    AppResume();
    EXPECT_FALSE(GetGameData()->mPaused);
    // The pause built no backlog.
    EXPECT_EQ(StepsAfter(10), 1);
}

TEST_F(AppFixture, HotKeyStateChanges)
{
    // The two states exclude each other: pausing ends fast-forward, and toggling fast-forward
    // while paused resumes straight into it. The calls act at once, with no tick between them.
    AppToggleFastForward();
    EXPECT_TRUE(GetGameData()->mFastForward);
    AppPauseOrStep();
    EXPECT_FALSE(GetGameData()->mFastForward);
    EXPECT_TRUE(GetGameData()->mPaused);
    AppToggleFastForward();
    EXPECT_FALSE(GetGameData()->mPaused);
    EXPECT_TRUE(GetGameData()->mFastForward);
    AppToggleFastForward();
    EXPECT_FALSE(GetGameData()->mFastForward);
}

TEST_F(AppFixture, FrameRendersOnceWhateverTheStepCount)
{
    // 35 ms is 3 steps with 5 ms kept, drawn once. 4 more make 9 ms, so that tick runs no step and
    // draws nothing either.
    EXPECT_EQ(StepsAfter(35), 3);
    EXPECT_EQ(mApp.mRenders, 1);
    EXPECT_EQ(StepsAfter(4), 0);
    EXPECT_EQ(mApp.mRenders, 1);
}

TEST_F(AppFixture, NestedUpdateReturnsAtOnce)
{
    // The hook makes another 10 ms due and calls AppUpdate from within a step. Were the inner call
    // to run a step, the hook would run again and owe yet another.
    mApp.mOnUpdate = [] {
        TestClockAdvanceMs(10);
        AppUpdate();
    };
    EXPECT_EQ(StepsAfter(10), 1);
    mApp.mOnUpdate = nullptr;
}

TEST_F(AppFixture, SlowFrameIsReported)
{
    DebugOutputCapture capture;
    // The clock moves inside the step, so the 81 ms fall within the frame; the 10 ms that made the
    // step due are not part of the reported length.
    mApp.mOnUpdate = [] { TestClockAdvanceMs(81); };
    StepsAfter(10);
    mApp.mOnUpdate = nullptr;
    EXPECT_NE(capture.Text().find("slow frame 81 ms\n"), std::string::npos) << capture.Text();
}

TEST_F(AppFixture, StartRequestRestartsTheGameAtTheNextTick)
{
    // Moves the game clock off 0, so that the 0 expected after the restart proves a reset.
    StepsAfter(30);
    AppRequestStartGameWithArg(7, nullptr);
    EXPECT_EQ(mApp.mInitForGame, 1);   // nothing changes inside the frame
    AppUpdate();
    EXPECT_EQ(mApp.mDisposeForGame, 1);
    EXPECT_EQ(mApp.mInitForGame, 2);
    // The 0 comes from the fixture's start, the 7 from the request made here.
    EXPECT_EQ(mApp.mPostInitArgs, (std::vector<int>{0, 7}));
    EXPECT_EQ(GameGetGameTime(), 0);
    EXPECT_EQ(GameGetCurrentWorld(), 0u);
}

TEST_F(AppFixture, StopRequestLeavesNoGame)
{
    AppRequestStopGame();
    AppUpdate();
    EXPECT_FALSE(GameIsInitialized());
    EXPECT_EQ(mApp.mDisposeForGame, 1);
    // Time passing without a game must neither step nor fail.
    EXPECT_EQ(StepsAfter(100), 0);
    EXPECT_FALSE(GameTestDebugFlag(0xFFFFFFFF));
    EXPECT_EQ(GameGetCurrentWorld(), 0u);
}

TEST(App, DefaultApplicationStartsAGameAndKeepsCompilingMode)
{
    // The pack check only runs for a registered application. Compiling mode moves to the tree's
    // root, so the pack is removed where it was made: left in the tests' shared folder it would
    // put another test's registered application in pack mode.
    const std::filesystem::path pack = std::filesystem::absolute("Game.xpack");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before AppInitialize runs.
    std::ofstream(pack) << "pack";
    gGraphicsInterface = new TestGraphics();
    gSoundInterface = new SoundInterface();
    DebugOutputCapture capture;
    AppInitialize();
    EXPECT_NE(capture.Text().find("AppInitialize time "), std::string::npos);
    EXPECT_TRUE(gCompilingMode);
    ASSERT_NE(gAppInterface, nullptr);
    EXPECT_STREQ(gAppInterface->mPackFile, "Game.xpack");
    EXPECT_STREQ(gAppInterface->mAppName, "Game");
    EXPECT_EQ(gAppInterface->mWidth, 1024);
    EXPECT_EQ(gAppInterface->mHeight, 768);
    // Initializing only leaves a start request behind; the first AppUpdate carries it out.
    EXPECT_FALSE(GameIsInitialized());
    AppSetActive(true);
    AppUpdate();
    EXPECT_TRUE(GameIsInitialized());
    AppShutdown();
    EXPECT_EQ(gAppInterface, nullptr);
    // Removing gives true only for a file that was there, which also confirms the pack existed all
    // along.
    EXPECT_TRUE(std::filesystem::remove(pack));
}

TEST(App, RegisteredApplicationWithItsPackLeavesCompilingMode)
{
    std::ofstream("present.xpack") << "pack";
    CountingApp app;
    app.mPackFile = "present.xpack";
    AppSetInterface(&app);
    gGraphicsInterface = new TestGraphics();
    gSoundInterface = new SoundInterface();
    AppInitialize();
    EXPECT_FALSE(gCompilingMode);
    AppShutdown();
    // The flag outlasts AppShutdown, and other tests expect to begin in compiling mode.
    gCompilingMode = true;
    std::filesystem::remove("present.xpack");
}

// Only a regular file is the pack: anything else at its path is named once, and the start goes on in
// compiling mode as without it.
TEST(App, WhatIsNoRegularFileAtThePacksPathIsNamedAndLeavesCompilingMode)
{
    ScratchFolder folder("apppack");
    int index = 0;
    for (const NotRegularFileKind& kind : NotRegularFileKinds())
    {
        SCOPED_TRACE(kind.mLabel);
        // The index gives each kind a path of its own, so what one kind left behind cannot stand
        // in for the next.
        const std::string pack = folder.File(("other" + std::to_string(index++) + ".xpack").c_str());
        ASSERT_TRUE(kind.mMake(pack));
        // Taken before AppInitialize, which changes the working folder in compiling mode.
        const std::filesystem::path working = std::filesystem::current_path();
        CountingApp app;
        // The application borrows the characters, so pack is declared before it and outlives it.
        app.mPackFile = pack.c_str();
        AppSetInterface(&app);
        gGraphicsInterface = new TestGraphics();
        gSoundInterface = new SoundInterface();
        DebugOutputCapture capture;
        AppInitialize();
        EXPECT_TRUE(gCompilingMode);
        const std::string line = "'" + pack + "' is not a regular file; it is not read\n";
        // An equal first and last position means at most one occurrence, but it also holds when
        // there is none; the next check rules that out.
        EXPECT_EQ(capture.Text().find(line), capture.Text().rfind(line)) << capture.Text();
        EXPECT_NE(capture.Text().find(line), std::string::npos) << capture.Text();
        AppShutdown();
        gCompilingMode = true;
        // Compiling mode moves to the tree's root.
        std::filesystem::current_path(working);
    }
}

TEST(App, SecondInitializeAsserts)
{
    gGraphicsInterface = new TestGraphics();
    gSoundInterface = new SoundInterface();
    AppInitialize();
    EXPECT_XASSERT(AppInitialize(), "gpAppData == NULL");
    AppShutdown();
}

} // namespace
