// Rotation pairs: an angle a held as (sin a, cos a); a positive angle turns x toward y.
#pragma once

#include "math/Vector.h"

typedef Vec2 Rotation2D;

extern const Rotation2D ROTATION2D_HALF_PI;
extern const Rotation2D ROTATION2D_THREE_HALF_PI;

inline Rotation2D Rotation2DFromAngle(float angle) { return Rotation2D{std::sin(angle), std::cos(angle)}; }
// A unit direction (cos a, sin a) becomes (sin a, cos a), and back.
inline Rotation2D Rotation2DFromDirection(Vec2 v) { return Rotation2D{v.y, v.x}; }
inline Vec2 Rotation2DRotate(Rotation2D r, Vec2 v) { return Vec2{r.y * v.x - r.x * v.y, r.x * v.x + r.y * v.y}; }
inline Vec2 Rotation2DUnrotate(Rotation2D r, Vec2 v) { return Vec2{r.y * v.x + r.x * v.y, -r.x * v.x + r.y * v.y}; }
// The pair of the summed angles.
inline Rotation2D Rotation2DCombine(Rotation2D r1, Rotation2D r2)
{
    return Rotation2D{r1.x * r2.y + r1.y * r2.x, r1.y * r2.y - r1.x * r2.x};
}
