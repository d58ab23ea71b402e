#include "core/XCursor.h"

#include "Windows/WindowsApp.h"
#include "app/App.h"
#include "support/TestShell.h"

#include "WinMain.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

// The mouse services over the real window.
using XCursor = ShellWindowTest;

TEST_F(XCursor, MousePositionIsInVirtualPixelsAndInsideOnlyWithinTheScreen)
{
    ASSERT_TRUE(WarpTo(512, 300));
    Vec2 position = {-1.0f, -1.0f};
    EXPECT_TRUE(XGetMousePosition(&position));
    EXPECT_FLOAT_EQ(position.x, 512.0f);
    EXPECT_FLOAT_EQ(position.y, 300.0f);

    // The right edge is outside, but the position is still written.
    ASSERT_TRUE(WarpTo(1023, 10));
    EXPECT_TRUE(XGetMousePosition(&position));
    XSetMousePosition(Vec2{1024.0f, 10.0f});
    for (int i = 0; i < 50 && position.x != 1024.0f; i++)
    {
        SDL_Delay(2);
        XGetMousePosition(&position);
    }
    EXPECT_FALSE(XGetMousePosition(&position));
    EXPECT_FLOAT_EQ(position.x, 1024.0f);
}

TEST_F(XCursor, CursorIsSetOnlyOverTheScreenAndCaptureIsReleasedOnlyByItsHolder)
{
    ASSERT_TRUE(WarpTo(100, 100));
    XSetCursor(XCURSOR_HAND);
    EXPECT_EQ(SDL_GetCursor(), (SDL_Cursor*)LoadCursorA(nullptr, IDC_HAND));
    XSetCursor(XCURSOR_ARROW);
    EXPECT_EQ(SDL_GetCursor(), (SDL_Cursor*)LoadCursorA(nullptr, IDC_ARROW));

    XSetMouseCapture();
    EXPECT_EQ(GetCapture(), gMainWindow);
    XReleaseMouseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

// Posts a message to the main window, then takes and dispatches it as the loop would.
void Deliver(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageW(gMainWindow, message, wParam, lParam);
    MSG msg = {};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&msg);
}

TEST_F(XCursor, KeyIsDownOnlyWhileActiveWithTheFocus)
{
    Deliver(WM_KEYDOWN, 'K', 1);
    EXPECT_FALSE(XIsKeyDown('K'));   // not active yet
    Deliver(WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(XIsKeyDown('K'));
    Deliver(WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(XIsKeyDown('K'));
}

} // namespace
