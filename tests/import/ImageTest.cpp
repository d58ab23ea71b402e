/*
 * Checks the shared image helpers: turning one pixel to and from a colour, copying and converting
 * whole buffers, flipping rows, allocating an image and reading a file. The pixel tests come first
 * because the buffer tests build their pictures, and in places their expected bytes, with
 * ImageRgbaToPixel. Buffers are described by an ImageSpec of pointer, width, height, pitch and
 * format, and the pitch often differs from the width of the pixels so that padding mistakes show.
 * Images from ImageSpecAllocate and bytes from ImageFileRead belong to the caller, who frees them.
 */
#include "import/Image.h"

#include "core/XMemory.h"
#include "render/TextureFormat.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/MemoryFixture.h"
#include "support/NamedPipe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class ImageTest : public MemoryFixture
{
};

TEST_F(ImageTest, ReadsOnePixelOfEachFormat)
{
    struct Case
    {
        const char* label;
        int format;
        std::vector<uint8_t> bytes;
        ColorRgbaI color;
    };
    // Bytes are listed in memory order, and 16-bit formats are little-endian. For ARGB4444, 0x21
    // and 0x43 make 0x4321, so alpha is 4, red 3, green 2 and blue 1; repeating each digit widens
    // 3 to 0x33. Formats without alpha read as 255.
    const Case cases[] = {
        {"ARGB8888 is B, G, R, A", TEXTUREFORMAT_ARGB8888, {3, 2, 1, 4}, {1, 2, 3, 4}},
        {"ABGR8888 is R, G, B, A", TEXTUREFORMAT_ABGR8888, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"RGBA8888 reads A, B, G, R, as it is written", TEXTUREFORMAT_RGBA8888, {4, 3, 2, 1}, {1, 2, 3, 4}},
        {"ARGB0888 ignores its fourth byte", TEXTUREFORMAT_ARGB0888, {3, 2, 1, 9}, {1, 2, 3, 255}},
        {"RGB888 is B, G, R", TEXTUREFORMAT_RGB888, {3, 2, 1}, {1, 2, 3, 255}},
        {"ARGB4444 widens each field", TEXTUREFORMAT_ARGB4444, {0x21, 0x43}, {0x33, 0x22, 0x11, 0x44}},
        {"ARGB1555 alpha bit set", TEXTUREFORMAT_ARGB1555, {0x00, 0x80}, {0, 0, 0, 255}},
        {"ARGB1555 white without alpha", TEXTUREFORMAT_ARGB1555, {0xFF, 0x7F}, {255, 255, 255, 0}},
        {"ARGB0555 is opaque", TEXTUREFORMAT_ARGB0555, {0x1F, 0x00}, {0, 0, 255, 255}},
        {"RGB565 0x07E0 is pure green", TEXTUREFORMAT_RGB565, {0xE0, 0x07}, {0, 255, 0, 255}},
        {"RGB565 0xF800 is red", TEXTUREFORMAT_RGB565, {0x00, 0xF8}, {255, 0, 0, 255}},
        {"A8 is white with alpha", TEXTUREFORMAT_A8, {0x40}, {255, 255, 255, 0x40}},
        {"L8 0x80 is grey", TEXTUREFORMAT_L8, {0x80}, {128, 128, 128, 255}},
        {"BGRA8888 is A, R, G, B", TEXTUREFORMAT_BGRA8888, {4, 1, 2, 3}, {1, 2, 3, 4}},
        {"BGR888 is R, G, B", TEXTUREFORMAT_BGR888, {1, 2, 3}, {1, 2, 3, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ImagePixelToRgba(c.bytes.data(), c.format), c.color);
    }
}

TEST_F(ImageTest, WritesOnePixelOfEachFormat)
{
    const ColorRgbaI color = {30, 60, 90, 200};
    struct Case
    {
        const char* label;
        int format;
        std::vector<uint8_t> bytes;
    };
    // Narrow fields keep the top bits of each channel. For RGB565, 30 >> 3 is 3, 60 >> 2 is 15 and
    // 90 >> 3 is 11, which pack to 0x19EB and are stored as 0xEB, 0x19. ARGB1555 packs 3, 7 and 11
    // to 0x0CEB, and alpha 200 sets bit 15, giving 0x8CEB.
    const Case cases[] = {
        {"ARGB8888", TEXTUREFORMAT_ARGB8888, {90, 60, 30, 200}},
        {"ARGB0888 stores alpha too", TEXTUREFORMAT_ARGB0888, {90, 60, 30, 200}},
        {"ABGR8888", TEXTUREFORMAT_ABGR8888, {30, 60, 90, 200}},
        {"RGBA8888 is written A, B, G, R", TEXTUREFORMAT_RGBA8888, {200, 90, 60, 30}},
        {"RGB888", TEXTUREFORMAT_RGB888, {90, 60, 30}},
        {"ARGB4444", TEXTUREFORMAT_ARGB4444, {0x35, 0xC1}},
        {"ARGB1555", TEXTUREFORMAT_ARGB1555, {0xEB, 0x8C}},
        {"ARGB0555 leaves bit 15 clear", TEXTUREFORMAT_ARGB0555, {0xEB, 0x0C}},
        {"RGB565", TEXTUREFORMAT_RGB565, {0xEB, 0x19}},
        {"A8", TEXTUREFORMAT_A8, {200}},
        {"L8 is the rounded-down mean", TEXTUREFORMAT_L8, {60}},
        {"BGRA8888", TEXTUREFORMAT_BGRA8888, {200, 30, 60, 90}},
        {"BGR888", TEXTUREFORMAT_BGR888, {30, 60, 90}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // One byte more than the widest pixel, so that even a 4-byte format leaves a marker behind
        // it to show an overrun.
        std::vector<uint8_t> bytes(5, 0xEE);
        ImageRgbaToPixel(color, bytes.data(), c.format);
        // Only as many bytes as the format uses are compared; the next one has to keep its marker.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.bytes.size()), c.bytes);
        EXPECT_EQ(bytes[c.bytes.size()], 0xEE) << "wrote past the pixel";
    }
}

// What a pixel written and read back gives per uncompressed format: exact where the format keeps
// all 8 bits, the top bits widened otherwise.
TEST_F(ImageTest, WriteThenReadRoundTripsEveryUncompressedFormat)
{
    const ColorRgbaI color = {0xC8, 0x64, 0x32, 0x9A};
    struct Case
    {
        int format;
        ColorRgbaI back;
    };
    // Widening refills the low bits from the top ones. Red 0xC8 keeps 25 in five bits and comes
    // back as 25 * 8 + (25 >> 2) = 206, or 0xCE; green 0x64 keeps 25 in six bits and comes back as
    // 25 * 4 + (25 >> 4) = 101, or 0x65. L8 stores (200 + 100 + 50) / 3, rounded down to 116.
    const Case cases[] = {
        {TEXTUREFORMAT_ARGB8888, color},
        {TEXTUREFORMAT_ABGR8888, color},
        {TEXTUREFORMAT_RGBA8888, color},
        {TEXTUREFORMAT_ARGB0888, {0xC8, 0x64, 0x32, 255}},
        {TEXTUREFORMAT_RGB888, {0xC8, 0x64, 0x32, 255}},
        {TEXTUREFORMAT_ARGB4444, {0xCC, 0x66, 0x33, 0x99}},
        {TEXTUREFORMAT_ARGB1555, {0xCE, 0x63, 0x31, 255}},
        {TEXTUREFORMAT_ARGB0555, {0xCE, 0x63, 0x31, 255}},
        {TEXTUREFORMAT_RGB565, {0xCE, 0x65, 0x31, 255}},
        {TEXTUREFORMAT_A8, {255, 255, 255, 0x9A}},
        {TEXTUREFORMAT_L8, {116, 116, 116, 255}},
        {TEXTUREFORMAT_BGRA8888, color},
        {TEXTUREFORMAT_BGR888, {0xC8, 0x64, 0x32, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        uint8_t pixel[4] = {};
        ImageRgbaToPixel(color, pixel, c.format);
        EXPECT_EQ(ImagePixelToRgba(pixel, c.format), c.back);
    }
}

TEST_F(ImageTest, PixelsOfFormatsWithoutThemAssert)
{
    uint8_t pixel[4] = {};
    // The casts give the list a single type, which the loop needs to deduce it from a mix of
    // numbers and enum values.
    for (int format : {0, (int)TEXTUREFORMAT_P8, (int)TEXTUREFORMAT_DXT1, (int)TEXTUREFORMAT_DXT5, 21})
    {
        SCOPED_TRACE(format);
        // The predicate and both converters have to agree: a format it denies must trip the
        // assertion in each direction.
        EXPECT_FALSE(ImageFormatHasPixels(format));
        EXPECT_XASSERT(ImagePixelToRgba(pixel, format), "ImageFormatHasPixels");
        EXPECT_XASSERT(ImageRgbaToPixel(ColorRgbaI{}, pixel, format), "ImageFormatHasPixels");
    }
}

// A buffer of a colour per pixel in the format, at the given pitch.
std::vector<uint8_t> Fill(int width, int height, int pitch, int format, uint8_t padding)
{
    // The whole buffer starts as padding, so whatever lies between the end of a row's pixels and
    // the next row keeps a known value.
    std::vector<uint8_t> bytes((size_t)pitch * height, padding);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            // Rows start a pitch apart, not a width apart; only the step within a row depends on
            // the format.
            uint8_t* pPixel = bytes.data() + y * pitch + x * TextureFormatBytesPerPixel(format);
            ImageRgbaToPixel(TestPictureColor(x, y, true), pPixel, format);
        }
    }
    return bytes;
}

TEST_F(ImageTest, CopyToNewFormatCoversOnlyTheRectangleBothHave)
{
    std::vector<uint8_t> source = Fill(10, 10, 40, TEXTUREFORMAT_ARGB8888, 0);
    std::vector<uint8_t> dest(8 * 2 * 12, 0xAB);
    // The source is wider and the destination taller, so the shared rectangle is 8 by 10 and
    // neither image holds it exactly. Rows 10 and 11 of the destination have no source.
    ImageSpec sourceSpec = {source.data(), 10, 10, 40, TEXTUREFORMAT_ARGB8888};
    ImageSpec destSpec = {dest.data(), 8, 12, 16, TEXTUREFORMAT_RGB565};
    ImageBufferCopyToNewFormat(&sourceSpec, &destSpec);
    for (int y = 0; y < 12; y++)
    {
        for (int x = 0; x < 8; x++)
        {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const uint8_t* pPixel = dest.data() + y * 16 + x * 2;
            // Rows below the source must still hold the filler, which shows that they were neither
            // cleared nor written.
            if (y >= 10)
            {
                EXPECT_EQ(pPixel[0], 0xAB);
                EXPECT_EQ(pPixel[1], 0xAB);
                continue;
            }
            uint8_t expected[2];
            // The expected bytes come from the single-pixel writer, so this test is about which
            // pixel lands where; the packing has a test of its own.
            ImageRgbaToPixel(TestPictureColor(x, y, true), expected, TEXTUREFORMAT_RGB565);
            EXPECT_EQ(memcmp(pPixel, expected, 2), 0);
        }
    }
}

TEST_F(ImageTest, RawCopiesKeepTheBytesAcrossPitches)
{
    // ARGB8888 into ARGB0888 keeps the alpha byte.
    std::vector<uint8_t> source = Fill(3, 2, 16, TEXTUREFORMAT_ARGB8888, 0x11);
    std::vector<uint8_t> dest(12 * 2, 0);
    ImageSpec sourceSpec = {source.data(), 3, 2, 16, TEXTUREFORMAT_ARGB8888};
    ImageSpec destSpec = {dest.data(), 3, 2, 12, TEXTUREFORMAT_ARGB0888};
    ImageBufferCopyToNewFormat(&sourceSpec, &destSpec);
    EXPECT_EQ(memcmp(dest.data(), source.data(), 12), 0);
    // The second row begins at 16 in the source and at 12 in the destination. The four padding
    // bytes of 0x11 must not come along.
    EXPECT_EQ(memcmp(dest.data() + 12, source.data() + 16, 12), 0);

    // A8 and L8 copy raw either way; compressed formats copy whole block rows.
    uint8_t grey[4] = {1, 2, 3, 4};
    uint8_t alpha[4] = {};
    ImageSpec greySpec = {grey, 4, 1, 4, TEXTUREFORMAT_L8};
    ImageSpec alphaSpec = {alpha, 4, 1, 4, TEXTUREFORMAT_A8};
    ImageBufferCopyToNewFormat(&greySpec, &alphaSpec);
    // L8 reads as an opaque colour, so a copy that went through colours would give 255 in each
    // byte here instead of 1 to 4.
    EXPECT_EQ(memcmp(alpha, grey, 4), 0);
    std::vector<uint8_t> blocks(32);
    for (size_t i = 0; i < blocks.size(); i++)
        blocks[i] = (uint8_t)i;
    std::vector<uint8_t> copied(32, 0);
    // DXT1 keeps 4 by 4 pixels in 8 bytes, so 8 by 8 pixels are two block rows of 16 bytes.
    // Treating the height as 8 rows of that pitch would run to 128 bytes in a buffer of 32.
    ImageSpec blockSpec = {blocks.data(), 8, 8, 16, TEXTUREFORMAT_DXT1};
    ImageSpec copiedSpec = {copied.data(), 8, 8, 16, TEXTUREFORMAT_DXT1};
    ImageBufferCopyToNewFormat(&blockSpec, &copiedSpec);
    EXPECT_EQ(copied, blocks);
    ImageSpec otherSpec = {copied.data(), 8, 8, 32, TEXTUREFORMAT_ARGB8888};
    // This copy does not decode blocks, so a compressed source with a different destination format
    // has to stop at the assertion.
    EXPECT_XASSERT(ImageBufferCopyToNewFormat(&blockSpec, &otherSpec),
                   "!TextureFormatIsCompressed(pSourceSpec->format)");
}

// A file's rows are as narrow as their pixels: a 1-pixel grey row is one byte, not a pitch of 4.
TEST_F(ImageTest, RawCopiesReadNoMoreThanTheRowsPixels)
{
    // Exactly the three bytes the rows need: a copy that took the destination's 4 bytes a row
    // would read beyond this block.
    uint8_t* pGrey = (uint8_t*)XMalloc(3);
    const uint8_t values[3] = {10, 20, 30};
    memcpy(pGrey, values, 3);
    uint8_t dest[3][4] = {};
    ImageSpec source = {pGrey, 1, 3, 1, TEXTUREFORMAT_L8};
    ImageSpec destSpec = {&dest[0][0], 1, 3, 4, TEXTUREFORMAT_L8};
    ImageBufferCopyToNewFormat(&source, &destSpec);
    EXPECT_EQ(dest[2][0], 30);
    // The rest of the wider destination row stays as it was, so only one byte was copied.
    EXPECT_EQ(dest[2][1], 0);
    XFree(pGrey);
}

TEST_F(ImageTest, ConvertingTheNoAlphaFormatGivesFullAlpha)
{
    ImageSpec spec = {};
    ASSERT_TRUE(ImageSpecAllocate(&spec, 2, 2, TEXTUREFORMAT_ARGB0888, "test"));
    // Clears the unused fourth bytes as well. A conversion that took them for alpha would give 0
    // instead of full alpha.
    memset(spec.pImage, 0, 16);
    ASSERT_TRUE(ImageBufferConvertToFormat(&spec, TEXTUREFORMAT_ARGB4444));
    EXPECT_EQ(spec.format, TEXTUREFORMAT_ARGB4444);
    // Two pixels of 2 bytes; the conversion has to update the pitch along with the format.
    EXPECT_EQ(spec.pitch, 4);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(ImagePixelToRgba(spec.pImage + i * 2, TEXTUREFORMAT_ARGB4444).a, 255) << "alpha field 15";
    ImageSpecFree(&spec);
    // Freeing also clears the pointer, so the spec does not keep an address that is no longer
    // valid.
    EXPECT_EQ(spec.pImage, nullptr);
}

TEST_F(ImageTest, FlipCopiesReverseTheRows)
{
    const uint8_t source[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    uint8_t dest[3][4] = {};
    // Copies 2 bytes from each of 3 rows, with the pitches 2 and 4 given separately. Source row 0
    // ends up in row 2.
    ImageBufferFlipCopy(&source[0][0], 2, &dest[0][0], 4, 2, 3);
    EXPECT_EQ(dest[2][0], 1);
    EXPECT_EQ(dest[0][1], 6);
    EXPECT_EQ(dest[1][2], 0) << "the destination's padding is left alone";
    // Flipping in place would overwrite rows before they were read, so equal buffers are refused.
    EXPECT_XASSERT(ImageBufferFlipCopy(&dest[0][0], 4, &dest[0][0], 4, 4, 3), "pSourceBuffer != pDestBuffer");

    const uint8_t bgr[2][6] = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    uint8_t wide[2][8] = {};
    // The width here counts pixels, where the plain flip counts bytes. The three colour bytes keep
    // their order and the added fourth is 255.
    ImageBufferFlipCopy24BitTo32Bit(&bgr[0][0], 6, &wide[0][0], 8, 2, 2);
    const uint8_t expected[2][8] = {{7, 8, 9, 255, 10, 11, 12, 255}, {1, 2, 3, 255, 4, 5, 6, 255}};
    EXPECT_EQ(memcmp(wide, expected, sizeof(wide)), 0);
    ImageBufferFlipCopy(&bgr[0][0], 6, &wide[0][0], 8, 6, 0);
    EXPECT_EQ(memcmp(wide, expected, sizeof(wide)), 0) << "zero rows copy nothing";
}

TEST_F(ImageTest, AllocationRefusesEmptyAndOversizedImages)
{
    struct Case
    {
        const char* label;
        int width;
        int height;
        int format;
        bool accepted;
    };
    // At 4 bytes a pixel, 4999 by 5000 takes 99980000 bytes and fits, while 5000 by 5000 takes
    // 100000000, one more than the limit. 65536 * 65536 is 2 to the power 32, which becomes 0 in
    // 32 bits, so the size has to be worked out in a wider type.
    const Case cases[] = {
        {"empty width", 0, 10, TEXTUREFORMAT_ARGB8888, false},
        {"negative height", 4, -1, TEXTUREFORMAT_ARGB8888, false},
        {"just fits", 4999, 5000, TEXTUREFORMAT_ARGB8888, true},
        {"past the heap's largest block", 5000, 5000, TEXTUREFORMAT_ARGB8888, false},
        {"a product that wraps 32 bits", 65536, 65536, TEXTUREFORMAT_ARGB8888, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DebugOutputCapture output;
        ImageSpec spec = {};
        EXPECT_EQ(ImageSpecAllocate(&spec, c.width, c.height, c.format, "big.tga"), c.accepted);
        // Compares both ways: the message must appear for a refusal and must be absent for an
        // accepted size.
        EXPECT_EQ(output.Text().find("is empty or too large (an image holds at most 99999999 bytes): big.tga") !=
                      std::string::npos,
                  !c.accepted);
        // Runs after a refusal too, which is why the spec starts out zeroed.
        ImageSpecFree(&spec);
    }
}

TEST_F(ImageTest, FileReadGivesTheWholeFileOrWhyNot)
{
    ScratchFolder folder("image");
    TestWriteBytes(folder.File("four"), Bytes{1, 2, 3, 4});
    TestWriteBytes(folder.File("empty"), Bytes{});
    uint8_t* pBytes = nullptr;
    int size = 0;
    EXPECT_EQ(ImageFileRead(folder.File("four").c_str(), &pBytes, &size), IMAGE_FILE_READ);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(pBytes[3], 4);
    // The caller owns the bytes and releases them with XFree.
    XFree(pBytes);
    EXPECT_EQ(ImageFileRead(folder.File("empty").c_str(), &pBytes, &size), IMAGE_FILE_READ);
    // An empty file counts as read, with no buffer at all, so success alone does not mean there
    // are bytes to look at. The pointer still held the freed block, so the read has to have reset
    // it.
    EXPECT_EQ(pBytes, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(ImageFileRead(folder.File("missing").c_str(), &pBytes, &size), IMAGE_FILE_CANT_OPEN);
    // A folder gives the same result as a missing file.
    EXPECT_EQ(ImageFileRead(folder.Path().c_str(), &pBytes, &size), IMAGE_FILE_CANT_OPEN) << "a folder";
}

// A named pipe at an image's path is refused at the opening, with its line, never waited on.
TEST_F(ImageTest, FileReadRefusesANamedPipeAtOnce)
{
    ScratchFolder folder("image-pipe");
    std::string path = folder.File("pipe.png");
    ASSERT_TRUE(NamedPipeMake(path));
    EXPECT_TRUE(NamedPipeRefusedSaying(
        [&] {
            uint8_t* pBytes = nullptr;
            int size = 0;
            // Both parts are needed: the read has to report that it could not open the path, and
            // it must not hand back a buffer.
            return ImageFileRead(path.c_str(), &pBytes, &size) == IMAGE_FILE_CANT_OPEN && pBytes == nullptr;
        },
        NamedPipeRefusal(path)));
}

} // namespace
