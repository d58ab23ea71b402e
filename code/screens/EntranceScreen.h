// The short pause shown before a skip-to-treasure run.
#pragma once

#include <cstdint>

struct InputData;

struct EntranceScreen
{
    void EntranceScreenInit();
    void EntranceScreenOpen();
    void EntranceScreenUpdate();
    bool EntranceScreenHandleInput(const InputData& event);

    bool mVisible = false;
    int32_t mStepCount = 0;
};
