// Text wrapped into a rectangle: lines break at spaces, each line aligned on its own.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "render/Color.h"

struct XAsset;

void DrawStringWrapped(const char* text, RectF rect, XAsset* pFont, ColorRgbaI color, int alignment);
void DrawParentedStringWrapped(const char* text, const Mat3& parent, RectF rect, XAsset* pFont, ColorRgbaI color,
                               int alignment, float scale);
