/*
 * Drives the cheat dialog from its layout to its commands, and judges a command by the recorded
 * calls it causes and the board and player fields it changes. Opening the dialog empties its text
 * box, which a test fills directly or through posted characters. The command then runs by a direct
 * call, by Enter going down, or by the Ok button during an update. Recorded calls pile up until
 * DoubleReset, so a test that runs more than one command resets them in between.
 */
#include "code/screens/CheatDialog.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/screens/Player.h"
#include "support/DoubleRecorder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class CheatDialogTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mpBoard = MakeQuietBoard();
        mpDialog = mpBoard->mCheatDialog;
    }

    // Keeps only the three calls a command can be recognised by, in the order they were made, so
    // an empty result means that no command reached them.
    std::vector<std::string> RunCalls() const
    {
        return CallsOf({"Board::StartRun", "GorbDebugLevelHook", "GorbCreateEquipped"});
    }

    std::string StartRun(int runType) const
    {
        return "Board::StartRun(" + DoubleArgText(mpBoard) + ", " + std::to_string(runType) + ")";
    }

    // The calls a numeric command makes: the debug hook comes first and the start of the run
    // second, both with the same run type.
    std::vector<std::string> Jump(int runType) const
    {
        return {"GorbDebugLevelHook(" + std::to_string(runType) + ")", StartRun(runType)};
    }

    // A step of the Board with the dialog open: its update over this step's input.
    void Step()
    {
        mpDialog->CheatDialogUpdate();
        InputClear();
    }

    Board* mpBoard = nullptr;
    CheatDialog* mpDialog = nullptr;
};

TEST_F(CheatDialogTest, ItIsLaidOutHiddenInTheMiddleOfTheBoardsScreen)
{
    EXPECT_FALSE(mpDialog->mVisible);
    // The dialog is centred: on a screen of 1024 by 768 that is (1024 - 400) / 2 = 312 and (768 -
    // 300) / 2 = 234. The text box and buttons are checked in screen coordinates, not relative to
    // the dialog.
    EXPECT_EQ(mpDialog->mPos, (Vec2{312.0f, 234.0f}));
    EXPECT_EQ(mpDialog->mSize, (Vec2{400.0f, 300.0f}));
    EXPECT_EQ(mpDialog->mTextBox.mPosition, (Vec2{365.0f, 364.0f}));
    EXPECT_EQ(mpDialog->mTextBox.mBoxSize, (Vec2{300.0f, 42.0f}));
    EXPECT_EQ(mpDialog->mTextBox.mTextOffset, (Vec2{8.0f, 5.0f}));
    EXPECT_EQ(mpDialog->mTextBox.mBackground, gTex_dialog_editbox);
    EXPECT_EQ(mpDialog->mTextBox.mFont, gFnt_font_manatee18nooutline);
    EXPECT_EQ(mpDialog->mTextBox.mMaxLength, 10);
    EXPECT_TRUE(mpDialog->mTextBox.mHasFocus);
    EXPECT_EQ(mpDialog->mOkButton.mPos, (Vec2{390.0f, 454.0f}));
    EXPECT_EQ(mpDialog->mCancelButton.mPos, (Vec2{540.0f, 454.0f}));
    for (const UIButton* pButton : {&mpDialog->mOkButton, &mpDialog->mCancelButton})
    {
        EXPECT_EQ(pButton->mDims, (Vec2{100.0f, 45.0f}));
        EXPECT_EQ(pButton->mLabelFont, gFnt_font_manatee18nooutline);
        EXPECT_EQ(pButton->mClickSound, gSnd_sound_new_button_click);
        EXPECT_EQ(pButton->mImageNormal, gTex_dialog_grey_button);
        EXPECT_EQ(pButton->mImageHover, gTex_dialog_grey_button_over);
        EXPECT_EQ(pButton->mLabelOffset, (Vec2{0.0f, 2.0f}));
    }
    EXPECT_STREQ(mpDialog->mOkButton.mLabel.CStr(), "Ok");
    EXPECT_STREQ(mpDialog->mCancelButton.mLabel.CStr(), "Cancel");

    // Half pixels of an odd screen are floored.
    DeleteBoard();
    // The place is worked out when the board is made, so the size changes before the new board is.
    // Here (1023 - 400) / 2 = 311.5 becomes 311, and 233.5 becomes 233.
    mGameApp.screenSize = Vec2{1023.0f, 767.0f};
    EXPECT_EQ(MakeQuietBoard()->mCheatDialog->mPos, (Vec2{311.0f, 233.0f}));
}

