#include "InventoryScreen.h"

InventoryScreen* gInvScreen = nullptr;

// The hub is not built yet: it opens, and shows and does nothing.
InventoryScreen::InventoryScreen() {}
InventoryScreen::~InventoryScreen() {}
void InventoryScreen::Init() {}
void InventoryScreen::Open() { mVisible = 1; }
void InventoryScreen::Update() {}
bool InventoryScreen::HandleInput(const InputData&) { return false; }
void InventoryScreen::Draw() {}
void InventoryScreen::RefreshItemView(int) {}
