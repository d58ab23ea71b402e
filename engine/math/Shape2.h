// Convex shapes in the plane with their support functions, and the GJK overlap test between two
// of them.
#pragma once

#include "math/Rect.h"
#include "math/Vector.h"

#include <cstdint>

enum Shape2Type
{
    SHAPE2_POINT = 0,
    SHAPE2_SEGMENT = 1,
    SHAPE2_TRIANGLE = 2,
    SHAPE2_BOX = 3,
    SHAPE2_CIRCLE = 4,
    SHAPE2_POLYGON = 5,
};

constexpr int SHAPE2_MAX_POLYGON_POINTS = 16;
constexpr int SHAPE2_MAX_GJK_ITERATIONS = 32;

struct Shape2Circle
{
    Vec2 center;
    float radius;
};

struct Shape2Polygon
{
    Vec2 points[SHAPE2_MAX_POLYGON_POINTS];
    int32_t count;
};

struct Shape2
{
    int32_t type;   // Shape2Type
    union
    {
        Vec2 point;
        Vec2 segment[2];
        Vec2 triangle[3];
        RectF box;   // x0, y0, x1, y1
        Shape2Circle circle;
        Shape2Polygon polygon;
    };
};

Shape2 Shape2MakePoint(Vec2 p);
Shape2 Shape2MakeSegment(Vec2 p0, Vec2 p1);
Shape2 Shape2MakeTriangle(Vec2 p0, Vec2 p1, Vec2 p2);
Shape2 Shape2MakeBox(RectF box);
Shape2 Shape2MakeCircle(Vec2 center, float radius);
Shape2 Shape2MakePolygon(const Vec2* pPoints, int count);   // 1 to 16 points, convex

// The shape's farthest point in direction d; ties keep the earlier point.
Vec2 Shape2Support(const Shape2& shape, Vec2 d);
Vec2 Shape2MinkowskiSupport(const Shape2& a, const Shape2& b, Vec2 d);   // of a - b
// Whether the shapes share a point. Shapes whose difference holds the origin on its boundary
// (touching) may go either way; the search gives up after SHAPE2_MAX_GJK_ITERATIONS, answering false.
bool IntersectShape2Shape2(const Shape2& a, const Shape2& b);
