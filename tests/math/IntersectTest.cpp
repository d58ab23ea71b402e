/*
 * Checks the intersection routines for segments, rays, spheres, planes, boxes and triangles,
 * mostly through tables of labelled cases. Besides the yes or no answer, the tables pin down what
 * happens to the output parameters on a miss: output variables are filled with a marker before the
 * call, so one left alone can be told from one that was set. The ray tests share a single case
 * type and checker, which run a line test and a distance test on the same rays. Touching usually
 * counts as a hit, with exceptions such as a ray grazing a sphere.
 */
#include "math/Intersect.h"

#include "MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{

// No case expects this value as a computed result, so finding it after a call means the routine
// did not write the output.
const float UNWRITTEN = -123.0f;

TEST(Intersect, Segments2D)
{
    struct Case
    {
        const char* mLabel;
        Vec2 mP0, mP1, mQ0, mQ1;
        bool mHit;
        bool mWritten;
        // t runs along p0 to p1 and u along q0 to q1. Both are written whenever the lines cross,
        // even outside the segments: for the lines crossing beyond p1, they meet at (2, 0), so t =
        // 2 and u = 0.5. Parallel lines, overlapping collinear ones included, write neither and
        // count as a miss.
        float mT, mU;
    } cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, 0.5f, 0.5f},
        {"meeting at end points", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true, true, 1, 0},
        {"lines cross beyond p1", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, true, 2, 0.5f},
        {"lines cross before q0", {0, 0}, {2, 0}, {1, 1}, {1, 2}, false, true, 0.5f, -1},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, UNWRITTEN, UNWRITTEN},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, false, UNWRITTEN, UNWRITTEN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        float t = UNWRITTEN, u = UNWRITTEN;
        EXPECT_EQ(IntersectSegments2D(c.mP0, c.mP1, c.mQ0, c.mQ1, &t, &u), c.mHit);
        EXPECT_FLOAT_EQ(t, c.mT);
        EXPECT_FLOAT_EQ(u, c.mU);
        float tOnly = UNWRITTEN;
        // The output for u may be left out, which must change neither the answer nor t.
        EXPECT_EQ(IntersectSegments2D(c.mP0, c.mP1, c.mQ0, c.mQ1, &tOnly), c.mHit);
        EXPECT_FLOAT_EQ(tOnly, c.mT);
    }
}

TEST(Intersect, SegmentRectFindsTheFirstPointInside)
{
    // These are left, top, right and bottom, not a width and height: the segment from x = 30 to x
    // = 10 enters halfway, at x = 20.
    const RectF rect = {10, 10, 20, 20};
    struct Case
    {
        const char* mLabel;
        Vec2 mP0, mP1;
        bool mHit;
        float mT;
    } cases[] = {
        {"from inside", {15, 15}, {100, 100}, true, 0},
        {"from an edge", {20, 15}, {30, 15}, true, 0},
        {"through the left edge", {0, 15}, {20, 15}, true, 0.5f},
        {"through the right edge", {30, 12}, {10, 12}, true, 0.5f},
        {"through the top edge", {15, 0}, {15, 20}, true, 0.5f},
        {"through the bottom edge", {12, 40}, {12, 0}, true, 0.5f},
        {"past the top-left corner into the top", {5, 0}, {25, 20}, true, 0.5f},
        {"stopping short", {0, 15}, {9, 15}, false, 1e16f},
        {"passing by", {0, 0}, {30, 5}, false, 1e16f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        float t = UNWRITTEN;
        Vec2 point = {UNWRITTEN, UNWRITTEN};
        EXPECT_EQ(IntersectSegmentRect(c.mP0, c.mP1, rect, &t, &point), c.mHit);
        EXPECT_FLOAT_EQ(t, c.mT);
        // A miss still sets t, to 1e16, but leaves the point alone, so the marker must survive in
        // it.
        if (c.mHit)
            EXPECT_TRUE(Near(point, Lerp(c.mP0, c.mP1, c.mT)));
        else
            EXPECT_EQ(point.x, UNWRITTEN);
        EXPECT_EQ(IntersectSegmentRect(c.mP0, c.mP1, rect, &t), c.mHit);
    }
}

// One ray test in both its forms: the line test and the distance form, which also needs t >= 0.
struct RayCase
{
    const char* mLabel;
    Ray mRay;
    // Whether the line test accepts the ray. For boxes and triangles this can be true of a shape
    // behind the origin, which the distance form then refuses.
    bool mLineHits;
    bool mDistHits;
    float mT;           // UNWRITTEN where the distance form leaves t alone
};

template <size_t N, typename LineTest, typename DistTest>
void CheckRayCases(const RayCase (&cases)[N], LineTest lineTest, DistTest distTest)
{
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(lineTest(c.mRay), c.mLineHits);
        // Reset for each case, so a value from the case before cannot pass for a fresh result.
        float t = UNWRITTEN;
        EXPECT_EQ(distTest(c.mRay, &t), c.mDistHits);
        EXPECT_FLOAT_EQ(t, c.mT);
    }
}

