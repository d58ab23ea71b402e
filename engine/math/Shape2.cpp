/*
 * Decides whether two convex shapes meet by asking whether their Minkowski difference, the set of
 * all a - b, holds the origin. The makers tag a union with its type, and the support function
 * reads the member that the tag names. The search sees shapes only through that function, so a new
 * kind of shape needs a maker and a support case but no change to the search. Concave input would
 * be treated much like its convex hull.
 */
#include "Shape2.h"

#include "core/XAssert.h"

Shape2 Shape2MakePoint(Vec2 p)
{
    Shape2 shape = {};
    shape.type = SHAPE2_POINT;
    shape.point = p;
    return shape;
}

Shape2 Shape2MakeSegment(Vec2 p0, Vec2 p1)
{
    Shape2 shape = {};
    shape.type = SHAPE2_SEGMENT;
    shape.segment[0] = p0;
    shape.segment[1] = p1;
    return shape;
}

Shape2 Shape2MakeTriangle(Vec2 p0, Vec2 p1, Vec2 p2)
{
    Shape2 shape = {};
    shape.type = SHAPE2_TRIANGLE;
    shape.triangle[0] = p0;
    shape.triangle[1] = p1;
    shape.triangle[2] = p2;
    return shape;
}

Shape2 Shape2MakeBox(RectF box)
{
    Shape2 shape = {};
    shape.type = SHAPE2_BOX;
    shape.box = box;
    return shape;
}

Shape2 Shape2MakeCircle(Vec2 center, float radius)
{
    Shape2 shape = {};
    shape.type = SHAPE2_CIRCLE;
    shape.circle = Shape2Circle{center, radius};
    return shape;
}

Shape2 Shape2MakePolygon(const Vec2* pPoints, int count)
{
    XASSERT(count >= 1 && count <= SHAPE2_MAX_POLYGON_POINTS);
    Shape2 shape = {};
    shape.type = SHAPE2_POLYGON;
    // The points are copied, so the caller's array need not outlive the call.
    for (int i = 0; i < count; i++)
        shape.polygon.points[i] = pPoints[i];
    shape.polygon.count = count;
    return shape;
}

Vec2 Shape2Support(const Shape2& shape, Vec2 d)
{
    switch (shape.type)
    {
    case SHAPE2_POINT:
        return shape.point;
    case SHAPE2_SEGMENT:
        return Dot(d, shape.segment[1]) < Dot(d, shape.segment[0]) ? shape.segment[0] : shape.segment[1];
    case SHAPE2_TRIANGLE:
    {
        float a = Dot(d, shape.triangle[0]);
        float b = Dot(d, shape.triangle[1]);
        float c = Dot(d, shape.triangle[2]);
        Vec2 best = a >= b ? shape.triangle[0] : shape.triangle[1];
        return c > (a >= b ? a : b) ? shape.triangle[2] : best;
    }
    case SHAPE2_BOX:
        // Each axis is decided by the sign of d alone: (1, -1) picks (x1, y0). The box must be
        // normalised for this to be its farthest corner.
        return Vec2{d.x > 0.0f ? shape.box.x1 : shape.box.x0, d.y > 0.0f ? shape.box.y1 : shape.box.y0};
    case SHAPE2_CIRCLE:
        return shape.circle.center + NormSafe(d) * shape.circle.radius;
    case SHAPE2_POLYGON:
    {
        XASSERT(shape.polygon.count >= 1 && shape.polygon.count <= SHAPE2_MAX_POLYGON_POINTS);
        int best = 0;
        // The length of d scales every dot product alike, so d need not be a unit vector.
        float bestDot = Dot(d, shape.polygon.points[0]);
        for (int i = 1; i < shape.polygon.count; i++)
        {
            float dot = Dot(d, shape.polygon.points[i]);
            if (dot > bestDot)
            {
                best = i;
                bestDot = dot;
            }
        }
        return shape.polygon.points[best];
    }
    default:
        XASSERTFAIL("Shape2Support");
        return shape.point;
    }
}

Vec2 Shape2MinkowskiSupport(const Shape2& a, const Shape2& b, Vec2 d)
{
    // Going farthest in a - b means farthest along d in a and farthest against d in b. With a
    // spanning 0 to 2 and b 1 to 4 on x, the ends are 2 - 1 = 1 and 0 - 4 = -4; 0 lies between, so
    // the spans overlap.
    return Shape2Support(a, d) - Shape2Support(b, -d);
}

// y·(x·z) − z·(x·y): with x = z = an edge and y toward the origin, the edge's normal on y's side.
static Vec2 sTriple(Vec2 x, Vec2 y, Vec2 z)
{
    return y * Dot(x, z) - z * Dot(x, y);
}

// A search direction this short, against the edge's squared length, means the origin is on the
// edge's line.
constexpr float SHAPE2_COLLINEAR = 1e-6f;

bool IntersectShape2Shape2(const Shape2& shapeA, const Shape2& shapeB)
{
    Vec2 a = Shape2MinkowskiSupport(shapeA, shapeB, Vec2{1.0f, 0.0f});
    // A difference point at the origin is already a shared point, and -a would give no direction
    // to search next.
    if (SqrLen(a) == 0.0f)
        return true;
    Vec2 b = Shape2MinkowskiSupport(shapeA, shapeB, -a);
    // b is the farthest point toward the origin; if it falls short, so does the whole difference.
    if (Dot(b, -a) < 0.0f)
        return false;
    Vec2 ab = b - a;
    // Perpendicular to ab on the origin's side. Its length is the origin's distance from the line
    // times the squared length of ab, so the test below compares that distance with
    // SHAPE2_COLLINEAR.
    Vec2 d = sTriple(ab, -a, ab);
    // a and b lie on either side of the origin along -a: on their line, the origin is between them.
    if (Len(d) <= SHAPE2_COLLINEAR * SqrLen(ab))
        return true;
    // On entry to each round a and b are an edge of the difference and d points from it toward the
    // origin.
    for (int iteration = 0; iteration < SHAPE2_MAX_GJK_ITERATIONS; iteration++)
    {
        Vec2 c = Shape2MinkowskiSupport(shapeA, shapeB, d);
        // Nothing lies beyond the origin along d, so a line there separates the shapes.
        if (Dot(d, c) <= 0.0f)
            return false;
        Vec2 co = -c;
        Vec2 ca = a - c;
        Vec2 cb = b - c;
        // Normal of edge ca on the side away from b: ca (1, 0) and cb (0, 1) give (0, -1).
        Vec2 caPerp = sTriple(ca, ca, cb);
        if (Dot(caPerp, co) > 0.0f)
        {
            // The origin is outside edge ca, so b is dropped and the search goes on from the edge
            // between a and c.
            b = c;
            d = caPerp;
            continue;
        }
        Vec2 cbPerp = sTriple(cb, cb, ca);
        if (Dot(cbPerp, co) > 0.0f)
        {
            a = c;
            d = cbPerp;
            continue;
        }
        // The origin is beyond neither new edge, and d already placed it on c's side of ab, so the
        // triangle holds it.
        return true;
    }
    return false;
}
