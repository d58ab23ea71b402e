// Full screen through the program's window on both back ends, with keys as the X server sends
// them, quickly and as a slow hand gives them: Alt+Enter on the title toggles full screen and
// nothing else, and the window comes back at its first size.
#include "RealGame.h"

#include "support/TestShell.h"

#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "code/GameApp.h"

#include "WinUser.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class FullScreenPlay : public RealGameTest
{
protected:
    FullScreenPlay() : RealGameTest("full-screen-play", 2) {}

    // Each key taken before the next, the full screen toggled while both are down, Enter held
    // until the keyboard repeats it and Alt let go first, so that Enter repeats without it.
    void SlowAltEnter()
    {
        ASSERT_TRUE(TestShellXKey("alt", true));
        Idle(4);
        ASSERT_TRUE(TestShellXKey("Return", true));
        Idle(4);
        ASSERT_TRUE(TestShellXAwaitRepeat()) << "the test display repeats no held key";
        ASSERT_TRUE(TestShellXKey("alt", false));
        ASSERT_TRUE(TestShellXAwaitRepeat());
        ASSERT_TRUE(TestShellXKey("Return", false));
    }

    static RECT ClientRect()
    {
        RECT client = {};
        GetClientRect(gMainWindow, &client);
        return client;
    }
};

TEST_F(FullScreenPlay, AltEnterOnTheTitleTogglesFullScreenOnlyAndTheWindowComesBackWhole)
{
    const struct
    {
        const char* label;
        std::vector<const char*> arguments;
    } cases[] = {
        {"the default back end", {"gorb"}},
        {"OpenGL", {"gorb", "-opengl"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Restart(c.arguments);
        ASSERT_FALSE(HasFatalFailure());
        RunToTheTitle();
        ASSERT_FALSE(HasFatalFailure());
        Idle(40);
        RECT before = ClientRect();
        ASSERT_EQ(before.right, gAppInterface->mWidth);
        ASSERT_EQ(before.bottom, gAppInterface->mHeight);
        // The keyboard goes where the pointer is: the server has no window manager.
        ASSERT_TRUE(TestShellWarpTo(300, 300));

        ASSERT_TRUE(TestShellXKeys("alt+Return"));
        Idle(20);
        EXPECT_TRUE(gAppInterface->mFullScreen);
        EXPECT_EQ(gGameApp->mode, GAME_MODE_TITLE);
        EXPECT_EQ(gGameApp->requestedMode, 0) << "Alt+Enter started the adventure";

        SlowAltEnter();
        ASSERT_FALSE(HasFatalFailure());
        Idle(20);
        EXPECT_FALSE(gAppInterface->mFullScreen);
        EXPECT_EQ(gGameApp->mode, GAME_MODE_TITLE);
        EXPECT_EQ(gGameApp->requestedMode, 0);
        RECT after = ClientRect();
        EXPECT_EQ(after.right, before.right);
        EXPECT_EQ(after.bottom, before.bottom);
    }
}

}   // namespace
