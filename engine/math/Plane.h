// Planes in 3-D: the points p with Dot(normal, p) + d = 0.
#pragma once

#include "math/Vector.h"

// PlaneDist is positive on the side the normal points to. Planes built from points have unit
// normals; PlaneSet and PlaneFromPointNormal keep the normal they are given.
struct Plane
{
    Vec3 normal;
    float d;
};

inline Plane PlaneSet(Vec3 normal, float d) { return Plane{normal, d}; }
inline Plane PlaneFromPointNormal(Vec3 point, Vec3 normal) { return Plane{normal, -Dot(normal, point)}; }
// Through a, b and c, facing the side from which they run anticlockwise; asserts on a
// degenerate triangle.
Plane PlaneFromPoints(Vec3 a, Vec3 b, Vec3 c);
// The same without the assertion: false, with pOut untouched, when the triangle's normal is too
// short to normalise.
bool PlaneTryFromPoints(Plane* pOut, Vec3 a, Vec3 b, Vec3 c);
inline float PlaneDist(const Plane& plane, Vec3 p) { return Dot(plane.normal, p) + plane.d; }