// A unit sphere at the origin against rays of unit direction.
TEST(Intersect, RaySphere)
{
    const Sphere sphere = {1, {0, 0, 0}};
    // The distance is to the first crossing along the whole line, so it is negative when that
    // crossing lies behind the origin. From (0, 0, 0.5) along +z the sphere is first met at z =
    // -1, giving t = -1.5, and still counts as a hit. A grazing ray does not.
    const RayCase cases[] = {
        {"toward it", {{0, 0, -5}, {0, 0, 1}}, true, true, 4},
        {"from inside", {{0, 0, 0.5f}, {0, 0, 1}}, true, true, -1.5f},
        {"pointing away", {{0, 0, 5}, {0, 0, 1}}, true, true, -6},
        {"grazing", {{1, 0, -5}, {0, 0, 1}}, false, false, UNWRITTEN},
        {"missing", {{0, 2, -5}, {0, 0, 1}}, false, false, UNWRITTEN},
    };
    CheckRayCases(
        cases, [&](const Ray& ray) { return IntersectRaySphere(ray, sphere); },
        [&](const Ray& ray, float* pT) { return IntersectRaySphereDist(ray, sphere, pT); });
}

// The plane z = 2, facing +z.
TEST(Intersect, RayPlane)
{
    const Plane plane = PlaneFromPointNormal({0, 0, 2}, {0, 0, 1});
    // Here both forms refuse a plane behind the origin. Either side of the plane may be hit: the
    // slanting ray starts 2 above it and falls 0.8 per unit, so t = 2 / 0.8 = 2.5. The nearly
    // parallel ray would arrive only after about 200000 units, and its slope of 0.000005 is
    // treated as none.
    const RayCase cases[] = {
        {"from the front", {{0, 0, 5}, {0, 0, -1}}, true, true, 3},
        {"from behind", {{1, 1, 0}, {0, 0, 1}}, true, true, 2},
        {"slanting", {{0, 0, 4}, {0, 0.6f, -0.8f}}, true, true, 2.5f},
        {"starting on it", {{0, 0, 2}, {0, 0, 1}}, true, true, 0},
        {"away from the front", {{0, 0, 5}, {0, 0, 1}}, false, false, UNWRITTEN},
        {"away from behind", {{0, 0, 0}, {0, 0, -1}}, false, false, UNWRITTEN},
        {"parallel in the plane", {{0, 0, 2}, {1, 0, 0}}, false, false, UNWRITTEN},
        {"nearly parallel", {{0, 0, 3}, {1, 0, -0.000005f}}, false, false, UNWRITTEN},
    };
    CheckRayCases(
        cases, [&](const Ray& ray) { return IntersectRayPlane(ray, plane); },
        [&](const Ray& ray, float* pT) { return IntersectRayPlaneDist(ray, plane, pT); });
}

// The box from (0, 0, 0) to (2, 2, 2).
TEST(Intersect, RayBox)
{
    const BBox box = {{0, 0, 0}, {2, 2, 2}};
    // A ray that starts inside the box or on its surface hits at t = 0, not at the far side it
    // leaves by. Edges belong to the box: the ray from (-1, 3, 1) reaches it at (0, 2, 1), after a
    // distance of the square root of 2. When the box is behind the origin, the distance form
    // leaves t alone.
    const RayCase cases[] = {
        {"from inside", {{1, 1, 1}, {1, 0, 0}}, true, true, 0},
        {"on a face", {{2, 1, 1}, {1, 0, 0}}, true, true, 0},
        {"toward the x face", {{-3, 1, 1}, {1, 0, 0}}, true, true, 3},
        {"toward the z face from above", {{1, 1, 7}, {0, 0, -1}}, true, true, 5},
        {"toward the y face from below", {{1, -1, 1}, {0, 1, 0}}, true, true, 1},
        {"slanting onto the y face", {{-1, -4, 1}, {0.6f, 0.8f, 0}}, true, true, 5},
        {"across an edge", {{-1, 3, 1}, {0.70710677f, -0.70710677f, 0}}, true, true, 1.4142135f},
        {"behind the origin", {{5, 1, 1}, {1, 0, 0}}, true, false, UNWRITTEN},
        {"parallel to a face outside", {{-1, 3, 1}, {1, 0, 0}}, false, false, UNWRITTEN},
        {"passing by", {{-1, -1, 5}, {1, 1, 0}}, false, false, UNWRITTEN},
    };
    CheckRayCases(
        cases, [&](const Ray& ray) { return IntersectRayBBox(ray, box); },
        [&](const Ray& ray, float* pT) { return IntersectRayBBoxDist(ray, box, pT); });
}

