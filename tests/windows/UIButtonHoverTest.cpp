#include "app/UIButton.h"

#include "app/App.h"
#include "app/Input.h"
#include "support/TestShell.h"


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
        if (IsSkipped() || HasFatalFailure())
            return;
        AppSetActive(true);
        mButton.mPos = Vec2{100.0f, 50.0f};
        mButton.mDims = Vec2{40.0f, 20.0f};
    }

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

    Update({Mouse(INPUT_LBUTTON_UP, 110.0f, 60.0f)}, false);
    EXPECT_FALSE(mButton.mClicked);
    EXPECT_TRUE(mButton.mHover);
}

} // namespace
