/*
 * Feeds queued mouse events to buttons and checks what they report, then checks the drawing data a
 * button derives from its state and how a nine-slice image is cut up. Most input tests go through
 * RunStep, which empties the queue after the updates, so a press lives on from one step to the
 * next only in the button's own flags. The look and slice tests need no running app: they fill in
 * plain values, call one function and compare the result with what is expected, mostly from a
 * table of cases.
 */
#include "app/UIButton.h"

#include "app/Input.h"
#include "support/DebugOutputCapture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// The button covers [100, 140) × [50, 70).
constexpr Vec2 INSIDE = {110.0f, 60.0f};
constexpr Vec2 OUTSIDE = {10.0f, 10.0f};
constexpr Vec2 TOP_LEFT = {100.0f, 50.0f};
constexpr Vec2 RIGHT_EDGE = {140.0f, 60.0f};
constexpr Vec2 BOTTOM_EDGE = {110.0f, 70.0f};

InputData Mouse(int type, Vec2 position)
{
    return InputData{type, 0, 0, 0, position, false};
}

InputData Down(Vec2 p)
{
    return Mouse(INPUT_LBUTTON_DOWN, p);
}

InputData Up(Vec2 p)
{
    return Mouse(INPUT_LBUTTON_UP, p);
}

// The events of one frame and whether the left button is still held when the button updates.
struct ButtonStep
{
    std::vector<InputData> mEvents;
    bool mLeftHeld;
};

void CountClick(void* pUserData, UIButton*)
{
    (*(int*)pUserData)++;
}

// Buttons updated as a screen updates them: the frame's events queued, then each button.
class UIButtonInput : public RunningAppTest
{
protected:
    void SetUpButton(UIButton* pButton, int* pClicks)
    {
        pButton->mPos = Vec2{100.0f, 50.0f};
        pButton->mDims = Vec2{40.0f, 20.0f};
        pButton->mOnClick = CountClick;
        pButton->mUserData = pClicks;
    }

    // Runs the step for each button in turn; then the step's input is gone.
    void RunStep(const ButtonStep& step, std::vector<UIButton*> buttons)
    {
        for (const InputData& event : step.mEvents)
            InputPost(&event);
        // Must come before the updates: a pressed button that finds the left button up and no
        // release in the queue drops its press.
        InputSetMouseButtons(step.mLeftHeld ? 1 : 0);
        for (UIButton* pButton : buttons)
            pButton->Update();
        InputClear();
    }
};

struct ButtonCase
{
    const char* mLabel;
    void (*mSetUp)(UIButton*);       // null: a plain button
    std::vector<ButtonStep> mSteps;
    // Needs one entry per step, since the test reads it with the step's index.
    std::vector<bool> mClicked;      // after each step
    bool mPressedAtEnd;
    bool mBlockedAtEnd;
};

void ClickOnPress(UIButton* b)
{
    b->mClickOnPress = true;
}

// Each state that takes no input, starting from a press in progress.
void Hidden(UIButton* b)
{
    // The two press flags are set so that the test can tell that Update clears them: the cases
    // using these states expect both to be false at the end.
    b->mHidden = b->mPressed = b->mPressBlocked = true;
}

void Disabled(UIButton* b)
{
    b->mDisabled = b->mPressed = b->mPressBlocked = true;
}

void InputOff(UIButton* b)
{
    b->mInputOff = b->mPressed = b->mPressBlocked = true;
}

void ShowPressed(UIButton* b)
{
    b->mShowPressed = b->mPressed = b->mPressBlocked = true;
}

