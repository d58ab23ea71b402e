/*
 * Holds the state of the one game that can exist at a time and runs its simulation. GameInitialize
 * allocates gpGameData and starts the per-game modules, GameUpdateSimulation and then
 * GameUpdateRender run once a frame, and GameDispose undoes it all so that another game can start.
 * Two clocks advance by the same amount, at different points of a step.
 */
#include "GameState.h"

#include "App.h"
#include "AppInterface.h"
#include "Input.h"

#include "core/Profiler.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "net/Network.h"
#include "render/Anim.h"
#include "render/Attachment.h"
#include "render/Camera.h"
#include "render/Flanim.h"
#include "render/Light.h"
#include "render/MarkerSet.h"
#include "render/Particle.h"
#include "render/SkyBox.h"
#include "render/Structure.h"
#include "render/World.h"
#include "sound/Sound.h"

#include <cstddef>

GameData* gpGameData = nullptr;

void GameInitialize(void* pStartContext)
{
    XASSERT(gpGameData == NULL);
    gpGameData = (GameData*)XAllocZero(sizeof(GameData));
    // The block is zeroed, so clocks and flags start at 0; this one needs a value because the
    // controller divides by it in fast forward.
    gpGameData->mFastStepMs = GAME_FAST_STEP_MS;

    CameraInitForGame();
    AnimInitForGame();
    StructureInitForGame();
    WorldInitForGame();
    MarkerSetInitForGame();
    FlanimInitForGame();
    ParticleInitForGame();
    AttachmentInitForGame();
    LightInitForGame();

    // The modules are ready by now, but the start world is not: GameGetCurrentWorld still returns
    // 0 inside this call.
    gAppInterface->UpcallInitForGame();
    if (pStartContext != nullptr)
    {
        gpGameData->mCurrentWorld = WorldCreate((XAsset*)pStartContext);
        WorldActivate(gpGameData->mCurrentWorld);
    }
}

void GameDispose()
{
    XASSERT(gpGameData);
    if (gpGameData->mCurrentWorld != 0)
    {
        // Deactivated and forgotten before the application's hook, which therefore sees no current
        // world.
        WorldDeactivate();
        gpGameData->mCurrentWorld = 0;
    }
    gAppInterface->UpcallDisposeForGame();

    // Worlds go while the modules started beside them still exist.
    WorldDestroyAll();
    LightDisposeForGame();
    FlanimDisposeForGame();
    AttachmentDisposeForGame();
    ParticleDisposeForGame();
    MarkerSetDisposeForGame();
    WorldDisposeForGame();
    StructureDisposeForGame();
    AnimDisposeForGame();
    CameraDisposeForGame();
    SoundDisposeForGame();

    XAllocFree(gpGameData, sizeof(GameData));
    gpGameData = nullptr;
}

bool GameIsInitialized()
{
    return gpGameData != nullptr;
}

GameData* GetGameData()
{
    XASSERT(gpGameData);
    return gpGameData;
}

bool GameTestDebugFlag(uint32_t bits)
{
    // True if at least one of the bits is set: asking for 6 succeeds with 2 or 4 alone.
    return gpGameData != nullptr && (gpGameData->mDebugFlags & bits) != 0;
}

WorldID GameGetCurrentWorld()
{
    return gpGameData != nullptr ? gpGameData->mCurrentWorld : 0;
}

int GameGetTotalTime()
{
    return gpGameData->mTotalTimeMs;
}

int GameGetGameTime()
{
    return gpGameData->mGameTimeMs;
}

// "Reached" survives the clock's wrap: the difference is taken unsigned and read signed.
bool GameTotalTimeReached(int timeMs)
{
    // Equality counts as reached: at clock 500, a time of 500 gives 0 and passes, while 501 gives
    // 1 and doesn't. Times must lie within about 24 days of the clock.
    return (int)((unsigned)timeMs - (unsigned)gpGameData->mTotalTimeMs) < 1;
}

bool GameGameTimeReached(int timeMs)
{
    return (int)((unsigned)timeMs - (unsigned)gpGameData->mGameTimeMs) < 1;
}

// The clocks wrap after about 24 days of play; unsigned addition makes that wrap defined.
static void sAdvanceClock(int* pClockMs, int stepMs)
{
    *pClockMs = (int)((unsigned)*pClockMs + (unsigned)stepMs);
}

void GameUpdateSimulation(int steps)
{
    static int sPerfSlot = -1;
    PerfEvent perf("GameUpdateSimulation", "", &sPerfSlot);
    GpuEventScope gpuEvent("GameUpdateSimulation");
    // Sound, network and input are served once a frame, before the steps, however many of those
    // follow.
    SoundUpdate();
    NetworkUpdate();
    InputDispatchAll();

    int stepMs = APP_STEP_MS;
    if (gAppInterface->mSingleBigStep)
    {
        // Three owed steps become one of 30 ms instead of three of 10 ms; the clocks end up the
        // same.
        stepMs = steps * APP_STEP_MS;
        steps = 1;
    }
    for (int i = 0; i < steps; i++)
    {
        // In the first step, UpcallPreUpdate sees a total time of 10 and a game time of 0;
        // UpcallUpdate sees 10 for both.
        sAdvanceClock(&gpGameData->mTotalTimeMs, stepMs);
        gAppInterface->UpcallPreUpdate();
        sAdvanceClock(&gpGameData->mGameTimeMs, stepMs);
        gAppInterface->UpcallUpdate(stepMs);
        StructureUpdateAll(stepMs);
        FlanimRemoveFinished();
        ParticleRemoveFinished();
        WorldUpdateAll();
        // Cleared inside the loop, so a frame's input reaches its first step and isn't applied
        // again in the next.
        InputClear();
    }
    // Covers a call with no steps, where the loop clears nothing.
    InputClear();
}

void GameUpdateRender()
{
    static int sPerfSlot = -1;
    PerfEvent perf("GameUpdateRender", "", &sPerfSlot);
    GpuEventScope gpuEvent("GameUpdateRender");
    // Runs once per frame and takes no step length, so nothing here may depend on how many steps
    // ran. RendererDrawFrame follows in the controller.
    SkyBoxUpdate();
    StructureDebugDrawAll();
    gAppInterface->UpcallRender();
}
