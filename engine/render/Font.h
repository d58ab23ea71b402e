// Bitmap fonts.
#pragma once

#include "render/Color.h"

struct XAsset;

void FontInitForApp();
void FontDisposeForApp();
// One line at scale 1 whose alignment point (code 1-9) is (x, y).
void DrawString(const char* text, float x, float y, XAsset* pFont, ColorRgbaI color, int alignment);