TEST_F(UIButtonInput, PressAndReleaseInsideClickOnce)
{
    // A case lists its steps, each with its events and the held flag, then the click flag after
    // each step and the final pressed and blocked flags. In the second case step 0 presses and
    // gives no click; step 1 releases inside, so mClicked is true and the press is over. A press
    // that starts outside sets mPressBlocked, which keeps a later release inside from clicking and
    // is cleared by that release.
    const ButtonCase cases[] = {
        {"down and up in one frame", nullptr, {{{Down(INSIDE), Up(INSIDE)}, false}}, {true}, false, false},
        {"down, then up a frame later", nullptr, {{{Down(INSIDE)}, true}, {{Up(INSIDE)}, false}}, {false, true}, false,
         false},
        {"held down", nullptr, {{{Down(INSIDE)}, true}, {{}, true}}, {false, false}, true, false},
        {"down inside, up outside", nullptr, {{{Down(INSIDE)}, true}, {{Up(OUTSIDE)}, false}}, {false, false}, false,
         false},
        {"down outside, held", nullptr, {{{Down(OUTSIDE)}, true}}, {false}, false, true},
        {"down outside, up inside", nullptr, {{{Down(OUTSIDE)}, true}, {{Up(INSIDE)}, false}}, {false, false}, false,
         false},
        {"click on press clicks on the down", ClickOnPress, {{{Down(INSIDE)}, true}, {{Up(INSIDE)}, false}},
         {true, false}, false, false},
        {"top-left corner is inside", nullptr, {{{Down(TOP_LEFT), Up(TOP_LEFT)}, false}}, {true}, false, false},
        {"right edge is outside", nullptr, {{{Down(RIGHT_EDGE), Up(RIGHT_EDGE)}, false}}, {false}, false, false},
        {"bottom edge is outside", nullptr, {{{Down(BOTTOM_EDGE), Up(BOTTOM_EDGE)}, false}}, {false}, false, false},
        {"right button", nullptr, {{{Mouse(INPUT_RBUTTON_DOWN, INSIDE), Mouse(INPUT_RBUTTON_UP, INSIDE)}, false}},
         {false}, false, false},
        {"hidden", Hidden, {{{Down(INSIDE), Up(INSIDE)}, false}}, {false}, false, false},
        {"disabled", Disabled, {{{Down(INSIDE), Up(INSIDE)}, false}}, {false}, false, false},
        {"input off", InputOff, {{{Down(INSIDE), Up(INSIDE)}, false}}, {false}, false, false},
        {"shown pressed", ShowPressed, {{{Down(INSIDE)}, true}}, {false}, false, false},
    };
    for (const ButtonCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        int clicks = 0;
        UIButton button;
        SetUpButton(&button, &clicks);
        if (c.mSetUp != nullptr)
            c.mSetUp(&button);
        int expectedClicks = 0;
        for (size_t i = 0; i < c.mSteps.size(); i++)
        {
            RunStep(c.mSteps[i], {&button});
            // mClicked lasts for one update: with click on press it is true after the down and
            // false after the release.
            EXPECT_EQ(button.mClicked, c.mClicked[i]) << "after step " << i;
            expectedClicks += c.mClicked[i] ? 1 : 0;
        }
        EXPECT_EQ(clicks, expectedClicks);
        EXPECT_EQ(button.mPressed, c.mPressedAtEnd);
        EXPECT_EQ(button.mPressBlocked, c.mBlockedAtEnd);
        EXPECT_FALSE(button.mHover);
    }
}

TEST_F(UIButtonInput, ClickHidesTheRestOfTheFrameFromLaterButtons)
{
    int firstClicks = 0;
    int secondClicks = 0;
    UIButton first;
    UIButton second;
    SetUpButton(&first, &firstClicks);
    SetUpButton(&second, &secondClicks);
    InputData key = {INPUT_KEY_DOWN, 'A', 0, 0, {}, false};
    // Both buttons cover the same place; the first is updated first, takes the click and leaves
    // the second no press.
    RunStep({{Down(INSIDE), Up(INSIDE), key}, false}, {&first, &second});
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 0);
    EXPECT_FALSE(second.mPressed);

    // The click marked every queued event handled, the key behind the release too, and the
    // callback got the button and its data.
    first.mOnClick = [](void* pUserData, UIButton* pButton) {
        EXPECT_EQ(pUserData, pButton->mUserData);
        CountClick(pUserData, pButton);
    };
    // Posted by hand because RunStep empties the queue before the test could look at it.
    for (const InputData& event : {Down(INSIDE), Up(INSIDE), key})
        InputPost(&event);
    InputSetMouseButtons(0);
    first.Update();
    InputIterator iter = nullptr;
    EXPECT_FALSE(InputGetNextUnhandled(&iter));
    EXPECT_EQ(firstClicks, 2);
    InputClear();
}

