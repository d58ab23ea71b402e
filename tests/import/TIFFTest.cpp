/*
 * Checks the TIFF reader against generated files whose pixels are known, through its path, memory
 * and size-only entry points. Accepted layouts must come out in the byte order and pitch of the
 * texture format. The refusal tests either ask the generator for a feature the reader rejects or
 * patch bytes of a good file's directory and tables, and then look for the matching message in the
 * debug output.
 */
#include "import/TIFF.h"

#include "core/XMemory.h"
#include "import/Image.h"
#include "render/TextureFormat.h"

#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

class TIFFTest : public ImageFileTest
{
};

TEST_F(TIFFTest, SamplesBecomeTheFormatsByteOrderAtItsPitch)
{
    struct Case
    {
        const char* label;
        int width;
        TestTiffOptions options;
        int format;
        int pitch;
    };
    // The pitch is the row's byte count but at least 4, without rounding up to a multiple of 4: 2
    // grey pixels give 4, 5 give 5, and 5 RGB pixels give 15. With 5 rows in 3 strips, the strips
    // cannot hold equal numbers of rows.
    const Case cases[] = {
        {"grey", 5, {.samples = 1}, TEXTUREFORMAT_L8, 5},
        {"grey narrower than a pitch of 4", 2, {.samples = 1}, TEXTUREFORMAT_L8, 4},
        {"RGB swapped to B, G, R", 5, {.samples = 3}, TEXTUREFORMAT_RGB888, 15},
        {"RGBA swapped to B, G, R, A", 3, {.samples = 4}, TEXTUREFORMAT_ARGB8888, 12},
        {"several strips", 4, {.samples = 3, .strips = 3}, TEXTUREFORMAT_RGB888, 12},
        {"strip tables of SHORT values", 4, {.samples = 3, .strips = 3, .offsetType = 3}, TEXTUREFORMAT_RGB888, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestTiffFile(c.width, 5, c.options);
        ImageSpec image;
        ASSERT_TRUE(TIFFImportFileToImageSpec(&image, Write("image.tif", file.bytes).c_str()));
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.pitch, c.pitch);
        EXPECT_TRUE(TestImageMatches(image, file.pixels));
        ImageSpecFree(&image);

        ASSERT_TRUE(TIFFImportBitsToImageSpec(&image, file.bytes.data(), (int)file.bytes.size(), "bits"));
        EXPECT_TRUE(TestImageMatches(image, file.pixels));
        ImageSpecFree(&image);
    }
}

TEST_F(TIFFTest, ReadFileGivesTheSizeAloneWhenNoBufferIsWanted)
{
    TestImageFile file = TestTiffFile(7, 3, {.samples = 4});
    int format = 0;
    int width = 0;
    int height = 0;
    // With a null pixel pointer the call fills in format, width and height, so nothing has to be
    // freed here.
    ASSERT_TRUE(TIFFReadFile(Write("image.tif", file.bytes).c_str(), &format, &width, &height, nullptr));
    EXPECT_EQ(format, TEXTUREFORMAT_ARGB8888);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 3);
}

