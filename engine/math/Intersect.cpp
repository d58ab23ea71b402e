#include "Intersect.h"

#include "core/XAssert.h"

// Triangle tests: determinant and barycentric slack.
constexpr float TRIANGLE_TOLERANCE = 0.0001f;
constexpr float TRIANGLE_UPPER_BOUND = 1.0001f;
// Box-triangle test: the box grows this much for the edge axes so that a triangle touching a face
// counts despite rounding. Blowing the triangle up about the box centre instead would push a
// touching triangle out and report it apart.
constexpr float BOX_TRI_SCALE = 1.001f;
// What IntersectSegmentRect writes when no edge is crossed.
constexpr float SEGMENT_RECT_NO_HIT = 1e16f;

bool IntersectSegments2D(Vec2 p0, Vec2 p1, Vec2 q0, Vec2 q1, float* pT, float* pU)
{
    Vec2 da = p1 - p0;
    Vec2 db = q1 - q0;
    Vec2 diff = q0 - p0;
    float d = Cross(da, db);
    if (Abs(d) < EPSILON)
        return false;
    float t = Cross(diff, db) / d;
    float u = Cross(diff, da) / d;
    *pT = t;
    if (pU != nullptr)
        *pU = u;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

bool IntersectSegmentRect(Vec2 p0, Vec2 p1, RectF rect, float* pT, Vec2* pPoint)
{
    if (RectContains(rect, p0))
    {
        *pT = 0.0f;
        if (pPoint != nullptr)
            *pPoint = p0;
        return true;
    }
    Vec2 c[RECT_CORNER_COUNT];
    RectCorners(rect, c);
    float t = SEGMENT_RECT_NO_HIT;
    float edgeT;
    bool leftFaces = rect.x0 >= p0.x;
    if (IntersectSegments2D(p0, p1, leftFaces ? c[0] : c[1], leftFaces ? c[2] : c[3], &edgeT))
        t = edgeT;
    bool topFaces = rect.y0 >= p0.y;
    if (IntersectSegments2D(p0, p1, topFaces ? c[0] : c[2], topFaces ? c[1] : c[3], &edgeT) && edgeT < t)
        t = edgeT;
    *pT = t;
    if (t == SEGMENT_RECT_NO_HIT)
        return false;
    if (pPoint != nullptr)
        *pPoint = Lerp(p0, p1, t);
    return true;
}

bool IntersectRaySphere(const Ray& ray, const Sphere& sphere)
{
    Vec3 m = ray.origin - sphere.center;
    float b = Dot(m, ray.direction);
    float c = Dot(m, m) - sphere.r * sphere.r;
    return b * b - c > 0.0f;
}

bool IntersectRaySphereDist(const Ray& ray, const Sphere& sphere, float* pT)
{
    Vec3 m = sphere.center - ray.origin;
    float b = Dot(m, ray.direction);
    float c = Dot(m, m) - sphere.r * sphere.r;
    float disc = b * b - c;
    if (disc <= 0.0f)
        return false;
    *pT = b - std::sqrt(disc);
    return true;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane)
{
    float a = Dot(ray.direction, plane.normal);
    if (Abs(a) < EPSILON)
        return false;
    return PlaneDist(plane, ray.origin) * a <= 0.0f;
}

bool IntersectRayPlaneDist(const Ray& ray, const Plane& plane, float* pT)
{
    if (!IntersectRayPlane(ray, plane))
        return false;
    *pT = -PlaneDist(plane, ray.origin) / Dot(ray.direction, plane.normal);
    return true;
}

static float sAxis(Vec3 v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

struct BoxFaceBits
{
    uint32_t mAbove;
    uint32_t mBelow;
};

static const BoxFaceBits sBoxFaceBits[] = {
    {BBOX_OUT_X_ABOVE, BBOX_OUT_X_BELOW},
    {BBOX_OUT_Y_ABOVE, BBOX_OUT_Y_BELOW},
    {BBOX_OUT_Z_ABOVE, BBOX_OUT_Z_BELOW},
};

// The line's crossing of the box face on axis that faces the origin, when it lands within the face.
static bool sRayBoxFace(const Ray& ray, const BBox& box, uint32_t outcode, int axis, float* pT)
{
    const BoxFaceBits& bits = sBoxFaceBits[axis];
    float direction = sAxis(ray.direction, axis);
    if ((outcode & (bits.mAbove | bits.mBelow)) == 0 || !(Abs(direction) > EPSILON))
        return false;
    float face = (outcode & bits.mAbove) ? sAxis(box.p1, axis) : sAxis(box.p0, axis);
    float s = face - sAxis(ray.origin, axis);
    for (int other = (axis + 1) % 3; other != axis; other = (other + 1) % 3)
    {
        float hit = s * sAxis(ray.direction, other) / direction + sAxis(ray.origin, other);
        if (!(sAxis(box.p0, other) <= hit && hit <= sAxis(box.p1, other)))
            return false;
    }
    *pT = s / direction;
    return true;
}

static bool sRayBBox(const Ray& ray, const BBox& box, bool forwardOnly, float* pT)
{
    uint32_t outcode = BBoxOutcode(box, ray.origin);
    if (outcode == 0)
    {
        *pT = 0.0f;
        return true;
    }
    bool hit = false;
    for (int axis = 0; axis < 3; axis++)
    {
        float t;
        if (!sRayBoxFace(ray, box, outcode, axis, &t) || (forwardOnly && !(t >= 0.0f)))
            continue;
        if (!hit || t < *pT)
            *pT = t;
        hit = true;
    }
    return hit;
}

bool IntersectRayBBox(const Ray& ray, const BBox& box)
{
    float t;
    return sRayBBox(ray, box, false, &t);
}

bool IntersectRayBBoxDist(const Ray& ray, const BBox& box, float* pT)
{
    return sRayBBox(ray, box, true, pT);
}

// Möller and Trumbore's method; pT, when given, takes the line's parameter.
static bool sRayTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, float* pT)
{
    Vec3 edge0 = b - a;
    Vec3 edge1 = c - a;
    Vec3 pvec = Cross(ray.direction, edge1);
    float det = Dot(edge0, pvec);
    if (Abs(det) < TRIANGLE_TOLERANCE)
        return false;
    float inv = 1.0f / det;
    Vec3 tvec = ray.origin - a;
    float u = Dot(tvec, pvec) * inv;
    if (u < -TRIANGLE_TOLERANCE || u > TRIANGLE_UPPER_BOUND)
        return false;
    Vec3 qvec = Cross(tvec, edge0);
    float v = Dot(ray.direction, qvec) * inv;
    if (v < -TRIANGLE_TOLERANCE || u + v > TRIANGLE_UPPER_BOUND)
        return false;
    if (pT != nullptr)
        *pT = Dot(edge1, qvec) * inv;
    return true;
}

bool IntersectRayTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c)
{
    return sRayTriangle(ray, a, b, c, nullptr);
}

