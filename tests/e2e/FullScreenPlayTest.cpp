// Full screen through the program's window on both back ends, with keys as the X server sends
// them, quickly and as a slow hand gives them: Alt+Enter on the title toggles full screen and
// nothing else, and the window comes back at its first size. The server has no window manager, so
// the window keeps its size in full screen, and the picture fits the size it has.
#include "RealGame.h"

#include "support/Shots.h"
#include "support/TestShell.h"

#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "code/GameApp.h"

#include "WinDisplay.h"
#include "WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{

struct BackEnd
{
    const char* label;
    std::vector<const char*> arguments;   // the program's command line
    const char* shot;                     // of its title in full screen
};

const BackEnd kBackEnds[] = {
    {"the default back end", {"gorb"}, "full_screen_title"},
    {"OpenGL", {"gorb", "-opengl"}, "full_screen_title_gl"},
};

class FullScreenPlay : public RealGameTest
{
protected:
    FullScreenPlay() : RealGameTest("full-screen-play", 2) {}

    // The program started again on the back end, until its title shows.
    void StartToTheTitle(const BackEnd& backEnd)
    {
        Restart(backEnd.arguments);
        ASSERT_FALSE(HasFatalFailure());
        RunToTheTitle();
    }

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

// The window as the server shows it, whatever size it has.
struct WindowPicture
{
    std::vector<uint8_t> mRgb;
    int mWidth = 0;
    int mHeight = 0;

    bool Read() { return TestReadWindow(&mRgb, &mWidth, &mHeight) && mWidth > 0 && mHeight > 0; }
    const uint8_t* At(int x, int y) const { return &mRgb[((size_t)y * (size_t)mWidth + (size_t)x) * 3]; }
};

// Of a grid of points over the game's picture, those that show in full the colour they had in
// the window at its first size, where the picture filled it.
int PointsShownAsBefore(const WindowPicture& windowed, const WindowPicture& full, int* pTotal)
{
    constexpr int kColumns = 32, kRows = 24, kTolerance = 12;
    RECT fit = PlatformPictureRect(RECT{0, 0, full.mWidth, full.mHeight}, windowed.mWidth, windowed.mHeight);
    int shown = 0;
    for (int row = 0; row < kRows; row++)
    {
        for (int column = 0; column < kColumns; column++)
        {
            float u = (column + 0.5f) / kColumns, v = (row + 0.5f) / kRows;
            const uint8_t* pBefore = windowed.At((int)(u * windowed.mWidth), (int)(v * windowed.mHeight));
            const uint8_t* pAfter = full.At(fit.left + (int)(u * (float)(fit.right - fit.left)),
                                            fit.top + (int)(v * (float)(fit.bottom - fit.top)));
            bool same = true;
            for (int c = 0; c < 3; c++)
                same = same && abs(pBefore[c] - pAfter[c]) <= kTolerance;
            shown += same ? 1 : 0;
        }
    }
    *pTotal = kColumns * kRows;
    return shown;
}

TEST_F(FullScreenPlay, AltEnterOnTheTitleTogglesFullScreenOnlyAndTheWindowComesBackWhole)
{
    for (const BackEnd& c : kBackEnds)
    {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(StartToTheTitle(c));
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

// Asked for the whole screen, the window stays as it was (no window manager grants the request):
// the title shows whole in it, as before the switch, not the corner of a picture drawn for the
// screen's size.
TEST_F(FullScreenPlay, InFullScreenThePictureFitsTheSizeTheWindowHas)
{
    for (const BackEnd& c : kBackEnds)
    {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(StartToTheTitle(c));
        // Off every button, so that nothing changes its look with the pointer's place.
        ASSERT_TRUE(TestShellWarpTo(300, 150));
        Idle(40);
        WindowPicture windowed;
        ASSERT_TRUE(windowed.Read());
        ASSERT_EQ(windowed.mWidth, gAppInterface->mWidth);

        ASSERT_TRUE(TestShellXKeys("alt+Return"));
        Idle(20);
        ASSERT_TRUE(gAppInterface->mFullScreen);
        WindowPicture full;
        ASSERT_TRUE(full.Read());
        TestSaveShot(c.shot);
        RECT client = ClientRect();
        EXPECT_EQ(client.right, full.mWidth);
        EXPECT_EQ(client.bottom, full.mHeight);
        int total = 0;
        int shown = PointsShownAsBefore(windowed, full, &total);
        EXPECT_GE(shown, total * 95 / 100) << "of " << total << " points, in a window of " << full.mWidth << " x "
                                           << full.mHeight;

        ASSERT_TRUE(TestShellXKeys("alt+Return"));
        Idle(20);
        EXPECT_FALSE(gAppInterface->mFullScreen);
    }
}

}   // namespace
