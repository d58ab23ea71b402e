// The results screen shown over the scene when a run ends.
#pragma once

#include <cstdint>

struct InputData;

struct AdventureCompleteScreen
{
    AdventureCompleteScreen();
    ~AdventureCompleteScreen();

    void AdventureCompleteScreenInit();
    void AdventureCompleteScreenShow();
    void AdventureCompleteScreenUpdate();
    bool AdventureCompleteScreenHandleInput(const InputData& event);
    void AdventureCompleteScreenDraw();

    int32_t mVisible = 0;
};
