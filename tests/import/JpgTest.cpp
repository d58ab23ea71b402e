#include "import/Jpg.h"

#include "import/Image.h"
#include "render/TextureFormat.h"

#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// What the stored-bytes reader's messages name.
constexpr const char* kStored = "the stored image of res/x.texture";

constexpr int JPEG_TOLERANCE = 12;           // what quality 95 may move a smooth picture

class JpgTest : public ImageFileTest
{
};

TEST_F(JpgTest, FileReaderGivesArgb0888WithTheFourthByteSet)
{
    for (bool progressive : {false, true})
    {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        TestImageFile file = TestJpegFile(2, 2, progressive);
        ImageSpec image;
        ASSERT_TRUE(JpgImportFileToImageSpec(&image, Write("small.jpg", file.bytes).c_str()));
        EXPECT_EQ(image.format, TEXTUREFORMAT_ARGB0888);
        EXPECT_EQ(image.pitch, 8);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(image.pImage[i * 4 + 3], 0xFF);
        EXPECT_TRUE(TestImageMatches(image, file.pixels, JPEG_TOLERANCE));
        ImageSpecFree(&image);
    }
}

TEST_F(JpgTest, BitsReaderDecodesWhatTheFileReaderDoes)
{
    TestImageFile file = TestJpegFile(21, 13, true);
    ImageSpec fromFile;
    ASSERT_TRUE(JpgImportFileToImageSpec(&fromFile, Write("picture.jpg", file.bytes).c_str()));
    Bytes bytes(96 * 13, 0xAB);
    ImageSpec dest = {bytes.data(), 21, 13, 96, TEXTUREFORMAT_ARGB8888};
    ASSERT_TRUE(JpgImportBitsToImageSpec(&dest, file.bytes.data(), (int)file.bytes.size(), kStored));
    for (int y = 0; y < 13; y++)
        EXPECT_EQ(memcmp(bytes.data() + y * 96, fromFile.pImage + y * fromFile.pitch, 84), 0) << "row " << y;
    EXPECT_EQ(bytes[84], 0xAB) << "the padding after a row";
    ImageSpecFree(&fromFile);
}

TEST_F(JpgTest, WhatDoesNotFitIsRefusedBeforeDecoding)
{
    TestImageFile file = TestJpegFile(8, 8, false);
    TestImageFile grey = TestJpegFile(8, 8, false, true);
    struct Case
    {
        const char* label;
        const TestImageFile* pFile;
        int width;
        int height;
        int pitch;
        int format;
        const char* message;
    };
    const Case cases[] = {
        {"one component", &grey, 8, 8, 32, TEXTUREFORMAT_ARGB0888, "it has other than 3 components"},
        {"a narrower texture", &file, 7, 8, 32, TEXTUREFORMAT_ARGB0888, "its size differs from the texture's"},
        {"a taller texture", &file, 8, 9, 32, TEXTUREFORMAT_ARGB0888, "its size differs from the texture's"},
        {"short rows", &file, 8, 8, 24, TEXTUREFORMAT_ARGB0888, "the texture has no room for it"},
        {"a 2-byte format", &file, 8, 8, 32, TEXTUREFORMAT_RGB565, "the texture has no room for it"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DebugOutputCapture output;
        Bytes bytes((size_t)c.pitch * c.height, 0xAB);
        ImageSpec dest = {bytes.data(), c.width, c.height, c.pitch, c.format};
        EXPECT_FALSE(JpgImportBitsToImageSpec(&dest, c.pFile->bytes.data(), (int)c.pFile->bytes.size(), kStored));
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
        EXPECT_EQ(bytes, Bytes(bytes.size(), 0xAB));
    }
    ImageSpec image;
    EXPECT_FALSE(JpgImportFileToImageSpec(&image, Write("grey.jpg", grey.bytes).c_str()));
    EXPECT_EQ(image.pImage, nullptr);
}

TEST_F(JpgTest, BothReadersKeepToMaxRows)
{
    TestImageFile tall = TestJpegFile(8, MAX_ROWS + 8, false);
    DebugOutputCapture output;
    ImageSpec image;
    EXPECT_FALSE(JpgImportFileToImageSpec(&image, Write("tall.jpg", tall.bytes).c_str()));
    EXPECT_NE(output.Text().find("more than the 2048 rows JPEG images may"), std::string::npos);
}

// Each scan of a progressive file is decoded over the whole image, however few bytes it holds.
TEST_F(JpgTest, AFileOfTooManyScansIsRefusedByBothReaders)
{
    struct Case
    {
        const char* label;
        TestImageFile file;
        bool refused;
    };
    const Case cases[] = {
        {"libjpeg's usual progression", TestJpegFile(16, 16, true), false},
        {"as many scans as allowed", TestJpegFileOfScans(16, 16, JPG_MAX_SCANS), false},
        {"one scan more", TestJpegFileOfScans(16, 16, JPG_MAX_SCANS + 1), true},
    };
    const std::string reason = " is refused: it has more than " + std::to_string(JPG_MAX_SCANS) + " scans";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string path = Write("scans.jpg", c.file.bytes);
        DebugOutputCapture output;
        ImageSpec image;
        EXPECT_EQ(JpgImportFileToImageSpec(&image, path.c_str()), !c.refused);
        ImageSpecFree(&image);
        Bytes bytes(16 * 64);
        ImageSpec dest = {bytes.data(), 16, 16, 64, TEXTUREFORMAT_ARGB0888};
        EXPECT_EQ(JpgImportBitsToImageSpec(&dest, c.file.bytes.data(), (int)c.file.bytes.size(), kStored), !c.refused);
        EXPECT_EQ(output.Text().find(path + reason) != std::string::npos, c.refused) << output.Text();
        EXPECT_EQ(output.Text().find(kStored + reason) != std::string::npos, c.refused);
    }
}

// A cut stream asks for more data than the memory holds: the decode fails instead of waiting.
TEST_F(JpgTest, TruncatedAndDamagedDataFailWithoutHanging)
{
    for (bool progressive : {false, true})
    {
        TestImageFile file = TestJpegFile(16, 16, progressive);
        for (size_t size = 0; size < file.bytes.size(); size += 3)
        {
            SCOPED_TRACE(testing::Message() << (progressive ? "progressive " : "baseline ") << size);
            Bytes bytes(16 * 64);
            ImageSpec dest = {bytes.data(), 16, 16, 64, TEXTUREFORMAT_ARGB0888};
            DebugOutputCapture output;
            EXPECT_FALSE(JpgImportBitsToImageSpec(&dest, file.bytes.data(), (int)size, kStored));
            // libjpeg's line names what it read.
            EXPECT_NE(output.Text().find(std::string(": ") + kStored + "\n"), std::string::npos) << output.Text();
            EXPECT_NE(output.Text().find("libjpeg: "), std::string::npos);
        }
    }
    TestImageFile file = TestJpegFile(16, 16, false);
    Bytes damaged = file.bytes;
    damaged[1] = 0x00;                       // no start-of-image marker
    ImageSpec image;
    EXPECT_FALSE(JpgImportFileToImageSpec(&image, Write("damaged.jpg", damaged).c_str()));
    EXPECT_EQ(image.pImage, nullptr);
}

} // namespace