TEST_F(TIFFTest, WhatTheReaderDoesNotTakeIsRefusedWithALineNamingTheFile)
{
    struct Case
    {
        const char* label;
        TestTiffOptions options;
        const char* message;
    };
    const Case cases[] = {
        {"big-endian", {.bigEndian = true}, "tiff needs IBM byte order: "},
        {"LZW", {.compression = 5}, "Reading compressed tiff files is not supported"},
        {"16-bit samples", {.bitsPerSample = 16}, "tiff samples must have 8 bits: "},
        {"two samples", {.samples = 2}, "Unsupported tiff samples per pixel (2)"},
        {"more than 128 strips", {.strips = 129}, "Unsupported tiff strip count (129): "},
        {"a second image", {.secondImage = true}, "tiff files with more than one image are not supported: "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // 129 rows let the strip case have one row in each of its 129 strips, one strip past the
        // limit of 128.
        TestImageFile file = TestTiffFile(3, 129, c.options);
        DebugOutputCapture output;
        ImageSpec image;
        std::string path = Write("image.tif", file.bytes);
        EXPECT_FALSE(TIFFImportFileToImageSpec(&image, path.c_str()));
        // One line says why and names the file.
        EXPECT_TRUE(output.SaidLineWith(c.message, path)) << output.Text();
        EXPECT_EQ(image.pImage, nullptr);
    }
    DebugOutputCapture output;
    ImageSpec image;
    EXPECT_FALSE(TIFFImportFileToImageSpec(&image, mFolder.File("missing.tif").c_str()));
    EXPECT_NE(output.Text().find("failed to open tiff file: "), std::string::npos);
}

// A tag the reader reads must come once in the directory; an ignored one may repeat.
TEST_F(TIFFTest, ATagReadTwiceIsRefused)
{
    TestImageFile file = TestTiffFile(4, 4, {.samples = 3});
    // The header keeps the directory's offset at byte 4, low byte first. Two of its four bytes are
    // enough for a file this small.
    size_t directory = file.bytes[4] | file.bytes[5] << 8;
    // The directory opens with a 2-byte entry count, then come entries of 12 bytes: entry 7 starts
    // at directory + 2 + 84.
    auto entry = [&](int index) { return file.bytes.begin() + (long)(directory + 2 + index * 12); };
    struct Case
    {
        const char* label;
        int from;                            // the entry copied over another, whose tag is lost
        int to;
        const char* message;                 // none when the file still reads
    };
    // Copies land on entry 4 or 7, neither of which the reader needs, so the repeated tag is the
    // one thing wrong. The last row shows that repeating an unread tag is accepted.
    const Case cases[] = {
        {"the width", 0, 7, "tiff tag 256 appears twice in the directory: "},
        {"the height", 1, 7, "tiff tag 257 appears twice in the directory: "},
        {"the compression", 3, 4, "tiff tag 259 appears twice in the directory: "},
        {"the samples of each pixel", 6, 7, "tiff tag 277 appears twice in the directory: "},
        {"the bits of each sample", 2, 4, "tiff tag 258 appears twice in the directory: "},
        {"the strip offsets", 5, 7, "tiff tag 273 appears twice in the directory: "},
        {"the strip sizes", 8, 4, "tiff tag 279 appears twice in the directory: "},
        {"the photometric interpretation, which is not read", 4, 7, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Bytes bytes = file.bytes;
        // The target iterator is turned into an index first, because bytes is a separate copy of
        // the file.
        std::copy(entry(c.from), entry(c.from) + 12, bytes.begin() + (entry(c.to) - file.bytes.begin()));
        DebugOutputCapture output;
        ImageSpec image;
        bool read = TIFFImportBitsToImageSpec(&image, bytes.data(), (int)bytes.size(), "repeated");
        EXPECT_EQ(read, c.message == nullptr) << output.Text();
        if (read)
        {
            EXPECT_TRUE(TestImageMatches(image, file.pixels));
            ImageSpecFree(&image);
        }
        else
        {
            EXPECT_NE(output.Text().find(std::string(c.message) + "repeated"), std::string::npos) << output.Text();
        }
    }
}

// Offsets and sizes that point outside the file, or strips that hold less than the image.
TEST_F(TIFFTest, StripsMustLieInTheFileAndHoldEveryRow)
{
    TestImageFile file = TestTiffFile(4, 4, {.samples = 3, .strips = 2});
    // The directory follows the pixels: its strip offsets and counts are its 6th and 9th entries.
    size_t directory = file.bytes[4] | file.bytes[5] << 8;
    // A 12-byte entry holds tag (2 bytes), type (2) and count (4) before its value, hence the 8.
    // Entry 5's value is at directory + 2 + 60 + 8.
    auto entryValue = [&](int entry) { return directory + 2 + entry * 12 + 8; };
    // With two strips the value field holds the place of a table, not a strip offset itself, so
    // offsets and counts are the positions of the two tables.
    size_t offsets = file.bytes[entryValue(5)] | file.bytes[entryValue(5) + 1] << 8;
    size_t counts = file.bytes[entryValue(8)] | file.bytes[entryValue(8) + 1] << 8;
    struct Case
    {
        const char* label;
        size_t at;
        uint8_t value;
        const char* message;
    };
    // Each row changes one byte of a little-endian number. 0x40 in the second byte puts the first
    // strip at 16384 or later; in the fourth byte it makes the width 0x40000004, over a thousand
    // million. A first strip of 4 bytes cannot hold even one row of 4 x 3 = 12.
    const Case cases[] = {
        {"a strip past the end", offsets + 1, 0x40, "failed to read tiff file"},
        {"a strip too short", counts, 4, "tiff strips hold fewer bytes than the image"},
        {"a table past the end", entryValue(5) + 2, 0x40, "failed to read tiff file"},
        {"a huge width", entryValue(0) + 3, 0x40, "is empty or too large"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Bytes damaged = file.bytes;
        damaged[c.at] = c.value;
        DebugOutputCapture output;
        ImageSpec image;
        EXPECT_FALSE(TIFFImportBitsToImageSpec(&image, damaged.data(), (int)damaged.size(), "damaged"));
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
    }
    // The directory follows the pixels, so a shorter file is incomplete even when its pixels
    // survive the cut.
    for (size_t size = 0; size < file.bytes.size(); size++)
    {
        SCOPED_TRACE(size);
        DebugOutputCapture output;
        ImageSpec image;
        EXPECT_FALSE(TIFFImportBitsToImageSpec(&image, file.bytes.data(), (int)size, "cut"));
        EXPECT_NE(output.Text().find(": cut"), std::string::npos) << output.Text();
    }
}

} // namespace
