// Image files made at test time, so each reader meets files it did not write: PNG and JPEG
// through libpng and libjpeg themselves, TGA, BMP, TIFF and DDS as byte arrays. Each comes with
// the pixels its reader should give.
#pragma once

#include "render/Color.h"
#include "support/MemoryFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct ImageSpec;

typedef std::vector<uint8_t> Bytes;

inline bool operator==(ColorRgbaI a, ColorRgbaI b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline std::ostream& operator<<(std::ostream& out, ColorRgbaI color)
{
    return out << "(" << (int)color.r << ", " << (int)color.g << ", " << (int)color.b << ", " << (int)color.a << ")";
}

struct TestImageFile
{
    Bytes bytes;
    int width = 0;
    int height = 0;
    std::vector<ColorRgbaI> pixels;          // as decoded, top row first
};

// The colour of pixel (x, y) of every test picture; alpha 255 unless asked for.
ColorRgbaI TestPictureColor(int x, int y, bool alpha);

enum TestPngKind
{
    TEST_PNG_RGB,
    TEST_PNG_RGBA,
    TEST_PNG_PALETTE,                        // 8 entries, no transparency chunk
    TEST_PNG_PALETTE_TRNS,                   // 8 entries with a transparency chunk
    TEST_PNG_RGB16,                          // 16-bit samples
    TEST_PNG_GREY,
    TEST_PNG_RGBA_INTERLACED,
};
TestImageFile TestPngFile(TestPngKind kind, int width, int height);
// An RGBA PNG whose header claims the size, whatever it is (no rows or columns, past libpng's
// limits), around the pixels of the nearest one libpng writes; the header's check sum fits it.
Bytes TestPngClaiming(int width, int height);
// Expected pixels are the picture's; a lossy decode lands near them.
TestImageFile TestJpegFile(int width, int height, bool progressive, bool grey = false);
// A progressive colour JPEG of exactly this many scans (2 to 190); its coefficients past the
// last scan are never sent, so its pixels are not the picture's.
TestImageFile TestJpegFileOfScans(int width, int height, int scans);

struct TestTgaOptions
{
    int imageType = 2;
    int depth = 24;
    int idLength = 0;
    int colorMapLength = 0;
    bool topDown = false;
};
TestImageFile TestTgaFile(int width, int height, const TestTgaOptions& options);

struct TestBmpOptions
{
    int bitCount = 24;
    bool topDown = false;
    uint32_t compression = 0;
    uint32_t redMask = 0x00FF0000;           // written with bit fields
    int gap = 0;                             // bytes between the headers and the pixels
};
TestImageFile TestBmpFile(int width, int height, const TestBmpOptions& options);

struct TestTiffOptions
{
    int samples = 3;
    int strips = 1;
    int offsetType = 4;                      // 3 SHORT or 4 LONG strip offsets and counts
    bool bigEndian = false;                  // only the byte-order mark changes
    int compression = 1;
    int bitsPerSample = 8;
    bool secondImage = false;
};
TestImageFile TestTiffFile(int width, int height, const TestTiffOptions& options);

struct TestDdsOptions
{
    int format = 0;                          // TextureFormat: ARGB8888, ARGB0888, RGB888, DXT1, DXT3, DXT5
    int mipLevels = 1;
    bool cube = false;
    int depth = 0;                           // a volume of this many slices when > 0
};
// Pixels of uncompressed formats follow the picture, level by level; compressed blocks hold
// counting bytes. The expected pixels are those of face 0, level 0.
TestImageFile TestDdsFile(int width, int height, const TestDdsOptions& options);

// Every pixel of the image, read in its format, within the tolerance of each channel.
testing::AssertionResult TestImageMatches(const ImageSpec& image, const std::vector<ColorRgbaI>& pixels,
                                          int tolerance = 0);

void TestWriteBytes(const std::string& path, const Bytes& bytes);

// Tests of a reader: fresh allocators, and a folder for the files it reads.
class ImageFileTest : public MemoryFixture
{
protected:
    std::string Write(const char* name, const Bytes& bytes);   // the file's path

    ScratchFolder mFolder{"images"};
};
