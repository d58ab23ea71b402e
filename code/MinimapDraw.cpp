#include "MinimapDraw.h"

#include "Board.h"

// Minimap drawing and picking are not built yet: nothing is drawn or hit.
bool Minimap2HitTest(const Minimap2*, Vec2, int*) { return false; }
void Minimap2DrawFullscreen(const Minimap2*, int) {}
bool Board::IsSmallMapShown() { return false; }
