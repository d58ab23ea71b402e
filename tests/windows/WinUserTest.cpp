// The pointer stand-ins over the real window under the test display.
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "render/GraphicsInterface.h"
#include "support/TestShell.h"

#include "WinUser.h"

#include <gtest/gtest.h>

namespace
{

using WinUser = ShellWindowTest;

POINT ClientOrigin()
{
    POINT origin = {0, 0};
    EXPECT_TRUE(ClientToScreen(gMainWindow, &origin));
    return origin;
}

// The full-screen switch moves the window's place as SDL reports it with no motion of the pointer
// over the window: ScreenToClient turns GetCursorPos back into the pointer's point of the window
// at once, both ways.
TEST_F(WinUser, CursorKeepsItsPointOfTheWindowThroughTheFullScreenSwitch)
{
    ASSERT_TRUE(TestShellXMove(300, 200));
    POINT windowed = ClientOrigin();
    for (bool fullScreen : {true, false})
    {
        SCOPED_TRACE(fullScreen ? "into full screen" : "back to the window");
        gAppInterface->mFullScreen = fullScreen;
        gGraphicsInterface->ApplyFullScreen();
        POINT origin = ClientOrigin();
        EXPECT_EQ(origin.x != windowed.x || origin.y != windowed.y, fullScreen) << "the window's place";
        POINT point = {};
        ASSERT_TRUE(GetCursorPos(&point));
        ASSERT_TRUE(ScreenToClient(gMainWindow, &point));
        EXPECT_EQ(point.x, 300);
        EXPECT_EQ(point.y, 200);
    }
}

} // namespace
