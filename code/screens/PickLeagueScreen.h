// The league start shown to a player who has not started an adventure yet: "Let's Go!" starts
// the first adventure, "Back" returns to the title screen.
#pragma once

#include "MissionDialog.h"

#include "app/UIButton.h"

#include <cstdint>

struct InputData;

struct PickLeagueScreen
{
    PickLeagueScreen();
    ~PickLeagueScreen();                        // destroys the panel's row animations

    int32_t mVisible = 0;
    UIButton mGoButton;                         // "Let's Go!"
    UIButton mBackButton;                       // "Back"
    int32_t mFrame = 0;                         // steps since opened
    MissionDialog mMissionPanel = {};           // updated, not drawn
};

void PickLeagueScreenInit(PickLeagueScreen& screen);
void PickLeagueScreenOpen(PickLeagueScreen& screen);
void PickLeagueScreenUpdate(PickLeagueScreen& screen);
bool PickLeagueScreenHandleInput(PickLeagueScreen& screen, const InputData& event);
void PickLeagueScreenDraw(PickLeagueScreen& screen);
// Each hides the screen first and does nothing once it is hidden, so a later key of the same
// step cannot act on it again.
void PickLeagueScreenBack(PickLeagueScreen& screen);
void PickLeagueScreenStartAdventure(PickLeagueScreen& screen);
