/*
 * Checks the size arithmetic for texture formats: bytes per pixel or per block, then row pitch,
 * row count and whole image size. Small sizes must agree between the int and the 64-bit functions;
 * for huge ones the first asserts and the second saturates.
 */
#include "render/TextureFormat.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

TEST(TextureFormat, BytesAndBlocksByFormat)
{
    // Indexed by format. The entries of format 0 and of the compressed formats are not read: the
    // loop starts at 1 and compressed formats are checked by block size instead.
    const int bytesPerPixel[TEXTUREFORMAT_COUNT] = {0, 4, 4, 4, 4, 3, 2, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 4, 3};
    for (int format = 1; format < TEXTUREFORMAT_COUNT; format++)
    {
        SCOPED_TRACE(format);
        bool compressed = format >= TEXTUREFORMAT_DXT1 && format <= TEXTUREFORMAT_DXT5;
        EXPECT_EQ(TextureFormatIsCompressed(format), compressed);
        if (compressed)
            EXPECT_EQ(TextureFormatCompressedBlockSize(format), format <= TEXTUREFORMAT_DXT1ALPHA ? 8 : 16);
        else
            EXPECT_EQ(TextureFormatBytesPerPixel(format), bytesPerPixel[format]);
    }
    EXPECT_XASSERT(TextureFormatBytesPerPixel(TEXTUREFORMAT_UNKNOWN), "TextureFormatIsValid");
    EXPECT_XASSERT(TextureFormatBytesPerPixel(TEXTUREFORMAT_DXT5), "TextureFormatIsValid");
    EXPECT_XASSERT(TextureFormatBytesPerPixel(TEXTUREFORMAT_COUNT), "TextureFormatIsValid");
    EXPECT_XASSERT(TextureFormatCompressedBlockSize(TEXTUREFORMAT_ARGB8888), "TextureFormatIsCompressed");
}

TEST(TextureFormat, PitchRowsAndSize)
{
    struct Case
    {
        const char* label;
        int width;
        int height;
        int format;
        int pitch;
        int rows;
        int size;
    };
    // For compressed formats a row is a row of 4 by 4 blocks, and a partial block is dropped
    // unless it is the sole one: width 6 gives 6 / 4 = 1 block of 8 bytes, and width 2 also gives
    // 1. DXT5 at 16 by 16 has 4 blocks of 16 bytes in each of 4 rows, 256 bytes.
    const Case cases[] = {
        {"one A8 pixel still takes 4 bytes", 1, 1, TEXTUREFORMAT_A8, 4, 1, 4},
        {"two A8 pixels take 4", 2, 3, TEXTUREFORMAT_A8, 4, 3, 12},
        {"RGB888 rows are not rounded up", 5, 2, TEXTUREFORMAT_RGB888, 15, 2, 30},
        {"a narrow DXT1 image is one block", 2, 2, TEXTUREFORMAT_DXT1, 8, 1, 8},
        {"a width of 6 gives one block, not two", 6, 8, TEXTUREFORMAT_DXT1, 8, 2, 16},
        {"DXT5 16 wide", 16, 16, TEXTUREFORMAT_DXT5, 64, 4, 256},
        {"ARGB8888 rows", 7, 7, TEXTUREFORMAT_ARGB8888, 28, 7, 196},
        {"32 x 32 ARGB8888", 32, 32, TEXTUREFORMAT_ARGB8888, 128, 32, 4096},
        {"RGB565", 3, 5, TEXTUREFORMAT_RGB565, 6, 5, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TextureFormatPitch(c.width, c.format), c.pitch);
        EXPECT_EQ(TextureFormatRows(c.height, c.format), c.rows);
        EXPECT_EQ(TextureFormatImageSize(c.width, c.height, c.format), c.size);
        EXPECT_EQ(TextureFormatImageSize64(c.width, c.height, c.format), c.size);
    }
    EXPECT_XASSERT(TextureFormatRows(0, TEXTUREFORMAT_DXT1), "height > 0");
}

// Sizes claimed by files are checked in 64 bits before anything is allocated.
TEST(TextureFormat, WideSizeDoesNotWrap)
{
    // The result is 2 to the power 34, which would wrap to 0 in 32 bits.
    EXPECT_EQ(TextureFormatImageSize64(65536, 65536, TEXTUREFORMAT_ARGB8888), 65536LL * 65536 * 4);
    EXPECT_EQ(TextureFormatImageSize64(0x7FFFFFFF, 2, TEXTUREFORMAT_RGB888), 0x7FFFFFFFLL * 3 * 2);
    // The true size is close to 2 to the power 64, too large even for a signed 64-bit number.
    EXPECT_EQ(TextureFormatImageSize64(0x7FFFFFFF, 0x7FFFFFFF, TEXTUREFORMAT_ARGB8888), INT64_MAX) << "saturates";
    EXPECT_XASSERT(TextureFormatImageSize(65536, 65536, TEXTUREFORMAT_ARGB8888), "size <= INT_MAX");
}

} // namespace
