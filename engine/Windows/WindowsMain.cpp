// The process entry of the program; everything it runs lives in the engine library.
#include "WindowsApp.h"

#include "code/GameApp.h"
#include "core/XCallStack.h"

#include "WinMain.h"

#include <cstring>
#include <vector>

// The crash report's copy of the program only names the frames it is handed.
static bool sIsCrashReportCopy()
{
    return PlatformArgumentCount() > 1 && strcmp(PlatformArgument(1), XCALLSTACK_COPY_SWITCH) == 0;
}

static int sLogHandedFrames()
{
    std::vector<const char*> arguments;
    for (int i = 2; i < PlatformArgumentCount(); i++)
        arguments.push_back(PlatformArgument(i));
    return XCallStackLogHandedFrames((int)arguments.size(), arguments.data());
}

int WinMain(HINSTANCE instance, HINSTANCE, char*, int showCommand)
{
    if (sIsCrashReportCopy())
        return sLogHandedFrames();
    RegisterGameWindowClass(instance);
    int exitCode = 0;
    if (!InitInstance(instance, showCommand, GameAppRegisterAppInterface, &exitCode))
        return exitCode;
    exitCode = WindowsAppRunMessageLoop();
    PlatformDisposeInterfaces();
    return exitCode;
}
