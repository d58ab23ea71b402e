/*
 * Checks the 2D shapes from the bottom up: first the support function, which answers a shape's
 * farthest point along a direction, then the support of the difference of two shapes, then the
 * overlap test for pairs. Hand-made cases cover ties and degenerate shapes, and a run over random
 * circles and boxes compares the overlap test with closed-form answers.
 */
#include "math/Shape2.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{

// A NaN in either point makes the comparison false, so a bad result cannot pass.
bool Same(Vec2 a, Vec2 b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

TEST(Shape2Support, AnswersTheFarthestPointWithTiesKept)
{
    const Vec2 square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case
    {
        const char* label;
        Shape2 shape;
        Vec2 d;
        Vec2 expected;
    } cases[] = {
        {"point", Shape2MakePoint({3, 4}), {1, 0}, {3, 4}},
        {"segment, p0 farther", Shape2MakeSegment({5, 0}, {1, 0}), {1, 0}, {5, 0}},
        {"segment, equal dots give p1", Shape2MakeSegment({0, 1}, {0, -1}), {1, 0}, {0, -1}},
        {"triangle, a = b keeps p0", Shape2MakeTriangle({1, 0}, {1, 5}, {0, 0}), {1, 0}, {1, 0}},
        {"triangle, an equal c does not replace", Shape2MakeTriangle({1, 0}, {0, 0}, {1, 3}), {1, 0}, {1, 0}},
        {"triangle, a greater c does", Shape2MakeTriangle({1, 0}, {0, 0}, {2, 3}), {1, 0}, {2, 3}},
        {"box up", Shape2MakeBox({1, 2, 5, 6}), {0, 1}, {1, 6}},
        {"box right and down", Shape2MakeBox({1, 2, 5, 6}), {1, -1}, {5, 2}},
        {"circle", Shape2MakeCircle({1, 1}, 2), {0, -3}, {1, -1}},
        {"circle without a direction", Shape2MakeCircle({1, 1}, 2), {0, 0}, {1, 1}},
        {"polygon, the first of the greatest", Shape2MakePolygon(square, 4), {1, 0}, {2, 0}},
        {"polygon, diagonal", Shape2MakePolygon(square, 4), {-1, 1}, {0, 2}},
    };
    // The rows fix which point wins a tie, and the kinds differ: a segment answers p1, a triangle
    // keeps the earlier corner, and a polygon keeps the first, here (2, 0) over (2, 2). For a
    // circle the direction's length must not count: {0, -3} moves from (1, 1) by the radius 2, to
    // (1, -1). A zero direction cannot be normalised and gives the centre.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Vec2 got = Shape2Support(c.shape, c.d);
        EXPECT_TRUE(Same(got, c.expected)) << got.x << ", " << got.y;
    }
    // Of the difference: A's farthest minus B's farthest the other way.
    EXPECT_TRUE(Same(Shape2MinkowskiSupport(Shape2MakeBox({0, 0, 1, 1}), Shape2MakeCircle({5, 0}, 1), {1, 0}),
                     Vec2{1 - 4, 0}));
}

TEST(Shape2Support, AnUnknownTypeIsAnAssertion)
{
    Shape2 shape = Shape2MakePoint({0, 0});
    // Set by hand to get a value with no support function behind it.
    shape.type = 9;
    const Vec2 d = {1, 0};
    EXPECT_XASSERT(Shape2Support(shape, d), "");
}

