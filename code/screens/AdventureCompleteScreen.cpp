#include "AdventureCompleteScreen.h"

// The results screen is not built yet: it never shows.
AdventureCompleteScreen::AdventureCompleteScreen() {}
AdventureCompleteScreen::~AdventureCompleteScreen() {}
void AdventureCompleteScreen::AdventureCompleteScreenInit() {}
void AdventureCompleteScreen::AdventureCompleteScreenShow() {}
void AdventureCompleteScreen::AdventureCompleteScreenUpdate() {}
bool AdventureCompleteScreen::AdventureCompleteScreenHandleInput(const InputData&) { return false; }
void AdventureCompleteScreen::AdventureCompleteScreenDraw() {}
