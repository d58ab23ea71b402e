#include "Vector.h"

#include "core/XAssert.h"

void RangeExtend(Vec2* pRange, float value)
{
    if (value < pRange->x)
        pRange->x = value;
    else if (value > pRange->y)
        pRange->y = value;
}

Vec3 Norm(Vec3 v)
{
    float length = Len(v);
    XASSERT(length > EPSILON);
    return v / length;
}

void OrthonormalBasis(Vec3 n, Vec3* pU, Vec3* pV)
{
    // Drop the smaller of the x and the y/z parts so the first cross stays well away from zero.
    const float inverseSqrt3 = 0.57735026f;
    Vec3 u = Abs(n.x) > inverseSqrt3 ? Vec3{n.y, -n.x, 0.0f} : Vec3{0.0f, n.z, -n.y};
    *pU = Norm(u);
    *pV = Cross(n, *pU);
}
