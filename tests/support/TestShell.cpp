#include "TestShell.h"

#include "Windows/EditorWindow.h"
#include "Windows/WindowsApp.h"
#include "app/App.h"

#include "WinMain.h"
#include "WinUser.h"
#include "WinWindowRecord.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

static RecordingApp* gpShellApp = nullptr;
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
    {
        if (EditorFilterMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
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

bool TestShellWarpTo(int x, int y)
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

bool TestShellClick(int x, int y)
{
    if (!TestShellWarpTo(x, y))
        return false;
    PostMessageW(gMainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM((WORD)x, (WORD)y));
    PostMessageW(gMainWindow, WM_LBUTTONUP, 0, MAKELPARAM((WORD)x, (WORD)y));
    return true;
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
