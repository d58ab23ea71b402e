// Item icons: one descriptor per item type, and drawing an item through it.
#pragma once

#include "math/Mat3.h"
#include "math/Transform2D.h"
#include "math/Vector.h"
#include "render/Color.h"

struct GorbItem;
struct XAsset;

constexpr int NUM_SCROLL_SLOTS = 5;

struct GorbImage
{
    XAsset* mImage;             // never null for a valid item type
    XAsset* mImage2;            // an outline or glow over the first image, tinted by quality; or null
    float mOffsetX;
    float mOffsetY;
    float mRotation;            // radians
    float mScale;
};

GorbImage GorbImageMake(XAsset* pImage, XAsset* pImage2, float offsetX, float offsetY, float rotation, float scale);
GorbImage GorbImageFromImage(XAsset* pImage);                       // no offset or rotation, scale 1
GorbImage GorbImageFromImages(XAsset* pImage, XAsset* pImage2);
GorbImage GetGorbImage(const GorbItem* pItem);                      // the type must be 1..56
GorbImage GetGorbImageForType(int itemType);
// The icon under parent · placement · its own offset, rotation and scale; kid cards draw as their
// knight card. An item failing GorbItemCheck draws nothing.
void DrawGorbItemTransformColor(const GorbItem* pItem, const Mat3& parent, const Transform2D& placement,
                                SpriteColor color);
void DrawGorbItem(const GorbItem* pItem, const Transform2D& placement);
void DrawGorbItemAt(const GorbItem* pItem, Vec2 position);
