/*
 * Checks the float and integer rectangles against hand-worked tables, mostly one labelled row per
 * case. Both kinds hold two corners, low edges first, but they differ at the borders: float rects
 * include their right and bottom edges, integer rects do not. Builders accept corners in any
 * order, while queries assert that the rect they are given is normalised. Random points are
 * compared with an oracle seeded like the engine's global generator.
 */
#include "math/Rect.h"

#include "MathExpect.h"
#include "RandomOracle.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

const RectF UNIT = {0, 0, 1, 1};
// Serves as the bad input for the queries that demand a normalised rect.
const RectF FLIPPED = {1, 0, 0, 1};     // x1 < x0

TEST(Rect, BuildersPlaceEdgesAsGiven)
{
    struct Case
    {
        const char* mLabel;
        RectF mGot;
        RectF mExpected;
    } cases[] = {
        {"set", RectSet(1, 2, 3, 4), {1, 2, 3, 4}},
        {"xywh", RectSetXYWH(10, 20, 5, 6), {10, 20, 15, 26}},
        {"corners keep their order", RectFromCorners({5, 1}, {2, 7}), {5, 1, 2, 7}},
        {"points normalise", RectFromPoints({5, 1}, {2, 7}), {2, 1, 5, 7}},
        {"centre and size", RectFromCenterSize({10, 10}, {4, 6}), {8, 7, 12, 13}},
        {"from ints", RectFFromRectI(RectI{-1, 2, 3, 4}), {-1, 2, 3, 4}},
        {"scale about a point", RectScaleAboutPoint({2, 2, 4, 6}, {2, 2}, 2), {2, 2, 6, 10}},
        {"scale about the centre", RectScaleAboutPoint({0, 0, 4, 4}, {2, 2}, 0.5f), {1, 1, 3, 3}},
        {"grow", RectGrow(UNIT, 2), {-2, -2, 3, 3}},
        {"negative grow shrinks", RectGrow({0, 0, 10, 10}, -1), {1, 1, 9, 9}},
        {"grow per axis", RectGrowXY(UNIT, {1, 2}), {-1, -2, 2, 3}},
        {"offset", RectOffset(UNIT, {3, -4}), {3, -4, 4, -3}},
        {"place at percent", RectPlaceAtPercent({0, 0, 100, 50}, {1, 0}, {10, 20}, {0, 0.5f}), {100, -10, 110, 10}},
        {"inflate left and below", RectInflate(UNIT, {-2, 3}), {-2, 0, 1, 3}},
        {"inflate inside keeps the rect", RectInflate(UNIT, {0.5f, 1}), UNIT},
    };
    // Two rows need working out. Placing at percent {1, 0} of a 100 by 50 area picks the point
    // (100, 0); the size 10 by 20 with its own point at {0, 0.5} then shifts it by (0, -10),
    // giving {100, -10, 110, 10}. Inflating takes a point to be covered, not an amount: {-2, 3}
    // pulls the left edge to -2 and pushes the bottom to 3, while a point already inside changes
    // nothing.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(c.mGot, c.mExpected);
    }
}

