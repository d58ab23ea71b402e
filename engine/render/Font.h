// Bitmap fonts.
#pragma once

#include "math/Mat3.h"
#include "render/Color.h"

struct XAsset;

void FontInitForApp();
void FontDisposeForApp();
// One line at scale 1 whose alignment point (code 1-9) is (x, y).
void DrawString(const char* text, float x, float y, XAsset* pFont, ColorRgbaI color, int alignment);
// The same in the parent's space, scaled.
void DrawParentedString(const char* text, const Mat3& parent, float x, float y, XAsset* pFont, ColorRgbaI color,
                        int alignment, float scale);
