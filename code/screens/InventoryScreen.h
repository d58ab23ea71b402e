// The inventory hub between runs: team, backpack, shop, equipment, brewing and chests.
#pragma once

#include <cstdint>

struct InputData;

struct InventoryScreen
{
    InventoryScreen();
    ~InventoryScreen();

    void Init();                                    // once, with the Board
    void Open();
    void Update();
    bool HandleInput(const InputData& event);
    void Draw();
    void RefreshItemView(int slot);                 // the player's item in the slot changed

    uint8_t mVisible = 0;
};

extern InventoryScreen* gInvScreen;   // set by InventoryScreen::Init, cleared by the Board's destructor