// A button whose screen appears forgets a press under way, and takes no press of the next input
// frame, which may have been made before the screen was seen; a frame later it clicks.
TEST_F(UIButtonInput, ARevealedButtonTakesOnlyPressesMadeAfterItsScreenWasSeen)
{
    int clicks = 0;
    UIButton button;
    SetUpButton(&button, &clicks);
    RunStep({{Down(INSIDE)}, true}, {&button});
    // Without a press under way the checks after Reveal would pass without proving anything.
    ASSERT_TRUE(button.mPressed);
    button.Reveal();
    EXPECT_FALSE(button.mPressed);
    // Opens the input frame after the reveal. Both steps up to the next InputBeginFrame belong to
    // it, so even the full press and release in the second is refused; after that call the same
    // events click.
    InputBeginFrame();
    RunStep({{Up(INSIDE)}, false}, {&button});
    EXPECT_EQ(clicks, 0) << "the press began before the screen";
    RunStep({{Down(INSIDE), Up(INSIDE)}, false}, {&button});
    EXPECT_EQ(clicks, 0) << "a click that reached the program in the frame after the screen appeared";
    InputBeginFrame();
    RunStep({{Down(INSIDE), Up(INSIDE)}, false}, {&button});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIButtonInput, ReleaseTheQueueNeverSawIsDroppedWithALogLine)
{
    int clicks = 0;
    UIButton button;
    SetUpButton(&button, &clicks);
    RunStep({{Down(INSIDE)}, true}, {&button});
    ASSERT_TRUE(button.mPressed);

    DebugOutputCapture capture;
    // No event and the left button up: the release was lost, so the button drops its press, and
    // the release that comes a step later finds no press to finish.
    RunStep({{}, false}, {&button});
    EXPECT_EQ(capture.Text(), "dropped mouse up\n");
    EXPECT_FALSE(button.mPressed);
    RunStep({{Up(INSIDE)}, false}, {&button});
    EXPECT_EQ(clicks, 0);
}

// Made-up addresses, told apart by value. GetLook must pass them on without reading through them.
XAsset* const NORMAL = (XAsset*)0x100;
XAsset* const HOVER = (XAsset*)0x200;
XAsset* const PRESSED = (XAsset*)0x300;
XAsset* const DISABLED = (XAsset*)0x400;
XAsset* const FONT = (XAsset*)0x500;
XAsset* const ICON = (XAsset*)0x600;

// The three differ in red, green and blue, so a mix-up shows. Alpha is nonzero because a hover or
// disabled colour with alpha 0 falls back to the normal one.
constexpr ColorRgbaI LABEL = {1, 2, 3, 255};
constexpr ColorRgbaI LABEL_HOVER = {4, 5, 6, 255};
constexpr ColorRgbaI LABEL_DISABLED = {7, 8, 9, 255};
constexpr int HIGHLIGHT_ALPHA = 80;

// A button with every image, both label colours, offsets and an icon: pressed looks move by
// (1, 2), then label and icon by (10, 20) more.
UIButton LookButton()
{
    UIButton b;
    b.mPos = Vec2{100.0f, 50.0f};
    b.mDims = Vec2{40.0f, 20.0f};
    b.mPressedOffset = Vec2{1.0f, 2.0f};
    b.mPressedContentOffset = Vec2{10.0f, 20.0f};
    b.mLabelOffset = Vec2{3.0f, 4.0f};
    b.mIconOffset = Vec2{5.0f, 6.0f};
    b.mImageNormal = NORMAL;
    b.mImageHover = HOVER;
    b.mImagePressed = PRESSED;
    b.mImageDisabled = DISABLED;
    b.mLabel = "Go";
    b.mLabelFont = FONT;
    b.mIcon = ICON;
    b.mLabelColor = LABEL;
    b.mLabelColorHover = LABEL_HOVER;
    b.mLabelColorDisabled = LABEL_DISABLED;
    b.mHoverAdditive = HIGHLIGHT_ALPHA;
    return b;
}

struct LookCase
{
    const char* mLabel;
    void (*mSetUp)(UIButton*);
    XAsset* mFrame;
    bool mHighlight;
    // Kept apart from mFrame because a pressed button without its own image still moves, though it
    // shows another one.
    bool mPressedPlace;
    ColorRgbaI mLabelColor;
};

