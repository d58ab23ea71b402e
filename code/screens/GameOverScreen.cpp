#include "GameOverScreen.h"

// The final screen is not built yet: it never opens.
GameOverScreen::GameOverScreen() {}
GameOverScreen::~GameOverScreen() {}
void GameOverScreenInit(GameOverScreen&) {}
void GameOverScreenOpen(GameOverScreen&) {}
void GameOverScreenUpdate(GameOverScreen&) {}
bool GameOverScreenHandleInput(GameOverScreen&, const InputData&) { return false; }
void GameOverScreenDraw(GameOverScreen&) {}
