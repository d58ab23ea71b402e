#include "PickLeagueScreen.h"

// The league start is not built yet: it never opens.
PickLeagueScreen::PickLeagueScreen() {}
PickLeagueScreen::~PickLeagueScreen() {}
void PickLeagueScreenInit(PickLeagueScreen&) {}
void PickLeagueScreenOpen(PickLeagueScreen&) {}
void PickLeagueScreenUpdate(PickLeagueScreen&) {}
bool PickLeagueScreenHandleInput(PickLeagueScreen&, const InputData&) { return false; }
void PickLeagueScreenDraw(PickLeagueScreen&) {}