TEST_F(CheatDialogTest, CommandsJumpResetOrDoNothing)
{
    struct Case
    {
        const char* mText;
        std::vector<std::string> mCalls;
        bool mCave;
        bool mReset;
    };
    // A number n jumps to run type n + 9, held between 10 and 31: 7 gives 16, 0 gives 10 and 22
    // gives 31. Leading blanks, a sign and trailing letters are accepted, but text that starts
    // with a letter must be a whole command. Of these, cave must match in case while reset need
    // not. 2147483639 is the smallest number whose sum with 9 no longer fits 32 bits.
    const Case cases[] = {
        {"7", Jump(16), false, false},
        {"0", Jump(10), false, false},
        {"-5", Jump(10), false, false},
        {"40", Jump(31), false, false},
        {"22", Jump(31), false, false},
        {"5abc", Jump(14), false, false},
        {"  12", Jump(21), false, false},
        {"+3", Jump(12), false, false},
        // Ten digits: too large for 32 bits, held to the last run type rather than overflowing.
        {"9999999999", Jump(31), false, false},
        {"2147483647", Jump(31), false, false},
        {"2147483639", Jump(31), false, false},
        {"-999999999", Jump(10), false, false},
        {"cave", Jump(10), true, false},
        {"CAVE", {}, false, false},
        {"cave ", {}, false, false},
        {"test", {"GorbCreateEquipped(22)", StartRun(1)}, false, false},
        {"ReSeT", {}, false, true},
        {"reset", {}, false, true},
        {"resets", {}, false, false},
        {"", {}, false, false},
        {"abc5", {}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.mText + "\"");
        DoubleReset();
        // The cave command leaves this flag set, so it is cleared before each case.
        mpBoard->mKnightsCannotDie = false;
        // Level 7 makes a reset, which goes back to level 1, visible.
        mpPlayer->mLevel = 7;
        mpDialog->CheatDialogOpen();
        mpDialog->mTextBox.mText = c.mText;
        mpDialog->CheatDialogRunCommand();
        EXPECT_EQ(RunCalls(), c.mCalls);
        EXPECT_EQ(mpBoard->mKnightsCannotDie, c.mCave);
        EXPECT_EQ(mpPlayer->mLevel, c.mReset ? 1 : 7);
    }
}

TEST_F(CheatDialogTest, EnterRunsTheCommandAndEscClosesBothOnTheirKeyDown)
{
    EXPECT_FALSE(mpDialog->CheatDialogHandleInput(TestKeyDown(13))) << "closed";
    mpDialog->CheatDialogOpen();
    mpDialog->mTextBox.mText = "3";
    // Enter also arrives as a character, which must not count: only the key going down runs the
    // command, so one press cannot run it twice.
    EXPECT_FALSE(mpDialog->CheatDialogHandleInput(TestChar(13)));
    EXPECT_FALSE(mpDialog->CheatDialogHandleInput(TestKeyDown(65)));
    EXPECT_FALSE(mpDialog->CheatDialogHandleInput(TestLeftDown(Vec2{400.0f, 470.0f})));
    EXPECT_TRUE(RunCalls().empty());
    EXPECT_TRUE(mpDialog->CheatDialogHandleInput(TestKeyDown(13)));
    EXPECT_FALSE(mpDialog->mVisible);
    EXPECT_EQ(RunCalls(), Jump(12));

    // Forgets the jump made by Enter, so that the check after Esc sees only what Esc caused.
    DoubleReset();
    mpDialog->CheatDialogOpen();
    EXPECT_STREQ(mpDialog->mTextBox.mText.CStr(), "") << "opening clears the text";
    mpDialog->mTextBox.mText = "3";
    EXPECT_TRUE(mpDialog->CheatDialogHandleInput(TestKeyDown(27)));
    EXPECT_FALSE(mpDialog->mVisible);
    EXPECT_TRUE(RunCalls().empty());
}

TEST_F(CheatDialogTest, OkRunsTheCommandAndCancelOnlyCloses)
{
    mpDialog->CheatDialogOpen();
    mpDialog->mTextBox.mText = "4";
    // Ten pixels in from the button's corner is well inside its 100 by 45 area.
    PostClick(mpDialog->mCancelButton.mPos + Vec2{10.0f, 10.0f});
    Step();
    EXPECT_FALSE(mpDialog->mVisible);
    EXPECT_TRUE(RunCalls().empty());

    mpDialog->CheatDialogOpen();
    // Opening emptied the text box, so the number is entered again.
    mpDialog->mTextBox.mText = "4";
    PostClick(mpDialog->mOkButton.mPos + Vec2{10.0f, 10.0f});
    Step();
    EXPECT_FALSE(mpDialog->mVisible);
    EXPECT_EQ(RunCalls(), Jump(13));
}

TEST_F(CheatDialogTest, TheTextBoxTakesTenCharactersAtMost)
{
    // Puts the files of the text box's font in place before any text is typed into it.
    CopyContent("res/font/manatee18nooutline.font.xml");
    CopyContent("res/font/manatee18-1.png");
    mpDialog->CheatDialogOpen();
    PostText("99999999999999");
    Step();
    // Fourteen nines are typed and the last four are dropped. The ten that stay are still beyond
    // 32 bits, so Ok ends at the highest run type, 31.
    EXPECT_STREQ(mpDialog->mTextBox.mText.CStr(), "9999999999");
    PostClick(mpDialog->mOkButton.mPos + Vec2{10.0f, 10.0f});
    Step();
    EXPECT_EQ(RunCalls(), Jump(31));
}

} // namespace