// The triangle (0, 0, 0), (2, 0, 0), (0, 2, 0) in the plane z = 0, in either winding.
TEST(Intersect, RayTriangle)
{
    const Vec3 a = {0, 0, 0}, b = {2, 0, 0}, c = {0, 2, 0};
    // Edges and corners count as part of the triangle; (1, 1) lies on the long edge, where x + y =
    // 2. When the triangle is behind the origin the distance form returns false but still writes t
    // = -3, so callers must go by the return value and not by t.
    const RayCase cases[] = {
        {"through the middle", {{0.5f, 0.5f, 3}, {0, 0, -1}}, true, true, 3},
        {"from below", {{0.5f, 0.5f, -2}, {0, 0, 1}}, true, true, 2},
        {"through an edge", {{1, 0, 3}, {0, 0, -1}}, true, true, 3},
        {"through the long edge", {{1, 1, 3}, {0, 0, -1}}, true, true, 3},
        {"through a corner", {{0, 2, 3}, {0, 0, -1}}, true, true, 3},
        {"behind the origin", {{0.5f, 0.5f, 3}, {0, 0, 1}}, true, false, -3},
        {"beside it", {{1.5f, 1.5f, 3}, {0, 0, -1}}, false, false, UNWRITTEN},
        {"parallel", {{0.5f, 0.5f, 1}, {1, 0, 0}}, false, false, UNWRITTEN},
    };
    auto lineTest = [&](const Ray& ray)
    {
        bool hit = IntersectRayTriangle(ray, a, b, c);
        // Swapping b and c reverses the winding, so this shows that neither side of the triangle
        // is culled.
        EXPECT_EQ(IntersectRayTriangle(ray, a, c, b), hit);
        return hit;
    };
    CheckRayCases(cases, lineTest,
                  [&](const Ray& ray, float* pT) { return IntersectRayTriangleDist(ray, a, b, c, pT); });
}

TEST(Intersect, SpheresAndPlanesTouchingCount)
{
    const Sphere unit = {1, {0, 0, 0}};
    EXPECT_TRUE(IntersectSphereSphere(unit, Sphere{1, {2, 0, 0}}));
    EXPECT_FALSE(IntersectSphereSphere(unit, Sphere{1, {2.01f, 0, 0}}));
    // A sphere wholly inside the other counts as intersecting, even with radius 0: the test is for
    // solid balls, not for surfaces that cross.
    EXPECT_TRUE(IntersectSphereSphere(unit, Sphere{0, {0.5f, 0, 0}}));
    const Plane plane = PlaneFromPointNormal({0, 0, 1}, {0, 0, 1});
    EXPECT_TRUE(IntersectSpherePlane(unit, plane));
    EXPECT_TRUE(IntersectSpherePlane(Sphere{1, {0, 0, 2}}, plane));
    // The sphere spans z = -1.5 to 0.5 and the plane is at z = 1. Being behind the plane is not
    // enough for a hit; the distance has to be within the radius on either side.
    EXPECT_FALSE(IntersectSpherePlane(Sphere{1, {0, 0, -0.5f}}, plane));
    EXPECT_FALSE(IntersectSpherePlane(Sphere{0.5f, {0, 0, 2}}, plane));
}

