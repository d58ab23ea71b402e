// The title as the program shows it when it starts under a pointer that has not moved: wherever
// the window opens, with the pointer over "Start Adventure" when the window shows, the button stays
// in its plain look until the pointer moves.
#include "RealGame.h"

#include "support/ImageFiles.h"
#include "support/PictureFile.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "Windows/WindowsApp.h"
#include "code/GameApp.h"
#include "code/screens/GameDialog.h"
#include "code/screens/Player.h"
#include "code/screens/TitleScreen.h"

#include "WinUser.h"
#include "WinWindowRecord.h"

#include <SDL.h>
#include <SDL_syswm.h>
// X11 last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int STEPS_PER_FRAME = 2;

// The server's pointer at a fraction of the display's width and height.
bool PointerToDisplay(float u, float v)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
        return false;
    int screen = DefaultScreen(pDisplay);
    XWarpPointer(pDisplay, None, DefaultRootWindow(pDisplay), 0, 0, 0, 0, (int)(DisplayWidth(pDisplay, screen) * u),
                 (int)(DisplayHeight(pDisplay, screen) * v));
    XSync(pDisplay, False);
    XCloseDisplay(pDisplay);
    return true;
}

// The server's pointer moved to a point of the window without the program seeing the move, as if
// it had stood there when the window opened: SDL's motion events are dropped as they come, until
// SDL's own record of the pointer, which they update, shows the point (within a minute: a busy
// machine may be slow to deliver them).
bool PointerToUnseen(POINT client)
{
    SDL_WarpMouseInWindow(gMainWindow->mSdlWindow, client.x, client.y);
    for (const Uint64 end = SDL_GetTicks64() + 60000; SDL_GetTicks64() < end;)
    {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
        int x, y;
        SDL_GetMouseState(&x, &y);
        if (SDL_GetMouseFocus() == gMainWindow->mSdlWindow && x == client.x && y == client.y)
            return true;
        SDL_Delay(5);
    }
    return false;
}

bool Inside(POINT p, const UIButton& button)
{
    return p.x >= button.mPos.x && p.x < button.mPos.x + button.mDims.x && p.y >= button.mPos.y &&
           p.y < button.mPos.y + button.mDims.y;
}

class TitlePlay : public RealGameTest
{
protected:
    TitlePlay() : RealGameTest("title-play", STEPS_PER_FRAME) {}

    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        ASSERT_TRUE(PointerToDisplay(0.5f, 0.5f));
        RealGameTest::SetUp();
    }

    // Where the server's pointer stands in the window's client pixels, asked of the server: SDL
    // answers the place its last events gave, from before a move another client made.
    static POINT ServerPointer()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        Window root, child;
        int rootX, rootY, x = -1, y = -1;
        unsigned mask;
        EXPECT_TRUE(SDL_GetWindowWMInfo(gMainWindow->mSdlWindow, &info) && info.subsystem == SDL_SYSWM_X11 &&
                    XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x,
                                  &y, &mask));
        return POINT{x, y};
    }

    // The window's colours at the points, after a few more frames.
    std::vector<ColorRgbaI> ReadColors(const std::vector<POINT>& points)
    {
        Idle(4 * mStepsPerFrame);
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        EXPECT_TRUE(TestReadWindow(&rgb, &width, &height));
        std::vector<ColorRgbaI> colors;
        for (POINT p : points)
        {
            bool inside = p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
            const uint8_t* pPixel = inside ? &rgb[((size_t)p.y * (size_t)width + (size_t)p.x) * 3] : nullptr;
            colors.push_back(inside ? ColorRgbaI{pPixel[0], pPixel[1], pPixel[2], 255} : ColorRgbaI{});
        }
        return colors;
    }
};

// The parts of r outside the panel: the rows above and below it, then beside it in the rows between.
std::vector<RectF> PartsOutside(RectF r, RectF panel)
{
    const float top = std::max(r.y0, panel.y0), bottom = std::min(r.y1, panel.y1);
    if (top >= bottom || r.x1 <= panel.x0 || r.x0 >= panel.x1)
        return {r};
    std::vector<RectF> parts;
    if (r.y0 < panel.y0)
        parts.push_back({r.x0, r.y0, r.x1, panel.y0});
    if (r.y1 > panel.y1)
        parts.push_back({r.x0, panel.y1, r.x1, r.y1});
    if (r.x0 < panel.x0)
        parts.push_back({r.x0, top, panel.x0, bottom});
    if (r.x1 > panel.x1)
        parts.push_back({panel.x1, top, r.x1, bottom});
    return parts;
}

bool Near(ColorRgbaI a, ColorRgbaI b)
{
    return abs(a.r - b.r) <= 2 && abs(a.g - b.g) <= 2 && abs(a.b - b.b) <= 2;
}

