// The process entry of the program.
#include "Dx9GraphicsInterface.h"
#include "OpenGLInterface.h"
#include "WindowsApp.h"
#include "WindowsSoundInterface.h"
#include "WinsockNetworkInterface.h"

#include "app/App.h"
#include "code/GameApp.h"

#include "WinMain.h"
#include "WinProcess.h"

#include <cstring>

// Until the window exists the spine runs this many frames of real time, then shuts down.
static const int kWindowlessRunMs = 1000;

static bool sHasArgument(const char* argument)
{
    for (int i = 1; i < PlatformArgumentCount(); i++)
    {
        if (strcmp(PlatformArgument(i), argument) == 0)
            return true;
    }
    return false;
}

static void sPlatformCreateInterfaces(bool useOpenGL)
{
    gNetworkInterface = new WinsockNetworkInterface();
    gSoundInterface = new WindowsSoundInterface();
    if (useOpenGL)
        gGraphicsInterface = new OpenGLInterface();
    else
        gGraphicsInterface = new Dx9GraphicsInterface();
}

int WinMain(HINSTANCE, HINSTANCE, char*, int)
{
    GameAppRegisterAppInterface();
    sPlatformCreateInterfaces(sHasArgument("-opengl"));
    AppInitialize();
    AppSetActive(true);
    for (int elapsed = 0; elapsed < kWindowlessRunMs; elapsed += 10)
    {
        AppUpdate();
        Sleep(10);
    }
    AppShutdown();
    delete gSoundInterface;
    delete gNetworkInterface;
    gSoundInterface = nullptr;
    gNetworkInterface = nullptr;
    return 0;
}
