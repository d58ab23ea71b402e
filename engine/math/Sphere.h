// Spheres in 3-D. Containment and overlap include the surface.
#pragma once

#include "math/BBox.h"

struct Sphere
{
    float r;            // never negative
    Vec3 center;
};

constexpr Sphere SPHERE_ZERO = {0.0f, {0.0f, 0.0f, 0.0f}};

inline Sphere SphereSet(Vec3 center, float r) { return Sphere{r, center}; }
inline bool PointInSphere(Vec3 center, float r, Vec3 p) { return SqrDist(center, p) <= r * r; }
inline bool SphereContainsPoint(const Sphere& s, Vec3 p) { return PointInSphere(s.center, s.r, p); }
inline bool SphereContainsSphere(const Sphere& a, const Sphere& b) { return Dist(a.center, b.center) + b.r <= a.r; }
inline bool SphereOverlaps(const Sphere& a, const Sphere& b) { return Dist(a.center, b.center) <= a.r + b.r; }
// The smallest sphere holding both.
Sphere SphereUnion(const Sphere& a, const Sphere& b);
Sphere SphereFromBBox(const BBox& box);
// Holds an upright cylinder along y standing on base.
Sphere SphereFromCylinder(Vec3 base, float radius, float height);
