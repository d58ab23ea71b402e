/*
 * Checks containment, overlap, union and conversion of spheres, mostly with numbers that can be
 * worked out along one axis. Touching counts as inside and as overlapping, so cases at the exact
 * limit are paired with ones just past it. A braced Sphere lists the radius first, while SphereSet
 * takes the centre first.
 */
#include "math/Sphere.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

namespace
{

TEST(Sphere, PointsAndSpheresOnTheSurfaceCount)
{
    Sphere s = SphereSet({1, 0, 0}, 2);
    EXPECT_EQ(s.r, 2.0f);
    EXPECT_TRUE(SphereContainsPoint(s, {3, 0, 0}));
    EXPECT_FALSE(SphereContainsPoint(s, {3.01f, 0, 0}));
    EXPECT_TRUE(PointInSphere({0, 0, 0}, 0, {0, 0, 0}));
    EXPECT_TRUE(SphereContainsSphere(s, SphereSet({2, 0, 0}, 1)));           // touching inside
    EXPECT_FALSE(SphereContainsSphere(s, SphereSet({2.5f, 0, 0}, 1)));
    EXPECT_TRUE(SphereOverlaps(s, SphereSet({6, 0, 0}, 3)));                  // touching outside
    EXPECT_FALSE(SphereOverlaps(s, SphereSet({6.5f, 0, 0}, 3)));
    EXPECT_EQ(SPHERE_ZERO.r, 0.0f);
    EXPECT_EQ(SPHERE_ZERO.center, (Vec3{0, 0, 0}));
}

TEST(Sphere, UnionIsTheSmallestSphereHoldingBoth)
{
    // For "different radii" the two spheres span y from -1 to 9, which gives radius 5 and centre y
    // 4. If one sphere already holds the other, it is the answer unchanged.
    struct Case
    {
        const char* mLabel;
        Sphere mA, mB;
        Sphere mExpected;
    } cases[] = {
        {"apart", {1, {0, 0, 0}}, {1, {4, 0, 0}}, {3, {2, 0, 0}}},
        {"different radii", {1, {0, 0, 0}}, {3, {0, 6, 0}}, {5, {0, 4, 0}}},
        {"one inside the other", {5, {0, 0, 0}}, {1, {1, 1, 1}}, {5, {0, 0, 0}}},
        {"concentric", {1, {2, 2, 2}}, {2, {2, 2, 2}}, {2, {2, 2, 2}}},
        {"one point", {1, {2, 2, 2}}, {1, {2, 2, 2}}, {1, {2, 2, 2}}},
        // Equal radii closer than EPSILON: the larger one grown by the gap.
        {"nearly one point", {1, {2, 2, 2}}, {1, {2, 2, 2.000004f}}, {1.000004f, {2, 2, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        Sphere u = SphereUnion(c.mA, c.mB);
        EXPECT_TRUE(Near(u, c.mExpected, 1e-5f));
        // The union is widened by a millionth because rounding may leave an input that touches it
        // from inside a hair outside.
        EXPECT_TRUE(SphereContainsSphere(SphereSet(u.center, u.r * 1.000001f), c.mA));
        EXPECT_TRUE(SphereContainsSphere(SphereSet(u.center, u.r * 1.000001f), c.mB));
        EXPECT_TRUE(Near(SphereUnion(c.mB, c.mA), c.mExpected, 1e-5f));
    }
}

TEST(Sphere, FromBoxAndCylinder)
{
    // The box has half extents 1, 2 and 2, so its corners lie sqrt(1 + 4 + 4) = 3 from the centre.
    Sphere box = SphereFromBBox(BBox{{-1, 0, 2}, {1, 4, 6}});
    EXPECT_EQ(box.center, (Vec3{0, 2, 4}));
    EXPECT_FLOAT_EQ(box.r, 3.0f);
    Sphere cylinder = SphereFromCylinder({1, 2, 3}, 3, 4);
    EXPECT_EQ(cylinder.center, (Vec3{1, 4, 3}));
    EXPECT_FLOAT_EQ(cylinder.r, 5.0f);
}

} // namespace
