/*
 * Takes a short typed command and carries it out on the running game. Open clears the text and
 * shows the dialog; while it is visible, Update serves the text box and buttons and HandleInput
 * serves Enter and Esc. Ok and Enter both run the command and then close, while Cancel and Esc
 * only close. The command is read from the text box at that moment, so it has to run before the
 * text is cleared by the next Open.
 */
#include "CheatDialog.h"

#include "Player.h"
#include "ScreenKeys.h"
#include "TestJumps.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "core/XCursor.h"
#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

constexpr Vec2 CHEAT_DIALOG_SIZE = {400.0f, 300.0f};
constexpr Vec2 CHEAT_TEXT_BOX_OFFSET = {53.0f, 130.0f};
constexpr Vec2 CHEAT_TEXT_BOX_SIZE = {300.0f, 42.0f};
constexpr Vec2 CHEAT_TEXT_INSET = {8.0f, 5.0f};
constexpr Vec2 CHEAT_OK_OFFSET = {78.0f, 220.0f};
constexpr Vec2 CHEAT_CANCEL_OFFSET = {228.0f, 220.0f};
constexpr Vec2 CHEAT_BUTTON_SIZE = {100.0f, 45.0f};
constexpr float CHEAT_TITLE_Y = 30.0f;
constexpr int CHEAT_TITLE_ALIGNMENT = 2;     // top centre
constexpr int CHEAT_CAVE_RUN_TYPE = 8;       // held to the first cheat run type, 10
constexpr int CHEAT_TEST_SCENARIO = 6;
constexpr ColorRgbaI CHEAT_BLACK = {0, 0, 0, 255};
constexpr ColorRgbaI CHEAT_WHITE = {255, 255, 255, 255};
constexpr ColorRgbaI CHEAT_LABEL_HOVER = {128, 0, 0, 255};

static void sCheatButtonSetup(UIButton* pButton, const char* label, Vec2 pos)
{
    pButton->mLabel = label;
    pButton->mPos = pos;
    pButton->mDims = CHEAT_BUTTON_SIZE;
    pButton->mLabelFont = gFnt_font_manatee18nooutline;
    pButton->mClickSound = gSnd_sound_new_button_click;
    pButton->mLabelColor = CHEAT_BLACK;
    pButton->mLabelColorHover = CHEAT_LABEL_HOVER;
    pButton->mImageNormal = gTex_dialog_grey_button;
    pButton->mImageHover = gTex_dialog_grey_button_over;
    pButton->mImageDisabled = gTex_dialog_grey_button_over;
    pButton->mScale = 1.0f;
    pButton->mLabelOffset = Vec2{0.0f, 2.0f};
}

// gBoard must exist with its size set, as the dialog is centred once, here. On a 1024 by 768 board
// the top left is (312, 234); floorf keeps it on whole pixels when the margin is odd. The text box
// and buttons get absolute positions derived from mPos, so changing mPos later would move only the
// frame and title.
CheatDialog::CheatDialog()
{
    mSize = CHEAT_DIALOG_SIZE;
    mPos = Vec2{floorf((gBoard->mWidth - mSize.x) / 2.0f), floorf((gBoard->mHeight - mSize.y) / 2.0f)};
    mTextBox.mPosition = mPos + CHEAT_TEXT_BOX_OFFSET;
    mTextBox.mBoxSize = CHEAT_TEXT_BOX_SIZE;
    mTextBox.mTextOffset = CHEAT_TEXT_INSET;
    mTextBox.mBackground = gTex_dialog_editbox;
    mTextBox.mFont = gFnt_font_manatee18nooutline;
    mTextBox.mTextColor = CHEAT_WHITE;
    mTextBox.mSelectedTextColor = CHEAT_BLACK;
    mTextBox.mSelectionColor = CHEAT_WHITE;
    mTextBox.mMaxLength = CHEAT_DIALOG_MAX_CHARACTERS;
    mTextBox.mHasFocus = true;
    sCheatButtonSetup(&mOkButton, "Ok", mPos + CHEAT_OK_OFFSET);
    sCheatButtonSetup(&mCancelButton, "Cancel", mPos + CHEAT_CANCEL_OFFSET);
    mVisible = false;
}

