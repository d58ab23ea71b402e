// The league start shown to a player who has not started an adventure yet.
#pragma once

#include <cstdint>

struct InputData;

struct PickLeagueScreen
{
    PickLeagueScreen();
    ~PickLeagueScreen();

    int32_t mVisible = 0;
};

void PickLeagueScreenInit(PickLeagueScreen& screen);
void PickLeagueScreenOpen(PickLeagueScreen& screen);
void PickLeagueScreenUpdate(PickLeagueScreen& screen);
bool PickLeagueScreenHandleInput(PickLeagueScreen& screen, const InputData& event);
void PickLeagueScreenDraw(PickLeagueScreen& screen);
