#include "RenderBenchShell.h"

#include "BenchScratch.h"

#include "Windows/GLDupCheck.h"
#include "Windows/OpenGLInterface.h"
#include "Windows/WindowsApp.h"
#include "app/App.h"
#include "app/AppInterface.h"
#include "data/AssetSource.h"
#include "data/DataSystem.h"

#include "WinMain.h"
#include "WinUser.h"

#include <SDL.h>

#include <cstdlib>

static AppInterface gBenchApp;                    // the application both set-ups register
static SDL_Window* gpShellWindow = nullptr;       // set while the shell runs
static SDL_GLContext gShellContext = nullptr;

const std::filesystem::path& RenderBenchTree()
{
    static std::filesystem::path sTree;
    if (!sTree.empty())
        return sTree;
    std::filesystem::path source = GORB_SOURCE_DIR;
    sTree = BenchScratchFolder("render");
    std::filesystem::create_directories(sTree / "res");
    std::filesystem::copy(source / "sys", sTree / "sys", std::filesystem::copy_options::recursive);
    return sTree;
}

bool RenderBenchDataStart()
{
    std::filesystem::current_path(RenderBenchTree());
    gBenchApp.mPackFile = "absent-for-benchmarks.xpack";
    DataSystemInitForApp();
    AssetSourceInitForApp();
    AppSetInterface(&gBenchApp);
    return true;
}

void RenderBenchDataStop()
{
    AssetSourceDisposeForApp();
    DataSystemDisposeForApp();
    AppSetInterface(nullptr);
}

bool RenderBenchShellStart()
{
    if (getenv("DISPLAY") == nullptr)
        return false;
    gBenchApp.mPackFile = "absent-for-benchmarks.xpack";
    gBenchApp.mTitle = "Gorb Wubbet";
    std::filesystem::current_path(RenderBenchTree());
    static const char* sArguments[] = {"gorb", "-opengl"};
    PlatformSetArguments(2, (char**)sArguments);
    RegisterGameWindowClass(nullptr);
    int exitCode = 0;
    bool started = InitInstance(nullptr, 1, [] { AppSetInterface(&gBenchApp); }, &exitCode);
    gpShellWindow = SDL_GL_GetCurrentWindow();
    gShellContext = SDL_GL_GetCurrentContext();
    if (started && gOpenGLInterface != nullptr && gShellContext != nullptr)
        return true;
    RenderBenchShellStop();
    return false;
}

void RenderBenchShellStop()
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
    gpShellWindow = nullptr;
    gShellContext = nullptr;
}

void RenderBenchShellCurrent()
{
    SDL_GL_MakeCurrent(gpShellWindow, gShellContext);
    GLDupCheckReset();
}
