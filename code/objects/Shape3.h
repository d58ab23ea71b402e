// Convex shapes in 3-D and the overlap test between two of them: closed forms for sphere pairs and
// sphere against plane, GJK then EPA for every other pair.
#pragma once

#include "math/Quat.h"
#include "math/Vector.h"

#include <cstdint>

enum Shape3Kind : int32_t
{
    SHAPE_POINT = 0,
    SHAPE_SEGMENT = 1,
    SHAPE_TRIANGLE = 2,
    SHAPE_PLANE = 3,
    SHAPE_OBOX = 4,         // declared only: it has no support
    SHAPE_SPHERE = 6,
    SHAPE_CONVEX3 = 7,      // declared only: it has no support
    SHAPE_KIND_COUNT = 8,   // kind 5 does not exist
};

// Half the side of the triangle a plane stands for in the supports.
constexpr float SHAPE_PLANE_EXTENT = 1000000.0f;

struct Shape3Segment
{
    Vec3 a, b;
};

struct Shape3Triangle
{
    Vec3 a, b, c;
};

struct Shape3Plane
{
    Vec3 normal;
    float d;                // the plane is Dot(normal, x) = d
};

struct Shape3OBox
{
    Vec3 center;
    Quat rotation;
    Vec3 size;
};

struct Shape3Sphere
{
    float r;
    Vec3 center;
};

struct Shape3Convex
{
    const Vec3* pPoints;    // borrowed
    int32_t count;
};

// Copied by value; the union is sized for the largest kind.
struct Shape3
{
    int32_t kind;
    union
    {
        Vec3 point;
        Shape3Segment segment;
        Shape3Triangle triangle;
        Shape3Plane plane;
        Shape3OBox obox;
        Shape3Sphere sphere;
        Shape3Convex convex;
    };
};

Shape3 Shape3MakePoint(Vec3 p);
Shape3 Shape3MakeSegment(Vec3 a, Vec3 b);
Shape3 Shape3MakeTriangle(Vec3 a, Vec3 b, Vec3 c);
Shape3 Shape3MakePlane(Vec3 normal, float d);
Shape3 Shape3MakeSphere(Vec3 center, float r);

// The shape's point farthest along d; ties resolve as each kind's support says.
Vec3 Shape3Support(const Shape3& shape, Vec3 d);
// A's support is evaluated first.
Vec3 MinkowskiSupport(const Shape3& a, const Shape3& b, Vec3 d);
// The triangle a plane stands for in its support.
Shape3Triangle Shape3PlaneTriangle(const Shape3Plane& plane);

// Each gives, on a hit, the unit normal from A towards B (A is pushed along −normal to separate),
// the depth and a contact point.
bool IntersectSphereSphere(const Shape3& a, const Shape3& b, Vec3* pNormal, float* pDepth, Vec3* pPoint);
bool IntersectSpherePlane(const Shape3& sphere, const Shape3& plane, Vec3* pNormal, float* pDepth, Vec3* pPoint);
bool IntersectShape3Shape3(const Shape3& a, const Shape3& b, Vec3* pNormal, float* pDepth, Vec3* pPoint);