TEST(UIButtonLook, ImageColourAndPlaceFollowTheState)
{
    // Disabled beats hover, and mShowPressed keeps the normal label colour even when hovered. A
    // press looks pressed while the button is also hovered; moved off, it looks normal. Missing
    // images fall back from pressed to hover to normal, and from disabled to normal. The highlight
    // goes with hover, except when the pressed or disabled image is shown, so a pressed button
    // that falls back to the hover image is highlighted again.
    const LookCase cases[] = {
        {"normal", [](UIButton*) {}, NORMAL, false, false, LABEL},
        {"hover", [](UIButton* b) { b->mHover = true; }, HOVER, true, false, LABEL_HOVER},
        {"hover colour with alpha 0", [](UIButton* b) { b->mHover = true; b->mLabelColorHover.a = 0; }, HOVER, true,
         false, LABEL},
        {"pressed", [](UIButton* b) { b->mHover = b->mPressed = true; }, PRESSED, false, true, LABEL_HOVER},
        {"pressed without its image", [](UIButton* b) { b->mHover = b->mPressed = true; b->mImagePressed = nullptr; },
         HOVER, true, true, LABEL_HOVER},
        {"pressed without pressed and hover images",
         [](UIButton* b) { b->mHover = b->mPressed = true; b->mImagePressed = b->mImageHover = nullptr; }, NORMAL, true,
         true, LABEL_HOVER},
        {"pressed but moved off", [](UIButton* b) { b->mPressed = true; }, NORMAL, false, false, LABEL},
        {"shown pressed, even hovered", [](UIButton* b) { b->mShowPressed = b->mHover = true; }, PRESSED, false, true,
         LABEL},
        {"disabled", [](UIButton* b) { b->mDisabled = true; }, DISABLED, false, false, LABEL_DISABLED},
        {"disabled and hovered", [](UIButton* b) { b->mDisabled = b->mHover = true; }, DISABLED, false, false,
         LABEL_DISABLED},
        {"disabled colour with alpha 0", [](UIButton* b) { b->mDisabled = true; b->mLabelColorDisabled.a = 0; },
         DISABLED, false, false, LABEL},
        {"disabled without its image", [](UIButton* b) { b->mDisabled = true; b->mImageDisabled = nullptr; }, NORMAL,
         false, false, LABEL_DISABLED},
        {"hover without its image", [](UIButton* b) { b->mHover = true; b->mImageHover = nullptr; }, NORMAL, true,
         false, LABEL_HOVER},
        {"no images",
         [](UIButton* b) { b->mImageNormal = b->mImageHover = b->mImagePressed = b->mImageDisabled = nullptr; },
         nullptr, false, false, LABEL},
    };
    const SpriteColor highlight = {{255, 255, 255, 255}, {0, 0, 0, HIGHLIGHT_ALPHA}};
    for (const LookCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        UIButton button = LookButton();
        c.mSetUp(&button);
        UIButtonLook look = button.GetLook();
        EXPECT_EQ(look.mFrameImage, c.mFrame);
        EXPECT_EQ(memcmp(&look.mFrameColor, c.mHighlight ? &highlight : &gSpriteColorDefault, sizeof(SpriteColor)), 0);
        // Pressed, the image moves to 100 + 1, 50 + 2 and the content from there to 101 + 10, 52 +
        // 20. The label then stands at 114, 76 and the icon at 116, 78.
        Vec2 image = c.mPressedPlace ? Vec2{101.0f, 52.0f} : Vec2{100.0f, 50.0f};
        Vec2 content = c.mPressedPlace ? Vec2{111.0f, 72.0f} : Vec2{100.0f, 50.0f};
        EXPECT_EQ(look.mFrameRect.x0, image.x);
        EXPECT_EQ(look.mFrameRect.y0, image.y);
        EXPECT_EQ(RectWidth(look.mFrameRect), 40.0f);
        EXPECT_EQ(RectHeight(look.mFrameRect), 20.0f);
        EXPECT_EQ(look.mLabelFont, FONT);
        EXPECT_EQ(look.mLabelRect.x0, content.x + 3.0f);
        EXPECT_EQ(look.mLabelRect.y0, content.y + 4.0f);
        EXPECT_EQ(RectWidth(look.mLabelRect), 40.0f);
        EXPECT_EQ(memcmp(&look.mLabelColor, &c.mLabelColor, sizeof(ColorRgbaI)), 0);
        EXPECT_EQ(look.mIcon, ICON);
        EXPECT_EQ(look.mIconPos.x, content.x + 5.0f);
        EXPECT_EQ(look.mIconPos.y, content.y + 6.0f);
    }
}

TEST(UIButtonLook, HiddenShowsNothingAndALabelNeedsTextAndFont)
{
    UIButton button = LookButton();
    button.mHidden = true;
    UIButtonLook look = button.GetLook();
    EXPECT_EQ(look.mFrameImage, nullptr);
    EXPECT_EQ(look.mLabelFont, nullptr);
    EXPECT_EQ(look.mIcon, nullptr);

    button.mHidden = false;
    button.mLabel = "";
    // An empty label gives a null font, just as a missing font does, so code that draws the look
    // can test the font alone.
    EXPECT_EQ(button.GetLook().mLabelFont, nullptr);
    button.mLabel = "Go";
    button.mLabelFont = nullptr;
    EXPECT_EQ(button.GetLook().mLabelFont, nullptr);
}

