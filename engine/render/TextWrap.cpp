#include "TextWrap.h"

// Nothing is drawn until fonts are built; callers already lay out what they draw.
void DrawStringWrapped(const char*, RectF, XAsset*, ColorRgbaI, int) {}
void DrawParentedStringWrapped(const char*, const Mat3&, RectF, XAsset*, ColorRgbaI, int, float) {}
