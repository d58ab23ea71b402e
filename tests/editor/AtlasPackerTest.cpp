/*
 * Checks how rectangles are placed on a square atlas page and how glyph pixels are trimmed, cut
 * out and copied into a page. The packer tests go through one AtlasPacker that remembers placed
 * rectangles, free corners and placed images, so the order of their calls decides the positions
 * they expect. The glyph tests need no packer and work on plain 4-byte pixel buffers. Rectangles
 * are half-open: the right and bottom edges lie one past the last pixel.
 */
#include "Editor/AtlasPacker.h"

#include "core/XMemory.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class AtlasPackerTest : public MemoryFixture
{
};

// An image of one colour, owned by the caller until the packer takes it.
AtlasImageData Solid(int width, int height, uint32_t color)
{
    AtlasImageData image = {width, height, (uint8_t*)XMalloc(width * height * 4), -1, -1};
    for (int i = 0; i < width * height; i++)
        memcpy(image.pPixels + i * 4, &color, 4);
    return image;
}

TEST_F(AtlasPackerTest, CornersFillTheCheapestPlaceWithOnePixelBetweenImages)
{
    struct Step
    {
        int width, height;
        bool fits;
        int x, y;
    };
    // On a 16-pixel page: beside, below, into the corner left between them, then no room.
    const Step steps[] = {{4, 4, true, 0, 0}, {4, 4, true, 5, 0}, {4, 4, true, 0, 5}, {8, 8, true, 5, 5},
                          {8, 8, false, 0, 0}};
    AtlasPacker packer;
    AtlasPackerInit(&packer, 16);
    int step = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(step++);
        Vec2I place = {-1, -1};
        // A successful call also records the rectangle, so later steps depend on earlier ones and
        // a wrong result ends the test.
        ASSERT_EQ(AtlasPackerFindPlace(&packer, s.width, s.height, &place), s.fits);
        if (s.fits)
        {
            EXPECT_EQ(place.x, s.x);
            EXPECT_EQ(place.y, s.y);
        }
    }
    // The 8 by 8 image at (5, 5) ends at 5 + 8 = 13: the spacing pixel is not counted, and the
    // step without room changed nothing.
    EXPECT_EQ(packer.usedWidth, 13);
    EXPECT_EQ(packer.usedHeight, 13);
    // No two placed rectangles overlap, spacing included.
    for (size_t i = 0; i < packer.placedRects.size(); i++)
    {
        for (size_t j = i + 1; j < packer.placedRects.size(); j++)
            EXPECT_FALSE(RectIOverlaps(packer.placedRects[i], packer.placedRects[j])) << i << " " << j;
    }
}

TEST_F(AtlasPackerTest, PruningDropsCornersThatLieUnderPlacedImagesOnly)
{
    AtlasPacker packer;
    AtlasPackerInit(&packer, ATLAS_PAGE_SIZE);
    Vec2I place;
    for (int i = 0; i < ATLAS_PRUNE_INTERVAL; i++)
        ASSERT_TRUE(AtlasPackerFindPlace(&packer, 3, 3, &place));
    for (Vec2I c : packer.freeCorners)
    {
        // A 2 by 2 square is what a 1 by 1 image takes with its spacing pixel; a corner that
        // overlaps here has no use left.
        for (const RectI& placed : packer.placedRects)
            EXPECT_FALSE(RectIOverlaps(RectI{c.x, c.y, c.x + 2, c.y + 2}, placed)) << c.x << ", " << c.y;
    }
    // With no corners left, the loop above would pass without checking anything.
    EXPECT_FALSE(packer.freeCorners.empty());
    ASSERT_TRUE(AtlasPackerFindPlace(&packer, 3, 3, &place));
    for (size_t i = 0; i + 1 < packer.placedRects.size(); i++)
        EXPECT_FALSE(RectIOverlaps(packer.placedRects.back(), packer.placedRects[i]));
}

