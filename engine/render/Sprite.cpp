#include "Sprite.h"

// The batch comes with the sprite batcher; until then it never holds sprites.
void SpriteDrawBuffers() {}
// Nothing is drawn until the sprite batcher is built; callers already lay out what they draw.
void SpriteFillRect(RectF, ColorRgbaI) {}
void SpriteDrawSubRectMatrix(XAsset*, const Mat3&, RectF, RectF, SpriteColor) {}
void SpriteDraw(XAsset*, float, float) {}
void SpriteDrawParented(XAsset*, const Mat3&, float, float, SpriteColor) {}
void SpriteDrawParentedScaledCentered(XAsset*, const Mat3&, float, float, float, float, SpriteColor) {}
void SpriteDrawParentedSubRect(XAsset*, const Mat3&, float, float, RectF, SpriteColor) {}
void SpriteDrawParentedAligned(XAsset*, const Mat3&, RectF, int) {}
// The batcher caches no material states until it is built.
void SpriteOnMaterialDetach() {}
void SpriteOnShaderDetach() {}
