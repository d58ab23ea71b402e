#include "PickLeagueScreen.h"

// The league start is not built yet: it opens, and shows and does nothing.
PickLeagueScreen::PickLeagueScreen() {}
PickLeagueScreen::~PickLeagueScreen() {}
void PickLeagueScreenInit(PickLeagueScreen&) {}
void PickLeagueScreenOpen(PickLeagueScreen& screen) { screen.mVisible = 1; }
void PickLeagueScreenUpdate(PickLeagueScreen&) {}
bool PickLeagueScreenHandleInput(PickLeagueScreen&, const InputData&) { return false; }
void PickLeagueScreenDraw(PickLeagueScreen&) {}
