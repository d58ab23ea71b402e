#include "Sphere.h"

Sphere SphereUnion(const Sphere& a, const Sphere& b)
{
    Vec3 d = b.center - a.center;
    float dist = Len(d);
    if (a.r >= b.r + dist)
        return a;
    if (b.r >= a.r + dist)
        return b;
    if (dist < EPSILON)
    {
        // Nearly concentric (two objects spawned at one point): no direction to shift the centre
        // along, and the larger sphere grown by the gap still holds the other.
        Sphere larger = a.r >= b.r ? a : b;
        larger.r += dist;
        return larger;
    }
    Vec3 center = (a.center + b.center + d * ((b.r - a.r) / dist)) * 0.5f;
    return Sphere{(a.r + b.r + dist) * 0.5f, center};
}

Sphere SphereFromBBox(const BBox& box)
{
    return Sphere{Dist(box.p0, box.p1) / 2.0f, (box.p0 + box.p1) / 2.0f};
}

Sphere SphereFromCylinder(Vec3 base, float radius, float height)
{
    return Sphere{std::sqrt(height * height + radius * radius), base + Vec3{0.0f, height / 2.0f, 0.0f}};
}
