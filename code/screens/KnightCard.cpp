#include "KnightCard.h"

// Knight cards are not built yet: nothing is drawn.
void DrawKnightCardTransformColor(int, const Mat3&, Vec2, SpriteColor) {}
