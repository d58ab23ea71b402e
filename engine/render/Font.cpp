#include "Font.h"

// Nothing to do until this module is built; the start-up and frame order already call it.
void FontInitForApp() {}
void FontDisposeForApp() {}
void DrawString(const char*, float, float, XAsset*, ColorRgbaI, int) {}
void DrawParentedString(const char*, const Mat3&, float, float, XAsset*, ColorRgbaI, int, float) {}
