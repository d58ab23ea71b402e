// Sprite drawing: textures and solid rectangles placed on the screen through the sprite batch.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "render/Color.h"

struct XAsset;

void SpriteFillRect(RectF rect, ColorRgbaI color);
// A pixel rectangle of the texture into a destination rectangle under the parent transform.
void SpriteDrawSubRectMatrix(XAsset* pTexture, const Mat3& parent, RectF dest, RectF source, SpriteColor color);
// The texture's top left at (x, y) in the parent's space.
void SpriteDrawParented(XAsset* pTexture, const Mat3& parent, float x, float y, SpriteColor color);
void SpriteDrawBuffers();   // draws and empties the batch if it holds sprites
// A material or shader asset was unloaded: the batcher's cached material states are dropped and
// built again on next use.
void SpriteOnMaterialDetach();
void SpriteOnShaderDetach();