CheatDialog::~CheatDialog() {}

void CheatDialog::CheatDialogOpen()
{
    // Cursor and selection go back to 0 together with the text; left alone, they could point past
    // the end of the now empty string.
    mTextBox.mText = "";
    mTextBox.mCursorIndex = 0;
    mTextBox.mSelectionAnchor = 0;
    mVisible = true;
}

void CheatDialog::CheatDialogClose()
{
    mVisible = false;
}

void CheatDialog::CheatDialogUpdate()
{
    if (!mVisible)
        return;
    mTextBox.Update();
    mOkButton.Update();
    mCancelButton.Update();
    // Ok is tested first, so if both buttons report a click in one step the command still runs.
    // The dialog is used again after the command, which therefore must not destroy it.
    if (mOkButton.mClicked)
    {
        CheatDialogRunCommand();
        CheatDialogClose();
    }
    else if (mCancelButton.mClicked)
        CheatDialogClose();
    XSetCursor(mOkButton.mHover || mCancelButton.mHover ? XCURSOR_HAND : XCURSOR_ARROW);
}

// Characters reach the text box through the input queue, so only Enter and Esc are taken here.
bool CheatDialog::CheatDialogHandleInput(const InputData& event)
{
    // While closed, keys are reported as not handled, so the caller can offer them elsewhere.
    if (!mVisible)
        return false;
    if (ScreenIsKeyDown(event, SCREEN_KEY_ENTER))
    {
        CheatDialogRunCommand();
        CheatDialogClose();
        return true;
    }
    if (ScreenIsKeyDown(event, SCREEN_KEY_ESC))
    {
        CheatDialogClose();
        return true;
    }
    return false;
}

void CheatDialog::CheatDialogDraw()
{
    if (!mVisible)
        return;
    DrawNineSlice(gTex_dialog_red_dialog_back, mPos.x, mPos.y, mSize.x, mSize.y, gSpriteColorDefault);
    DrawString("Cheat Dialog", mPos.x + mSize.x / 2.0f, mPos.y + CHEAT_TITLE_Y, gFnt_font_manatee36nooutline,
               CHEAT_BLACK, CHEAT_TITLE_ALIGNMENT);
    mTextBox.Draw();
    mOkButton.Draw();
    mCancelButton.Draw();
}

// The number a text starts with, after optional blanks and a sign. A number too large for 64
// bits reads as the largest of its sign, so it can only be clamped, never overflow.
static bool sCheatReadNumber(const char* text, long long* pValue)
{
    char* pEnd = nullptr;
    *pValue = strtoll(text, &pEnd, 10);
    return pEnd != text;
}

// Text that matches nothing, including an empty one, has no effect. A leading number wins and what
// follows it is ignored: "3abc" counts as 3 and asks for run type 12.
void CheatDialog::CheatDialogRunCommand()
{
    const char* text = mTextBox.mText.CStr();
    long long number = 0;
    if (sCheatReadNumber(text, &number))
    {
        // Clamping comes before the cast because ten typed digits, such as 9999999999, do not fit
        // an int. The bounds are shifted down by the offset, so adding it back lands within the
        // allowed run types.
        number = std::clamp<long long>(number, JUMP_RUN_TYPE_MIN - CHEAT_RUN_TYPE_OFFSET,
                                       JUMP_RUN_TYPE_MAX - CHEAT_RUN_TYPE_OFFSET);
        JumpToRunTypeClamped((int)number + CHEAT_RUN_TYPE_OFFSET);
    }
    else if (strcmp(text, "cave") == 0)
    {
        // "cave" and "test" must match exactly, in lower case and without blanks, while "reset" is
        // accepted in any case.
        JumpToRunTypeClamped(CHEAT_CAVE_RUN_TYPE);
        gBoard->mKnightsCannotDie = true;
    }
    else if (strcmp(text, "test") == 0)
        JumpToTest(CHEAT_TEST_SCENARIO);
    else if (strcasecmp(text, "reset") == 0)
        gPlayer->Reset();
}
