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

GorbImage GetGorbImage(const GorbItem* pItem);
GorbImage GetGorbImageForType(int itemType);
void DrawGorbItemTransformColor(const GorbItem* pItem, const Mat3& parent, const Transform2D& placement,
                                SpriteColor color);
void DrawGorbItem(const GorbItem* pItem, const Transform2D& placement);
