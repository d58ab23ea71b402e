/*
 * Runs the whole application on a tick count that stands still between calls to
 * TestClockAdvanceMs. The test clock is installed before AppInitialize and given back only after
 * AppShutdown.
 */
#include "TestApp.h"

#include "app/App.h"
#include "app/GameState.h"
#include "core/XTime.h"
#include "render/GraphicsInterface.h"
#include "sound/SoundInterface.h"

#include <gtest/gtest.h>

static uint64_t gNowTicks = 0;

static uint64_t sTestTicks()
{
    return gNowTicks;
}

void TestClockStart()
{
    gNowTicks = 1000000000;
    XTimeSetTickSource(sTestTicks);
}

void TestClockAdvanceMs(int ms)
{
    // The division comes first, giving whole ticks per millisecond: at 1,000,000 ticks a second, 5
    // ms adds 5 * 1000.
    gNowTicks += (uint64_t)ms * (XGetTickFrequency() / 1000);
}

void TestClockStop()
{
    XTimeSetTickSource(nullptr);
}

TestGraphics* TestAppStart(AppInterface* pApp)
{
    TestClockStart();
    TestGraphics* pGraphics = new TestGraphics();
    gGraphicsInterface = pGraphics;
    // A test that plays sound installs its own back end first; the base one plays nothing.
    if (gSoundInterface == nullptr)
        gSoundInterface = new SoundInterface();
    AppSetInterface(pApp);
    AppInitialize();
    AppSetActive(true);
    AppUpdate();
    EXPECT_TRUE(GameIsInitialized());
    return pGraphics;
}

void TestAppStop()
{
    AppShutdown();
    TestClockStop();
}

int TestAppRunSteps(int steps)
{
    // The cast gives null for an app that is not a RecordingApp; the clock and the update still
    // run, but the result is 0.
    RecordingApp* pApp = dynamic_cast<RecordingApp*>(gAppInterface);
    int before = pApp != nullptr ? pApp->mUpdates : 0;
    TestClockAdvanceMs(steps * 10);
    AppUpdate();
    return pApp != nullptr ? pApp->mUpdates - before : 0;
}

InputData TestKeyDown(int key, int modifiers)
{
    return InputData{INPUT_KEY_DOWN, key, modifiers, 0, {}, false};
}

InputData TestChar(int character)
{
    return InputData{INPUT_CHAR, character, 0, 0, {}, false};
}
