// The Board's "Menu" clicked through the program's window, the pointer the X server's own, on both
// back ends: in a league fight and on the results screen. Under the "Main Menu" dialog it brings
// up, "Menu" and the results' "Continue" are dimmed in their plain look once the pointer has moved
// on, and a click on "Continue" there waits for the dialog.
#include "LeagueRunFixture.h"

#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/GameDialog.h"
#include "code/screens/InventoryScreen.h"
#include "math/Rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct BackEnd
{
    const char* label;
    std::vector<const char*> arguments;   // the program's command line
    const char* fightShot;                // the dialog over the fight
    const char* resultsShot;              // the dialog over the results
};

const BackEnd kBackEnds[] = {
    {"the default back end", {"gorb"}, "run_main_menu", "results_main_menu"},
    {"OpenGL", {"gorb", "-opengl"}, "run_main_menu_gl", "results_main_menu_gl"},
};

const Vec2 kMenuButton = {972.0f, 22.0f};
const Vec2 kEndAdventureButton = {125.0f, 686.0f};   // on the run's full map
const Vec2 kAway = {150.0f, 150.0f};                 // beside the dialog, on no button
// The buttons' faces, inside their rounded corners, where the scene behind never shows.
const RectF kMenuFace = {926.0f, 6.0f, 1018.0f, 38.0f};
const RectF kContinueFace = {404.0f, 704.0f, 620.0f, 756.0f};

class BoardMenuPlay : public LeagueRun
{
protected:
    // The program started again on the back end, the league's first fight waiting for the kid.
    void StartTheLeagueOn(const BackEnd& backEnd)
    {
        Restart(backEnd.arguments);
        ASSERT_FALSE(HasFatalFailure());
        StartTheLeague();
    }

    // The pointer rests on "Menu", clicks it and moves on to the point: "Main Menu" shows.
    void AskForTheMainMenuThenMoveTo(Vec2 point)
    {
        ASSERT_TRUE(TestShellXMove((int)kMenuButton.x, (int)kMenuButton.y));
        Idle(2 * mStepsPerFrame);
        ASSERT_TRUE(gBoard->mMenuButton.mHover);
        ASSERT_TRUE(TestShellXButton(true));
        ASSERT_TRUE(TestShellXButton(false));
        GameDialog* pDialog = gBoard->mGameDialog;
        ASSERT_TRUE(RunUntil(100, [&] { return pDialog->mVisible; }));
        ASSERT_STREQ(pDialog->mTitle.CStr(), "Main Menu");
        ASSERT_TRUE(TestShellXMove((int)point.x, (int)point.y));
        Idle(4 * mStepsPerFrame);
    }

    // "No" with the pointer away from every button: the window as it shows once the dialog is gone.
    std::vector<uint8_t> AnswerNoAndReadTheWindow()
    {
        EXPECT_TRUE(TestShellXMove((int)kAway.x, (int)kAway.y));
        Key('N');
        EXPECT_TRUE(RunUntil(100, [] { return !gBoard->mGameDialog->mVisible; }));
        return ReadWindow();
    }
};

TEST_F(BoardMenuPlay, InAFightTheMenuUnderItsDialogIsDimmedAndNotHovered)
{
    for (const BackEnd& backEnd : kBackEnds)
    {
        SCOPED_TRACE(backEnd.label);
        ASSERT_NO_FATAL_FAILURE(StartTheLeagueOn(backEnd));
        ASSERT_NO_FATAL_FAILURE(AskForTheMainMenuThenMoveTo(kAway));
        EXPECT_FALSE(gBoard->mMenuButton.mHover);
        std::vector<uint8_t> under = ReadWindow();
        TestSaveShot(backEnd.fightShot);
        EXPECT_FALSE(gBoard->mMenuButton.mHover);

        std::vector<uint8_t> plain = AnswerNoAndReadTheWindow();
        ASSERT_FALSE(under.empty() || plain.empty());
        EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_RUNNING);
        ExpectDimmedFrom(under, plain, "Menu", kMenuFace, GAME_DIALOG_DIM_ALPHA);
    }
}

// The run left from its full map shows the results; "Menu" over them brings up the dialog, and the
// pointer moves on to "Continue", which neither lights nor takes the click made there.
TEST_F(BoardMenuPlay, OnTheResultsTheButtonsUnderTheMenusDialogAreDimmedAndTakeNoClick)
{
    for (const BackEnd& backEnd : kBackEnds)
    {
        SCOPED_TRACE(backEnd.label);
        ASSERT_NO_FATAL_FAILURE(StartTheLeagueOn(backEnd));
        PressDeveloperKey('m');
        ASSERT_TRUE(gBoard->IsFullMapShown());
        Click(kEndAdventureButton);
        AdventureCompleteScreen* pResults = gBoard->mAdventureCompleteScreen;
        ASSERT_TRUE(RunUntil(200, [&] { return pResults->mVisible != 0; }));
        // Clicks count once the results have been seen.
        Idle(20);
        ASSERT_NO_FATAL_FAILURE(AskForTheMainMenuThenMoveTo(LEAGUE_CONTINUE_BUTTON));
        EXPECT_FALSE(gBoard->mMenuButton.mHover);
        EXPECT_FALSE(pResults->mContinueButton.mHover);
        ASSERT_TRUE(TestShellXButton(true));
        ASSERT_TRUE(TestShellXButton(false));
        Idle(4 * mStepsPerFrame);
        EXPECT_TRUE(pResults->mVisible) << "the click under the dialog left the results";
        EXPECT_FALSE(gBoard->mInventoryScreen->mVisible);
        EXPECT_TRUE(gBoard->mGameDialog->mVisible);
        std::vector<uint8_t> under = ReadWindow();
        TestSaveShot(backEnd.resultsShot);

        std::vector<uint8_t> plain = AnswerNoAndReadTheWindow();
        ASSERT_FALSE(under.empty() || plain.empty());
        EXPECT_TRUE(pResults->mVisible);
        ExpectDimmedFrom(under, plain, "Menu", kMenuFace, GAME_DIALOG_DIM_ALPHA);
        ExpectDimmedFrom(under, plain, "Continue", kContinueFace, GAME_DIALOG_DIM_ALPHA);
    }
}

}   // namespace
