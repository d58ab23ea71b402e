/*
 * Checks the origin test on hand-built simplexes of two, three and four vertices, then the whole
 * GJK search on pairs of spheres. The origin test either reports a hit or writes the next search
 * direction to d, sometimes dropping a vertex first. The search repeats that test with new support
 * points until it can decide or runs out of rounds.
 */
#include "code/objects/Gjk.h"

#include "math/MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

// Points are added in the order listed, so the final one counts as the newest vertex.
Simplex3 MakeSimplex(std::initializer_list<Vec3> points)
{
    Simplex3 simplex = {};
    for (Vec3 p : points)
        Simplex3Add(&simplex, p);
    return simplex;
}

TEST(Simplex3, AddRemoveAndLast)
{
    Simplex3 simplex = MakeSimplex({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(Simplex3Last(simplex), (Vec3{4, 0, 0}));
    EXPECT_XASSERT(Simplex3Add(&simplex, {}), "simplex.numVerts < 4");

    // The vertex at the end fills the gap; shifting down would have left {3, 0, 0} in slot 1. No
    // newest vertex is known afterwards.
    Simplex3Remove(&simplex, 1);
    EXPECT_EQ(simplex.numVerts, 3);
    EXPECT_EQ(simplex.vertices[1], (Vec3{4, 0, 0}));
    EXPECT_XASSERT(Simplex3Last(simplex), "simplex.lastAdded >= 0");
}

TEST(Simplex3, SegmentHoldsTheOriginOnlyOnItsLine)
{
    Vec3 d;
    Simplex3 across = MakeSimplex({{-1, 0, 0}, {2, 0, 0}});
    EXPECT_TRUE(Simplex3ContainsOrigin(&across, &d));

    // The same segment lifted to y = 1: the way to the origin is straight down, square to the
    // segment.
    Simplex3 beside = MakeSimplex({{-1, 1, 0}, {2, 1, 0}});
    EXPECT_FALSE(Simplex3ContainsOrigin(&beside, &d));
    EXPECT_LT(d.y, 0.0f);
    EXPECT_NEAR(d.x, 0.0f, 1e-6f);
}

TEST(Simplex3, TriangleInItsPlaneHoldsTheOriginOnlyInsideItsEdges)
{
    Vec3 d;
    Simplex3 around = MakeSimplex({{-1, -1, 0}, {2, -1, 0}, {-1, 2, 0}});
    EXPECT_TRUE(Simplex3ContainsOrigin(&around, &d));

    // Coplanar with the origin but well clear of it.
    Simplex3 aside = MakeSimplex({{1, 1, 0}, {3, 1, 0}, {1, 3, 0}});
    EXPECT_FALSE(Simplex3ContainsOrigin(&aside, &d));
    EXPECT_EQ(aside.numVerts, 3);
    // With the origin in the plane neither side is nearer, so only the normal's length is checked,
    // not its sign.
    EXPECT_NEAR(Abs(d.z), 1.0f, 1e-6f);

    Simplex3 above = MakeSimplex({{-1, -1, 1}, {2, -1, 1}, {-1, 2, 1}});
    EXPECT_FALSE(Simplex3ContainsOrigin(&above, &d));
    EXPECT_TRUE(Near(d, Vec3{0, 0, -1}));
}

TEST(Simplex3, TetrahedronDropsTheVertexFacingAwayFromTheOrigin)
{
    Vec3 d;
    Simplex3 around = MakeSimplex({{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}});
    EXPECT_TRUE(Simplex3ContainsOrigin(&around, &d));

    Simplex3 shifted = MakeSimplex({{11, 1, 1}, {9, -1, 1}, {9, 1, -1}, {12, -1, -1}});
    EXPECT_FALSE(Simplex3ContainsOrigin(&shifted, &d));
    EXPECT_EQ(shifted.numVerts, 3);
}

TEST(Simplex3, FlatTetrahedronDropsItsLastVertexWithoutAsserting)
{
    Vec3 d;
    // The fourth point also has z = 1, so the four enclose no volume.
    Simplex3 flat = MakeSimplex({{-1, -1, 1}, {2, -1, 1}, {-1, 2, 1}, {0.5f, 0.5f, 1}});
    EXPECT_FALSE(Simplex3ContainsOrigin(&flat, &d));
    ASSERT_EQ(flat.numVerts, 3);
    EXPECT_EQ(flat.vertices[2], (Vec3{-1, 2, 1}));
    EXPECT_TRUE(Near(d, Vec3{0, 0, -1}));
}

// Three points on one line have no plane: the last goes, and the search turns off the segment.
TEST(Simplex3, FlatTriangleDropsItsLastVertexWithoutAsserting)
{
    Vec3 d;
    Simplex3 flat = MakeSimplex({{-1, 1, 0}, {1, 1, 0}, {3, 1, 0}});
    EXPECT_FALSE(Simplex3ContainsOrigin(&flat, &d));
    ASSERT_EQ(flat.numVerts, 2);
    EXPECT_EQ(flat.vertices[1], (Vec3{1, 1, 0}));
    EXPECT_LT(d.y, 0.0f);
}

TEST(Simplex3, OtherCountsAssert)
{
    Vec3 d;
    Simplex3 single = MakeSimplex({{1, 0, 0}});
    EXPECT_XASSERT(Simplex3ContainsOrigin(&single, &d), "");
}

TEST(Gjk, SpheresAsGeneralShapes)
{
    Simplex3 simplex;
    Shape3 a = Shape3MakeSphere({0, 0, 0}, 1);
    // The squared distance is 1.44 + 0.49 + 0.09 = 2.02, under (1 + 1)² = 4. The next pair has
    // 4.75 and misses, although its offset on each axis is below 2.
    EXPECT_TRUE(GjkIntersect(a, Shape3MakeSphere({1.2f, 0.7f, -0.3f}, 1), &simplex));
    EXPECT_FALSE(GjkIntersect(a, Shape3MakeSphere({1.5f, 1.5f, 0.5f}, 1), &simplex));
    EXPECT_FALSE(GjkIntersect(a, Shape3MakeSphere({0, 0, 10}, 1), &simplex));
}

// Exactly touching spheres leave the search creeping towards an origin on the difference's
// surface for ever; the round limit ends it with no hit.
TEST(Gjk, SearchGivesUpAfterItsRounds)
{
    Simplex3 simplex;
    Shape3 a = Shape3MakeSphere({0, 0, 0}, 1);
    // The vector has unit length, so doubled it sets the centres exactly 1 + 1 apart.
    Shape3 b = Shape3MakeSphere(Vec3{-0.73198694f, -0.471060008f, 0.49223721f} * 2, 1);
    EXPECT_FALSE(GjkIntersect(a, b, &simplex));
    EXPECT_EQ(simplex.numVerts, 3);
}

}   // namespace