bool IntersectRayTriangleDist(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, float* pT)
{
    return sRayTriangle(ray, a, b, c, pT) && *pT >= 0.0f;
}

bool IntersectSphereSphere(const Sphere& a, const Sphere& b)
{
    float reach = a.r + b.r;
    return SqrDist(a.center, b.center) <= reach * reach;
}

bool IntersectSpherePlane(const Sphere& s, const Plane& plane)
{
    return Abs(PlaneDist(plane, s.center)) <= s.r;
}

bool IntersectPlaneBBox(const Plane& plane, const BBox& box)
{
    Vec3 n = plane.normal;
    Vec3 nearPoint = {n.x > 0.0f ? box.p0.x : box.p1.x, n.y > 0.0f ? box.p0.y : box.p1.y,
                      n.z > 0.0f ? box.p0.z : box.p1.z};
    Vec3 farPoint = {n.x > 0.0f ? box.p1.x : box.p0.x, n.y > 0.0f ? box.p1.y : box.p0.y,
                     n.z > 0.0f ? box.p1.z : box.p0.z};
    float nearDist = PlaneDist(plane, nearPoint);
    float farDist = PlaneDist(plane, farPoint);
    // Equal for a box flat along the normal, which 2-D content makes all the time.
    XASSERT(nearDist <= farDist);
    return !(nearDist > 0.0f || farDist < 0.0f);
}

