/*
 * Starts and stops what the render benchmarks run on: either the data system with its asset
 * sources, or the whole shell. Both starts register the same application object and move the
 * working folder into a scratch tree, which is built on the first request and reused after that.
 * The shell start records the window and GL context it finds current, and RenderBenchShellCurrent
 * binds that pair again, so it belongs between a successful start and the stop.
 */
#include "RenderBenchShell.h"

#include "BenchScratch.h"
#include "BenchShell.h"

#include "Windows/GLDupCheck.h"
#include "Windows/OpenGLInterface.h"
#include "app/AppInterface.h"
#include "data/AssetSource.h"
#include "data/DataSystem.h"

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
    bool started = BenchShellStart([] { AppSetInterface(&gBenchApp); }, 2, sArguments);
    // Read even when the start failed: the test below needs a started shell, a back end and a
    // context, and otherwise the stop clears both values again.
    gpShellWindow = SDL_GL_GetCurrentWindow();
    gShellContext = SDL_GL_GetCurrentContext();
    if (started && gOpenGLInterface != nullptr && gShellContext != nullptr)
        return true;
    RenderBenchShellStop();
    return false;
}

void RenderBenchShellStop()
{
    BenchShellStop();
    gpShellWindow = nullptr;
    gShellContext = nullptr;
}

void RenderBenchShellCurrent()
{
    SDL_GL_MakeCurrent(gpShellWindow, gShellContext);
    GLDupCheckReset();
}
