/*
 * Lays out, steps and draws the dialog. Showing it stores the texts and fonts, sizes the panel
 * from the measured title and body, and hangs the buttons off the panel's rectangle. Clicks, read
 * in the update, and keys, read from input events, both end as a value in mResult. That value
 * stays until the close clears it, so an answer given by key between two steps is still there when
 * the owner next looks.
 */
#include "GameDialog.h"

#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "app/Input.h"
#include "core/XCursor.h"
#include "render/Font.h"
#include "render/Sprite.h"

#include <cmath>

// Each named row has either a font or an image, the other pointer being null. New rows go before
// the null-name row, or a reader that stops there never reaches them.
const FancyStyle gGameDialogTextStyles[] = {
    {"normal", &gFnt_font_manatee18nooutline, nullptr, 0, 1, {0, 0, 0, 255}, 1.0f},
    {"right", &gFnt_font_manatee18nooutline, nullptr, 0, 3, {0, 0, 0, 255}, 1.0f},
    {"nocoins", &gFnt_font_manatee18nooutline, nullptr, 0, 5, {0, 0, 0, 255}, 1.0f},
    {"horse", &gFnt_font_manatee12nooutline, nullptr, 5, 5, {0, 0, 0, 255}, 1.0f},
    {"coin", nullptr, &gTex_gohome_mini_coin, 5, 0, {255, 255, 255, 255}, 1.0f},
    {"penny", nullptr, &gTex_inventory_mini_penny, 5, 0, {255, 255, 255, 255}, 1.0f},
    {"gameover", &gFnt_font_manatee18nooutline, nullptr, 0, 2, {0, 0, 0, 255}, 1.0f},
    {nullptr, nullptr, nullptr, 0, 0, {0, 0, 0, 0}, 0.0f},
};

constexpr float GAME_DIALOG_MIN_WIDTH = 400.0f;
constexpr float GAME_DIALOG_TITLE_MARGIN = 150.0f;      // beside the title, both sides together
constexpr float GAME_DIALOG_BASE_HEIGHT = 325.0f;       // holds one line of body text
constexpr float GAME_DIALOG_LINE_HEIGHT = 20.0f;
constexpr float GAME_DIALOG_SIDE_MARGIN = 40.0f;
constexpr float GAME_DIALOG_BUTTON_TOP = 90.0f;         // above the panel's bottom edge
constexpr float GAME_DIALOG_BUTTON_HEIGHT = 50.0f;
constexpr float GAME_DIALOG_BUTTON_GAP = 20.0f;
constexpr float GAME_DIALOG_TITLE_Y = 35.0f;
constexpr float GAME_DIALOG_TEXT_SIDE = 70.0f;          // the body's margins inside the panel
constexpr float GAME_DIALOG_TEXT_TOP = 90.0f;
constexpr float GAME_DIALOG_TEXT_BOTTOM = 100.0f;
// The dimming covers the virtual screen, whatever the application's size.
constexpr RectF GAME_DIALOG_DIM_RECT = {0.0f, 0.0f, 1024.0f, 768.0f};
constexpr ColorRgbaI GAME_DIALOG_DIM_COLOR = {0, 0, 0, 92};
constexpr ColorRgbaI GAME_DIALOG_TITLE_COLOR = {186, 186, 186, 255};
constexpr ColorRgbaI GAME_DIALOG_TEXT_COLOR = {0, 0, 0, 255};
constexpr ColorRgbaI GAME_DIALOG_LABEL_COLOR = {218, 11, 20, 255};
constexpr ColorRgbaI GAME_DIALOG_LABEL_HOVER_COLOR = {238, 23, 33, 255};
constexpr int GAME_DIALOG_TITLE_ALIGNMENT = 2;          // centre top
constexpr int GAME_DIALOG_TEXT_ALIGNMENT = 5;           // centre

GameDialog::GameDialog() {}
GameDialog::~GameDialog() {}

// A title 200 wide needs 350 and gets the minimum of 400; one 300 wide gets 450.
float GameDialogWidthForTitle(float titleWidth)
{
    return fmaxf(GAME_DIALOG_MIN_WIDTH, titleWidth + GAME_DIALOG_TITLE_MARGIN);
}

// Only the height beyond the first line is added: a body 60 high gives 325 + 40 = 365. The fmaxf
// keeps an empty body, of height 0, from shrinking the panel to 305.
float GameDialogHeightForText(float textHeight)
{
    return GAME_DIALOG_BASE_HEIGHT + fmaxf(0.0f, textHeight - GAME_DIALOG_LINE_HEIGHT);
}

