// The final screen after the level-10 league adventure.
#pragma once

#include <cstdint>

struct InputData;

struct GameOverScreen
{
    GameOverScreen();
    ~GameOverScreen();

    int32_t mVisible = 0;
};

void GameOverScreenInit(GameOverScreen& screen);
void GameOverScreenOpen(GameOverScreen& screen);
void GameOverScreenUpdate(GameOverScreen& screen);
bool GameOverScreenHandleInput(GameOverScreen& screen, const InputData& event);
void GameOverScreenDraw(GameOverScreen& screen);
