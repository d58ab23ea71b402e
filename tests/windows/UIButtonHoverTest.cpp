#include "app/UIButton.h"

#include "Windows/WindowsApp.h"
#include "app/App.h"
#include "app/Input.h"
#include "support/TestShell.h"

#include "WinUser.h"
#include "WinWindowRecord.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

// Hover follows the real pointer over the window, placed at a known spot on the test display.
class UIButtonHover : public testing::Test
{
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        ASSERT_TRUE(TestShellStart(&mApp, {"gorb"}));
        SDL_SetWindowPosition(gMainWindow->mSdlWindow, 40, 30);
        SDL_PumpEvents();
        AppSetActive(true);
        mButton.mPos = Vec2{100.0f, 50.0f};
        mButton.mDims = Vec2{40.0f, 20.0f};
    }

    void TearDown() override { TestShellStop(); }

    // Moves the pointer to a point of the client area and waits until the server reports it there.
    bool WarpTo(int x, int y)
    {
        SDL_WarpMouseInWindow(gMainWindow->mSdlWindow, x, y);
        for (int i = 0; i < 50; i++)
        {
            POINT point;
            if (GetCursorPos(&point) && ScreenToClient(gMainWindow, &point) && point.x == x && point.y == y)
                return true;
            SDL_Delay(2);
        }
        return false;
    }

    void Update(std::vector<InputData> events, bool leftHeld)
    {
        for (const InputData& event : events)
            InputPost(&event);
        InputSetMouseButtons(leftHeld ? 1 : 0);
        mButton.Update();
        InputClear();
    }

    RecordingApp mApp;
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
