// The process entry of the program; everything it runs lives in the engine library.
#include "WindowsApp.h"

#include "code/GameApp.h"

#include "WinMain.h"

int WinMain(HINSTANCE instance, HINSTANCE, char*, int showCommand)
{
    RegisterGameWindowClass(instance);
    int exitCode = 0;
    if (!InitInstance(instance, showCommand, GameAppRegisterAppInterface, &exitCode))
        return exitCode;
    exitCode = WindowsAppRunMessageLoop();
    PlatformDisposeInterfaces();
    return exitCode;
}
