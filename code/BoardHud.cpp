#include "Board.h"

// The item banks and HUD counters are not built yet: nothing is drawn or counted.
int Board::ScrollTypeInSlot(int) { return 0; }
int Board::ScrollFindSlotByType(int) { return 0; }
Vec2 Board::GetManaBankPos() { return Vec2{}; }
void Board::DrawManaBank() {}
void Board::DrawCandyBank(float, float, int) {}
void Board::DrawPennyBank(float, float, int) {}
void Board::AddPennies(int) {}
Vec2 Board::GetBagFlyTarget(int) { return Vec2{}; }
bool Board::IsItemFlyingToSlot(int) { return false; }
int Board::CountNewBagItems() { return 0; }
void Board::DrawTopHud() {}
