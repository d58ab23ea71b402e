/*
 * Runs the TGA reader on small files that a generator builds in memory together with the pixels
 * they should give. Accepted variants go through both entry points, a file on disk and a byte
 * buffer, and are compared with the generator's pixels. Refused variants must fail, leave no image
 * and print a line with the reason and the path. Last, one file is cut at each length short of
 * whole and must fail.
 */
#include "import/TGA.h"

#include "import/Image.h"
#include "render/TextureFormat.h"

#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class TGATest : public ImageFileTest
{
};

TEST_F(TGATest, PixelsComeOutTopRowFirstInTheirFormat)
{
    struct Case
    {
        const char* label;
        TestTgaOptions options;
        int format;
    };
    // Options not named in a row keep the generator's defaults. The list covers both row orders,
    // since a file may store its bottom row first while the image has its top row first.
    const Case cases[] = {
        {"24 bits widened to 4 bytes", {.depth = 24}, TEXTUREFORMAT_ARGB0888},
        {"32 bits", {.depth = 32}, TEXTUREFORMAT_ARGB8888},
        {"16 bits", {.depth = 16}, TEXTUREFORMAT_ARGB0555},
        {"grey", {.imageType = 3, .depth = 8}, TEXTUREFORMAT_L8},
        {"an image ID is skipped", {.depth = 32, .idLength = 9}, TEXTUREFORMAT_ARGB8888},
        {"rows stored top first stay", {.depth = 24, .topDown = true}, TEXTUREFORMAT_ARGB0888},
        {"32 bits stored top first", {.depth = 32, .topDown = true}, TEXTUREFORMAT_ARGB8888},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestTgaFile(3, 2, c.options);
        ImageSpec image;
        ASSERT_TRUE(TGAImportFileToImageSpec(&image, Write("image.tga", file.bytes).c_str()));
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.pitch, TextureFormatPitch(3, c.format));
        EXPECT_TRUE(TestImageMatches(image, file.pixels));
        if (c.format == TEXTUREFORMAT_ARGB0888)
        {
            // Byte 7 is the last byte of the second pixel: pixels are 4 bytes, so the second
            // covers bytes 4 to 7.
            EXPECT_EQ(image.pImage[7], 0xFF) << "the fourth byte of a widened pixel";
        }
        // The import hands over a pixel buffer, so it is released before the same spec receives
        // the second import.
        ImageSpecFree(&image);

        ASSERT_TRUE(TGAImportBitsToImageSpec(&image, file.bytes.data(), (int)file.bytes.size(), "bits"));
        EXPECT_TRUE(TestImageMatches(image, file.pixels));
        ImageSpecFree(&image);
    }
}

TEST_F(TGATest, SpecsAndLimitedPixels)
{
    TestImageFile file = TestTgaFile(4, 3, {.depth = 32});
    std::string path = Write("image.tga", file.bytes);
    int format = 0;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(TGAImportTextureSpecs(path.c_str(), &format, &width, &height));
    EXPECT_EQ(format, TEXTUREFORMAT_ARGB8888);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    // Two columns of the full height into a padded destination.
    Bytes dest(12 * 3, 0xAB);
    // Each destination row is 12 bytes, of which 2 pixels of 4 bytes fill 8. Byte 8 is thus the
    // first padding byte, and must still hold 0xAB afterwards.
    ASSERT_TRUE(TGAImportTexture(path.c_str(), dest.data(), 12, 2, 3));
    ImageSpec spec = {dest.data(), 2, 3, 12, TEXTUREFORMAT_ARGB8888};
    std::vector<ColorRgbaI> expected;
    for (int y = 0; y < 3; y++)
        expected.insert(expected.end(), file.pixels.begin() + y * 4, file.pixels.begin() + y * 4 + 2);
    EXPECT_TRUE(TestImageMatches(spec, expected));
    EXPECT_EQ(dest[8], 0xAB);
}

TEST_F(TGATest, WhatTheReaderDoesNotTakeIsRefusedWithALineNamingTheFile)
{
    struct Case
    {
        const char* label;
        TestTgaOptions options;
        const char* message;
    };
    // Depth is judged together with image type: 16 bits reads as ARGB0555 above, yet is refused
    // for grey.
    const Case cases[] = {
        {"run-length", {.imageType = 10}, "Unsupported tga image type 10"},
        {"colour-mapped", {.imageType = 1, .depth = 8}, "We don't currently support palletized textures '"},
        {"a colour map before true colour", {.depth = 24, .colorMapLength = 4}, "with a colour map are not supported"},
        {"an odd depth", {.depth = 15}, "Unsupported tga pixel depth 15"},
        {"grey of 16 bits", {.imageType = 3, .depth = 16}, "Unsupported tga pixel depth 16"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestTgaFile(3, 2, c.options);
        DebugOutputCapture output;
        ImageSpec image;
        std::string path = Write("image.tga", file.bytes);
        EXPECT_FALSE(TGAImportFileToImageSpec(&image, path.c_str()));
        // One line says why and names the file.
        EXPECT_TRUE(output.SaidLineWith(c.message, path)) << output.Text();
        EXPECT_EQ(image.pImage, nullptr);
    }
    DebugOutputCapture output;
    ImageSpec image;
    EXPECT_FALSE(TGAImportFileToImageSpec(&image, mFolder.File("missing.tga").c_str()));
    EXPECT_NE(output.Text().find("failed to open tga file: "), std::string::npos);
}

TEST_F(TGATest, TheFileMustHoldEveryPixel)
{
    TestImageFile file = TestTgaFile(5, 4, {.depth = 24, .idLength = 3});
    // The whole file is an 18-byte header, 3 ID bytes and 5 x 4 x 3 = 60 pixel bytes, 81 in all,
    // so sizes 0 to 80 must fail.
    for (size_t size = 0; size < file.bytes.size(); size++)
    {
        SCOPED_TRACE(size);
        DebugOutputCapture output;
        ImageSpec image;
        EXPECT_FALSE(TGAImportBitsToImageSpec(&image, file.bytes.data(), (int)size, "cut"));
        EXPECT_TRUE(output.Text().find("failed to read tga data: cut") != std::string::npos ||
                    output.Text().find("failed to read tga file: cut") != std::string::npos);
    }
}

} // namespace
