#include "TestShell.h"

#include "Windows/WindowsApp.h"
#include "app/App.h"
#include "support/ChildRun.h"

#include "WinMain.h"
#include "WinUser.h"
#include "WinWindowRecord.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

static RecordingApp* gpShellApp = nullptr;

bool TestShellAwaitDisplay(int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;)
    {
        Display* pDisplay = XOpenDisplay(nullptr);
        if (pDisplay != nullptr)
        {
            XCloseDisplay(pDisplay);
            return true;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

static std::vector<const char*> gShellArguments;

static void sRegisterShellApp()
{
    AppSetInterface(gpShellApp);
}

bool TestShellStart(RecordingApp* pApp, std::vector<const char*> arguments)
{
    gpShellApp = pApp;
    return TestShellStartApp(sRegisterShellApp, std::move(arguments));
}

bool TestShellStartApp(void (*registerApp)(), std::vector<const char*> arguments)
{
    TestClockStart();
    gShellArguments = std::move(arguments);
    PlatformSetArguments((int)gShellArguments.size(), (char**)gShellArguments.data());
    RegisterGameWindowClass(nullptr);
    int exitCode = -1;
    bool started = InitInstance(nullptr, SW_SHOWNORMAL, registerApp, &exitCode);
    EXPECT_EQ(exitCode, started ? 0 : 1);
    return started;
}

void TestShellRunSteps(int steps)
{
    TestClockAdvanceMs(steps * APP_STEP_MS);
    MSG msg = {};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        WindowsAppTakeMessage(&msg);
    AppUpdate();
}

void TestShellPressKey(int virtualKey, int character)
{
    PostMessageW(gMainWindow, WM_KEYDOWN, (WPARAM)virtualKey, 1);
    if (character != 0)
        PostMessageW(gMainWindow, WM_CHAR, (WPARAM)character, 1);
    PostMessageW(gMainWindow, WM_KEYUP, (WPARAM)virtualKey, 1 | KF_REPEAT_BIT | KF_UP_BIT);
}

void TestShellStop()
{
    if (gpAppData != nullptr)
    {
        if (gMainWindow != nullptr)
            DestroyWindow(gMainWindow);
        else
            PostQuitMessage(0);
        EXPECT_EQ(WindowsAppRunMessageLoop(), 0);
    }
    PlatformDisposeInterfaces();
    PlatformSetArguments(0, nullptr);
    TestClockStop();
    for (int key = 0; key < 256; key++)
        PlatformSetKeyDown(key, false);
}

void ShellWindowTest::SetUp()
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    ASSERT_TRUE(TestShellStart(&mApp, {"gorb"}));
    SDL_SetWindowPosition(gMainWindow->mSdlWindow, 40, 30);
    SDL_PumpEvents();
}

void ShellWindowTest::TearDown()
{
    TestShellStop();
}

// Takes the server's events into the window's queue until the condition holds, for as long as a
// busy machine may take to deliver them: a minute of wall time, at the most, by default.
static bool sPumpUntil(const std::function<bool()>& done, Uint64 limitMs = 60000)
{
    for (const Uint64 end = SDL_GetTicks64() + limitMs;;)
    {
        PlatformPumpSdlEvents();
        if (done())
            return true;
        if (SDL_GetTicks64() >= end)
            return false;
        SDL_Delay(2);
    }
}

static bool sPointerAt(int x, int y)
{
    POINT point;
    return GetCursorPos(&point) && ScreenToClient(gMainWindow, &point) && point.x == x && point.y == y;
}

// A move to where the server's pointer already stands sends no event, and the program only
// knows the pointer from its events: such a move first goes to the next pixel.
static bool sServerPointerAt(POINT screen)
{
    int x, y;
    SDL_GetGlobalMouseState(&x, &y);
    return x == screen.x && y == screen.y;
}

static int sBesideX(int x)
{
    return x > 0 ? x - 1 : x + 1;
}

bool TestShellWarpTo(int x, int y)
{
    POINT screen = {x, y};
    if (ClientToScreen(gMainWindow, &screen) && sServerPointerAt(screen))
    {
        SDL_WarpMouseInWindow(gMainWindow->mSdlWindow, sBesideX(x), y);
        if (!sPumpUntil([&] { return sPointerAt(sBesideX(x), y); }))
            return false;
    }
    SDL_WarpMouseInWindow(gMainWindow->mSdlWindow, x, y);
    return sPumpUntil([&] { return sPointerAt(x, y); });
}

// xdotool with these arguments, in a bounded child.
static bool sXdotool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    return ChildRunProgram(arguments) == 0;
}