TEST(Intersect, PlaneBoxAcceptsABoxFlatAlongTheNormal)
{
    const Plane plane = PlaneFromPointNormal({0, 0, 1}, {0, 0, 1});
    struct Case
    {
        const char* mLabel;
        BBox mBox;
        bool mHit;
    } cases[] = {
        {"cut", {{0, 0, 0}, {1, 1, 2}}, true},
        {"touching from below", {{0, 0, 0}, {1, 1, 1}}, true},
        {"wholly in front", {{0, 0, 1.5f}, {1, 1, 2}}, false},
        {"wholly behind", {{0, 0, -1}, {1, 1, 0.5f}}, false},
        // Flat along the normal: the near and far corners are equally far from the plane.
        {"flat in the plane", {{0, 0, 1}, {5, 5, 1}}, true},
        {"flat in front", {{0, 0, 3}, {5, 5, 3}}, false},
        {"a point behind", {{1, 1, 0}, {1, 1, 0}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(IntersectPlaneBBox(plane, c.mBox), c.mHit);
    }
    // A slanted normal reverses the corners it takes on its negative axes.
    Plane slanted = PlaneFromPointNormal({0, 0, 0}, Norm(Vec3{-1, 1, 0}));
    // The plane is y = x. Along its normal this box reaches furthest at (-1, 1) and least at (1,
    // -1), which lie on opposite sides, so the plane cuts it. In the next box y stays below x at
    // the corners, so it is wholly behind.
    EXPECT_TRUE(IntersectPlaneBBox(slanted, BBox{{-1, -1, 0}, {1, 1, 0}}));
    EXPECT_FALSE(IntersectPlaneBBox(slanted, BBox{{2, -1, 0}, {3, 0, 0}}));
}

TEST(Intersect, BoxTriangleSelfTestPasses)
{
    AssertCapture capture;
    EXPECT_NO_THROW(TestBBoxTriIntersect());
}

// The box of radius 1 about the origin.
TEST(Intersect, BoxTriangle)
{
    const BBox box = BBoxFromCenterRadius({0, 0, 0}, 1);
    struct Case
    {
        const char* mLabel;
        // The triangle past an edge overlaps the box on each axis taken alone, but its points have
        // x + y of at least 2.1 while the box reaches only 2, so comparing bounds is not enough.
        // The larger and piercing cases hit with no vertex inside. The tiny triangle has edges
        // whose cross product is only 0.000001 long, so it is treated like the degenerate ones and
        // reported as a miss.
        Vec3 mT0, mT1, mT2;
        bool mHit;
    } cases[] = {
        {"inside", {-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0.2f}, true},
        {"larger than the box", {-10, -10, 0.3f}, {10, -10, 0.3f}, {0, 10, 0.3f}, true},
        {"lying on a face", {-0.5f, -0.5f, 1}, {0.5f, -0.5f, 1}, {0, 0.5f, 1}, true},
        {"touching a face with a corner", {0, 0, 1}, {0, 1, 3}, {1, 0, 3}, true},
        {"piercing two faces", {-3, 0, 0}, {3, 0.1f, 0}, {3, -0.1f, 0.1f}, true},
        {"beyond a face", {-0.5f, -0.5f, 1.01f}, {0.5f, -0.5f, 1.01f}, {0, 0.5f, 1.5f}, false},
        {"past an edge, boxes overlapping", {1.5f, 0.6f, 0}, {0.6f, 1.5f, 0}, {1.5f, 1.5f, 0.5f}, false},
        {"cutting a corner", {1.6f, 0, 0}, {0, 1.6f, 0}, {0, 0, 1.6f}, true},
        {"far away", {10, 10, 10}, {11, 10, 10}, {10, 11, 10}, false},
        // Too thin to have a plane: treated as missing, without an assertion.
        {"collinear through the box", {-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, false},
        {"a point inside", {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
        {"tiny inside", {0, 0, 0}, {0.001f, 0, 0}, {0, 0.001f, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(IntersectBBoxTri(box, c.mT0, c.mT1, c.mT2), c.mHit);
        // The reversed vertex order flips the triangle's normal and must not change the answer.
        EXPECT_EQ(IntersectBBoxTri(box, c.mT2, c.mT1, c.mT0), c.mHit);
    }
    // The two boxes share just the corner (1, 1, 1), which is enough.
    EXPECT_TRUE(IntersectBBoxBBox(box, BBox{{1, 1, 1}, {2, 2, 2}}));
    EXPECT_FALSE(IntersectBBoxBBox(box, BBox{{1, 1, 1.5f}, {2, 2, 2}}));
}

TEST(Intersect, LinesClosestApproach)
{
    struct Case
    {
        const char* mLabel;
        Ray mA, mB;
        bool mFound;
        // Position on the first line of the point nearest the second, in multiples of the first
        // direction, which need not be of unit length: doubling it in the third case halves t from
        // 3 to 1.5. Parallel lines have no single nearest point, so they return false and leave t
        // alone.
        float mT;
    } cases[] = {
        {"skew", {{0, 0, 0}, {1, 0, 0}}, {{3, -1, 2}, {0, 1, 0}}, true, 3},
        {"crossing", {{1, 1, 0}, {1, 1, 0}}, {{0, 4, 0}, {1, 0, 0}}, true, 3},
        {"long direction", {{0, 0, 0}, {2, 0, 0}}, {{3, -1, 2}, {0, 1, 0}}, true, 1.5f},
        {"parallel", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {-2, 0, 0}}, false, UNWRITTEN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        float t = UNWRITTEN;
        EXPECT_EQ(LinesClosestApproach(c.mA, c.mB, &t), c.mFound);
        EXPECT_FLOAT_EQ(t, c.mT);
    }
}

} // namespace
