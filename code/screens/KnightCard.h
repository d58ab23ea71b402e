// Knight cards of the kids, drawn in the hub and for kid-card items, and where their gear sits.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

constexpr int NUM_KNIGHT_ITEM_SLOT_TYPES = 3;

// A kid's small card (kid item type 28..32) centred at the position under the matrix.
void DrawKnightCardTransformColor(int kidItemType, const Mat3& parent, Vec2 center, SpriteColor color);
// A gear slot's place from the card's top-left corner, by its kind among its kid's three.
Vec2 KnightCardGetGorbPos(int slot);
// The 60 × 60 rectangle of a gear slot on the hub's big card.
RectF InvCharSheetGetGorbRect(int slot);