static bool sXMoveUntil(int x, int y, const std::function<bool()>& taken)
{
    POINT point = {x, y};
    if (!ClientToScreen(gMainWindow, &point))
        return false;
    return sXdotool({"mousemove", std::to_string(point.x), std::to_string(point.y)}) && sPumpUntil(taken);
}

bool TestShellXMove(int x, int y)
{
    POINT screen = {x, y};
    if (ClientToScreen(gMainWindow, &screen) && sServerPointerAt(screen) &&
        !sXMoveUntil(sBesideX(x), y, [x, y] { return sPointerAt(sBesideX(x), y); }))
        return false;
    return sXMoveUntil(x, y, [x, y] { return sPointerAt(x, y); });
}

bool TestShellXMoveOut(int x, int y)
{
    return sXMoveUntil(x, y, [] { return SDL_GetMouseFocus() != gMainWindow->mSdlWindow; });
}

bool TestShellXButton(bool down)
{
    if (!sXdotool({down ? "mousedown" : "mouseup", "1"}))
        return false;
    return sPumpUntil([&] { return ((SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0) == down; });
}

bool TestShellClick(int x, int y)
{
    if (!TestShellWarpTo(x, y))
        return false;
    PostMessageW(gMainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM((WORD)x, (WORD)y));
    PostMessageW(gMainWindow, WM_LBUTTONUP, 0, MAKELPARAM((WORD)x, (WORD)y));
    return true;
}

static int sKeysHeld()
{
    int count = 0;
    const Uint8* pKeys = SDL_GetKeyboardState(&count);
    int held = 0;
    for (int i = 0; i < count; i++)
        held += pKeys[i] != 0 ? 1 : 0;
    return held;
}

// A tap's keys stay down while xdotool starts again to let them go, on a busy machine longer than
// the server waits before it repeats a held key, and each repeat is one more press to the program
// (a second F11 closes the Game Editor the first opened): the server repeats no key during a tap,
// as it repeats none of a hand's quick tap.
static bool sWithoutAutorepeat(const std::function<bool()>& tap)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
        return false;
    XKeyboardState before;
    XGetKeyboardControl(pDisplay, &before);
    XAutoRepeatOff(pDisplay);
    XSync(pDisplay, False);
    bool tapped = tap();
    if (before.global_auto_repeat == AutoRepeatModeOn)
        XAutoRepeatOn(pDisplay);
    XCloseDisplay(pDisplay);
    return tapped;
}

bool TestShellXKeys(const char* combination)
{
    int keys = 1;
    for (const char* p = combination; *p != 0; p++)
        keys += *p == '+' ? 1 : 0;
    return sWithoutAutorepeat([&] {
        return sXdotool({"keydown", combination}) && sPumpUntil([&] { return sKeysHeld() == keys; }) &&
               sXdotool({"keyup", combination}) && sPumpUntil([] { return sKeysHeld() == 0; });
    });
}

bool TestShellXKey(const char* key, bool down)
{
    int held = sKeysHeld() + (down ? 1 : -1);
    return sXdotool({down ? "keydown" : "keyup", key}) && sPumpUntil([held] { return sKeysHeld() == held; });
}

static int SDLCALL sCountRepeat(void* pCount, SDL_Event* pEvent)
{
    if (pEvent->type == SDL_KEYDOWN && pEvent->key.repeat != 0)
        ++*(int*)pCount;
    return 0;
}

// The server starts repeating after its delay (two thirds of a second by default); a busy machine
// may take far longer.
bool TestShellXAwaitRepeat()
{
    int repeats = 0;
    SDL_AddEventWatch(sCountRepeat, &repeats);
    bool repeated = sPumpUntil([&repeats] { return repeats > 0; });
    SDL_DelEventWatch(sCountRepeat, &repeats);
    return repeated;
}

int TestShellRunTool(std::vector<const char*> arguments, std::string* pErrors)
{
    static RecordingApp sApp;
    arguments.insert(arguments.begin(), "gorb");
    PlatformSetArguments((int)arguments.size(), (char**)arguments.data());
    RegisterGameWindowClass(nullptr);
    int exitCode = -1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(InitInstance(nullptr, SW_SHOWNORMAL, [] { AppSetInterface(&sApp); }, &exitCode));
    *pErrors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gMainWindow, nullptr);
    TestShellStop();
    return exitCode;
}