// Whether axis separates the projections of a and b from the box's, centred at the origin.
static bool sSeparatedOnAxis(Vec3 axis, Vec3 a, Vec3 b, Vec3 extents)
{
    float pa = Dot(axis, a);
    float pb = Dot(axis, b);
    float radius = Abs(axis.x) * extents.x + Abs(axis.y) * extents.y + Abs(axis.z) * extents.z;
    return MinFloat(pa, pb) > radius || MaxFloat(pa, pb) < -radius;
}

// The nine axes crossing a box axis with a triangle edge. Both ends of an edge project alike on
// its own axes, so one end and the opposite corner span the triangle.
static bool sSeparatedByEdgeAxes(const Vec3 w[3], Vec3 extents)
{
    for (int k = 0; k < 3; k++)
    {
        Vec3 edge = w[(k + 1) % 3] - w[k];
        Vec3 opposite = w[(k + 2) % 3];
        Vec3 axes[] = {CrossAxisX(edge), CrossAxisY(edge), CrossAxisZ(edge)};
        for (Vec3 axis : axes)
        {
            if (sSeparatedOnAxis(axis, w[k], opposite, extents))
                return true;
        }
    }
    return false;
}

bool IntersectBBoxTri(const BBox& box, Vec3 t0, Vec3 t1, Vec3 t2)
{
    Vec3 center = BBoxCenter(box);
    Vec3 w[3] = {t0 - center, t1 - center, t2 - center};
    if (sSeparatedByEdgeAxes(w, BBoxSize(box) * (0.5f * BOX_TRI_SCALE)))
        return false;
    if (!IntersectBBoxBBox(BBoxFromTriangle(t0, t1, t2), box))
        return false;
    // A triangle without a usable normal has no plane to meet the box with.
    Plane plane;
    if (!PlaneTryFromPoints(&plane, t0, t1, t2))
        return false;
    return IntersectPlaneBBox(plane, box);
}

bool LinesClosestApproach(const Ray& lineA, const Ray& lineB, float* pT)
{
    Vec3 n = Cross(lineA.direction, lineB.direction);
    float lengthSquared = SqrLen(n);
    if (EPSILON * EPSILON > lengthSquared)
        return false;
    *pT = Dot(Cross(lineB.origin - lineA.origin, lineB.direction), n) / lengthSquared;
    return true;
}

// Each lies just outside the box of radius 1 about the origin, past an edge or a corner, where
// only the edge axes can tell.
static const Vec3 sOutsideTriangles[][3] = {
    {{0, 0.9f, 2}, {0, 2, 0.9f}, {0, 2, 2}},
    {{2, 0, 0.9f}, {0.9f, 0, 2}, {2, 0, 2}},
    {{0.9f, 2, 0}, {2, 0.9f, 0}, {2, 2, 0}},
    {{0, 2, 2}, {0, 0.9f, 2}, {0, 2, 0.9f}},
    {{2, 0, 2}, {2, 0, 0.9f}, {0.9f, 0, 2}},
    {{2, 2, 0}, {0.9f, 2, 0}, {2, 0.9f, 0}},
    {{0, 2, 0.9f}, {0, 2, 2}, {0, 0.9f, 2}},
    {{0.9f, 0, 2}, {2, 0, 2}, {2, 0, 0.9f}},
    {{2, 0.9f, 0}, {2, 2, 0}, {0.9f, 2, 0}},
    {{1.3f, 0.1f, 0}, {1.2f, 0, 0.1f}, {1.1f, 0, 0}},
    {{1.1f, 1, 0.97f}, {1, 0.97f, 1.1f}, {0.97f, 1.1f, 1}},
};

void TestBBoxTriIntersect()
{
    BBox box = BBoxFromCenterRadius(Vec3{0, 0, 0}, 1.0f);
    for (const Vec3* triangle : sOutsideTriangles)
    {
        bool hit = IntersectBBoxTri(box, triangle[0], triangle[1], triangle[2]);
        XASSERTMSG(!hit, "TestBBoxTriIntersect: a triangle outside the box hits it");
    }
}
