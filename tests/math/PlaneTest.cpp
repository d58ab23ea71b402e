/*
 * Checks planes stored as a normal and an offset d, where the distance of p is normal · p + d.
 * Planes come from three points, from a point and a normal, or directly from both fields, and the
 * winding of the points decides which side is positive.
 */
#include "math/Plane.h"

#include "MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

TEST(Plane, FromPointsHasAUnitNormalOnTheAnticlockwiseSide)
{
    Plane plane = PlaneFromPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(plane.normal, (Vec3{0, 0, 1}));
    EXPECT_EQ(plane.d, 0.0f);
    EXPECT_EQ(PlaneDist(plane, {0, 0, 2}), 2.0f);

    Plane lifted = PlaneFromPoints({0, 0, 3}, {0, 5, 3}, {5, 0, 3});   // clockwise from above
    EXPECT_TRUE(Near(lifted.normal, Vec3{0, 0, -1}));
    EXPECT_FLOAT_EQ(PlaneDist(lifted, {7, -2, 1}), 2.0f);
}

TEST(Plane, PointNormalKeepsTheNormalItIsGiven)
{
    // d = −(0·1 + 2·2 + 0·3) = −4. The normal is not rescaled, so one unit above the plane
    // measures as 2.
    Plane plane = PlaneFromPointNormal({1, 2, 3}, {0, 2, 0});
    EXPECT_EQ(plane.normal, (Vec3{0, 2, 0}));
    EXPECT_EQ(plane.d, -4.0f);
    EXPECT_EQ(PlaneDist(plane, {9, 2, -9}), 0.0f);
    EXPECT_EQ(PlaneDist(plane, {0, 3, 0}), 2.0f);   // in units of the normal's length
    Plane set = PlaneSet({1, 0, 0}, 5);
    EXPECT_EQ(PlaneDist(set, {-5, 1, 1}), 0.0f);
}

TEST(Plane, DegenerateTrianglesHaveNoPlane)
{
    struct Case
    {
        const char* mLabel;
        Vec3 mA, mB, mC;
    } cases[] = {
        {"a repeated point", {1, 1, 1}, {1, 1, 1}, {2, 0, 0}},
        {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
        {"tiny", {0, 0, 0}, {0.001f, 0, 0}, {0, 0.001f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Recognisable values show that a failed attempt leaves the output alone.
        Plane untouched = {{7, 7, 7}, 7};
        EXPECT_FALSE(PlaneTryFromPoints(&untouched, c.mA, c.mB, c.mC));
        EXPECT_EQ(untouched.d, 7.0f);
        EXPECT_XASSERT(PlaneFromPoints(c.mA, c.mB, c.mC), "made");
    }
    // Edges of 0.01 give a cross product of length 1e-4, which is accepted; the rejected tiny
    // triangle's is 1e-6.
    Plane small;
    EXPECT_TRUE(PlaneTryFromPoints(&small, {0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}));
    EXPECT_TRUE(Near(small.normal, Vec3{0, 0, 1}));
}

} // namespace
