/*
 * Checks when a button reports hover, using the real pointer position rather than the coordinates
 * of posted events. A test moves the pointer, runs one input frame through Update and reads the
 * button's flags. The button is shared between the frames of a test, so a press blocked in one
 * frame still counts in the next.
 */
#include "app/UIButton.h"

#include "app/App.h"
#include "app/Input.h"
#include "support/TestShell.h"

#include "WinUser.h"

#include <gtest/gtest.h>

namespace
{

// Hover follows the real pointer over the window.
class UIButtonHover : public ShellWindowTest
{
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here.
        if (IsSkipped() || HasFatalFailure())
            return;
        AppSetActive(true);
        mButton.mPos = Vec2{100.0f, 50.0f};
        mButton.mDims = Vec2{40.0f, 20.0f};
    }

    // Plays one frame: events and held buttons go in before the button looks, and the clear keeps
    // them out of the next frame.
    void Update(std::vector<InputData> events, bool leftHeld)
    {
        for (const InputData& event : events)
            InputPost(&event);
        InputSetMouseButtons(leftHeld ? 1 : 0);
        mButton.Update();
        InputClear();
    }

    UIButton mButton;
};

InputData Mouse(int type, float x, float y)
{
    return InputData{type, 0, 0, 0, Vec2{x, y}, false};
}

TEST_F(UIButtonHover, PointerOverTheButtonHovers)
{
    ASSERT_TRUE(WarpTo(110, 60));
    Update({}, false);
    EXPECT_TRUE(mButton.mHover);
    // The button covers x from 100 up to 140, and 140 itself is already outside.
    ASSERT_TRUE(WarpTo(140, 60));
    Update({}, false);
    EXPECT_FALSE(mButton.mHover);
}

TEST_F(UIButtonHover, PressBegunOutsideSuppressesHoverUntilReleased)
{
    ASSERT_TRUE(WarpTo(110, 60));
    Update({Mouse(INPUT_LBUTTON_DOWN, 10.0f, 10.0f)}, true);
    EXPECT_FALSE(mButton.mHover);
    EXPECT_TRUE(mButton.mPressBlocked);

    // The release lands on the button but is no click, because the press began at (10, 10); hover
    // returns in the same update.
    Update({Mouse(INPUT_LBUTTON_UP, 110.0f, 60.0f)}, false);
    EXPECT_FALSE(mButton.mClicked);
    EXPECT_TRUE(mButton.mHover);
}

// The X server's own pointer leaving the window across a button at its edge: SDL reports the
// crossing clamped to the edge, inside the button, yet the button goes dark.
TEST_F(UIButtonHover, PointerLeavingTheWindowTurnsTheHoverOff)
{
    // The buttons lie flush with a 1024 × 768 window: 984 + 40 = 1024 and 748 + 20 = 768.
    const struct
    {
        const char* mLabel;
        Vec2 mButton;
        POINT mInside;
        POINT mOutside;
    } cases[] = {
        {"left", {0.0f, 300.0f}, {10, 310}, {-30, 310}},
        {"right", {984.0f, 300.0f}, {1014, 310}, {1054, 310}},
        {"top", {500.0f, 0.0f}, {510, 5}, {510, -20}},
        {"bottom", {500.0f, 748.0f}, {510, 763}, {510, 798}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        mButton.mPos = c.mButton;
        ASSERT_TRUE(TestShellXMove(c.mInside.x, c.mInside.y));
        Update({}, false);
        EXPECT_TRUE(mButton.mHover);
        ASSERT_TRUE(TestShellXMoveOut(c.mOutside.x, c.mOutside.y));
        Update({}, false);
        EXPECT_FALSE(mButton.mHover);
    }
}

} // namespace
