// The short pause before a run: footsteps and nothing of the run for 251 steps. The Board opens
// it only in skip-to-treasure mode; there its close opens the hub, elsewhere it starts the run.
#pragma once

#include <cstdint>

struct InputData;

constexpr int ENTRANCE_FOOTSTEP_STEPS = 20;
constexpr int ENTRANCE_LAST_STEP = 250;        // the screen closes on the step after it

struct EntranceScreen
{
    void EntranceScreenInit();
    void EntranceScreenOpen();
    void EntranceScreenUpdate();                // once per step while visible, in place of the run
    void EntranceScreenClose();
    bool EntranceScreenHandleInput(const InputData& event);

    bool mVisible = false;
    int32_t mStepCount = 0;                     // updates since it opened
};
