#include "KidButtons.h"

#include "Board.h"

// The kid action buttons are not built yet: nothing costs, nothing can be used or is drawn.
int KidActionGetManaCostByType(int) { return 0; }
int KidActionGetManaCost(const GameObject*) { return 0; }
bool CanUseKidActionButton(int) { return false; }
void Board::DrawActionArea() {}
void Board::DrawCentreButton() {}
