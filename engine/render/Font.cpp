#include "Font.h"

// Nothing to do until this module is built; the start-up and frame order already call it.
void FontInitForApp() {}
void FontDisposeForApp() {}
void DrawString(const char*, float, float, XAsset*, ColorRgbaI, int) {}