TEST_F(AtlasPackerTest, IdenticalPixelsShareOnePlaceAndOthersDoNot)
{
    AtlasPacker packer;
    AtlasPackerInit(&packer, 64);
    AtlasImageData first = Solid(4, 2, 0xFF112233u);
    AtlasImageData same = Solid(4, 2, 0xFF112233u);
    AtlasImageData otherColor = Solid(4, 2, 0xFF112234u);
    // Holds the same 32 bytes as the first image, so comparing pixels without the dimensions would
    // wrongly call it a duplicate.
    AtlasImageData otherShape = Solid(2, 4, 0xFF112233u);
    EXPECT_EQ(AtlasPackerPlaceImage(&packer, &first), ATLAS_PLACE_PLACED);
    EXPECT_EQ(AtlasPackerPlaceImage(&packer, &same), ATLAS_PLACE_DUPLICATE);
    EXPECT_EQ(same.x, first.x);
    EXPECT_EQ(same.y, first.y);
    EXPECT_EQ(AtlasPackerPlaceImage(&packer, &otherColor), ATLAS_PLACE_PLACED);
    EXPECT_EQ(AtlasPackerPlaceImage(&packer, &otherShape), ATLAS_PLACE_PLACED);
    EXPECT_NE(otherColor.x, first.x);
    // One pixel wider than the 64-pixel page.
    AtlasImageData huge = Solid(65, 1, 0);
    EXPECT_EQ(AtlasPackerPlaceImage(&packer, &huge), ATLAS_PLACE_NO_ROOM);
    EXPECT_EQ(packer.placedImages.size(), 3u);
    // A duplicate or an image without room stays with the caller; the three placed ones are
    // released through the packer.
    XFree(same.pPixels);
    XFree(huge.pPixels);
    AtlasPackerFreeImages(&packer);
}

TEST_F(AtlasPackerTest, GlyphsLoseRowsAndColumnsOfAlphaOneOrLess)
{
    // 6 × 5 pixels; the alpha of each, row by row.
    struct Case
    {
        const char* label;
        uint8_t alpha[5][6];
        RectI expectedRect;
        Vec2I expectedOffset;
    };
    // The offset grows by what is cut at the left and top: the single pixel at (2, 2) turns (10,
    // 20) into (12, 22). With nothing visible, the top moves down to the bottom, leaving height 0
    // at full width and an offset of 20 + 5 = 25.
    const Case cases[] = {
        {"one pixel in the middle", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 9, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
         {2, 2, 3, 3}, {12, 22}},
        {"alpha 1 is empty, 2 is not", {{1, 1, 1, 1, 1, 1}, {1, 2, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 3, 0}, {1, 0, 0, 0, 0, 0}},
         {1, 1, 5, 4}, {11, 21}},
        {"fully transparent", {{0}, {0}, {1}, {0}, {0}}, {0, 5, 6, 5}, {10, 25}},
        {"nothing to trim", {{5, 0, 0, 0, 0, 0}, {0}, {0}, {0}, {0, 0, 0, 0, 0, 5}}, {0, 0, 6, 5}, {10, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> pixels(6 * 5 * 4, 0);
        for (int y = 0; y < 5; y++)
        {
            for (int x = 0; x < 6; x++)
                pixels[(size_t)(y * 6 + x) * 4 + 3] = c.alpha[y][x];
        }
        RectI rect = {0, 0, 6, 5};
        Vec2I offset = {10, 20};
        AtlasTrimGlyph(pixels.data(), 6 * 4, &rect, &offset);
        EXPECT_TRUE(rect == c.expectedRect) << rect.l << " " << rect.t << " " << rect.r << " " << rect.b;
        EXPECT_EQ(offset.x, c.expectedOffset.x);
        EXPECT_EQ(offset.y, c.expectedOffset.y);
    }
}

TEST_F(AtlasPackerTest, AnExtractedGlyphHoldsItsRectangleRowByRow)
{
    std::vector<uint32_t> pixels(5 * 4);
    // The low byte is the pixel's index: row 2 of the 5-wide source starts at 10, so columns 1 to
    // 3 give 11, 12, 13.
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = 0xFF000000u | (uint32_t)i;
    AtlasImageData glyph = AtlasExtractGlyph((const uint8_t*)pixels.data(), 5 * 4, RectI{1, 2, 4, 4});
    ASSERT_EQ(glyph.width, 3);
    ASSERT_EQ(glyph.height, 2);
    const uint32_t* pWords = (const uint32_t*)glyph.pPixels;
    const uint32_t expected[] = {11, 12, 13, 16, 17, 18};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(pWords[i] & 0xFFu, expected[i]) << i;
    std::vector<uint8_t> page((size_t)ATLAS_PAGE_PITCH * 8, 0);
    glyph.x = 7;
    glyph.y = 5;
    AtlasPageCopyImage(page.data(), glyph);
    uint32_t word = 0;
    // The glyph's last pixel, (2, 1), lands at (7 + 2, 5 + 1) = (9, 6).
    memcpy(&word, page.data() + 6 * ATLAS_PAGE_PITCH + 9 * 4, 4);
    EXPECT_EQ(word, 0xFF000000u | 18u);
    XFree(glyph.pPixels);
}

}  // namespace
