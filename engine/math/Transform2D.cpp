/*
 * Builds 2-D placements and carries points and vectors through them. Each builder ends in the one
 * that fills the caller's struct and returns its pointer, so a call can be nested in an
 * expression.
 */
#include "Transform2D.h"

Transform2D* Transform2DFromPos(Transform2D* pOut, Vec2 position)
{
    return Transform2DFromPosRotScale(pOut, position, Rotation2D{0.0f, 1.0f}, Vec2{1.0f, 1.0f});
}

Transform2D* Transform2DFromPosRotScale(Transform2D* pOut, Vec2 position, Rotation2D rotation, Vec2 scale)
{
    pOut->position = position;
    pOut->rotation = rotation;
    pOut->scale = scale;
    return pOut;
}

Transform2D* Transform2DFromPosAngleScale(Transform2D* pOut, Vec2 position, float angle, float scale)
{
    return Transform2DFromPosRotScale(pOut, position, Rotation2DFromAngle(angle), Vec2{scale, scale});
}

Vec2 Transform2DTransformPoint(const Transform2D& t, Vec2 p)
{
    return t.position + Transform2DTransformVector(t, p);
}

// Scale, then rotate, as Mat3FromTransform2D and the inverse below do.
Vec2 Transform2DTransformVector(const Transform2D& t, Vec2 v)
{
    return Rotation2DRotate(t.rotation, t.scale * v);
}

Vec2 Transform2DInverseTransformPoint(const Transform2D& t, Vec2 p)
{
    // Undoes the forward steps in reverse order, so both scale parts must be nonzero: with
    // position (10, 0), no turn and scale 2, (16, 4) becomes (6, 4), then (3, 2).
    return Rotation2DUnrotate(t.rotation, p - t.position) / t.scale;
}