// Codes 1 to 9 run row by row from the top left, so column is (code - 1) % 3 and row (code - 1) /
// 3, in halves of the free space. Code 6 is column 2, row 1: x = 100 - 10 = 90 and y = (50 - 20) /
// 2 = 15. Code 0 lies outside the scheme and asserts.
TEST(Rect, AlignPutsTheCodesPointOnTheRectsPoint)
{
    const RectF area = {0, 0, 100, 50};
    const Vec2 size = {10, 20};
    struct Case
    {
        int mCode;
        RectF mExpected;
    } cases[] = {
        {1, {0, 0, 10, 20}},  {2, {45, 0, 55, 20}},  {3, {90, 0, 100, 20}},
        {4, {0, 15, 10, 35}}, {5, {45, 15, 55, 35}}, {6, {90, 15, 100, 35}},
        {7, {0, 30, 10, 50}}, {8, {45, 30, 55, 50}}, {9, {90, 30, 100, 50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mCode);
        EXPECT_EQ(RectAlign(area, size, c.mCode), c.mExpected);
    }
    EXPECT_XASSERT(RectAlign(area, size, 0), "");
}

// Float edges are all inside; int right and bottom edges are outside.
TEST(Rect, FloatEdgesAreInclusiveAndIntRightAndBottomExclusive)
{
    const RectF f = {0, 0, 10, 10};
    const RectI i = {0, 0, 10, 10};
    struct Case
    {
        const char* mLabel;
        Vec2I mPoint;
        bool mInFloat;
        bool mInInt;
    } cases[] = {
        {"top left", {0, 0}, true, true},       {"inside", {5, 5}, true, true},
        {"right edge", {10, 5}, true, false},   {"bottom edge", {5, 10}, true, false},
        {"bottom right", {10, 10}, true, false}, {"left of", {-1, 5}, false, false},
        {"past right", {11, 5}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // One integer point is put to both kinds of rect, so a differing answer comes from the
        // edge rule alone: x = 10 passes 10 <= 10 but fails 10 < 10.
        EXPECT_EQ(RectContains(f, Vec2FromVec2I(c.mPoint)), c.mInFloat);
        EXPECT_EQ(RectIContains(i, c.mPoint), c.mInInt);
    }
}

TEST(Rect, SharedEdgesOverlapForFloatsButNotForInts)
{
    struct Case
    {
        const char* mLabel;
        RectI mA, mB;
        bool mFloatOverlap;
        bool mIntOverlap;
    } cases[] = {
        {"apart", {0, 0, 1, 1}, {2, 2, 3, 3}, false, false},
        {"share the right edge", {0, 0, 1, 1}, {1, 0, 2, 1}, true, false},
        {"share a corner", {0, 0, 1, 1}, {1, 1, 2, 2}, true, false},
        {"overlap", {0, 0, 2, 2}, {1, 1, 3, 3}, true, true},
        {"nested", {0, 0, 10, 10}, {2, 2, 3, 3}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Small integers convert to float exactly, so touching edges stay exactly equal. Both
        // argument orders are tried because overlap must be symmetric.
        RectF a = RectFFromRectI(c.mA), b = RectFFromRectI(c.mB);
        EXPECT_EQ(RectOverlaps(a, b), c.mFloatOverlap);
        EXPECT_EQ(RectOverlaps(b, a), c.mFloatOverlap);
        EXPECT_EQ(RectIOverlaps(c.mA, c.mB), c.mIntOverlap);
        EXPECT_EQ(RectIOverlaps(c.mB, c.mA), c.mIntOverlap);
    }
}

TEST(Rect, IntersectAndUnion)
{
    struct Case
    {
        const char* mLabel;
        RectF mA, mB;
        RectF mIntersect;
        RectF mUnion;
    } cases[] = {
        {"apart gives the all-zero rect", {0, 0, 1, 1}, {2, 2, 3, 3}, {0, 0, 0, 0}, {0, 0, 3, 3}},
        {"apart on one axis only", {0, 0, 1, 1}, {0, 2, 1, 3}, {0, 0, 0, 0}, {0, 0, 1, 3}},
        {"touching gives a zero-width rect", {0, 0, 1, 1}, {1, 0, 2, 1}, {1, 0, 1, 1}, {0, 0, 2, 1}},
        {"corner touch gives a point", {0, 0, 1, 1}, {1, 1, 2, 2}, {1, 1, 1, 1}, {0, 0, 2, 2}},
        {"nested gives the inner", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {"overlapping", {0, 0, 4, 4}, {2, -1, 6, 3}, {2, 0, 4, 3}, {0, -1, 6, 4}},
    };
    // An intersection takes the larger low edges and the smaller high edges: the overlapping row
    // gives x from max(0, 2) to min(4, 6) and y from max(0, -1) to min(4, 3). A gap on a single
    // axis is enough to zero the whole result, whereas touching rects keep their position with no
    // width. A union also covers the gap between its rects.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(RectIntersect(c.mA, c.mB), c.mIntersect);
        EXPECT_EQ(RectIntersect(c.mB, c.mA), c.mIntersect);
        EXPECT_EQ(RectUnion(c.mA, c.mB), c.mUnion);
        EXPECT_EQ(RectUnion(c.mB, c.mA), c.mUnion);
    }
}

TEST(Rect, SliceLeavesGapsBetweenCellsRowByRow)
{
    RectF cells[6];
    // Gaps are taken off before dividing: (100 - 10) / 2 = 45, so the second cell starts at 45 +
    // 10 = 55. The return value is the number of cells written.
    ASSERT_EQ(RectSlice(cells, {0, 0, 100, 50}, 2, 1, 10, 0), 2);
    EXPECT_EQ(cells[0], (RectF{0, 0, 45, 50}));
    EXPECT_EQ(cells[1], (RectF{55, 0, 100, 50}));

    // Cells are (60 - 12) / 3 = 16 wide and (40 - 4) / 2 = 18 high. Index 4 is row 1, column 1, at
    // x = 10 + 22 and y = 20 + 22. Six cells fill the array exactly, so the caller's buffer must
    // hold cols * rows.
    ASSERT_EQ(RectSlice(cells, {10, 20, 70, 60}, 3, 2, 6, 4), 6);
    const RectF expected[] = {{10, 20, 26, 38}, {32, 20, 48, 38}, {54, 20, 70, 38},
                              {10, 42, 26, 60}, {32, 42, 48, 60}, {54, 42, 70, 60}};
    for (int k = 0; k < 6; k++)
    {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Near(cells[k], expected[k]));
    }
    EXPECT_XASSERT(RectSlice(cells, UNIT, 0, 1, 0, 0), "cols > 0 && rows > 0");
    EXPECT_XASSERT(RectSlice(cells, UNIT, 1, 0, 0, 0), "cols > 0 && rows > 0");
}

TEST(Rect, QueriesOfAFlippedRectAssertButOnlyTheFirstOfTwoIsChecked)
{
    EXPECT_FALSE(RectIsNormalized(FLIPPED));
    // Comparisons with NaN are false, so such a rect does not count as normalised; a rect of no
    // size, below, does.
    EXPECT_FALSE(RectIsNormalized(RectF{0, 0, NAN, 1}));
    EXPECT_TRUE(RectIsNormalized(RectF{1, 1, 1, 1}));
    EXPECT_XASSERT(RectContains(FLIPPED, Vec2{0, 0}), "RectIsNormalized(r)");
    EXPECT_XASSERT(RectInflate(FLIPPED, Vec2{0, 0}), "RectIsNormalized(r)");
    EXPECT_XASSERT(RectTopLeft(FLIPPED), "RectIsNormalized(r)");
    EXPECT_XASSERT(RectBottomRight(FLIPPED), "RectIsNormalized(r)");
    EXPECT_XASSERT(RectUnion(FLIPPED, UNIT), "RectIsNormalized(r0)");
    EXPECT_XASSERT(RectIntersect(FLIPPED, UNIT), "RectIsNormalized(r0)");
    // The flipped second rect goes unnoticed. The union takes min(0, 1) and max(1, 0) and gets
    // UNIT back; the intersection gets x from 1 to 0 and answers the zero rect.
    EXPECT_EQ(RectUnion(UNIT, FLIPPED), UNIT);
    EXPECT_EQ(RectIntersect(UNIT, FLIPPED), (RectF{0, 0, 0, 0}));
}

TEST(Rect, PointsOfARect)
{
    const RectF r = {1, 2, 5, 9};
    EXPECT_EQ(RectWidth(r), 4.0f);
    EXPECT_EQ(RectHeight(r), 7.0f);
    EXPECT_EQ(RectSize(r), (Vec2{4, 7}));
    EXPECT_EQ(RectCenter(r), (Vec2{3, 5.5f}));
    // The centre is (-1.5, 1.5). Flooring gives -2 where truncation would give -1.
    EXPECT_EQ(RectCenterFloor(RectF{-3, 0, 0, 3}), (Vec2{-2, 1}));
    EXPECT_EQ(RectTopLeft(r), (Vec2{1, 2}));
    EXPECT_EQ(RectBottomRight(r), (Vec2{5, 9}));
    EXPECT_EQ(RectPointAtPercent(r, {0.5f, 1}), (Vec2{3, 9}));
    // The corners come row by row, not around the outline: the second and third are diagonal to
    // one another, so joining them in array order would cross the rect.
    Vec2 corners[RECT_CORNER_COUNT];
    RectCorners(r, corners);
    EXPECT_EQ(corners[0], (Vec2{1, 2}));
    EXPECT_EQ(corners[1], (Vec2{5, 2}));
    EXPECT_EQ(corners[2], (Vec2{1, 9}));
    EXPECT_EQ(corners[3], (Vec2{5, 9}));
    EXPECT_EQ(RectClampPoint(r, {0, 20}), (Vec2{1, 9}));
    EXPECT_EQ(RectClampPoint(r, {3, 4}), (Vec2{3, 4}));
    EXPECT_TRUE(r == r);
    EXPECT_TRUE(r != (RectF{1, 2, 5, 9.5f}));
}

TEST(Rect, RandomPointDrawsXThenYFromTheEngineGenerator)
{
    // RectRandomPoint takes no generator and draws from gRandom, so the global has to be seeded
    // here to match the oracle.
    RandomSeed(&gRandom, 99);
    std::mt19937 oracle(99);
    const RectF r = {10, -5, 20, 5};
    for (int i = 0; i < 20; i++)
    {
        Vec2 p = RectRandomPoint(r);
        float x = 10 + OracleFloat01(oracle) * 10;
        float y = -5 + OracleFloat01(oracle) * 10;
        ASSERT_EQ(p, (Vec2{x, y}));
    }
}

TEST(RectI, SizeCentreOffsetAndGrowth)
{
    const RectI r = {2, 3, 7, 11};
    EXPECT_EQ(RectIWidth(r), 5);
    EXPECT_EQ(RectIHeight(r), 8);
    EXPECT_EQ(RectISize(r), (Vec2I{5, 8}));
    EXPECT_EQ(RectISet(2, 3, 7, 11), r);
    EXPECT_EQ(RectIOffset(r, {-2, 1}), (RectI{0, 4, 5, 12}));

    // Halves go toward zero, unlike RectCenterFloor: -3 / 2 is -1. In the last row the sum of the
    // edges exceeds INT_MAX, so the midpoint must be found without a 32-bit addition overflowing.
    struct Case
    {
        RectI mRect;
        Vec2I mCenter;
    } centres[] = {{{-3, 0, 0, 0}, {-1, 0}}, {{0, 0, 3, 5}, {1, 2}}, {{-5, -5, 0, 0}, {-2, -2}},
                   {{2147483600, 0, 2147483640, 0}, {2147483620, 0}}};
    for (const Case& c : centres)
    {
        SCOPED_TRACE(testing::Message() << c.mRect.l << ", " << c.mRect.r);
        EXPECT_EQ(RectICenter(c.mRect), c.mCenter);
    }

    // Grown in place, edge by edge: (0, 20) lowers the left edge from 2 to 0 and raises the bottom
    // from 11 to 20, leaving the other two.
    RectI grown = r;
    RectIAddPoint(&grown, {0, 20});
    EXPECT_EQ(grown, (RectI{0, 3, 7, 20}));
    RectIAddPoint(&grown, {9, 1});
    EXPECT_EQ(grown, (RectI{0, 1, 9, 20}));
    // The point lands on the exclusive edge, so the grown rect still does not contain it.
    EXPECT_FALSE(RectIContains(grown, {9, 1}));
}

} // namespace
