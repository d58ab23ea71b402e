#include "WorldScreen.h"

// The world map is not built yet: it never opens and starts nothing.
WorldScreen::WorldScreen() {}
WorldScreen::~WorldScreen() {}
void WorldScreen::Init() {}
void WorldScreen::Update() {}
bool WorldScreen::HandleInput(const InputData&) { return false; }
void WorldScreen::Draw() {}
void StartAdventureAtQuestLocation(WorldQuest*, int) {}
