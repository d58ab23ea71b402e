/*
 * Checks a message dialog with one or two buttons: its size and place, its looks, the answers from
 * keys and clicks, and the table of text styles. Showing it measures the title and body, centres
 * the panel and lays out the buttons. A key or a click during the update then stores a result but
 * leaves the dialog open. The owner reads the result together with the id and closes the dialog,
 * which clears both; GameDialogTakeStep does the update and the closing for a screen that only has
 * to wait.
 */
#include "code/screens/GameDialog.h"

#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "app/Input.h"
#include "data/AssetCatalog.h"

#include "support/TestApp.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{

// A dialog as its owners make it, measuring its texts with the hand-written font of the text
// tests (8 pixels a character, lines 10 high) and reading the mouse from the input queue.
class GameDialogTest : public TextFixture
{
protected:
    void SetUp() override
    {
        // The handles' catalog was made before main; it goes before the memory it lives in.
        AssetCatalogDisposeForApp();
        TextFixture::SetUp();
        InputInitForApp();
        mApp.screenSize = Vec2{1024.0f, 768.0f};
        gGameApp = &mApp;
        // These handles are globals that outlive the test, so their values are saved before being
        // replaced. Any further handle replaced here must also be added to kHandles, or it would
        // keep pointing at an asset of this test.
        for (XAsset** ppHandle : kHandles)
            mSavedHandles.push_back(*ppHandle);
        gFnt_font_manatee36 = MakeFont("manatee36");
        gFnt_font_manatee22nooutline = MakeFont("manatee22nooutline");
        gFnt_font_manatee18 = MakeFont("manatee18");
        gSnd_sound_new_button_click = nullptr;
        mpDialog = GameNew<GameDialog>();
    }

    void TearDown() override
    {
        // The dialog goes first, while the application, the input queue and the fonts it uses
        // still exist.
        GameDelete(mpDialog);
        // mSavedHandles was filled in the order of kHandles, so the same index belongs to the same
        // handle.
        for (size_t i = 0; i < mSavedHandles.size(); i++)
            *kHandles[i] = mSavedHandles[i];
        gGameApp = nullptr;
        InputDisposeForApp();
        TextFixture::TearDown();
    }

    void ShowOne(const char* title = "Hold on!", const char* text = "The backpack is full.")
    {
        mpDialog->GameDialogShow(GAME_DIALOG_INFO, title, text, "Ok", "", 1);
    }

    // The dialog with a choice: the first button accepts and the second cancels.
    void ShowTwo()
    {
        mpDialog->GameDialogShow(GAME_DIALOG_RESET_PLAYER, "Reset Player", "Are you sure you want to reset the player?",
                                 "Yes", "No", 2);
    }

    // A left click at the point, then the dialog's update, as one step of its owner.
    void ClickAndUpdate(Vec2 point)
    {
        InputData down = {INPUT_LBUTTON_DOWN, 0, 0, 0, point, false};
        InputData up = {INPUT_LBUTTON_UP, 0, 0, 0, point, false};
        InputPost(&down);
        InputPost(&up);
        mpDialog->GameDialogUpdate();
        // Drops the click, so that it cannot be read again by the next update.
        InputClear();
    }

    static inline XAsset** const kHandles[] = {&gFnt_font_manatee36, &gFnt_font_manatee22nooutline,
                                               &gFnt_font_manatee18, &gSnd_sound_new_button_click};
    std::vector<XAsset*> mSavedHandles;
    GameApp mApp = {};
    GameDialog* mpDialog = nullptr;
};

void ExpectRect(const UIButton& button, float x, float y, float w, float h)
{
    EXPECT_EQ(button.mPos, (Vec2{x, y}));
    EXPECT_EQ(button.mDims, (Vec2{w, h}));
}

TEST_F(GameDialogTest, ANewDialogIsClosedAndEmpty)
{
    EXPECT_FALSE(mpDialog->mVisible);
    EXPECT_EQ(mpDialog->mId, 0);
    EXPECT_EQ(mpDialog->mResult, GAME_DIALOG_RESULT_NONE);
    EXPECT_EQ(mpDialog->mTitle.Length(), 0);
    EXPECT_EQ(mpDialog->mText.Length(), 0);
    EXPECT_FALSE(mpDialog->GameDialogHasResult());
    // While the dialog is closed, Enter is not consumed and an update yields no answer.
    EXPECT_FALSE(mpDialog->GameDialogHandleInput(TestKeyDown(13)));
    mpDialog->GameDialogUpdate();
    EXPECT_FALSE(mpDialog->GameDialogHasResult());
}

