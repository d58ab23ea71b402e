#include "BoardHover.h"

#include "Board.h"

// Hover and mouse actions are not built yet: nothing is hovered or clicked.
bool Board::UpdateHover(Vec2, HoverTarget*) { return false; }
bool Board::HitTestKidButtons(Vec2, HoverTarget*) { return false; }
bool Board::LeftMouseDown(const InputData&) { return false; }
bool Board::LeftMouseUp(const InputData&) { return false; }
int Board::FindGorbItemsAtPoint(Vec2, GameObject**, int) { return 0; }
void Board::TravelToMapLocation(int) {}
