// Sampling a flanim definition: a layer's quad, or its shape for rigid layers, at a frame or
// between two frames, and the bounds of layers at a frame.
#pragma once

#include "data/FlanimSchema.h"
#include "math/Rect.h"

#include <cstdint>

struct FlanimFrameTime;

// A rigid layer's placement at a frame: its Mat3 (position, angles, scale) places the image's
// centre and axes, for objects attached to the layer.
struct FlanimShapeTransform
{
    Vec2 mPosition;
    Vec2 mScale;
    Vec2 mAngles;
    ColorRgbaI mColor;
    ColorRgbaI mAdditive;
    XAsset* mImage;
    int32_t mFlags;
};

// False, with the transform zeroed (no image: nothing to draw), for a layer the definition cannot
// give: an index outside its layers, a quad naming a missing vertex, a shape quad whose corners
// differ. An image index outside the table reads as no image and writes a debug line.
bool FlanimGetTransformAtFrame(const Flanim* pDef, int layerIndex, int frame, DefFlanimTransform* pOut);
// False, zeroed, for the same layers and for a deforming quad.
bool FlanimGetShapeTransformAtFrame(const Flanim* pDef, int layerIndex, int frame, FlanimShapeTransform* pOut);
bool FlanimGetTransformAtFrameTime(const Flanim* pDef, int layerIndex, const FlanimFrameTime& frameTime,
                                   DefFlanimTransform* pOut);
bool FlanimGetShapeTransformAtFrameTime(const Flanim* pDef, int layerIndex, const FlanimFrameTime& frameTime,
                                        FlanimShapeTransform* pOut);

// Points, uvs and colours between a and b; image and flags are a's. pOut may be a or b.
void FlanimTransformLerp(DefFlanimTransform* pOut, const DefFlanimTransform& a, const DefFlanimTransform& b, float t);
void FlanimShapeTransformLerp(FlanimShapeTransform* pOut, const FlanimShapeTransform& a, const FlanimShapeTransform& b,
                              float t);
// Quads that mirror each other, or show different-sized images, snap instead of blending.
bool FlanimTransformsNotBlendable(const DefFlanimTransform& a, const DefFlanimTransform& b);

// The quad points of every layer whose name begins with prefix (case-sensitive; null or empty
// takes all); all zeros when no layer matches.
void FlanimGetBoundsAtFrame(XAsset* pFlanim, const char* prefix, int frame, RectF* pOut);
