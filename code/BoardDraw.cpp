#include "Board.h"

// The Board's drawing is not built yet: nothing is drawn.
void Board::Draw() {}
void Board::DrawSortedObjects() {}
void Board::DrawBackgrounds() {}
void Board::DrawBackgroundOverlays() {}
bool Board::UsesParallaxBackground() { return false; }
void Board::DrawHud() {}
void Board::DrawContinueArrow() {}
void Board::DrawVacuumCursor() {}
bool Board::IsFullMapShown() { return false; }
void Board::DrawDebug() {}
void Board::DrawDebugGrid(const RoomInstance*) {}
