/*
 * Checks the support points of shapes and the intersection results for pairs of them. Support
 * queries are tried first through tables of shape, direction and expected point, then combined in
 * MinkowskiSupport. The pair tests go through the Intersect helper, which gathers the hit flag,
 * normal, depth and point into one Hit, and a swapped pair must give the reversed normal with the
 * same depth and point. Sphere expectations carry a 1e-5 term because the direction is divided by
 * its length plus that amount, so a zero direction stays finite.
 */
#include "code/objects/Shape3.h"

#include "math/MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{

struct SupportCase
{
    const char* label;
    Shape3 shape;
    Vec3 direction;
    Vec3 expected;
};

// A segment gives a only when a is strictly farther, so a tie falls to b. In a triangle a wins a
// tie with b, and c must beat that winner strictly. For the sphere, (0, 0, -4) times 2 / (4 +
// 1e-5) is -2 / (1 + 0.25e-5) in z, added to the centre's 3.
TEST(Shape3, SupportsFollowTheirTieRules)
{
    const Vec3 a = {1, 0, 0}, b = {0, 1, 0}, c = {0, 0, 1};
    const SupportCase cases[] = {
        {"point", Shape3MakePoint(a), {0, -1, 0}, a},
        {"segment: a farther", Shape3MakeSegment(a, b), {1, 0, 0}, a},
        {"segment: b farther", Shape3MakeSegment(a, b), {0, 1, 0}, b},
        {"segment: a tie gives b", Shape3MakeSegment(a, b), {0, 0, 1}, b},
        {"triangle: a beats b on a tie", Shape3MakeTriangle(a, b, c), {1, 1, 0}, a},
        {"triangle: c ties a and loses", Shape3MakeTriangle(a, b, c), {1, 0, 1}, a},
        {"triangle: c ties b and loses", Shape3MakeTriangle(a, b, c), {0, 1, 1}, b},
        {"triangle: c strictly larger", Shape3MakeTriangle(a, b, c), {0.1f, 0.1f, 1}, c},
        {"triangle: all tie", Shape3MakeTriangle(a, b, c), {0, 0, 0}, a},
        {"sphere", Shape3MakeSphere({1, 2, 3}, 2), {0, 0, -4}, {1, 2, 3 - 2 / (1 + 0.25e-5f)}},
        {"sphere: no direction gives its centre", Shape3MakeSphere({1, 2, 3}, 2), {0, 0, 0}, {1, 2, 3}},
    };
    for (const SupportCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        EXPECT_TRUE(Near(Shape3Support(test.shape, test.direction), test.expected, 1e-6f));
    }
}

TEST(Shape3, KindsWithoutSupportAssert)
{
    for (int kind : {(int)SHAPE_OBOX, 5, (int)SHAPE_CONVEX3, -1, 8})
    {
        SCOPED_TRACE(kind);
        Shape3 shape = Shape3MakePoint({});
        shape.kind = kind;
        EXPECT_XASSERT(Shape3Support(shape, {1, 0, 0}), "");
    }
}

TEST(Shape3, MinkowskiSupportIsAsSupportLessBsOppositeSupport)
{
    Shape3 a = Shape3MakeSphere({1, 0, 0}, 1);
    Shape3 b = Shape3MakeSegment({0, 0, 0}, {0, 5, 0});
    // Along +y the segment is asked for its -y end, (0, 0, 0), so only the sphere's offset is
    // left. Along -y it gives (0, 5, 0), and subtracting that adds the -5.
    EXPECT_TRUE(Near(MinkowskiSupport(a, b, {0, 1, 0}), Vec3{1, 1 / (1 + 1e-5f), 0}, 1e-6f));
    EXPECT_TRUE(Near(MinkowskiSupport(a, b, {0, -1, 0}), Vec3{1, -1 / (1 + 1e-5f) - 5, 0}, 1e-6f));
}

// The triangle a plane stands for reaches a million units out, so its points are exact only to the
// float spacing at that size.
TEST(Shape3, PlaneSupportsLieOnThePlaneAMillionOut)
{
    // With an extent of a million this is about 0.24, so the tolerance of four spacings below is
    // just under one unit.
    const float spacing = SHAPE_PLANE_EXTENT * 2 * FLT_EPSILON;
    const Shape3Plane planes[] = {{{0, -1, 0}, 0}, {{0, 0, 1}, -3}, {{0.6f, 0.8f, 0}, 12.5f},
                                  {Norm(Vec3{1, -2, 3}), 40}};
    const Vec3 directions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 1, 0.5f}, {0.3f, -0.2f, -1}};
    for (const Shape3Plane& plane : planes)
    {
        Shape3 shape = Shape3MakePlane(plane.normal, plane.d);
        for (Vec3 d : directions)
        {
            Vec3 s = Shape3Support(shape, d);
            EXPECT_NEAR(Dot(plane.normal, s), plane.d, 4 * spacing);
            EXPECT_GE(Len(s - plane.normal * plane.d), SHAPE_PLANE_EXTENT * 0.99f);
        }
    }
}

