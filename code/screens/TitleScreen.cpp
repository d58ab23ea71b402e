#include "TitleScreen.h"

// The title screen is not built yet: it shows nothing and takes no input.
TitleScreen::TitleScreen() {}
TitleScreen::~TitleScreen() {}
void TitleScreen::Init() {}
void TitleScreen::Update() {}
void TitleScreen::Draw() {}
bool TitleScreen::HandleInput(const InputData&) { return false; }
