#include "EntranceScreen.h"

// The entrance screen is not built yet: it never opens.
void EntranceScreen::EntranceScreenInit() {}
void EntranceScreen::EntranceScreenOpen() {}
void EntranceScreen::EntranceScreenUpdate() {}
bool EntranceScreen::EntranceScreenHandleInput(const InputData&) { return false; }
