#include "BenchShell.h"

#include "Windows/WindowsApp.h"
#include "app/App.h"

#include "WinMain.h"
#include "WinUser.h"

bool BenchShellStart(void (*registerApp)(), int argumentCount, const char** arguments)
{
    PlatformSetArguments(argumentCount, (char**)arguments);
    RegisterGameWindowClass(nullptr);
    int exitCode = 0;
    return InitInstance(nullptr, 1, registerApp, &exitCode);
}

void BenchShellStop()
{
    // The application shuts down as its window closes; one started without a window is told to quit.
    if (gpAppData != nullptr)
    {
        if (gMainWindow != nullptr)
            DestroyWindow(gMainWindow);
        else
            PostQuitMessage(0);
        WindowsAppRunMessageLoop();
    }
    PlatformDisposeInterfaces();
    PlatformSetArguments(0, nullptr);
}
