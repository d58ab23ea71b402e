// The whole program under the test display, played through its window on the test clock as a
// new player plays it: the title, Space, the league start, "Let's Go!", the party's walk into the
// first room and its fight at the kid's buttons. Every library is real, the content is the
// repository's own, compiled on first use in a scratch copy of it.
#include "support/DebugOutputCapture.h"
#include "support/KidButtonDriver.h"
#include "support/ScratchFolder.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/KidButtons.h"
#include "code/objects/GameObject.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/PickLeagueScreen.h"
#include "code/screens/Player.h"

#include "WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace
{

// The area has no data of its own: the repository is three levels above where it would be.
const fs::path kRepository = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();

constexpr int STEPS_PER_FRAME = 2;
const Vec2 kContinueButton = {512.0f, 730.0f};   // the results screen's "Continue"

int CountLive(bool (*pick)(const GameObject* pObject))
{
    int count = 0;
    GameObject* pObject = nullptr;
    while (gBoard->IterateNextObject(&pObject))
        count += pick(pObject) ? 1 : 0;
    return count;
}

bool IsStandingKnight(const GameObject* pObject) { return IsActiveKnight(pObject); }
bool IsPopup(const GameObject* pObject) { return pObject->mObjectType == GO_FLOATING_TEXT; }

class LeagueRun : public testing::Test
{
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        for (const char* folder : {"res", "sys"})
            fs::copy(kRepository / folder, mTree.Path() / folder, fs::copy_options::recursive);
        mPreviousFolder = fs::current_path();
        fs::current_path(mTree.Path());
        ASSERT_TRUE(TestShellStartApp(GameAppRegisterAppInterface, {"gorb"}));
    }

    void TearDown() override
    {
        TestShellStop();
        if (!mPreviousFolder.empty())
            fs::current_path(mPreviousFolder);
    }

    void Frame()
    {
        TestShellRunSteps(STEPS_PER_FRAME);
        mSteps += STEPS_PER_FRAME;
    }

    // Frames until done() holds after one, for at most maxSteps steps; whether it held.
    bool RunUntil(int maxSteps, const std::function<bool()>& done)
    {
        for (int end = mSteps + maxSteps; mSteps < end;)
        {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    // A click through the window, taken at the next frame.
    void Click(Vec2 point)
    {
        EXPECT_TRUE(TestShellClick((int)point.x, (int)point.y));
        Frame();
    }

    // Presses the button the driver picks, when it picks one.
    void PlayKidTurn(KidButtonDriver* pDriver)
    {
        int slot = pDriver->Choose();
        if (slot < 0)
            return;
        pDriver->Record(slot);
        Click(KidButtonDriver::PointOf(slot));
    }

    // Title, Space, the league start, "Let's Go!": the first room's fight waits for the player.
    void StartTheLeague()
    {
        ASSERT_TRUE(RunUntil(200, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
        TestShellPressKey(' ', ' ');
        ASSERT_TRUE(RunUntil(300, [] { return gBoard != nullptr && gBoard->mPickLeagueScreen->mVisible; }));
        EXPECT_EQ(gPlayer->mLevel, 1);
        RunUntil(20, [] { return false; });
        TestSaveShot("play_league");
        TestShellPressKey(VK_RETURN);
        ASSERT_TRUE(RunUntil(300, [] { return !gBoard->mPickLeagueScreen->mVisible; }));
        EXPECT_TRUE(gBoard->mLeagueMode);
        EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_RUNNING);
        ASSERT_TRUE(RunUntil(2000, [this] { return mDriver.Choose() >= 0; }))
            << "no kid's turn; Board state " << gBoard->mState;
    }

    ScratchFolder mTree{"league-run"};
    fs::path mPreviousFolder;
    KidButtonDriver mDriver;
    int mSteps = 0;
};

TEST_F(LeagueRun, ThePartyWalksInAndClearsTheFirstRoomAtTheKidsButtons)
{
    DebugOutputCapture output;
    StartTheLeague();
    ASSERT_FALSE(HasFatalFailure());
    int knights = CountLive(IsStandingKnight);
    EXPECT_GT(knights, 0);
    EXPECT_GT(gBoard->CountRemainingMonsters(), 0);
    EXPECT_EQ(gBoard->mState, BOARD_STATE_COMBAT);
    EXPECT_TRUE(IsKnight(KidGet()));

    bool cleared = RunUntil(20000, [this] {
        PlayKidTurn(&mDriver);
        return gBoard->CountRemainingMonsters() == 0;
    });
    ASSERT_TRUE(cleared) << gBoard->CountRemainingMonsters() << " monsters still stand after " << mSteps << " steps";
    EXPECT_TRUE(RunUntil(600, [] { return gBoard->mState == BOARD_STATE_CLEARED; })) << gBoard->mState;
    TestSaveShot("knights_board");
    EXPECT_GT(mDriver.CountPresses(KID_SLOT_ATTACK), 0);
    EXPECT_EQ(CountLive(IsStandingKnight), knights);
    // The arrow leads on: the party walks on towards the next room.
    EXPECT_TRUE(RunUntil(100, [] {
        TestShellWarpTo(960, 370);
        return gBoard->mHover.kind == HOVER_CONTINUE;
    }));
    Click(Vec2{960.0f, 370.0f});
    EXPECT_EQ(gBoard->mRoomsEnteredThisRun, 1);
    EXPECT_NE(gBoard->mState, BOARD_STATE_CLEARED);
    // Every picture of the interface the run drew loads from its source.
    EXPECT_EQ(output.Text().find("Can't load asset: 'res/ui/"), std::string::npos) << output.Text();
}

// The kid only passes: the monsters come on and hit the party (a knight's "Ouch!" over the fight)
// until it falls; the results show the lost run and "Continue" opens the hub, the level unraised.
TEST_F(LeagueRun, WhileTheKidPassesTheMonstersWinAndContinueOpensTheHub)
{
    StartTheLeague();
    ASSERT_FALSE(HasFatalFailure());
    KidButtonDriver passing({KID_SLOT_PASS});
    bool hit = RunUntil(6000, [&] {
        PlayKidTurn(&passing);
        return CountLive(IsPopup) > 0;
    });
    ASSERT_TRUE(hit) << "no pop-up after " << mSteps << " steps";
    RunUntil(20, [] { return false; });
    TestSaveShot("combat_board");

    bool lost = RunUntil(60000, [&] {
        PlayKidTurn(&passing);
        return gBoard->mAdventureCompleteScreen->mVisible != 0;
    });
    ASSERT_TRUE(lost) << "Board state " << gBoard->mState << " after " << mSteps << " steps";
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_DEFEAT);
    RunUntil(60, [] { return false; });
    TestSaveShot("play_results");
    Click(kContinueButton);
    EXPECT_TRUE(RunUntil(100, [] { return gBoard->mInventoryScreen->mVisible != 0; }));
    EXPECT_FALSE(gBoard->mAdventureCompleteScreen->mVisible);
    RunUntil(20, [] { return false; });
    TestSaveShot("play_hub");
    EXPECT_EQ(gPlayer->mLevel, 1);
}

}   // namespace
