// The game as the engine's application.
#pragma once

#include "app/AppInterface.h"

class AppInterfaceGameApp : public AppInterface
{
};

// Makes the game's application object current and sets its description; before AppInitialize.
void GameAppRegisterAppInterface();
