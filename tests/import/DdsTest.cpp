/*
 * Feeds generated DDS files to the reader and checks the shape it reports and where it finds the
 * pixels, then checks that bad files are refused with a message naming them. DdsReadBits fills a
 * DdsImage from the bytes, and DdsGetLevel turns a face, slice and mip level into an ImageSpec.
 * That spec points into the caller's buffer instead of owning a copy, so the file bytes have to
 * outlive both.
 */
#include "import/Dds.h"

#include "render/TextureFormat.h"

#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class DdsTest : public MemoryFixture
{
};

TEST_F(DdsTest, ReadsTheShapeAndFindsEachLevel)
{
    struct Case
    {
        const char* label;
        int width;
        int height;
        TestDdsOptions options;
        int faces;
        int depth;
    };
    const Case cases[] = {
        {"ARGB8888 with mips", 8, 4, {.format = TEXTUREFORMAT_ARGB8888, .mipLevels = 4}, 1, 1},
        {"ARGB0888", 5, 3, {.format = TEXTUREFORMAT_ARGB0888}, 1, 1},
        {"RGB888 with mips", 6, 6, {.format = TEXTUREFORMAT_RGB888, .mipLevels = 3}, 1, 1},
        {"DXT1 with mips", 16, 8, {.format = TEXTUREFORMAT_DXT1, .mipLevels = 5}, 1, 1},
        {"DXT3", 8, 8, {.format = TEXTUREFORMAT_DXT3}, 1, 1},
        {"DXT5 cube", 8, 8, {.format = TEXTUREFORMAT_DXT5, .mipLevels = 2, .cube = true}, 6, 1},
        {"ARGB8888 cube", 4, 4, {.format = TEXTUREFORMAT_ARGB8888, .mipLevels = 3, .cube = true}, 6, 1},
        {"a volume of 3 slices", 4, 2, {.format = TEXTUREFORMAT_ARGB8888, .depth = 3}, 1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestDdsFile(c.width, c.height, c.options);
        DdsImage dds;
        ASSERT_TRUE(DdsReadBits(file.bytes.data(), (int)file.bytes.size(), "test.dds", &dds));
        EXPECT_EQ(dds.format, c.options.format);
        EXPECT_EQ(dds.width, c.width);
        EXPECT_EQ(dds.height, c.height);
        EXPECT_EQ(dds.mipLevelCount, c.options.mipLevels);
        EXPECT_EQ(dds.faceCount, c.faces);
        EXPECT_EQ(dds.depth, c.depth);
        // The last level of the last face or slice ends at the file's end.
        int level = dds.mipLevelCount - 1;
        // Faces, slices and levels count from zero, so this picks the final one of each. If the
        // size of an earlier level were worked out wrongly, the error would carry through to this
        // address.
        ImageSpec last = DdsGetLevel(&dds, c.faces - 1, c.depth - 1, level);
        // Each level halves the one before but never drops below 1: 16 wide with five levels goes
        // 16, 8, 4, 2, 1.
        EXPECT_EQ(last.width, std::max(1, c.width >> level));
        // Compressed formats count rows of blocks, not of pixels, so the level's height goes
        // through TextureFormatRows before it is multiplied by the pitch.
        EXPECT_EQ(last.pImage + TextureFormatRows(last.height, last.format) * last.pitch,
                  file.bytes.data() + file.bytes.size());
        // Compressed blocks have no separate pixels to compare, so for them the shape and the end
        // address are the whole check.
        if (!TextureFormatIsCompressed(dds.format))
        {
            EXPECT_TRUE(TestImageMatches(DdsGetLevel(&dds, 0, 0, 0), file.pixels));
        }
    }
}

TEST_F(DdsTest, RefusesWhatItDoesNotTakeWithAMessage)
{
    struct Case
    {
        const char* label;
        int width;
        int height;
        TestDdsOptions options;
        int cut;                             // bytes dropped from the end
        const char* message;
    };
    // The sizes sit just past a limit. A 12 wide image halves to 6, which is one and a half blocks
    // of 4; a 4 by 4 image has the levels 4, 2 and 1, so a fourth cannot exist; the short file
    // lacks a single byte.
    const Case cases[] = {
        {"a short file", 8, 8, {.format = TEXTUREFORMAT_DXT1, .mipLevels = 2}, 1,
         "DDS file is shorter than its levels"},
        {"a mipmapped deep volume", 4, 4, {.format = TEXTUREFORMAT_ARGB8888, .mipLevels = 2, .depth = 4}, 0,
         "DDS volumes with mip levels are not supported"},
        {"blocks that are not whole", 12, 8, {.format = TEXTUREFORMAT_DXT5, .mipLevels = 2}, 0,
         "DDS compressed levels must be whole blocks"},
        {"more levels than the size has", 4, 4, {.format = TEXTUREFORMAT_ARGB8888, .mipLevels = 4}, 0,
         "DDS file has an impossible shape"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestDdsFile(c.width, c.height, c.options);
        DebugOutputCapture output;
        DdsImage dds;
        EXPECT_FALSE(DdsReadBits(file.bytes.data(), (int)file.bytes.size() - c.cut, "bad.dds", &dds));
        EXPECT_NE(output.Text().find(std::string(c.message) + ": bad.dds"), std::string::npos) << output.Text();
    }
    Bytes unknown = TestDdsFile(4, 4, {.format = TEXTUREFORMAT_DXT1}).bytes;
    // Byte 84 holds the four-character format code: 4 bytes of signature, then 80 bytes into the
    // header. The rest of the file stays valid, so only the format can be refused.
    memcpy(unknown.data() + 84, "ATI2", 4);
    DebugOutputCapture output;
    DdsImage dds;
    EXPECT_FALSE(DdsReadBits(unknown.data(), (int)unknown.size(), "bad.dds", &dds));
    EXPECT_NE(output.Text().find("Unsupported DDS pixel format: bad.dds"), std::string::npos);
    // Signature and header take 128 bytes together. The sizes try nothing at all, the signature
    // alone and one byte too few.
    for (int size : {0, 4, 127})
    {
        output.Clear();
        EXPECT_FALSE(DdsReadBits(unknown.data(), size, "bad.dds", &dds));
        EXPECT_NE(output.Text().find("not a DDS file: bad.dds"), std::string::npos);
    }
}

} // namespace
