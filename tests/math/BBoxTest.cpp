/*
 * Checks axis-aligned boxes held as a low corner p0 and a high corner p1, from building and
 * growing them to testing points and other boxes against them. The table-driven tests share one
 * constant box whose extents are 1, 2 and 3, so a mix-up of axes changes the result. Faces belong
 * to the box throughout: a point on a corner is inside, and boxes that share only an edge overlap.
 */
#include "math/BBox.h"

#include <gtest/gtest.h>

namespace
{

const BBox BOX = {{0, 0, 0}, {1, 2, 3}};

TEST(BBox, BuildersAndGrowth)
{
    BBox cube = BBoxFromCenterRadius({1, 2, 3}, 2);
    EXPECT_EQ(cube.p0, (Vec3{-1, 0, 1}));
    EXPECT_EQ(cube.p1, (Vec3{3, 4, 5}));
    EXPECT_EQ(BBoxSize(cube), (Vec3{4, 4, 4}));
    EXPECT_EQ(BBoxCenter(cube), (Vec3{1, 2, 3}));

    BBox triangle = BBoxFromTriangle({1, 5, -1}, {-2, 0, 4}, {0, 7, 0});
    EXPECT_EQ(triangle.p0, (Vec3{-2, 0, -1}));
    EXPECT_EQ(triangle.p1, (Vec3{1, 7, 4}));

    BBox box = BBoxSet({0, 0, 0}, {1, 1, 1});
    // Each axis grows on its own: x = 2 raises p1.x, y = -1 lowers p0.y, and z = 0.5 already lies
    // within 0 to 1, so z stays as it was.
    BBoxAddPoint(&box, {2, -1, 0.5f});
    EXPECT_EQ(box.p0, (Vec3{0, -1, 0}));
    EXPECT_EQ(box.p1, (Vec3{2, 1, 1}));
    BBoxOffset(&box, {1, 1, 1});
    EXPECT_EQ(box.p0, (Vec3{1, 0, 1}));
    EXPECT_EQ(box.p1, (Vec3{3, 2, 2}));

    BBoxI grid = BBoxIFromCenterRadius({1, -2, 3}, 2);
    EXPECT_EQ(grid.p0, (Vec3I{-1, -4, 1}));
    EXPECT_EQ(grid.p1, (Vec3I{3, 0, 5}));
}

TEST(BBox, CornersTakeEachAxisFromTheMaximumByItsBit)
{
    Vec3 corners[BBOX_CORNER_COUNT];
    BBoxCorners(BOX, corners);
    // Bit 0 of the index picks x from the maximum, bit 1 picks y and bit 2 picks z: corner 5 is
    // binary 101, giving (1, 0, 3).
    const Vec3 expected[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0},
                             {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
    for (int k = 0; k < BBOX_CORNER_COUNT; k++)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(corners[k], expected[k]);
    }
}

TEST(BBox, OutcodeBitsPerFaceWithTheZPairReversed)
{
    struct Case
    {
        const char* mLabel;
        Vec3 mPoint;
        // Bits combine by OR, one per face the point is beyond: (-1, 5, -1) is below x, above y
        // and below z, so 0x02 | 0x04 | 0x10 = 0x16.
        uint32_t mOutcode;
    } cases[] = {
        {"inside", {0.5f, 1, 1}, 0},      {"on a corner", {1, 2, 3}, 0},
        {"x above", {2, 1, 1}, 0x01},     {"x below", {-1, 1, 1}, 0x02},
        {"y above", {0.5f, 3, 1}, 0x04},  {"y below", {0.5f, -1, 1}, 0x08},
        {"z above", {0.5f, 1, 4}, 0x20},  {"z below", {0.5f, 1, -1}, 0x10},
        {"beyond three faces", {-1, 5, -1}, 0x02 | 0x04 | 0x10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(BBoxOutcode(BOX, c.mPoint), c.mOutcode);
        EXPECT_EQ(BBoxContainsPoint(BOX, c.mPoint), c.mOutcode == 0);
    }
}

TEST(BBox, ContainmentAndOverlapIncludeTheFaces)
{
    struct Case
    {
        const char* mLabel;
        BBox mOther;
        bool mContains;
        bool mOverlaps;
    } cases[] = {
        {"itself", BOX, true, true},
        {"inside", {{0.2f, 0.2f, 0.2f}, {0.8f, 1, 1}}, true, true},
        {"sharing a face", {{1, 0, 0}, {2, 2, 3}}, false, true},
        {"sharing an edge", {{1, 2, 0}, {2, 3, 3}}, false, true},
        {"crossing", {{0.5f, -1, 1}, {0.6f, 5, 2}}, false, true},
        {"apart on z only", {{0, 0, 3.5f}, {1, 2, 4}}, false, false},
        {"apart below on x", {{-2, 0, 0}, {-1, 2, 3}}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(BBoxContainsBBox(BOX, c.mOther), c.mContains);
        EXPECT_EQ(BBoxOverlaps(BOX, c.mOther), c.mOverlaps);
        // Overlap must not depend on the argument order; containment does, so it is asked one way
        // only.
        EXPECT_EQ(BBoxOverlaps(c.mOther, BOX), c.mOverlaps);
    }
}

} // namespace
