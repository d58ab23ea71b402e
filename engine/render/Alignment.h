// Alignment codes 1-9 of text, sprites and rects: a point of a box picked by fractions of its
// width and height, read row by row from the top left (1 top left, 5 centre, 9 bottom right).
#pragma once

#include "math/Vector.h"

constexpr int TA_NONE = 0;                  // no alignment; not a valid code for the lookup
constexpr int TA_TOP_LEFT = 1;
constexpr int TA_CENTER = 5;

Vec2 AlignmentGetOffsetPercent(int alignment);   // any code outside 1-9 asserts