TEST_F(GameDialogTest, TheSizeFollowsTheTitleAndTheBody)
{
    // The panel is 400 wide for titles up to 250 pixels and grows by one for each pixel beyond.
    // Its height is 325 for bodies up to 20 pixels high and grows in the same way.
    EXPECT_EQ(GameDialogWidthForTitle(0.0f), 400.0f);
    EXPECT_EQ(GameDialogWidthForTitle(250.0f), 400.0f);
    EXPECT_EQ(GameDialogWidthForTitle(251.0f), 401.0f);
    EXPECT_EQ(GameDialogHeightForText(0.0f), 325.0f);
    EXPECT_EQ(GameDialogHeightForText(20.0f), 325.0f);
    EXPECT_EQ(GameDialogHeightForText(21.0f), 326.0f);

    // At 8 pixels a character, 32 letters measure 256, which is 6 over 250 and gives 406. Three
    // lines measure 30, which gives 335. The panel stays centred and its place is floored: (768 -
    // 325) / 2 = 221.5 becomes 221. The wrapped body is 60 characters or 480 pixels, so it takes
    // two lines at a width of 400.
    struct Case
    {
        const char* mLabel;
        std::string mTitle;
        std::string mText;
        Vec2 mSize;
        Vec2 mPos;
    } cases[] = {
        {"a short title and one line", "Hold on!", "Nice!", {400, 325}, {312, 221}},
        {"a title of 248 pixels", std::string(31, 'T'), "", {400, 325}, {312, 221}},
        {"a title of 256 pixels", std::string(32, 'T'), "", {406, 325}, {309, 221}},
        {"two lines fit the first 20 pixels", "T", "a\rb", {400, 325}, {312, 221}},
        {"three lines add 10", "T", "a\rb\rc", {400, 335}, {312, 216}},
        // 60 characters wrap at the panel's 400 pixels, not at the text rectangle's 260.
        {"a body wrapped to the panel's width", "T", std::string(45, 'w') + " " + std::string(14, 'w'), {400, 325},
         {312, 221}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ShowOne(c.mTitle.c_str(), c.mText.c_str());
        EXPECT_EQ(mpDialog->mSize, c.mSize);
        EXPECT_EQ(mpDialog->mPos, c.mPos);
    }
}

TEST_F(GameDialogTest, ButtonsAreLaidOutInThePanel)
{
    ShowOne();
    // A single button spans the panel less 40 on each side: 312 + 40 = 352, and 400 - 80 = 320
    // wide.
    ExpectRect(mpDialog->mButton1, 352, 456, 320, 50);
    EXPECT_FALSE(mpDialog->mButton1.mHidden);
    EXPECT_TRUE(mpDialog->mButton2.mHidden);

    ShowTwo();
    EXPECT_EQ(mpDialog->mPos, (Vec2{312, 221}));
    // Two buttons share the same span: 150 + 20 + 150 = 320, so the second starts at 352 + 170 =
    // 522.
    ExpectRect(mpDialog->mButton1, 352, 456, 150, 50);
    ExpectRect(mpDialog->mButton2, 522, 456, 150, 50);
    EXPECT_FALSE(mpDialog->mButton2.mHidden);
    RectF text = mpDialog->GameDialogGetTextRect();
    // The text is inset by 70 on each side, which leaves 260 of the 400, and it ends 10 above the
    // buttons.
    EXPECT_EQ((Vec2{text.x0, text.y0}), (Vec2{382, 311}));
    EXPECT_EQ((Vec2{text.x1, text.y1}), (Vec2{642, 446}));

    // The Board moves its run-finished dialog up; the buttons go with it, the size stays.
    mpDialog->GameDialogSetPos(Vec2{312, 201});
    EXPECT_EQ(mpDialog->mSize, (Vec2{400, 325}));
    ExpectRect(mpDialog->mButton1, 352, 436, 150, 50);
    ExpectRect(mpDialog->mButton2, 522, 436, 150, 50);

    // Centred on the application's screen.
    mApp.screenSize = Vec2{800.0f, 600.0f};
    // Showing works out the place anew and drops the one set by GameDialogSetPos. Here (800 - 400)
    // / 2 = 200, and (600 - 325) / 2 = 137.5 is floored to 137.
    ShowTwo();
    EXPECT_EQ(mpDialog->mPos, (Vec2{200, 137}));
}

TEST_F(GameDialogTest, ShowingSetsTheLooksAndKeepsAnAnswer)
{
    ShowTwo();
    EXPECT_TRUE(mpDialog->mVisible);
    EXPECT_EQ(mpDialog->mId, GAME_DIALOG_RESET_PLAYER);
    EXPECT_EQ(mpDialog->mNumButtons, 2);
    EXPECT_EQ(mpDialog->mTitle, "Reset Player");
    EXPECT_EQ(mpDialog->mTitleFont, gFnt_font_manatee36);
    EXPECT_EQ(mpDialog->mTextFont, gFnt_font_manatee22nooutline);
    // Comparing raw memory also fixes the order of the colour's four bytes. The length is given,
    // so the zero bytes of the black text colour do not end the comparison.
    EXPECT_EQ(memcmp(&mpDialog->mTitleColor, "\xBA\xBA\xBA\xFF", 4), 0);
    EXPECT_EQ(memcmp(&mpDialog->mTextColor, "\x00\x00\x00\xFF", 4), 0);
    for (const UIButton* pButton : {&mpDialog->mButton1, &mpDialog->mButton2})
    {
        EXPECT_EQ(pButton->mLabelFont, gFnt_font_manatee18);
        EXPECT_EQ(memcmp(&pButton->mLabelColor, "\xDA\x0B\x14\xFF", 4), 0);
        EXPECT_EQ(memcmp(&pButton->mLabelColorHover, "\xEE\x17\x21\xFF", 4), 0);
        EXPECT_EQ(pButton->mImageNormal, gTex_dialog_grey_button);
        EXPECT_EQ(pButton->mImageHover, gTex_dialog_grey_button_over);
        EXPECT_EQ(pButton->mImageDisabled, gTex_dialog_grey_button_over);
        EXPECT_EQ(pButton->mImagePressed, nullptr);
        EXPECT_EQ(pButton->mPressedOffset, (Vec2{1, 1}));
        EXPECT_EQ(pButton->mLabelOffset, (Vec2{0, -1}));
    }
    EXPECT_EQ(mpDialog->mButton1.mLabel, "Yes");
    EXPECT_EQ(mpDialog->mButton2.mLabel, "No");

    // Esc cancels a dialog with two buttons. The result survives showing another message, so an
    // owner that does not close in between would read the old answer as the answer to the new
    // question.
    ASSERT_TRUE(mpDialog->GameDialogHandleInput(TestKeyDown(27)));
    ShowOne();
    EXPECT_EQ(mpDialog->mResult, GAME_DIALOG_RESULT_CANCELLED) << "shown again without closing";
    mpDialog->GameDialogClose();
    EXPECT_FALSE(mpDialog->mVisible);
    EXPECT_EQ(mpDialog->mId, 0);
    EXPECT_FALSE(mpDialog->GameDialogHasResult());
}

TEST_F(GameDialogTest, KeysAnswerByTheNumberOfButtons)
{
    const int A = GAME_DIALOG_RESULT_ACCEPTED, C = GAME_DIALOG_RESULT_CANCELLED, N = GAME_DIALOG_RESULT_NONE;
    // With one button there is nothing to refuse, so Esc accepts and N is ignored; with two, both
    // cancel. The codes 121 and 110 count as keys too, yet the character y, which has the same
    // code 121, does not, so the kind of event matters as well as its number.
    struct Case
    {
        const char* mLabel;
        InputData mEvent;
        int mOneButton;     // the result; N: not consumed
        int mTwoButtons;
    } cases[] = {
        {"Space", TestKeyDown(32), A, A},
        {"Enter", TestKeyDown(13), A, A},
        {"Y", TestKeyDown(89), A, A},
        {"code 121", TestKeyDown(121), A, A},
        {"Esc", TestKeyDown(27), A, C},
        {"N", TestKeyDown(78), N, C},
        {"code 110", TestKeyDown(110), N, C},
        {"another key", TestKeyDown(65), N, N},
        {"Enter released", InputData{INPUT_KEY_UP, 13, 0, 0, {}, false}, N, N},
        {"the character y", TestChar('y'), N, N},
        {"a click", InputData{INPUT_LBUTTON_DOWN, 0, 0, 0, {400, 480}, false}, N, N},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        for (int buttons : {1, 2})
        {
            SCOPED_TRACE(buttons);
            // Closing clears the answer of the previous case, which showing alone would keep.
            mpDialog->GameDialogClose();
            buttons == 1 ? ShowOne() : ShowTwo();
            int expected = buttons == 1 ? c.mOneButton : c.mTwoButtons;
            // An event is consumed exactly when it gives an answer.
            EXPECT_EQ(mpDialog->GameDialogHandleInput(c.mEvent), expected != N);
            EXPECT_EQ(mpDialog->mResult, expected);
            EXPECT_TRUE(mpDialog->mVisible) << "an answer never closes the dialog";
        }
    }
}

// The owner's step: update, then, with an answer, act on the id and close.
TEST_F(GameDialogTest, TheOwnerPollsAfterTheUpdate)
{
    ShowTwo();
    // The point lies in the second button, which covers x 522 to 672 and y 456 to 506. The id is
    // still set along with the result, so the owner can tell which question was answered.
    ClickAndUpdate(Vec2{600, 480});
    ASSERT_TRUE(mpDialog->GameDialogHasResult());
    EXPECT_EQ(mpDialog->mResult, GAME_DIALOG_RESULT_CANCELLED);
    EXPECT_EQ(mpDialog->mId, GAME_DIALOG_RESET_PLAYER);
    EXPECT_TRUE(mpDialog->mVisible);
    mpDialog->GameDialogClose();

    ShowTwo();
    ClickAndUpdate(Vec2{400, 480});
    EXPECT_EQ(mpDialog->mResult, GAME_DIALOG_RESULT_ACCEPTED);
    mpDialog->GameDialogClose();

    // A hidden second button takes no click; a click beside the buttons answers nothing.
    ShowOne();
    ClickAndUpdate(Vec2{1000, 480});
    ClickAndUpdate(Vec2{100, 100});
    EXPECT_FALSE(mpDialog->GameDialogHasResult());
    // With two buttons this point would belong to the second one, but a single button reaches from
    // 352 to 672, so the click accepts.
    ClickAndUpdate(Vec2{660, 500});
    EXPECT_EQ(mpDialog->mResult, GAME_DIALOG_RESULT_ACCEPTED);
    mpDialog->GameDialogClose();

    // A closed dialog's buttons take nothing.
    ClickAndUpdate(Vec2{400, 480});
    EXPECT_FALSE(mpDialog->GameDialogHasResult());
}

// A screen's step while the dialog shows: the dialog takes it, and closes once answered.
TEST_F(GameDialogTest, WhileShownTheDialogTakesTheScreensStep)
{
    // False tells the screen that no dialog is showing and that it may carry on with its own step.
    EXPECT_FALSE(mpDialog->GameDialogTakeStep());
    ShowTwo();
    EXPECT_TRUE(mpDialog->GameDialogTakeStep());
    EXPECT_TRUE(mpDialog->mVisible);
    InputData down = {INPUT_LBUTTON_DOWN, 0, 0, 0, Vec2{400, 480}, false};
    InputData up = {INPUT_LBUTTON_UP, 0, 0, 0, Vec2{400, 480}, false};
    InputPost(&down);
    InputPost(&up);
    // The step that brings the answer still returns true although the dialog closes in it, so the
    // screen does not act on the same click. Only the next call returns false.
    EXPECT_TRUE(mpDialog->GameDialogTakeStep());
    InputClear();
    EXPECT_FALSE(mpDialog->mVisible);
    EXPECT_FALSE(mpDialog->GameDialogTakeStep());
}

TEST(GameDialogTextStyles, TheTableIsWellFormed)
{
    const FancyStyle& first = gGameDialogTextStyles[0];
    EXPECT_STREQ(first.mName, "normal");
    // The row holds the address of the font handle, not the font itself, so it follows whatever
    // the handle points to at the time.
    EXPECT_EQ(first.mFont, &gFnt_font_manatee18nooutline);
    EXPECT_EQ(first.mImage, nullptr);
    EXPECT_NE(first.mTextAlignment, 0);
    std::set<std::string> names;
    int rows = 0;
    // A row without a name ends the table.
    while (gGameDialogTextStyles[rows].mName != nullptr)
    {
        const FancyStyle& row = gGameDialogTextStyles[rows++];
        // Stops the walk if the closing row does not come in time, before the loop reads beyond
        // the allowed number of entries.
        ASSERT_LT(rows, FANCY_STYLE_MAX_ENTRIES);
        // The insertion fails on a name already in the set, so each style name must be unique.
        EXPECT_TRUE(names.insert(row.mName).second) << row.mName;
        // A style is either a font or a picture: a row with both or with neither fails.
        EXPECT_TRUE((row.mFont == nullptr) != (row.mImage == nullptr)) << row.mName;
    }
    EXPECT_EQ(rows, 7);
    // Rows are also checked by index, so inserting a style or changing the order means updating
    // these numbers.
    EXPECT_EQ(gGameDialogTextStyles[4].mImage, &gTex_gohome_mini_coin);
    EXPECT_EQ(gGameDialogTextStyles[5].mImage, &gTex_inventory_mini_penny);
    EXPECT_EQ(gGameDialogTextStyles[3].mFont, &gFnt_font_manatee12nooutline);
    EXPECT_EQ(gGameDialogTextStyles[3].mYOffset, 5);
}

}   // namespace