TEST(UIButtonLook, StartsZeroedWithAnEmptyLabelAndScaleOne)
{
    UIButton button;
    EXPECT_TRUE(button.mLabel.IsEmpty());
    EXPECT_EQ(button.mScale, 1.0f);
    UIButton zeroed = LookButton();
    zeroed = UIButton();
    EXPECT_EQ(zeroed.mImageNormal, nullptr);
    EXPECT_FALSE(zeroed.mPressed);
    EXPECT_EQ(zeroed.mHoverAdditive, 0);
}

// Along one axis: destination and source edges of each drawn column (or row).
struct SliceSpan
{
    float mDest0, mDest1, mSource0, mSource1;
};

struct NineSliceCase
{
    const char* mLabel;
    float mW, mH;
    std::vector<SliceSpan> mCols;
    std::vector<SliceSpan> mRows;
};

// A 30 × 30 image has corners of 9 pixels (a third, rounded down from 9.9999).
TEST(NineSlice, CornersKeepTheirPixelsAndTheMiddleStretches)
{
    const std::vector<SliceSpan> fullRows = {{0, 9, 0, 9}, {9, 31, 9, 21}, {31, 40, 21, 30}};
    const std::vector<SliceSpan> fullCols = fullRows;
    // Columns and rows shrink by different rules. Between one and two corners the right column
    // keeps its 9 pixels and the left takes the rest, 12 - 9 = 3; below one corner the width is
    // halved, 7 giving 3 and 4. Rows are halved as soon as the height is below two corners, 17
    // giving 8 and 9. Shortened corners keep their outer pixels, so the 4 on the right come from
    // 26 to 30. A column left without width is dropped, as the left one is at width 1.
    const NineSliceCase cases[] = {
        {"wide", 40, 40, fullCols, fullRows},
        {"exactly two corners: no middle", 18, 40, {{0, 9, 0, 9}, {9, 18, 21, 30}}, fullRows},
        {"between one and two corners", 12, 40, {{0, 3, 0, 3}, {3, 12, 21, 30}}, fullRows},
        {"narrower than a corner, even", 6, 40, {{0, 3, 0, 3}, {3, 6, 27, 30}}, fullRows},
        {"narrower than a corner, odd: the right takes the odd pixel", 7, 40, {{0, 3, 0, 3}, {3, 7, 26, 30}},
         fullRows},
        {"one pixel wide", 1, 40, {{0, 1, 29, 30}}, fullRows},
        {"lower than two corners, even", 40, 10, fullCols, {{0, 5, 0, 5}, {5, 10, 25, 30}}},
        {"lower than two corners, odd: the bottom takes the odd pixel", 40, 17, fullCols,
         {{0, 8, 0, 8}, {8, 17, 21, 30}}},
        {"empty", 0, 40, {}, fullRows},
    };
    for (const NineSliceCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        NineSliceCell cells[NINE_SLICE_CELL_COUNT];
        // The origin is away from zero so that the test can tell destinations, which include it,
        // from sources, which do not.
        int count = NineSliceGetCells(Vec2{30.0f, 30.0f}, RectSetXYWH(200.0f, 100.0f, c.mW, c.mH), cells);
        // Stops here on a wrong count, since the loops below would read cells the call did not
        // fill. An empty rectangle must give 0.
        ASSERT_EQ(count, (int)(c.mCols.size() * c.mRows.size()));
        int i = 0;
        for (const SliceSpan& row : c.mRows)
        {
            for (const SliceSpan& col : c.mCols)
            {
                // Cells come row by row from the top, and left to right within a row.
                const NineSliceCell& cell = cells[i++];
                EXPECT_EQ(cell.mDest.x0, 200.0f + col.mDest0);
                EXPECT_EQ(cell.mDest.x1, 200.0f + col.mDest1);
                EXPECT_EQ(cell.mDest.y0, 100.0f + row.mDest0);
                EXPECT_EQ(cell.mDest.y1, 100.0f + row.mDest1);
                EXPECT_EQ(cell.mSource.x0, col.mSource0);
                EXPECT_EQ(cell.mSource.x1, col.mSource1);
                EXPECT_EQ(cell.mSource.y0, row.mSource0);
                EXPECT_EQ(cell.mSource.y1, row.mSource1);
            }
        }
    }
}

} // namespace
