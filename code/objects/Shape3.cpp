/*
 * Builds tagged convex shapes and tests two of them for overlap. A shape's kind picks its support
 * function from a table, and MinkowskiSupport joins two supports into one for the difference of
 * both shapes. IntersectShape3Shape3 is the general entry: it sends sphere pairs and sphere
 * against plane to closed forms and other pairs to GJK, whose simplex seeds EPA. The outputs are
 * written on a hit alone, so a caller must not read them after a false.
 */
#include "code/objects/Shape3.h"

#include "code/objects/Gjk.h"
#include "code/objects/Polytope3.h"

#include "core/XAssert.h"

// Up on the Board (the ground lies at larger y): the normal of two spheres sharing a centre.
static constexpr Vec3 SHAPE_UP = {0.0f, -1.0f, 0.0f};

Shape3 Shape3MakePoint(Vec3 p)
{
    Shape3 shape = {SHAPE_POINT, {}};
    shape.point = p;
    return shape;
}

Shape3 Shape3MakeSegment(Vec3 a, Vec3 b)
{
    Shape3 shape = {SHAPE_SEGMENT, {}};
    shape.segment = Shape3Segment{a, b};
    return shape;
}

Shape3 Shape3MakeTriangle(Vec3 a, Vec3 b, Vec3 c)
{
    Shape3 shape = {SHAPE_TRIANGLE, {}};
    shape.triangle = Shape3Triangle{a, b, c};
    return shape;
}

Shape3 Shape3MakePlane(Vec3 normal, float d)
{
    Shape3 shape = {SHAPE_PLANE, {}};
    shape.plane = Shape3Plane{normal, d};
    return shape;
}

Shape3 Shape3MakeSphere(Vec3 center, float r)
{
    Shape3 shape = {SHAPE_SPHERE, {}};
    shape.sphere = Shape3Sphere{r, center};
    return shape;
}

// a beats b on a tie; c must beat the better of the two strictly.
static Vec3 sTriangleSupport(const Shape3Triangle& t, Vec3 d)
{
    Vec3 best = Dot(d, t.b) > Dot(d, t.a) ? t.b : t.a;
    return Dot(d, t.c) > Dot(d, best) ? t.c : best;
}

// With u and v spanning the plane and c its point nearest the origin, the corners lie at (0, -1),
// (1, 1) and (-1, 1) extents from c, so c is well inside. The normal must be a unit vector, or
// normal * d would not lie on the plane.
Shape3Triangle Shape3PlaneTriangle(const Shape3Plane& plane)
{
    Vec3 u, v;
    OrthonormalBasis(plane.normal, &u, &v);
    Vec3 c = plane.normal * plane.d;
    u *= SHAPE_PLANE_EXTENT;
    v *= SHAPE_PLANE_EXTENT;
    return Shape3Triangle{c - v, c + u + v, c - u + v};
}

static Vec3 sSupportPoint(const Shape3& shape, Vec3) { return shape.point; }

static Vec3 sSupportSegment(const Shape3& shape, Vec3 d)
{
    return Dot(d, shape.segment.b) < Dot(d, shape.segment.a) ? shape.segment.a : shape.segment.b;
}

static Vec3 sSupportTriangle(const Shape3& shape, Vec3 d) { return sTriangleSupport(shape.triangle, d); }

static Vec3 sSupportPlane(const Shape3& shape, Vec3 d)
{
    return sTriangleSupport(Shape3PlaneTriangle(shape.plane), d);
}

static Vec3 sSupportSphere(const Shape3& shape, Vec3 d) { return shape.sphere.center + shape.sphere.r * NormSafe(d); }

// Oriented boxes and convex sets are declared for completeness; nothing gives them a support.
static Vec3 sSupportMissing(const Shape3&, Vec3)
{
    XASSERTFAIL("Shape3Support: no support for this kind");
    return Vec3{};
}

