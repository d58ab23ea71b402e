// 2-D placements: position, rotation pair and per-axis scale; Mat3FromTransform2D makes the matrix.
#pragma once

#include "math/Rotation2D.h"

struct Transform2D
{
    Vec2 position;
    // Sine first, then cosine, so {0, 1} is no turn.
    Rotation2D rotation;
    Vec2 scale;

    // Having this constructor, the struct is no aggregate and braces cannot list its three fields;
    // the builders below assign them one by one.
    constexpr Transform2D() : position{0.0f, 0.0f}, rotation{0.0f, 1.0f}, scale{1.0f, 1.0f} {}
};

constexpr Transform2D TRANSFORM2D_IDENTITY;

Transform2D* Transform2DFromPos(Transform2D* pOut, Vec2 position);
Transform2D* Transform2DFromPosRotScale(Transform2D* pOut, Vec2 position, Rotation2D rotation, Vec2 scale);
Transform2D* Transform2DFromPosAngleScale(Transform2D* pOut, Vec2 position, float angle, float scale);
Vec2 Transform2DTransformPoint(const Transform2D& t, Vec2 p);
Vec2 Transform2DTransformVector(const Transform2D& t, Vec2 v);
Vec2 Transform2DInverseTransformPoint(const Transform2D& t, Vec2 p);
