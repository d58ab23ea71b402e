#include "TestShell.h"

#include "Windows/WindowsApp.h"
#include "app/App.h"

#include "WinMain.h"

#include <gtest/gtest.h>

static RecordingApp* gpShellApp = nullptr;
static std::vector<const char*> gShellArguments;

static void sRegisterShellApp()
{
    AppSetInterface(gpShellApp);
}

bool TestShellStart(RecordingApp* pApp, std::vector<const char*> arguments)
{
    TestClockStart();
    gpShellApp = pApp;
    gShellArguments = std::move(arguments);
    PlatformSetArguments((int)gShellArguments.size(), (char**)gShellArguments.data());
    RegisterGameWindowClass(nullptr);
    int exitCode = -1;
    bool started = InitInstance(nullptr, SW_SHOWNORMAL, sRegisterShellApp, &exitCode);
    EXPECT_EQ(exitCode, started ? 0 : 1);
    return started;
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