// Sets the whole look again at each show. The second button goes through here even when the dialog
// has one; the layout then hides it.
static void sGameDialogSetUpButton(UIButton* pButton, const XString& label)
{
    pButton->mLabel = label;
    pButton->mLabelFont = gFnt_font_manatee18;
    pButton->mClickSound = gSnd_sound_new_button_click;
    pButton->mLabelColor = GAME_DIALOG_LABEL_COLOR;
    pButton->mLabelColorHover = GAME_DIALOG_LABEL_HOVER_COLOR;
    pButton->mImageNormal = gTex_dialog_grey_button;
    pButton->mImageHover = gTex_dialog_grey_button_over;
    pButton->mImageDisabled = gTex_dialog_grey_button_over;
    // Pressed, the button shows its hover image.
    pButton->mImagePressed = nullptr;
    pButton->mPressedOffset = Vec2{1.0f, 1.0f};
    pButton->mLabelOffset = Vec2{0.0f, -1.0f};
}

void GameDialog::GameDialogShow(int id, const XString& title, const XString& text, const XString& button1Label,
                                const XString& button2Label, int numButtons)
{
    mId = id;
    mNumButtons = numButtons;
    mTitle = title;
    mText = text;
    mTitleFont = gFnt_font_manatee36;
    mTextFont = gFnt_font_manatee22nooutline;
    mTitleColor = GAME_DIALOG_TITLE_COLOR;
    mTextColor = GAME_DIALOG_TEXT_COLOR;
    sGameDialogSetUpButton(&mButton1, button1Label);
    sGameDialogSetUpButton(&mButton2, button2Label);
    mVisible = true;
    // Comes last: it measures the texts with the fonts set above, and mNumButtons decides how the
    // buttons share the width.
    GameDialogLayout();
}

// On a 1024 x 768 screen, a title 300 wide over one line of text gives a 450 x 325 panel at (287,
// 221). The vertical centre is 221.5, and floorf keeps the corner on a whole pixel.
void GameDialog::GameDialogLayout()
{
    float width = GameDialogWidthForTitle(FontGetStringWidth(mTitleFont, mTitle.CStr()));
    // Measured over the whole panel's width, not the text rectangle's.
    float textHeight = MeasureStringWrappedHeight(mText.CStr(), width, mTextFont, 1.0f);
    mSize = Vec2{width, GameDialogHeightForText(textHeight)};
    Vec2 screen = gGameApp->screenSize;
    mPos = Vec2{floorf((screen.x - mSize.x) * 0.5f), floorf((screen.y - mSize.y) * 0.5f)};
    GameDialogLayoutButtons();
}

// Buttons keep absolute positions, so this must run after each change of mPos or mSize. A panel
// 400 wide leaves 320 between the margins: one button takes it all, two take 150 each with the
// second starting 170 to the right of the first. Below the buttons remain 90 - 50 = 40, as much as
// at the sides.
void GameDialog::GameDialogLayoutButtons()
{
    float top = mPos.y + mSize.y - GAME_DIALOG_BUTTON_TOP;
    float left = mPos.x + GAME_DIALOG_SIDE_MARGIN;
    float inner = mSize.x - 2.0f * GAME_DIALOG_SIDE_MARGIN;
    mButton2.mHidden = mNumButtons < 2;
    if (mButton2.mHidden)
    {
        mButton1.mPos = Vec2{left, top};
        mButton1.mDims = Vec2{inner, GAME_DIALOG_BUTTON_HEIGHT};
        return;
    }
    float width = (inner - GAME_DIALOG_BUTTON_GAP) / 2.0f;
    mButton1.mPos = Vec2{left, top};
    mButton2.mPos = Vec2{left + width + GAME_DIALOG_BUTTON_GAP, top};
    mButton1.mDims = mButton2.mDims = Vec2{width, GAME_DIALOG_BUTTON_HEIGHT};
}

// Only the buttons need placing again, since the title and the text rectangle are worked out from
// mPos at each draw. A later GameDialogLayout centres the panel again.
void GameDialog::GameDialogSetPos(Vec2 pos)
{
    mPos = pos;
    GameDialogLayoutButtons();
}

// The result holds two corners, not a corner and a size. In a 400 x 325 panel at the origin it
// runs from (70, 90) to (330, 225).
RectF GameDialog::GameDialogGetTextRect() const
{
    return RectF{mPos.x + GAME_DIALOG_TEXT_SIDE, mPos.y + GAME_DIALOG_TEXT_TOP, mPos.x + mSize.x - GAME_DIALOG_TEXT_SIDE,
                 mPos.y + mSize.y - GAME_DIALOG_TEXT_BOTTOM};
}

