// A frame of a fight room on each graphics back end, in one run: the program's shell with the game,
// in a scratch copy of the repository's res/ and sys/ (compiled on the first start), the quick run
// started on one seed and played to the first kid's turn, where the room waits for the player.
// A frame is then what the program's frame does: two simulation steps, the render preparation and
// the renderer's frame, presented and finished with glFinish before the clock stops. The OpenGL
// back end ("-opengl") against the default Direct3D 9 one, the pair a player compares. Wall time.
// Needs a display: run under xvfb-run.
#include "BenchFamily.h"
#include "BenchScratch.h"
#include "BenchShell.h"

#include "app/App.h"
#include "app/GameState.h"
#include "code/Board.h"
#include "code/GameApp.h"
#include "code/KidButtons.h"
#include "core/Profiler.h"
#include "math/Random.h"
#include "render/Renderer.h"

#include "WinMessage.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace
{

constexpr uint32_t SEED = 20261216;
constexpr int QUICK_RUN_JUMP = 11;      // the title's developer jump to a quick run, not reseeded
constexpr int STEPS_PER_FRAME = 2;
constexpr int MAX_FRAMES_TO_FIGHT = 20000;

const std::filesystem::path& Tree()
{
    static std::filesystem::path sTree;
    if (!sTree.empty())
        return sTree;
    std::filesystem::path source = GORB_SOURCE_DIR;
    sTree = BenchScratchFolder("fight");
    for (const char* folder : {"res", "sys"})
        std::filesystem::copy(source / folder, sTree / folder, std::filesystem::copy_options::recursive);
    return sTree;
}

void Pump()
{
    MSG msg = {};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The program's frame on a fixed number of steps, so both back ends run the same simulation.
void Frame()
{
    Pump();
    ProfilerBeginFrame();
    GameUpdateSimulation(STEPS_PER_FRAME);
    GameUpdateRender();
    RendererDrawFrame();
    ProfilerEndFrame();
    glFinish();
}

bool KidWaits()
{
    if (gBoard == nullptr || gBoard->mState != BOARD_STATE_COMBAT || KidGet() == nullptr)
        return false;
    for (int slot = 0; slot < NUM_KID_ACTION_SLOTS; slot++)
        if (CanUseKidActionButton(slot))
            return true;
    return false;
}

bool FramesUntil(bool (*done)())
{
    for (int frame = 0; frame < MAX_FRAMES_TO_FIGHT; frame++)
    {
        Frame();
        if (done())
            return true;
    }
    return false;
}

// The game up on the back end, the seed set just before the jump, the room's fight waiting.
bool StartFight(bool openGL)
{
    if (getenv("DISPLAY") == nullptr)
        return false;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::current_path(Tree());
    static const char* sArguments[] = {"gorb", "-opengl"};
    bool fighting = BenchShellStart(GameAppRegisterAppInterface, openGL ? 2 : 1, sArguments);
    // The first update starts the game the shell asked for.
    for (int update = 0; fighting && update < MAX_FRAMES_TO_FIGHT && !gpAppData->mGameRunning; update++)
    {
        Pump();
        AppUpdate();
    }
    fighting = fighting && gpAppData->mGameRunning && FramesUntil([] { return gGameApp->mode == GAME_MODE_TITLE; });
    if (fighting)
    {
        RandomSeed(&gRandom, SEED);
        gGameApp->requestedMode = QUICK_RUN_JUMP;
        fighting = FramesUntil(KidWaits);
    }
    if (!fighting)
        BenchShellStop();
    return fighting;
}

const BenchFamily kDirect3D9 = {[] { return StartFight(false); }, BenchShellStop};
const BenchFamily kOpenGL = {[] { return StartFight(true); }, BenchShellStop};

void TimeFrames(benchmark::State& state, const BenchFamily& family)
{
    if (!BenchFamilyEnter(family))
    {
        state.SkipWithError("needs a display (run under xvfb-run) and a game that reaches its first fight");
        return;
    }
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void FightRoomFrameDirect3D9(benchmark::State& state)
{
    TimeFrames(state, kDirect3D9);
}

void FightRoomFrameOpenGL(benchmark::State& state)
{
    TimeFrames(state, kOpenGL);
}

} // namespace

BENCHMARK(FightRoomFrameOpenGL)
    ->Name("FightRoomFrame/OpenGL_vs_Direct3D9")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(FightRoomFrameDirect3D9)
    ->Name("FightRoomFrame/Direct3D9")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
