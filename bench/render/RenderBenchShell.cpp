#include "RenderBenchShell.h"

#include "Windows/GLDupCheck.h"
#include "Windows/OpenGLInterface.h"
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "data/AssetSource.h"
#include "data/DataSystem.h"

#include "WinMain.h"

#include <SDL.h>

#include <cstdlib>

const std::filesystem::path& RenderBenchTree()
{
    static std::filesystem::path sTree;
    if (!sTree.empty())
        return sTree;
    std::filesystem::path source = GORB_SOURCE_DIR;
    sTree = std::filesystem::temp_directory_path() / "gorb-bench-render";
    std::filesystem::remove_all(sTree);
    std::filesystem::create_directories(sTree / "res");
    std::filesystem::copy(source / "sys", sTree / "sys", std::filesystem::copy_options::recursive);
    return sTree;
}

bool RenderBenchStartData()
{
    if (AssetSourceGetWorkingDirectory()[0] != '\0')
        return false;
    std::filesystem::current_path(RenderBenchTree());
    static AppInterface sApp;
    sApp.mPackFile = "absent-for-benchmarks.xpack";
    DataSystemInitForApp();
    AssetSourceInitForApp();
    AppSetInterface(&sApp);
    return true;
}

bool RenderBenchShell()
{
    static int sStarted = -1;
    static SDL_Window* spWindow = nullptr;
    static SDL_GLContext sContext = nullptr;
    if (sStarted >= 0)
    {
        // Cases also draw through GL of their own in this context: what the back end's state
        // cache remembers may no longer hold.
        if (sStarted == 1)
        {
            SDL_GL_MakeCurrent(spWindow, sContext);
            GLDupCheckReset();
        }
        return sStarted == 1;
    }
    sStarted = 0;
    if (getenv("DISPLAY") == nullptr)
        return false;
    static AppInterface sApp;
    sApp.mPackFile = "absent-for-benchmarks.xpack";
    sApp.mTitle = "Gorb Wubbet";
    std::filesystem::current_path(RenderBenchTree());
    static const char* sArguments[] = {"gorb", "-opengl"};
    PlatformSetArguments(2, (char**)sArguments);
    RegisterGameWindowClass(nullptr);
    int exitCode = 0;
    if (!InitInstance(nullptr, 1, [] { AppSetInterface(&sApp); }, &exitCode) || gOpenGLInterface == nullptr)
        return false;
    // Kept to come back to after a case drew through a context of its own (SDL_Renderer's).
    spWindow = SDL_GL_GetCurrentWindow();
    sContext = SDL_GL_GetCurrentContext();
    sStarted = sContext != nullptr ? 1 : 0;
    return sStarted == 1;
}