typedef Vec3 (*Shape3SupportFunc)(const Shape3& shape, Vec3 d);

// Indexed by Shape3Kind, so the order must follow the enum; slots 4, 5 and 7 hold the failing
// support.
static const Shape3SupportFunc sSupports[SHAPE_KIND_COUNT] = {
    sSupportPoint, sSupportSegment, sSupportTriangle, sSupportPlane,
    sSupportMissing, sSupportMissing, sSupportSphere, sSupportMissing,
};

Vec3 Shape3Support(const Shape3& shape, Vec3 d)
{
    if (shape.kind < 0 || shape.kind >= SHAPE_KIND_COUNT)
        return sSupportMissing(shape, d);
    return sSupports[shape.kind](shape, d);
}

Vec3 MinkowskiSupport(const Shape3& a, const Shape3& b, Vec3 d)
{
    // The farthest point of A - B along d pairs A's farthest along d with B's farthest against it.
    // Along +x, a point at 5 and a sphere of radius 1 at 2 give 5 - 1 = 4.
    Vec3 onA = Shape3Support(a, d);
    return onA - Shape3Support(b, -d);
}

bool IntersectSphereSphere(const Shape3& a, const Shape3& b, Vec3* pNormal, float* pDepth, Vec3* pPoint)
{
    Vec3 delta = b.sphere.center - a.sphere.center;
    float reach = a.sphere.r + b.sphere.r;
    // Spheres that just touch still count as a hit, with depth 0.
    if (SqrLen(delta) > reach * reach)
        return false;
    // Centres closer than this give no direction a tangent basis can be built on.
    *pNormal = Len(delta) < EPSILON ? SHAPE_UP : NormSafe(delta);
    *pDepth = reach - Len(delta);
    // The contact lies midway between the two surfaces. Radii 2 and 3 with centres 4 apart give
    // depth 1, onA at 2 and onB at 1 from A's centre, so the point is at 1.5.
    Vec3 onA = a.sphere.center + *pNormal * a.sphere.r;
    Vec3 onB = b.sphere.center - *pNormal * b.sphere.r;
    *pPoint = (onA + onB) * 0.5f;
    return true;
}

bool IntersectSpherePlane(const Shape3& sphere, const Shape3& plane, Vec3* pNormal, float* pDepth, Vec3* pPoint)
{
    float dist = Dot(sphere.sphere.center, plane.plane.normal) - plane.plane.d;
    // A sphere that just touches is a miss here, unlike in the sphere pair; a NaN distance fails
    // the comparison and is a miss too.
    if (!(Abs(dist) < sphere.sphere.r))
        return false;
    // Also behind the plane: the sphere is pushed out along the plane's normal.
    *pNormal = -plane.plane.normal;
    *pDepth = sphere.sphere.r - Abs(dist);
    *pPoint = sphere.sphere.center + *pNormal * sphere.sphere.r;
    return true;
}

bool IntersectShape3Shape3(const Shape3& a, const Shape3& b, Vec3* pNormal, float* pDepth, Vec3* pPoint)
{
    if (a.kind == SHAPE_SPHERE && b.kind == SHAPE_SPHERE)
        return IntersectSphereSphere(a, b, pNormal, pDepth, pPoint);
    if (a.kind == SHAPE_SPHERE && b.kind == SHAPE_PLANE)
        return IntersectSpherePlane(a, b, pNormal, pDepth, pPoint);
    if (a.kind == SHAPE_PLANE && b.kind == SHAPE_SPHERE)
    {
        // The sphere goes first in this call, so the normal comes back running from B to A and has
        // to be turned round.
        if (!IntersectSpherePlane(b, a, pNormal, pDepth, pPoint))
            return false;
        *pNormal = -*pNormal;
        return true;
    }
    Simplex3 simplex;
    if (!GjkIntersect(a, b, &simplex))
        return false;
    EpaPenetration(a, b, &simplex, pNormal, pDepth, pPoint);
    return true;
}
