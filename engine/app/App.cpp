/*
 * Takes the application from start-up to shutdown and turns real time into fixed simulation steps.
 * AppInitialize brings the modules up in order of need and AppShutdown takes them down in reverse.
 * In between, AppUpdate first applies a waiting start or stop request, then runs the steps owed
 * and draws one frame. Requests, clocks and flags live in gpAppData; the pause and fast-forward
 * switches live in the game's own data and vanish with it.
 */
#include "App.h"

#include "AppInterface.h"
#include "GameState.h"
#include "Input.h"

#include "core/Profiler.h"
#include "core/Property.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "core/XTime.h"
#include "data/AssetSource.h"
#include "data/AssetUtil.h"
#include "data/DataSystem.h"
#include "Editor/EditMode.h"
#include "math/SphereTree.h"
#include "net/Network.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "sound/Sound.h"

#include <cstddef>

AppData* gpAppData = nullptr;

// The message loop and the timer both call AppUpdate; a call arriving while one is still running
// returns at once instead of nesting a frame.
static bool gInAppUpdate = false;
static XFileKind gPackPathKind = XFILE_KIND_NONE;   // what the last AppInitializeLog found at the pack's path

void AppInitializeLog()
{
    // Without an application the kind is NONE, so OTHER proves that one is set and AppInitialize
    // can read mPackFile unchecked.
    gPackPathKind = gAppInterface != nullptr ? XFileGetKind(gAppInterface->mPackFile) : XFILE_KIND_NONE;
    if (gPackPathKind == XFILE_KIND_REGULAR)
        gCompilingMode = false;
    XLogInitForApp();
}

void AppInitialize()
{
    uint64_t startStamp = TimerGetTicks();
    AppInitializeLog();
    // Said once a start goes on, so that a refused one says only why it was refused.
    if (gPackPathKind == XFILE_KIND_OTHER)
        XFileSayNotRegular(gAppInterface->mPackFile);
    // The modules below read the application's description (the renderer its screen size).
    AppUseDefaultInterface();

    // Memory and allocator come before everything that allocates, starting with gpAppData below.
    XMemoryInitForApp();
    XAllocInitForApp();
    ProfilerInitForApp();

    XASSERT(gpAppData == NULL);
    gpAppData = (AppData*)XAllocZero(sizeof(AppData));
    gpAppData->mTimeMs = TimerGetTimeMs();
    // Both clocks start equal, so no steps are owed yet. Time spent loading after this does count:
    // 3 seconds would owe 300 steps, which the cap in sTakeOwedSteps cuts down.
    gpAppData->mSimulatedMs = gpAppData->mTimeMs;

    XPlatformInitForApp();
    GraphicsInitForApp();
    TextureInitForApp();
    SoundInitForApp();
    DataSystemInitForApp();
    AssetSourceInitForApp();
    RendererInitForApp();
    FontInitForApp();
    SphereTreeInitForApp();
    AssetUtilInitForApp();
    InputInitForApp();
    NetworkInitForApp();
    PropertyFileLoad("AppProps.txt");
    PropertyFileLoad("LocalProps.txt");

    // Last, since the application may use any module and the base version writes a request into
    // gpAppData. The game itself starts in the first AppUpdate.
    gAppInterface->UpcallInitForApp();
    XDebugPrintf("AppInitialize time %d ms", TimerGetElapsedMs(startStamp));
}

void AppShutdown()
{
    // The application hears of the shutdown first, while the game and all modules still exist.
    gAppInterface->UpcallDisposeForApp();
    if (gpAppData->mGameRunning)
    {
        // Must precede AppSetInterface(nullptr), because GameDispose calls the application through
        // gAppInterface.
        GameDispose();
        gpAppData->mGameRunning = false;
    }
    AppSetInterface(nullptr);
    EditModeDisposeForApp();

    NetworkDisposeForApp();
    InputDisposeForApp();
    AssetUtilDisposeForApp();
    SphereTreeDisposeForApp();
    FontDisposeForApp();
    RendererDisposeForApp();
    AssetSourceDisposeForApp();
    DataSystemDisposeForApp();
    SoundDisposeForApp();
    TextureDisposeForApp();
    GraphicsDisposeForApp();
    XPlatformDisposeForApp();

    // Freed after the modules but before the allocator that owns the block goes away.
    XAllocFree(gpAppData, sizeof(AppData));
    gpAppData = nullptr;

    ProfilerDisposeForApp();
    XAllocDisposeForApp();
    XMemoryDisposeForApp();
}

static void sApplyGameRequest()
{
    if (!gpAppData->mGameRequestPending)
        return;
    // Cleared before anything runs, so a request made during the game's start or disposal is kept
    // for the next tick.
    gpAppData->mGameRequestPending = false;
    // A start while a game runs replaces it; GameInitialize asserts that the old one is gone.
    if (gpAppData->mGameRunning)
        GameDispose();
    if (gpAppData->mGameRequestStop)
    {
        gpAppData->mGameRunning = false;
        return;
    }
    GameInitialize(gpAppData->mGameRequestContext);
    gpAppData->mGameRunning = true;
    gAppInterface->UpcallPostGameInitialize(gpAppData->mGameRequestArg);
}

