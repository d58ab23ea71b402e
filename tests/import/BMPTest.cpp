/*
 * Builds small BMP files in memory and checks that the readers return the expected pixels, or
 * refuse with a message that names the source. The same bytes go through the file reader and the
 * memory reader, which have to agree; the header-only reader and the texture reader are tried on
 * files of their own. A successful read hands over an ImageSpec that the test frees, while a
 * refused file read leaves its image pointer null.
 */
#include "import/BMP.h"

#include "import/Image.h"
#include "render/TextureFormat.h"

#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class BMPTest : public ImageFileTest
{
};

TEST_F(BMPTest, PixelsComeOutTopRowFirstInTheirFormat)
{
    struct Case
    {
        const char* label;
        int width;
        TestBmpOptions options;
        int format;
    };
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and are
    // stored as 12, while 4 pixels take exactly 12. Those two widths cover a reader that forgets
    // the padding and one that adds it where none is due.
    const Case cases[] = {
        {"24 bits, 3 wide: rows 12 bytes apart", 3, {.bitCount = 24}, TEXTUREFORMAT_ARGB0888},
        {"24 bits, 4 wide: no padding", 4, {.bitCount = 24}, TEXTUREFORMAT_ARGB0888},
        {"32 bits", 3, {.bitCount = 32}, TEXTUREFORMAT_ARGB8888},
        {"top-down rows stay", 3, {.bitCount = 24, .topDown = true}, TEXTUREFORMAT_ARGB0888},
        {"pixels after a gap are read at their offset", 3, {.bitCount = 32, .gap = 10}, TEXTUREFORMAT_ARGB8888},
        {"standard bit fields", 3, {.bitCount = 32, .compression = 3}, TEXTUREFORMAT_ARGB8888},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestBmpFile(c.width, 3, c.options);
        ImageSpec image;
        ASSERT_TRUE(BMPImportFileToImageSpec(&image, Write("image.bmp", file.bytes).c_str()));
        EXPECT_EQ(image.format, c.format);
        EXPECT_TRUE(TestImageMatches(image, file.pixels));
        // The same spec is filled again below, so the first image has to be released before its
        // pointer is overwritten.
        ImageSpecFree(&image);

        // The last argument is only a name for messages here; the pixels come from the bytes
        // passed in.
        ASSERT_TRUE(BMPImportBitsToImageSpec(&image, file.bytes.data(), (int)file.bytes.size(), "bits"));
        EXPECT_TRUE(TestImageMatches(image, file.pixels));
        ImageSpecFree(&image);
    }
}

TEST_F(BMPTest, SpecsReadTheHeadersAlone)
{
    // A top-down BMP stores its height as a negative number, so this file has -5 in the header and
    // the reader must report 5.
    std::string path = Write("image.bmp", TestBmpFile(6, 5, {.bitCount = 32, .topDown = true}).bytes);
    int format = 0;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(BMPImportTextureSpecs(path.c_str(), &format, &width, &height));
    EXPECT_EQ(format, TEXTUREFORMAT_ARGB8888);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 5) << "a top-down height is its size";
}

TEST_F(BMPTest, WhatTheReaderDoesNotTakeIsRefusedWithALineNamingTheFile)
{
    struct Case
    {
        const char* label;
        TestBmpOptions options;
        const char* message;
    };
    // Each case keeps the rest of the file well formed, so the message shows which property was
    // refused. Compression 3 is accepted with the standard masks, and it takes just the changed
    // red mask to turn it away.
    const Case cases[] = {
        {"a palette", {.bitCount = 8}, "We don't currently support palletized textures '"},
        {"16 bits", {.bitCount = 16}, "Unsupported RGB BMP bit depth: 16"},
        {"run-length", {.bitCount = 24, .compression = 1}, "Unsupported bmp compression 1: "},
        {"other bit fields", {.bitCount = 32, .compression = 3, .redMask = 0xFF}, "Unsupported bmp compression 3: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestBmpFile(3, 2, c.options);
        DebugOutputCapture output;
        ImageSpec image;
        std::string path = Write("image.bmp", file.bytes);
        EXPECT_FALSE(BMPImportFileToImageSpec(&image, path.c_str()));
        // One line says why and names the file.
        EXPECT_TRUE(output.SaidLineWith(c.message, path)) << output.Text();
        EXPECT_EQ(image.pImage, nullptr);
    }
    Bytes notBmp = TestBmpFile(3, 2, {}).bytes;
    // A BMP starts with the letters BM; spoiling the first is enough to fail the signature check.
    notBmp[0] = 'X';
    DebugOutputCapture output;
    ImageSpec image;
    EXPECT_FALSE(BMPImportBitsToImageSpec(&image, notBmp.data(), (int)notBmp.size(), "x.bmp"));
    EXPECT_NE(output.Text().find("not a bmp file: x.bmp"), std::string::npos);
    // The texture's reader of pixels, whose size was read before, refuses a palette too.
    output.Clear();
    std::string palette = Write("palette.bmp", TestBmpFile(3, 2, {.bitCount = 8}).bytes);
    // Room for 3 by 2 pixels of 4 bytes, which makes the pitch passed below 12.
    Bytes pixels(3 * 2 * 4);
    EXPECT_FALSE(BMPImportTexture(palette.c_str(), pixels.data(), 12, 3, 2));
    // This reader words its refusal by bit depth, unlike the palette message of the ImageSpec
    // reader above.
    EXPECT_TRUE(output.SaidLineWith("Unsupported bmp RGB bit depth: 8", palette)) << output.Text();
}

// The size field is not trusted: the rows must be in the file.
TEST_F(BMPTest, TheFileMustHoldEveryRow)
{
    TestImageFile file = TestBmpFile(3, 4, {.bitCount = 24});
    // Tries each length from an empty buffer to one byte short, so the cut falls in the headers as
    // well as in the rows. The message differs with the place of the cut, and only its ending with
    // the name is checked.
    for (size_t size = 0; size < file.bytes.size(); size++)
    {
        SCOPED_TRACE(size);
        DebugOutputCapture output;
        ImageSpec image;
        EXPECT_FALSE(BMPImportBitsToImageSpec(&image, file.bytes.data(), (int)size, "cut"));
        EXPECT_NE(output.Text().find(": cut"), std::string::npos) << output.Text();
    }
    Bytes farOffset = file.bytes;
    // The offset is a little-endian number at bytes 10 to 13, so 0x10 in its second byte puts it
    // at 4096 or more, far beyond four rows of 12 bytes.
    farOffset[11] = 0x10;                    // bfOffBits past the end
    DebugOutputCapture output;
    ImageSpec image;
    EXPECT_FALSE(BMPImportBitsToImageSpec(&image, farOffset.data(), (int)farOffset.size(), "far"));
    EXPECT_NE(output.Text().find("failed to read bmp data: far"), std::string::npos);
}

} // namespace
