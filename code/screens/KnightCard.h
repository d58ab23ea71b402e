// Knight cards of the kids, drawn in the hub and for kid-card items.
#pragma once

#include "math/Mat3.h"
#include "math/Vector.h"
#include "render/Color.h"

// A kid's small card (kid item type 28..32) centred at the position under the matrix.
void DrawKnightCardTransformColor(int kidItemType, const Mat3& parent, Vec2 center, SpriteColor color);