// Turns the real time owed into whole steps and accounts for them on the simulated clock;
// 0 when less than one step is owed, which stays owed.
static int sTakeOwedSteps(const GameData* pGame)
{
    gpAppData->mTimeMs = TimerGetTimeMs();
    // Unsigned difference read as signed: right across the clock's wrap.
    int owedMs = (int)((unsigned)gpAppData->mTimeMs - (unsigned)gpAppData->mSimulatedMs);
    // Fast forward only shortens the real time a step costs; each step still advances the game by
    // APP_STEP_MS. With a fast step of 2 ms, 40 ms owed would give 20 steps, or 200 ms of game
    // time. The value must not be 0.
    int stepMs = pGame->mFastForward ? pGame->mFastStepMs : APP_STEP_MS;
    int steps = owedMs / stepMs;
    if (steps <= 0)
        return 0;

    int cap = gpAppData->mOneStepPerFrame ? 1 : APP_MAX_STEPS_PER_FRAME;
    if (steps > cap)
    {
        // Beyond the cap the rest of the debt is dropped: 1500 ms owed is 150 steps, of which 100
        // run and 50 are forgotten. Otherwise a slow machine would fall further behind with every
        // frame.
        gpAppData->mSimulatedMs = gpAppData->mTimeMs;
        return cap;
    }
    // Only whole steps are paid: of 37 ms owed, 30 are booked as 3 steps and 7 wait for the next
    // tick.
    gpAppData->mSimulatedMs = (int)((unsigned)gpAppData->mSimulatedMs + (unsigned)(steps * stepMs));
    return steps;
}

// The GPU marker "Non-Update Loop" spans the time between the end of one frame and the next.
static void sRunFrame(int steps)
{
    GpuEventEnd();
    uint64_t frameStamp = TimerGetTicks();
    ProfilerBeginFrame();
    // Reset before the game draws, so the check after RendererDrawFrame sees only a mark made in
    // this frame.
    gpAppData->mFirstScreenShown = false;
    GameUpdateSimulation(steps);
    GameUpdateRender();
    RendererDrawFrame();
    ProfilerEndFrame();
    if (gpAppData->mQuitAtFirstScreen && gpAppData->mFirstScreenShown)
    {
        gpAppData->mQuitAtFirstScreen = false;
        XQuitApp();
    }
    int frameMs = TimerGetElapsedMs(frameStamp);
    if (frameMs > APP_SLOW_FRAME_MS)
        XDebugPrintf("slow frame %d ms", frameMs);
    GpuEventBegin("Non-Update Loop");
}

static void sUpdateFrame()
{
    GameData* pGame = GetGameData();
    // Taken even while paused, so that the clock keeps up; otherwise resuming would run the whole
    // pause as a burst of steps.
    int steps = sTakeOwedSteps(pGame);
    if (steps == 0)
        return;
    if (pGame->mPaused)
    {
        // A plain pause keeps sound serviced but draws no new frame. A single step runs exactly
        // one step, however many are owed, and stays paused.
        if (!pGame->mSingleStep)
        {
            SoundUpdate();
            return;
        }
        pGame->mSingleStep = false;
        steps = 1;
    }
    sRunFrame(steps);
}

void AppUpdate()
{
    if (gInAppUpdate)
        return;
    gInAppUpdate = true;
    sApplyGameRequest();
    // In the background the tick gives up some processor time but still runs the game afterwards.
    if (!gpAppData->mActive)
    {
        static int sPerfSlot = -1;
        PerfEvent perf("AppUpdate", ":background sleep", &sPerfSlot);
        XSleep(APP_INACTIVE_SLEEP_MS);
    }
    if (gpAppData->mGameRunning)
        sUpdateFrame();
    gInAppUpdate = false;
}

static void sRequestGame(bool stop, int argument, void* pContext)
{
    // There is one slot, so a later request before the next tick overwrites an earlier one.
    gpAppData->mGameRequestPending = true;
    gpAppData->mGameRequestStop = stop;
    gpAppData->mGameRequestContext = pContext;
    gpAppData->mGameRequestArg = argument;
}

void AppRequestStartGame(void* pContext)
{
    sRequestGame(false, 0, pContext);
}

void AppRequestStartGameWithArg(int argument, void* pContext)
{
    sRequestGame(false, argument, pContext);
}

void AppRequestStopGame()
{
    sRequestGame(true, 0, nullptr);
}

bool AppIsActive()
{
    // False, rather than a crash, before start-up and after shutdown.
    return gpAppData != nullptr && gpAppData->mActive;
}

void AppSetActive(bool active)
{
    gpAppData->mActive = active;
}

void AppSetOneStepPerFrame(bool oneStep)
{
    gpAppData->mOneStepPerFrame = oneStep;
}

bool AppIsInEditMode()
{
    return gpAppData != nullptr && gpAppData->mGameRunning && gAppInterface != nullptr &&
           gAppInterface->UpcallIsEditMode();
}

void AppResume()
{
    GameData* pGame = GetGameData();
    pGame->mPaused = false;
    pGame->mFastForward = false;
}

void AppToggleFastForward()
{
    GameData* pGame = GetGameData();
    if (pGame->mFastForward)
    {
        pGame->mFastForward = false;
        return;
    }
    // The pause must end too, since sUpdateFrame would otherwise stop before running the faster
    // steps.
    pGame->mPaused = false;
    pGame->mFastForward = true;
}

void AppPauseOrStep()
{
    GameData* pGame = GetGameData();
    pGame->mFastForward = false;
    // The first press pauses; each later one asks for one step, which sUpdateFrame uses up at its
    // next owed step.
    if (pGame->mPaused)
        pGame->mSingleStep = true;
    else
        pGame->mPaused = true;
}

void AppSetQuitAtFirstScreen(bool quit)
{
    gpAppData->mQuitAtFirstScreen = quit;
}

void AppMarkFirstScreenShown()
{
    if (gpAppData != nullptr)
        gpAppData->mFirstScreenShown = true;
}
