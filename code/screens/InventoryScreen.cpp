#include "InventoryScreen.h"

InventoryScreen* gInvScreen = nullptr;

// The hub is not built yet: it never opens.
InventoryScreen::InventoryScreen() {}
InventoryScreen::~InventoryScreen() {}
void InventoryScreen::Init() {}
void InventoryScreen::Open() {}
void InventoryScreen::Update() {}
bool InventoryScreen::HandleInput(const InputData&) { return false; }
void InventoryScreen::Draw() {}
void InventoryScreen::RefreshItemView(int) {}