void GameDialog::GameDialogClose()
{
    mVisible = false;
    mId = 0;
    // GameDialogShow leaves mResult alone, so without this line the next dialog would open already
    // answered.
    mResult = GAME_DIALOG_RESULT_NONE;
}

void GameDialog::GameDialogUpdate()
{
    if (!mVisible)
        return;
    // Both buttons are updated before either click is read. Should both report a click in one
    // step, the first button wins.
    mButton1.Update();
    mButton2.Update();
    if (mButton1.mClicked)
        GameDialogAccept();
    else if (mButton2.mClicked)
        GameDialogCancel();
    XSetCursor(mButton1.mHover || mButton2.mHover ? XCURSOR_HAND : XCURSOR_ARROW);
}

bool GameDialog::GameDialogHasResult() const
{
    return mResult != GAME_DIALOG_RESULT_NONE;
}

bool GameDialog::GameDialogTakeStep()
{
    if (!mVisible)
        return false;
    // An answer also ends the dialog here, and the result is gone afterwards, so this suits
    // messages whose answer nobody needs. The closing step still returns true, so the screen
    // resumes only on the next one.
    GameDialogUpdate();
    if (GameDialogHasResult())
        GameDialogClose();
    return true;
}

void GameDialog::GameDialogAccept()
{
    // Records the answer and leaves the dialog open, so that the owner can still read mId to see
    // which question was answered.
    mResult = GAME_DIALOG_RESULT_ACCEPTED;
}

void GameDialog::GameDialogCancel()
{
    mResult = GAME_DIALOG_RESULT_CANCELLED;
}

// What a key does with one button and with two.
struct GameDialogKey
{
    int mKey;
    int32_t mOneButton;         // GAME_DIALOG_RESULT_NONE: not consumed
    int32_t mTwoButtons;
};

// 121 and 110 are the letters' character codes; as virtual keys they are F10 (which the hot keys
// take first) and the keypad's '.'.
static const GameDialogKey sGameDialogKeys[] = {
    {32, GAME_DIALOG_RESULT_ACCEPTED, GAME_DIALOG_RESULT_ACCEPTED},     // Space
    {13, GAME_DIALOG_RESULT_ACCEPTED, GAME_DIALOG_RESULT_ACCEPTED},     // Enter
    {121, GAME_DIALOG_RESULT_ACCEPTED, GAME_DIALOG_RESULT_ACCEPTED},
    {89, GAME_DIALOG_RESULT_ACCEPTED, GAME_DIALOG_RESULT_ACCEPTED},     // Y
    {27, GAME_DIALOG_RESULT_ACCEPTED, GAME_DIALOG_RESULT_CANCELLED},    // Esc
    {110, GAME_DIALOG_RESULT_NONE, GAME_DIALOG_RESULT_CANCELLED},
    {78, GAME_DIALOG_RESULT_NONE, GAME_DIALOG_RESULT_CANCELLED},        // N
};

// Clicks do not pass through here; the buttons pick them up in GameDialogUpdate. A key missing
// from the table is left to the caller, even though the dialog is open.
bool GameDialog::GameDialogHandleInput(const InputData& event)
{
    if (!mVisible || event.mType != INPUT_KEY_DOWN)
        return false;
    for (const GameDialogKey& key : sGameDialogKeys)
    {
        if (key.mKey != event.mKey)
            continue;
        // With one button Esc accepts, as there is nothing to cancel, and N is not consumed.
        int32_t result = mNumButtons == 1 ? key.mOneButton : key.mTwoButtons;
        if (result == GAME_DIALOG_RESULT_NONE)
            return false;
        mResult = result;
        return true;
    }
    return false;
}

void GameDialog::GameDialogDraw()
{
    if (!mVisible)
        return;
    // Painted from back to front: the dimming must come before the panel, and the panel before its
    // texts and buttons.
    SpriteFillRect(GAME_DIALOG_DIM_RECT, GAME_DIALOG_DIM_COLOR);
    DrawNineSlice(gTex_dialog_red_dialog_back, mPos.x, mPos.y, mSize.x, mSize.y, gSpriteColorDefault);
    DrawString(mTitle.CStr(), mPos.x + mSize.x * 0.5f, mPos.y + GAME_DIALOG_TITLE_Y, mTitleFont, mTitleColor,
               GAME_DIALOG_TITLE_ALIGNMENT);
    DrawStringWrapped(mText.CStr(), GameDialogGetTextRect(), mTextFont, mTextColor, GAME_DIALOG_TEXT_ALIGNMENT);
    mButton1.Draw();
    mButton2.Draw();
}