// The window opens under the pointer (the display's middle, where a server without a window
// manager puts the window's middle) or away from it (a corner), when the pointer is then brought
// over the button unseen.
TEST_F(TitlePlay, StartAdventureIsPlainUntilThePointerMoves)
{
    // The face of the gold button, clear of its corners and its label. The pictures are the
    // program's memory, given back before it starts again.
    ColorRgbaI plainFace = {}, hoveredFace = {};
    {
        PictureFile plain((RepositoryFolder() / "res/dialog/gold_button.png").string());
        PictureFile hovered((RepositoryFolder() / "res/dialog/gold_button_over.png").string());
        ASSERT_TRUE(plain.Read() && hovered.Read());
        plainFace = plain.At(plain.Width() / 2, plain.Height() / 2);
        hoveredFace = hovered.At(hovered.Width() / 2, hovered.Height() / 2);
    }
    ASSERT_FALSE(Near(plainFace, hoveredFace));
    const std::vector<POINT> face = {{400, 350}, {620, 350}, {400, 445}, {620, 445}};

    const struct
    {
        const char* label;
        float u, v;   // the pointer on the display as the window opens
    } cases[] = {
        {"the display's middle", 0.5f, 0.5f},
        {"a corner", 0.01f, 0.01f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The first opened as the fixture started the program.
        if (&c != &cases[0])
        {
            ASSERT_TRUE(PointerToDisplay(c.u, c.v));
            Restart({"gorb"});
            ASSERT_FALSE(HasFatalFailure());
        }
        RunToTheTitle();
        ASSERT_FALSE(HasFatalFailure());
        UIButton& start = gGameApp->titleScreen->mStartButton;
        if (!Inside(ServerPointer(), start))
        {
            POINT middle = {(LONG)(start.mPos.x + start.mDims.x / 2), (LONG)(start.mPos.y + start.mDims.y / 2)};
            ASSERT_TRUE(PointerToUnseen(middle));
        }
        POINT pointer = ServerPointer();
        ASSERT_TRUE(Inside(pointer, start)) << "the pointer at (" << pointer.x << ", " << pointer.y << ")";

        Idle(2 * mStepsPerFrame);
        EXPECT_FALSE(start.mHover);
        std::vector<ColorRgbaI> still = ReadColors(face);
        TestSaveShot("title_still_pointer");
        for (size_t i = 0; i < face.size(); i++)
            EXPECT_TRUE(Near(still[i], plainFace)) << still[i] << " at (" << face[i].x << ", " << face[i].y << ")";

        ASSERT_TRUE(TestShellXMove(pointer.x + 10, pointer.y));
        Idle(2 * mStepsPerFrame);
        EXPECT_TRUE(start.mHover);
        std::vector<ColorRgbaI> moved = ReadColors(face);
        for (size_t i = 0; i < face.size(); i++)
            EXPECT_TRUE(Near(moved[i], hoveredFace)) << moved[i] << " at (" << face[i].x << ", " << face[i].y << ")";
    }
}

// A button the pointer stands on as its click brings up the dialog goes plain under it with the
// rest of the title: not hovered, and where the dialog leaves it in sight, dimmed evenly.
TEST_F(TitlePlay, TheButtonThatBroughtUpTheDialogIsNotHoveredUnderIt)
{
    RunToTheTitle();
    TitleScreen* pTitle = gGameApp->titleScreen;
    // A player who has started the league sees both buttons.
    gPlayer->mLevel = 2;
    gPlayer->mAdventureStarted = 1;
    pTitle->UpdateButtons();
    GameDialog* pDialog = pTitle->mpDialog;
    const struct
    {
        const char* label;
        UIButton* pButton;
        const char* shot;
        bool partSeen;   // some of the button outside the dialog's panel
    } cases[] = {
        {"Reset Player", &pTitle->mResetPlayerButton, "title_reset_player_dialog", true},
        // Wholly under the panel: the case checks the hover state only.
        {"New Adventure", &pTitle->mNewAdventureButton, "title_new_adventure_dialog", false},
    };
    const POINT away = {200, 150};   // on no button
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.pButton->mHidden);
        const RectF button = {c.pButton->mPos.x, c.pButton->mPos.y, c.pButton->mPos.x + c.pButton->mDims.x,
                              c.pButton->mPos.y + c.pButton->mDims.y};
        const Vec2 middle = RectCenter(button);
        ASSERT_TRUE(TestShellXMove((int)middle.x, (int)middle.y));
        Idle(2 * mStepsPerFrame);
        ASSERT_TRUE(c.pButton->mHover);
        ASSERT_TRUE(TestShellXButton(true));
        ASSERT_TRUE(TestShellXButton(false));
        ASSERT_TRUE(RunUntil(100, [&] { return pDialog->mVisible; }));
        EXPECT_FALSE(c.pButton->mHover);
        std::vector<uint8_t> under = ReadWindow();
        TestSaveShot(c.shot);
        EXPECT_FALSE(c.pButton->mHover);

        ASSERT_TRUE(TestShellXMove((int)away.x, (int)away.y));
        Key('N');
        ASSERT_TRUE(RunUntil(100, [&] { return !pDialog->mVisible; }));
        EXPECT_EQ(gGameApp->requestedMode, GAME_MODE_NONE);
        std::vector<uint8_t> plain = ReadWindow();
        ASSERT_FALSE(under.empty() || plain.empty());
        const RectF panel = {pDialog->mPos.x, pDialog->mPos.y, pDialog->mPos.x + pDialog->mSize.x,
                             pDialog->mPos.y + pDialog->mSize.y};
        int pixels = 0, dimmed = 0;
        for (RectF part : PartsOutside(button, panel))
        {
            pixels += ((int)part.x1 - (int)part.x0) * ((int)part.y1 - (int)part.y0);
            dimmed += PixelsDimmedFrom(under, plain, part, GAME_DIALOG_DIM_ALPHA);
        }
        if (!c.partSeen)
        {
            EXPECT_EQ(pixels, 0) << "the button shows beside the panel";
            continue;
        }
        ASSERT_GT(pixels, 0);
        EXPECT_GE(dimmed, pixels * 99 / 100);
    }
}

}   // namespace