struct Hit
{
    bool hit;
    Vec3 normal;
    float depth;
    Vec3 point;
};

Hit Intersect(const Shape3& a, const Shape3& b)
{
    Hit hit = {};
    hit.hit = IntersectShape3Shape3(a, b, &hit.normal, &hit.depth, &hit.point);
    return hit;
}

TEST(Shape3, SphereSphereGivesNormalDepthAndMidpoint)
{
    Hit hit = Intersect(Shape3MakeSphere({0, 0, 0}, 1), Shape3MakeSphere({0, 1.5f, 0}, 1));
    ASSERT_TRUE(hit.hit);
    // The centres are 1.5 apart, so the normal's length is 1.5 / (1.5 + 1e-5). The depth is 1 + 1
    // - 1.5, and the point lies halfway between the surfaces at y = 1 and y = 0.5.
    EXPECT_TRUE(Near(hit.normal, Vec3{0, 1 / (1 + 1e-5f / 1.5f), 0}, 1e-6f));
    EXPECT_NEAR(hit.depth, 0.5f, 1e-6f);
    EXPECT_TRUE(Near(hit.point, Vec3{0, 0.75f, 0}, 1e-5f));

    EXPECT_FALSE(Intersect(Shape3MakeSphere({0, 0, 0}, 1), Shape3MakeSphere({2.01f, 0, 0}, 1)).hit);
}

TEST(Shape3, SpheresExactlyTouchingHitWithNoDepth)
{
    Hit hit = Intersect(Shape3MakeSphere({0, 0, 0}, 1), Shape3MakeSphere({0, 0, 3}, 2));
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.depth, 0.0f);
}

// A zero normal would have no tangents: the solver's basis asserts on it.
TEST(Shape3, SpheresSharingACentrePushApartUpwards)
{
    Hit hit = Intersect(Shape3MakeSphere({4, -2, 1}, 1), Shape3MakeSphere({4, -2, 1}, 0.5f));
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.normal, (Vec3{0, -1, 0}));
    EXPECT_EQ(hit.depth, 1.5f);
    Vec3 u, v;
    OrthonormalBasis(hit.normal, &u, &v);
    EXPECT_NEAR(Len(u), 1.0f, 1e-6f);
}

TEST(Shape3, SpherePlaneCases)
{
    Shape3 ground = Shape3MakePlane({0, -1, 0}, 0);
    struct Case
    {
        const char* label;
        Vec3 center;
        bool hit;
        float depth;
    } cases[] = {
        {"resting 0.2 deep", {3, -0.8f, 0}, true, 0.2f},
        {"centre exactly r out", {3, -1, 0}, false, 0},
        {"centre behind the plane within r", {3, 0.25f, 0}, true, 0.75f},
        {"centre r behind", {3, 1, 0}, false, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        Shape3 sphere = Shape3MakeSphere(test.center, 1);
        Hit hit = Intersect(sphere, ground);
        ASSERT_EQ(hit.hit, test.hit);
        if (!hit.hit)
            continue;
        // The normal runs against the plane's own, even when the centre is behind it. Depth is the
        // radius less the centre's distance on either side: 1 - 0.8 = 0.2 in front, 1 - 0.25 =
        // 0.75 behind. At exactly one radius there is no hit, unlike two touching spheres.
        EXPECT_EQ(hit.normal, (Vec3{0, 1, 0}));
        EXPECT_NEAR(hit.depth, test.depth, 1e-6f);
        EXPECT_TRUE(Near(hit.point, test.center + Vec3{0, 1, 0}, 1e-6f));

        Hit flipped = Intersect(ground, sphere);
        ASSERT_TRUE(flipped.hit);
        EXPECT_EQ(flipped.normal, (Vec3{0, -1, 0}));
        EXPECT_EQ(flipped.depth, hit.depth);
        EXPECT_EQ(flipped.point, hit.point);
    }
}

TEST(Shape3, OtherPairsTakeTheGeneralPath)
{
    Hit hit = Intersect(Shape3MakePoint({0, 0, 0}), Shape3MakeSphere({0, 0.5f, 0}, 1));
    ASSERT_TRUE(hit.hit);
    // The sphere spans y from -0.5 to 1.5, so the point leaves it soonest through -0.5. The
    // tolerances are wider than for the sphere pairs.
    EXPECT_NEAR(hit.depth, 0.5f, 0.01f);
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_TRUE(Near(hit.point, Vec3{0, -0.5f, 0}, 0.1f));

    EXPECT_FALSE(Intersect(Shape3MakePoint({0, 0, 0}), Shape3MakeSphere({0, 1.5f, 0}, 1)).hit);
}

}   // namespace
