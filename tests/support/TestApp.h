// An application for tests that records what the engine offers it, a clock the test drives,
// and the start and stop of the whole application around them.
#pragma once

#include "app/AppInterface.h"
#include "app/Input.h"
#include "support/TestGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class RecordingApp : public AppInterface
{
public:
    RecordingApp() { mPackFile = "absent-for-tests.xpack"; }

    bool UpcallHandleInput(InputData* pInput) override
    {
        mInputs.push_back(*pInput);
        return mConsumeInput;
    }
    void UpcallUpdate(int) override
    {
        mUpdates++;
        if (mOnUpdate)
            mOnUpdate();
    }

    std::vector<InputData> mInputs;   // every event offered, in order
    bool mConsumeInput = false;
    int mUpdates = 0;
    std::function<void()> mOnUpdate;  // runs inside each step
};

// The controller clock only moves when the test says so.
void TestClockStart();
void TestClockAdvanceMs(int ms);
void TestClockStop();

// Starts the application on the test clock with a recording graphics back end and runs the first
// tick, so that the application's game is running.
TestGraphics* TestAppStart(AppInterface* pApp);
void TestAppStop();
int TestAppRunSteps(int steps);   // moves the clock by that many steps and ticks; the steps the app ran

// Each test with the application started and its game running on the test clock.
class RunningAppTest : public testing::Test
{
protected:
    void SetUp() override { mGraphics = TestAppStart(&mApp); }
    void TearDown() override { TestAppStop(); }

    RecordingApp mApp;
    TestGraphics* mGraphics = nullptr;
};

InputData TestKeyDown(int key, int modifiers = 0);
InputData TestChar(int character);
