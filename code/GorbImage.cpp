#include "GorbImage.h"

// Item icons are not built yet: no image, nothing drawn.
GorbImage GetGorbImage(const GorbItem*) { return GorbImage{}; }
GorbImage GetGorbImageForType(int) { return GorbImage{}; }
void DrawGorbItemTransformColor(const GorbItem*, const Mat3&, const Transform2D&, SpriteColor) {}
void DrawGorbItem(const GorbItem*, const Transform2D&) {}