TEST(IntersectShape2Shape2, AnswersOverlapForEachKindOfPair)
{
    // The diamond covers |x| + |y| <= 2. A box corner at (1.5, 1.5) sums to 3 and misses it
    // although their bounding boxes overlap; one at (0.5, 0.5) sums to 1 and hits. Concentric
    // circles matter because their centres give no direction from one to the other.
    const Vec2 diamond[4] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
    struct Case
    {
        const char* label;
        Shape2 a;
        Shape2 b;
        bool overlap;
    } cases[] = {
        {"circles apart", Shape2MakeCircle({0, 0}, 10), Shape2MakeCircle({30, 0}, 10), false},
        {"circles overlapping", Shape2MakeCircle({0, 0}, 10), Shape2MakeCircle({15, 0}, 10), true},
        {"concentric circles", Shape2MakeCircle({0, 0}, 10), Shape2MakeCircle({0, 0}, 8), true},
        {"one circle twice", Shape2MakeCircle({3, 3}, 1), Shape2MakeCircle({3, 3}, 1), true},
        {"boxes overlapping", Shape2MakeBox({0, 0, 4, 4}), Shape2MakeBox({3, 3, 6, 6}), true},
        {"boxes apart", Shape2MakeBox({0, 0, 4, 4}), Shape2MakeBox({5, 0, 6, 4}), false},
        {"box inside box", Shape2MakeBox({0, 0, 10, 10}), Shape2MakeBox({4, 4, 5, 5}), true},
        {"point in a triangle", Shape2MakePoint({1, 1}), Shape2MakeTriangle({0, 0}, {4, 0}, {0, 4}), true},
        {"point beside a triangle", Shape2MakePoint({3, 3}), Shape2MakeTriangle({0, 0}, {4, 0}, {0, 4}), false},
        {"segment across a box", Shape2MakeSegment({-5, 2}, {5, 2}), Shape2MakeBox({0, 0, 4, 4}), true},
        {"segment above a box", Shape2MakeSegment({-5, 6}, {5, 6}), Shape2MakeBox({0, 0, 4, 4}), false},
        {"diamond in the corner of a box", Shape2MakePolygon(diamond, 4), Shape2MakeBox({1.5f, 1.5f, 3, 3}), false},
        {"diamond over a box", Shape2MakePolygon(diamond, 4), Shape2MakeBox({0.5f, 0.5f, 3, 3}), true},
        {"circle and polygon", Shape2MakeCircle({3, 0}, 1.5f), Shape2MakePolygon(diamond, 4), true},
        {"circle beside polygon", Shape2MakeCircle({3, 3}, 1.0f), Shape2MakePolygon(diamond, 4), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(IntersectShape2Shape2(c.a, c.b), c.overlap);
        // Overlap must not depend on which shape comes first.
        EXPECT_EQ(IntersectShape2Shape2(c.b, c.a), c.overlap);
    }
}

// Against exact answers for circles and boxes placed at random, pairs near touching left out.
TEST(IntersectShape2Shape2, AgreesWithExactTestsOnRandomPairs)
{
    // A fixed seed repeats the engine's output, but the distributions may turn it into different
    // floats on another standard library.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.5f, 8.0f);
    int compared = 0;
    for (int i = 0; i < 3000; i++)
    {
        Vec2 c0 = {place(random), place(random)}, c1 = {place(random), place(random)};
        float r0 = size(random), r1 = size(random);
        // Negative when the circles overlap. Pairs within 0.05 of touching are skipped, since
        // rounding could tip them either way.
        float gap = Dist(c0, c1) - r0 - r1;
        if (std::fabs(gap) > 0.05f)
        {
            EXPECT_EQ(IntersectShape2Shape2(Shape2MakeCircle(c0, r0), Shape2MakeCircle(c1, r1)), gap < 0.0f)
                << c0.x << ", " << c0.y << " r " << r0 << " / " << c1.x << ", " << c1.y << " r " << r1;
            compared++;
        }
        RectF a = {c0.x, c0.y, c0.x + r0, c0.y + r1}, b = {c1.x, c1.y, c1.x + r1, c1.y + r0};
        // On either axis the gap is negative when the intervals overlap. Boxes overlap when both
        // are negative, so the larger decides: gaps of -1 and 2 give 2, which is apart.
        float gapX = std::max(a.x0 - b.x1, b.x0 - a.x1), gapY = std::max(a.y0 - b.y1, b.y0 - a.y1);
        float boxGap = std::max(gapX, gapY);
        if (std::fabs(boxGap) > 0.05f)
        {
            EXPECT_EQ(IntersectShape2Shape2(Shape2MakeBox(a), Shape2MakeBox(b)), boxGap < 0.0f);
            compared++;
        }
    }
    // Guards against passing by skipping: 3000 rounds offer up to 6000 comparisons, and
    // near-touching pairs may remove only a few.
    EXPECT_GT(compared, 5000);
}

} // namespace
