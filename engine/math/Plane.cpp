#include "Plane.h"

#include "core/XAssert.h"

Plane PlaneFromPoints(Vec3 a, Vec3 b, Vec3 c)
{
    Plane plane = {};
    bool made = PlaneTryFromPoints(&plane, a, b, c);
    XASSERTMSG(made, "PlaneFromPoints: degenerate triangle");
    return plane;
}

bool PlaneTryFromPoints(Plane* pOut, Vec3 a, Vec3 b, Vec3 c)
{
    // Norm's own bound: a normal it would refuse is refused here.
    Vec3 cross = Cross(b - a, c - a);
    float length = Len(cross);
    if (!(length > EPSILON))
        return false;
    Vec3 normal = cross / length;
    *pOut = Plane{normal, -Dot(normal, a)};
    return true;
}
