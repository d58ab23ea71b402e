#include "Sprite.h"

// The batch comes with the sprite batcher; until then it never holds sprites.
void SpriteDrawBuffers() {}
// Nothing is drawn until the sprite batcher is built; callers already lay out what they draw.
void SpriteFillRect(RectF, ColorRgbaI) {}
void SpriteDrawSubRectMatrix(XAsset*, const Mat3&, RectF, RectF, SpriteColor) {}
void SpriteDrawParented(XAsset*, const Mat3&, float, float, SpriteColor) {}
// The batcher caches no material states until it is built.
void SpriteOnMaterialDetach() {}
void SpriteOnShaderDetach() {}
