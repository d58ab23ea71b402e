// The final screen after the level-10 league adventure: "Main Menu" starts a new game for the
// player, saves it and returns to the title screen.
#pragma once

#include "MissionDialog.h"

#include "app/UIButton.h"

#include <cstdint>

struct InputData;

struct GameOverScreen
{
    GameOverScreen();
    ~GameOverScreen();                          // destroys the panel's row animations

    int32_t mVisible = 0;
    UIButton mMainMenuButton;
    int32_t mFrame = 0;                         // steps since opened
    MissionDialog mMissionPanel = {};           // updated, not drawn
};

void GameOverScreenInit(GameOverScreen& screen);
void GameOverScreenOpen(GameOverScreen& screen);
void GameOverScreenUpdate(GameOverScreen& screen);
bool GameOverScreenHandleInput(GameOverScreen& screen, const InputData& event);
void GameOverScreenDraw(GameOverScreen& screen);
// Hides the screen first; a second close does nothing.
void GameOverScreenClose(GameOverScreen& screen);
