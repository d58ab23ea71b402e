// Sprite drawing: textures and solid rectangles placed on the screen through the sprite batch.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "render/Color.h"

struct XAsset;

void SpriteFillRect(RectF rect, ColorRgbaI color);
// A pixel rectangle of the texture into a destination rectangle under the parent transform.
void SpriteDrawSubRectMatrix(XAsset* pTexture, const Mat3& parent, RectF dest, RectF source, SpriteColor color);
// The texture's top left at (x, y).
void SpriteDraw(XAsset* pTexture, float x, float y);
// The texture's top left at (x, y) in the parent's space.
void SpriteDrawParented(XAsset* pTexture, const Mat3& parent, float x, float y, SpriteColor color);
// Scaled about the centre of the unscaled image placed at (x, y).
void SpriteDrawParentedScaledCentered(XAsset* pTexture, const Mat3& parent, float x, float y, float sx, float sy,
                                      SpriteColor color);
// The cut-out's top left at (x, y).
void SpriteDrawParentedSubRect(XAsset* pTexture, const Mat3& parent, float x, float y, RectF source,
                               SpriteColor color);
// Placed in the rectangle by an alignment code 1-9.
void SpriteDrawParentedAligned(XAsset* pTexture, const Mat3& parent, RectF rect, int alignment);
void SpriteDrawBuffers();   // draws and empties the batch if it holds sprites
// A material or shader asset was unloaded: the batcher's cached material states are dropped and
// built again on next use.
void SpriteOnMaterialDetach();
void SpriteOnShaderDetach();
