/*
 * Drives the whole texture import: source bytes and a small side-car of settings go to disk, the
 * side-car is loaded as a definition, and the import fills that definition's image data. The
 * fixture keeps the definition of the latest import, and the tests read format, sizes, levels and
 * stored bytes from it, or decode those bytes again to compare pixels. Refusals are checked
 * through the debug output. Other tests call the sanding, decoding, PNG writing and failure
 * texture functions directly. Helpers further down build pictures at and past the size limits.
 */
#include "import/TextureImport.h"

#include "core/XMemory.h"
#include "core/XString.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/Jpg.h"
#include "import/Png.h"
#include "render/TextureFormat.h"

#include "support/DataFixture.h"
#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

// Each Import replaces mpHeader, and pointers got from Data() belong to that header, so a test
// must fetch them again after importing.
class TextureImportTest : public DataFixture
{
protected:
    void TearDown() override
    {
        // The header goes first, while the base fixture is still set up; a test that never
        // imported has none.
        if (mpHeader != nullptr)
            DefHeaderFree(mpHeader);
        DataFixture::TearDown();
    }

    // Imports the source with the given settings (the elements of a side-car file).
    bool Import(const char* name, const Bytes& bytes, const std::string& settings = "")
    {
        TestWriteBytes(mFolder.File(name), bytes);
        std::string sideCar = mFolder.File("settings.texture.xml");
        std::string text = "<Texture>\n" + settings + "</Texture>\n";
        TestWriteBytes(sideCar, Bytes(text.begin(), text.end()));
        // A test may import several times, so the former definition is released here before its
        // pointer is overwritten.
        if (mpHeader != nullptr)
            DefHeaderFree(mpHeader);
        mpHeader = DefHeaderLoadFromXMLFile(gpTextureDefMap, sideCar.c_str());
        return TextureImportFromSource("res/test.texture", mpHeader, XString(mFolder.File(name).c_str()));
    }

    // Null after a refused import, which is how the tests tell that nothing was left behind. It
    // dereferences mpHeader, so Import has to come first.
    DefTextureImportData* Data() const { return ((Texture*)mpHeader->pDefinition)->pTextureImportData; }

    // Stored PNG bytes of an image decoded into ARGB8888.
    ImageSpec DecodeStoredPng(int index, Bytes* pBytes) const
    {
        const DefTextureImportData* pData = Data();
        // A cube (texture type 1) stored as PNG is one strip of six faces side by side, so a face
        // width of 100 decodes as 600.
        int width = pData->textureType == 1 ? pData->width * 6 : pData->width;
        // The returned spec points into this buffer, so the caller owns the memory and must keep
        // it, unresized, while using the spec.
        pBytes->assign((size_t)width * 4 * pData->height, 0);
        ImageSpec spec = {pBytes->data(), width, pData->height, width * 4, TEXTUREFORMAT_ARGB8888};
        const DefTextureImage& image = pData->pImages[index];
        EXPECT_TRUE(TextureLoadImage(TEXTURE_TYPE_PNG, &spec, image.pImage, image.imageSize, "res/x.texture"));
        return spec;
    }

    // The stored copy read back as the game reads it: PNG and JPEG bytes decoded into an image of
    // the texture's size and format, raw pixels whole at that size.
    bool StoredReadsBack() const
    {
        const DefTextureImportData* pData = Data();
        const DefTextureImage& image = pData->pImages[0];
        // Taken in 64 bits so that a large width and height can't wrap around before the
        // comparison with the limit.
        int64_t size = TextureFormatImageSize64(pData->width, pData->height, pData->texFormat);
        if (pData->textureStorageEncoding == TEXTURE_TYPE_RAW_BITS)
            return size <= IMAGE_MAX_BYTES && image.imageSize == size;
        // Four bytes a pixel fits because PNG and JPEG storage holds ARGB8888 or ARGB0888, both of
        // 4 bytes.
        Bytes pixels((size_t)pData->width * 4 * pData->height);
        ImageSpec dest = {pixels.data(), pData->width, pData->height, pData->width * 4, pData->texFormat};
        return TextureLoadImage(pData->textureStorageEncoding, &dest, image.pImage, image.imageSize, "res/x.texture");
    }

    // Whether a line of the text holds both.
    static bool LineHolds(const std::string& text, const std::string& a, const std::string& b)
    {
        // Walks the text line by line, each pass starting one past the previous newline. Both
        // strings must lie in the same line, so a message about one file can't be paired with a
        // limit printed for another.
        for (size_t start = 0, end; start < text.size(); start = end + 1)
        {
            end = text.find('\n', start);
            // The last line may lack a newline; it then runs to the end of the text.
            end = end == std::string::npos ? text.size() : end;
            std::string line = text.substr(start, end - start);
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
                return true;
        }
        return false;
    }

    ScratchFolder mFolder{"import"};
    DefHeader* mpHeader = nullptr;
};

TEST_F(TextureImportTest, EncodingsComeFromTheTextAfterTheLastDot)
{
    struct Case
    {
        const char* path;
        int encoding;
    };
    // Matching ignores case and looks at the text after the last dot of the whole path, so
    // dir.png/file yields png/file and is unknown. The spelling jpg is recognised, jpeg is not.
    const Case cases[] = {
        {"res/a.png", TEXTURE_TYPE_PNG}, {"res/A.PNG", TEXTURE_TYPE_PNG},   {"x.tif", TEXTURE_TYPE_TIFF},
        {"x.tiff", TEXTURE_TYPE_TIFF},   {"x.Tga", TEXTURE_TYPE_TGA},       {"x.bmp", TEXTURE_TYPE_BMP},
        {"x.dds", TEXTURE_TYPE_DDS},     {"x.jpg", TEXTURE_TYPE_JPG},       {"x.gif", TEXTURE_TYPE_GIF},
        {"x.rawbits", TEXTURE_TYPE_RAW_BITS}, {"noext", TEXTURE_TYPE_UNKNOWN}, {"x.psd", TEXTURE_TYPE_UNKNOWN},
        {"dir.png/file", TEXTURE_TYPE_UNKNOWN}, {"x.jpeg", TEXTURE_TYPE_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureEncodingFromPath(c.path), c.encoding) << c.path;
}

TEST_F(TextureImportTest, AJpegKeepsItsFileBytesByDefault)
{
    TestImageFile file = TestJpegFile(9, 7, false);
    ASSERT_TRUE(
        Import("photo.jpg", file.bytes, "<mipMapGeneration>No</mipMapGeneration><mipMapMinSize>3</mipMapMinSize>"));
    const DefTextureImportData* pData = Data();
    EXPECT_EQ(pData->textureStorageEncoding, TEXTURE_TYPE_JPG);
    EXPECT_EQ(pData->texFormat, TEXTUREFORMAT_ARGB0888);
    EXPECT_EQ(pData->width, 9);
    EXPECT_EQ(pData->height, 7);
    EXPECT_EQ(pData->mipLevelCount, 1);
    ASSERT_EQ(pData->imageCount, 1);
    // The size is asserted first, so the comparison below can't read past either buffer.
    ASSERT_EQ(pData->pImages[0].imageSize, (int)file.bytes.size());
    EXPECT_EQ(memcmp(pData->pImages[0].pImage, file.bytes.data(), file.bytes.size()), 0);
    EXPECT_EQ(pData->mipMapGeneration, 2) << "the keep-the-file path copies the mip settings";
    EXPECT_EQ(pData->mipMapMinSize, 3);
}

TEST_F(TextureImportTest, AJpegWithAQualityIsStoredAsPng)
{
    TestImageFile file = TestJpegFile(9, 7, false);
    // Asking for a quality turns off keeping the file's bytes: the picture is decoded and stored
    // again as PNG.
    ASSERT_TRUE(Import("photo.jpg", file.bytes, "<jpgQuality>80</jpgQuality>"));
    EXPECT_EQ(Data()->textureStorageEncoding, TEXTURE_TYPE_PNG);
    EXPECT_EQ(Data()->mipMapGeneration, 1) << "other paths leave the default";
    Bytes bytes;
    // JPEG loses detail, so this match is given a 12 where matches of losslessly kept pixels give
    // none.
    EXPECT_TRUE(TestImageMatches(DecodeStoredPng(0, &bytes), file.pixels, 12));
}

TEST_F(TextureImportTest, APngIsSandedAndStoredAsPng)
{
    // A red opaque pixel at (1, 1) in a transparent 3 × 3 image.
    Bytes pixels(3 * 3 * 4, 0);
    // Pixel (1, 1) is the fifth of the 3 x 3 grid, index 1 * 3 + 1 = 4, at byte 16.
    ImageRgbaToPixel(ColorRgbaI{255, 0, 0, 255}, pixels.data() + 4 * 4, TEXTUREFORMAT_ARGB8888);
    ImageSpec image = {pixels.data(), 3, 3, 12, TEXTUREFORMAT_ARGB8888};
    DefTextureImage png;
    ASSERT_TRUE(PngWriteImageSpecToBits(&image, &png));
    // The encoder allocates png.pImage and the caller releases it with XFree, so the bytes are
    // copied out before that.
    Bytes file(png.pImage, png.pImage + png.imageSize);
    XFree(png.pImage);
    ASSERT_TRUE(Import("dot.png", file));
    EXPECT_EQ(Data()->textureStorageEncoding, TEXTURE_TYPE_PNG);
    EXPECT_EQ(Data()->texFormat, TEXTUREFORMAT_ARGB8888);
    Bytes bytes;
    ImageSpec stored = DecodeStoredPng(0, &bytes);
    // The eight outer pixels all touch the centre, so sanding gives each the red of its one
    // visible neighbour and alpha 1. The centre is not altered.
    std::vector<ColorRgbaI> expected(9, ColorRgbaI{255, 0, 0, 1});
    expected[4] = ColorRgbaI{255, 0, 0, 255};
    EXPECT_TRUE(TestImageMatches(stored, expected));
}

TEST_F(TextureImportTest, SandingFillsARingWithTheAverageOfVisibleNeighbours)
{
    // Row 0: transparent, opaque red, opaque blue. Row 1: transparent, alpha-1 green, transparent.
    Bytes pixels(3 * 2 * 4, 0);
    // A row is 3 pixels of 4 bytes, so (1, 1) is written at byte 12 + 4 = 16.
    auto put = [&](int x, int y, ColorRgbaI color) {
        ImageRgbaToPixel(color, pixels.data() + y * 12 + x * 4, TEXTUREFORMAT_ARGB8888);
    };
    put(1, 0, {255, 0, 0, 255});
    put(2, 0, {0, 0, 255, 2});
    put(1, 1, {0, 255, 0, 1});
    ImageSpec image = {pixels.data(), 3, 2, 12, TEXTUREFORMAT_ARGB8888};
    SandImageBuffer(nullptr, &image, "sand.png");
    // Neighbours count when their alpha is above 1, and alpha does not weight them. The pixel at
    // (2, 1) touches red, blue of alpha 2 and green of alpha 1; green is left out, so red and blue
    // are each 255 / 2, rounded to 128. Filled pixels get alpha 1, too low to spread colour
    // further, which keeps the ring one pixel wide.
    EXPECT_TRUE(TestImageMatches(image, {{255, 0, 0, 1}, {255, 0, 0, 255}, {0, 0, 255, 2},
                                         {255, 0, 0, 1}, {0, 255, 0, 1}, {128, 0, 128, 1}}));

    // Neighbours of alpha 0 or 1 only: nothing changes.
    Bytes faint(2 * 4, 0);
    // Pixel bytes are in the order B, G, R, A, so this makes a green of 200 with alpha 1 beside an
    // empty pixel.
    faint[3] = 1;
    faint[1] = 200;
    ImageSpec faintImage = {faint.data(), 2, 1, 8, TEXTUREFORMAT_ARGB8888};
    SandImageBuffer(nullptr, &faintImage, "faint.png");
    EXPECT_EQ(faint, (Bytes{0, 200, 0, 1, 0, 0, 0, 0}));

    DebugOutputCapture output;
    // L8 has one byte a pixel, so the same 8 bytes serve as 8 pixels, in a format that sanding
    // turns away with a message.
    ImageSpec grey = {faint.data(), 8, 1, 8, TEXTUREFORMAT_L8};
    SandImageBuffer(nullptr, &grey, "grey.png");
    EXPECT_NE(output.Text().find("unsupported format for sanding grey.png"), std::string::npos);
}

TEST_F(TextureImportTest, RawBitsKeepOrConvertThePixels)
{
    TestImageFile tga = TestTgaFile(5, 3, {.depth = 24});
    ASSERT_TRUE(Import("photo.tga", tga.bytes, "<textureStorageEncoding>RawBits</textureStorageEncoding>"));
    EXPECT_EQ(Data()->textureStorageEncoding, TEXTURE_TYPE_RAW_BITS);
    EXPECT_EQ(Data()->texFormat, TEXTUREFORMAT_ARGB0888);
    // Raw storage keeps the reader's 4-byte pixels: 5 x 3 x 4 = 60 bytes, though the file had 3
    // bytes a pixel.
    ASSERT_EQ(Data()->pImages[0].imageSize, 5 * 3 * 4);
    ImageSpec stored = {Data()->pImages[0].pImage, 5, 3, 20, TEXTUREFORMAT_ARGB0888};
    EXPECT_TRUE(TestImageMatches(stored, tga.pixels));

    ASSERT_TRUE(Import("photo.tga", tga.bytes,
                       "<textureStorageEncoding>RawBits</textureStorageEncoding>"
                       "<textureFormat>RGB565</textureFormat>"));
    // RGB565 takes 2 bytes a pixel, so the converted image is 5 x 3 x 2 = 30 bytes, with rows of
    // 10 and no padding.
    EXPECT_EQ(Data()->texFormat, TEXTUREFORMAT_RGB565);
    EXPECT_EQ(Data()->pImages[0].imageSize, 5 * 3 * 2);
}

TEST_F(TextureImportTest, ReadersOfEveryKindFeedTheImport)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::vector<ColorRgbaI> pixels;
    };
    TestImageFile bmp = TestBmpFile(4, 3, {.bitCount = 24});
    TestImageFile tiff = TestTiffFile(4, 3, {.samples = 1});
    TestImageFile tga = TestTgaFile(4, 3, {.depth = 16});
    const Case cases[] = {{"a.bmp", bmp.bytes, bmp.pixels}, {"a.tif", tiff.bytes, tiff.pixels},
                          {"a.tga", tga.bytes, tga.pixels}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Import(c.name, c.bytes, "<textureStorageEncoding>RawBits</textureStorageEncoding>"));
        // No format is asked for, so the one the import chose is read back and the pitch is
        // derived from it before the pixels are compared.
        int format = Data()->texFormat;
        ImageSpec stored = {Data()->pImages[0].pImage, 4, 3, TextureFormatPitch(4, format), format};
        EXPECT_TRUE(TestImageMatches(stored, c.pixels));
    }
}

TEST_F(TextureImportTest, WhatCannotBeStoredFailsWithAMessage)
{
    struct Case
    {
        const char* label;
        const char* name;
        Bytes bytes;
        const char* settings;
        const char* message;
    };
    // Storage and format must suit each other: raw bits can take RGB565 by conversion but not
    // DXT1, while PNG and JPEG storage are held to two formats. The empty JPEG is here because a
    // JPEG's own bytes are normally kept, and zero bytes must not be stored that way.
    const Case cases[] = {
        {"a compressed format from decoded pixels", "a.tga", TestTgaFile(4, 4, {}).bytes,
         "<textureStorageEncoding>RawBits</textureStorageEncoding><textureFormat>DXT1</textureFormat>",
         "can't be made from format"},
        {"an encoding the import does not write", "a.png", TestPngFile(TEST_PNG_RGB, 4, 4).bytes,
         "<textureStorageEncoding>BMP</textureStorageEncoding>", "texture encoding not supported"},
        {"an unreadable source", "a.png", Bytes{1, 2, 3}, "", "libpng: "},
        {"a source of no known kind", "a.psd", Bytes{1, 2, 3}, "", "texture reimport failed to read"},
        {"an empty JPEG", "a.jpg", Bytes{}, "", "texture reimport failed to read"},
        // Stored PNG or JPEG bytes decode to these two formats only.
        {"PNG bytes of A8", "a.png", TestPngFile(TEST_PNG_RGBA, 4, 4).bytes, "<textureFormat>A8</textureFormat>",
         "a.png is refused: a texture stored as PNG holds ARGB8888 or ARGB0888 pixels, not A8"},
        {"PNG bytes of ARGB4444", "a.png", TestPngFile(TEST_PNG_RGB, 4, 4).bytes,
         "<textureFormat>ARGB4444</textureFormat>",
         "a.png is refused: a texture stored as PNG holds ARGB8888 or ARGB0888 pixels, not ARGB4444"},
        {"JPEG bytes of L8", "a.jpg", TestJpegFile(4, 4, false).bytes, "<textureFormat>L8</textureFormat>",
         "a.jpg is refused: a texture stored as JPEG holds ARGB8888 or ARGB0888 pixels, not L8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DebugOutputCapture output;
        EXPECT_FALSE(Import(c.name, c.bytes, c.settings));
        EXPECT_NE(output.Text().find(c.message), std::string::npos) << output.Text();
        // The output must hold the row's own reason and also the general line that the reimport
        // failed; for two of the rows these are the same line.
        EXPECT_NE(output.Text().find("texture reimport failed to read '"), std::string::npos);
        EXPECT_EQ(Data(), nullptr);
    }
}

// A setting that does not convert is named with the side-car's file and line. As the game reads,
// it takes its default and the data is marked as holding defaults, which no compiled file keeps;
// read strictly, as a tool run reads, the source does not import.
TEST_F(TextureImportTest, ASettingThatDoesNotConvertIsNamedWithItsFileAndLine)
{
    const Bytes png = TestPngFile(TEST_PNG_RGB, 4, 4).bytes;
    // RGB565 below needs raw storage, since PNG storage would refuse that format.
    const std::string raw = "<textureStorageEncoding>RawBits</textureStorageEncoding>";
    const std::string message = mFolder.File("settings.texture.xml") + "(2): DefParse: failed to read 'textureFormat': Bogus";
    ASSERT_TRUE(Import("a.png", png, raw));
    // Imported without the element, so this is the format taken by default and the one a bad value
    // must fall back to.
    const int32_t defaultFormat = Data()->texFormat;
    EXPECT_EQ(mpHeader->flags & DEF_HEADER_TOOK_DEFAULTS, 0u);
    {
        DebugOutputCapture output;
        ASSERT_TRUE(Import("a.png", png, raw + "<textureFormat>Bogus</textureFormat>"));
        EXPECT_NE(output.Text().find(message), std::string::npos) << output.Text();
        EXPECT_EQ(Data()->texFormat, defaultFormat);
        EXPECT_NE(mpHeader->flags & DEF_HEADER_TOOK_DEFAULTS, 0u);
    }
    // Strict reading turns the same bad value from a fallback into a refusal. A good value is
    // imported first, to show that strictness does not stop a valid side-car.
    DefParseSetStrict(true);
    ASSERT_TRUE(Import("a.png", png, raw + "<textureFormat>RGB565</textureFormat>"));
    EXPECT_EQ(Data()->texFormat, TEXTUREFORMAT_RGB565);
    DebugOutputCapture output;
    EXPECT_FALSE(Import("a.png", png, raw + "<textureFormat>Bogus</textureFormat>"));
    EXPECT_NE(output.Text().find(message), std::string::npos) << output.Text();
    EXPECT_EQ(Data(), nullptr);
}

// Gives the first size bytes; size must not exceed the length, as the end iterator is not checked.
Bytes Cut(const Bytes& bytes, size_t size)
{
    return Bytes(bytes.begin(), bytes.begin() + (ptrdiff_t)size);
}

// PNG writes its chunk lengths with the high byte first. The casts come before the shifts so that
// a top byte of 0x80 or more isn't shifted into the sign of an int.
uint32_t BigEndian32(const Bytes& bytes, size_t at)
{
    return (uint32_t)bytes[at] << 24 | (uint32_t)bytes[at + 1] << 16 | (uint32_t)bytes[at + 2] << 8 | bytes[at + 3];
}

// A source whose header places a part of it past the file's end does not import, in the game as in
// a tool run: a line names the file and what is short.
TEST_F(TextureImportTest, ASourceCutShortIsRefusedNamingWhatIsShort)
{
    const Bytes png = TestPngFile(TEST_PNG_RGB, 16, 16).bytes;
    // A chunk is length (4 bytes), type (4), data, then checksum (4). The search finds the type,
    // so the chunk starts 4 bytes earlier.
    const size_t idat = (size_t)(std::search(png.begin(), png.end(), "IDAT", "IDAT" + 4) - png.begin()) - 4;
    // The 12 covers length, type and checksum; the length of the data comes from the chunk's first
    // 4 bytes.
    const size_t idatEnd = idat + 12 + BigEndian32(png, idat);
    const Bytes jpeg = TestJpegFile(64, 64, false).bytes;
    const Bytes tga = TestTgaFile(4, 4, {}).bytes;
    const Bytes bmp = TestBmpFile(4, 4, {}).bytes;
    const Bytes dds = TestDdsFile(8, 8, {.format = TEXTUREFORMAT_DXT1, .mipLevels = 4}).bytes;
    const Bytes tiff = TestTiffFile(4, 4, {}).bytes;
    const size_t directory = ImageBytesU32(tiff.data() + 4);
    // The directory is a 2-byte count, 12 bytes an entry and a 4-byte offset of the next
    // directory: 9 entries would take 2 + 108 + 4 = 114 bytes.
    const size_t directoryEnd = directory + 2 + 12 * ImageBytesU16(tiff.data() + directory) + 4;
    struct Case
    {
        const char* label;
        const char* name;
        Bytes bytes;
        std::string what;                    // after "<file> is cut short: "
    };
    // The expected positions follow from the formats. TGA: 18 header bytes + 4 x 4 x 3 = 66. BMP:
    // 54 + 48 = 102, its 12-byte rows needing no padding. DDS: 128 + 32 + 8 + 8 + 8 = 184, as a
    // DXT1 level smaller than a 4 x 4 block still takes 8 bytes, so cutting 8 removes the last
    // level. The IEND chunk is 12 bytes because it has no data, and EOI is 2.
    const Case cases[] = {
        {"PNG without its IEND chunk", "a.png", Cut(png, png.size() - 12),
         "it ends after its IDAT chunk, without an IEND chunk"},
        {"PNG cut inside its IDAT chunk", "a.png", Cut(png, idat + 20),
         "its IDAT chunk runs to byte " + std::to_string(idatEnd) + ", the file holds " + std::to_string(idat + 20)},
        {"PNG cut inside its signature", "a.png", Cut(png, 5), "its signature runs to byte 8, the file holds 5"},
        {"JPEG without its EOI marker", "a.jpg", Cut(jpeg, jpeg.size() - 2), "it ends without its EOI marker"},
        {"JPEG cut inside its scan", "a.jpg", Cut(jpeg, jpeg.size() - 200),
         "it ends without its EOI marker, inside its image data at row "},
        {"JPEG cut inside its header", "a.jpg", Cut(jpeg, 30), "it ends inside its header"},
        {"TGA pixels cut", "a.tga", Cut(tga, 40), "its pixel data runs to byte 66, the file holds 40"},
        {"BMP rows cut", "a.bmp", Cut(bmp, 80), "its pixel data runs to byte 102, the file holds 80"},
        {"DDS mip chain cut", "a.dds", Cut(dds, dds.size() - 8),
         "its mip chain runs to byte " + std::to_string(dds.size()) + ", the file holds " +
             std::to_string(dds.size() - 8)},
        {"TIFF directory cut", "a.tif", Cut(tiff, directoryEnd - 4),
         "its directory runs to byte " + std::to_string(directoryEnd) + ", the file holds " +
             std::to_string(directoryEnd - 4)},
    };
    for (const Case& c : cases)
    {
        for (bool strict : {false, true})
        {
            SCOPED_TRACE(std::string(c.label) + (strict ? ", in a tool run" : ", in the game"));
            // Run in both modes because a short source has nothing to do with the settings, and a
            // lenient parse must not let it through.
            DefParseSetStrict(strict);
            DebugOutputCapture output;
            EXPECT_FALSE(Import(c.name, c.bytes));
            std::string line = mFolder.File(c.name) + " is cut short: " + c.what;
            EXPECT_NE(output.Text().find(line), std::string::npos) << output.Text();
        }
    }
}

TEST_F(TextureImportTest, AJpegOfMoreScansThanAllowedIsRefusedWithItsLine)
{
    // One scan more than allowed is the lowest count that must be refused.
    const Bytes jpeg = TestJpegFileOfScans(16, 16, JPG_MAX_SCANS + 1).bytes;
    const std::string line = mFolder.File("a.jpg") + " is refused: it has more than " + std::to_string(JPG_MAX_SCANS) +
                             " scans";
    for (bool strict : {false, true})
    {
        SCOPED_TRACE(strict ? "in a tool run" : "in the game");
        DefParseSetStrict(strict);
        DebugOutputCapture output;
        EXPECT_FALSE(Import("a.jpg", jpeg));
        EXPECT_NE(output.Text().find(line), std::string::npos) << output.Text();
    }
}

TEST_F(TextureImportTest, ACubeFromAStripKeepsTheStripWhole)
{
    // 600 x 100 is six square faces of 100 in a row. The reported width and height are those of
    // one face.
    ASSERT_TRUE(Import("sky.png", TestPngFile(TEST_PNG_RGB, 600, 100).bytes, "<textureType>Cube</textureType>"));
    const DefTextureImportData* pData = Data();
    EXPECT_EQ(pData->width, 100);
    EXPECT_EQ(pData->height, 100);
    EXPECT_EQ(pData->textureType, 1);
    ASSERT_EQ(pData->imageCount, 6);
    EXPECT_GT(pData->pImages[0].imageSize, 0);
    // Six image slots exist, but the whole strip sits in slot 0; the others must be empty rather
    // than hold faces cut out of it.
    for (int i = 1; i < 6; i++)
    {
        EXPECT_EQ(pData->pImages[i].imageSize, 0);
        EXPECT_EQ(pData->pImages[i].pImage, nullptr);
    }
    Bytes bytes;
    // The helper expects the bytes to decode at six times the face width, which is the check that
    // the strip was stored whole.
    EXPECT_EQ(DecodeStoredPng(0, &bytes).width, 600);
}

// ---- Pictures at the bounds of their stored form ----

void SetU16(Bytes* pBytes, size_t at, uint32_t value)
{
    (*pBytes)[at] = (uint8_t)value;
    (*pBytes)[at + 1] = (uint8_t)(value >> 8);
}

// Low byte first, the order in which the TIFF and DDS headers patched below keep their sizes.
void SetU32(Bytes* pBytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        (*pBytes)[at + i] = (uint8_t)(value >> (8 * i));
}

// High byte first, the order JPEG uses for its frame size.
void SetU16Big(Bytes* pBytes, size_t at, uint32_t value)
{
    (*pBytes)[at] = (uint8_t)(value >> 8);
    (*pBytes)[at + 1] = (uint8_t)value;
}

// The generators make no picture of 0 rows or columns: one they make with the header's size changed.
Bytes Tga(int width, int height)
{
    return TestTgaFile(width, height, {.depth = 32}).bytes;
}

Bytes Bmp(int width, int height)
{
    return TestBmpFile(width, height, {.bitCount = 32}).bytes;
}

Bytes Tif(int width, int height)
{
    // Zero is raised to 1 so that the generator has a picture to make; the header's width and
    // height are then overwritten with the numbers asked for.
    Bytes bytes = TestTiffFile(std::max(width, 1), std::max(height, 1), {}).bytes;
    uint32_t directory = ImageBytesU32(bytes.data() + 4);
    // Entries start after the 2-byte count and are 12 bytes long, with the value at byte 8. Tags
    // 256 and 257 are width and height; for sizes above 0 the patch writes the numbers already
    // there.
    for (uint32_t entry = directory + 2; entry + 12 <= bytes.size(); entry += 12)
    {
        int tag = ImageBytesU16(bytes.data() + entry);
        if (tag == 256 || tag == 257)
            SetU32(&bytes, entry + 8, (uint32_t)(tag == 256 ? width : height));
    }
    return bytes;
}

Bytes Jpg(int width, int height)
{
    Bytes bytes = TestJpegFile(std::max(width, 1), std::max(height, 1), false).bytes;
    // Starts after the 2-byte SOI marker and looks for FF C0, the baseline frame header. After the
    // marker come length (2 bytes) and precision (1), so height is at + 5 and width at + 7. The
    // bound of at + 9 keeps the last byte written, at + 8, inside the file.
    for (size_t at = 2; at + 9 < bytes.size(); at++)
    {
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0)
        {
            SetU16Big(&bytes, at + 5, (uint32_t)height);
            SetU16Big(&bytes, at + 7, (uint32_t)width);
            break;
        }
    }
    return bytes;
}

// Millions of pixels: a header of the generator's and the pixel bytes it claims.
Bytes GreyTga(int width, int height)
{
    // The 1 x 1 picture supplies a valid header; cutting to 18 bytes drops its pixel. The size
    // fields at 12 and 14 are 16 bits each, so neither side can pass 65535.
    Bytes bytes = TestTgaFile(1, 1, {.imageType = 3, .depth = 8}).bytes;
    bytes.resize(18);
    SetU16(&bytes, 12, (uint32_t)width);
    SetU16(&bytes, 14, (uint32_t)height);
    bytes.resize(18 + (size_t)width * height, 0x80);
    return bytes;
}

Bytes RgbDds(int width, int height)
{
    // The header takes 128 bytes, with height at 12 before width at 16. The source has 3 bytes a
    // pixel: 12500 x 2000 is 75,000,000 pixel bytes in the file but 100,000,000 as ARGB8888, one
    // over the limit of 99,999,999, so the bound is on the stored form and not on the file.
    Bytes bytes = TestDdsFile(1, 1, {.format = TEXTUREFORMAT_RGB888}).bytes;
    bytes.resize(128);
    SetU32(&bytes, 12, (uint32_t)height);
    SetU32(&bytes, 16, (uint32_t)width);
    bytes.resize(128 + (size_t)width * height * 3, 0x80);
    return bytes;
}

// The bytes of the sizes of a table: none, one, and one less than, at and past the limit.
struct StoredBound
{
    const char* label;
    const char* limit;                       // as a refusal names it
    // The order matters: the test below expects indices 1 to 3 to import and 0 and 4 to be
    // refused, and asks for the limit's name at index 4 alone.
    int sizes[5][2];                         // width, height
};

const StoredBound kRows = {"rows", "2048", {{4, 0}, {4, 1}, {4, 2047}, {4, 2048}, {4, 2049}}};
const StoredBound kColumns = {"columns", "1000000", {{0, 1}, {1, 1}, {999999, 1}, {1000000, 1}, {1000001, 1}}};
// In pixels of ARGB8888: 24,999,999 is the most a texture holds.
const StoredBound kBytes = {"bytes", "99999999", {{12500, 0}, {1, 1}, {14996, 1667}, {14997, 1667}, {12500, 2000}}};

struct StoredKind
{
    const char* name;                        // the source file, its extension the kind
    // A function rather than ready bytes, so that the large pictures are made one at a time as the
    // loop reaches them.
    Bytes (*make)(int width, int height);
    const char* settings;
    const StoredBound* bound;
};

// A source is imported only when its stored copy reads back: below each bound its stored form holds,
// and at it; past it (or with nothing in it) the import refuses with a line naming the file and
// the bound. Kinds that cannot exceed a bound leave it out: a TGA's or JPEG's columns, a DDS's rows.
TEST_F(TextureImportTest, EveryPictureIsStoredOnlyWhereItReadsBack)
{
    // The JPEG appears twice because its two storage paths differ: without a quality its own bytes
    // are kept, with one it is decoded and stored as PNG. Both must respect the row limit.
    const StoredKind kinds[] = {
        {"tall.png", TestPngClaiming, "", &kRows},
        {"tall.tga", Tga, "", &kRows},
        {"tall.bmp", Bmp, "", &kRows},
        {"tall.tif", Tif, "", &kRows},
        {"tall.jpg", Jpg, "", &kRows},
        {"tall.jpg", Jpg, "<jpgQuality>90</jpgQuality>", &kRows},
        {"wide.png", TestPngClaiming, "", &kColumns},
        {"wide.bmp", Bmp, "", &kColumns},
        {"wide.tif", Tif, "", &kColumns},
        {"large.tga", GreyTga, "", &kBytes},
        {"large.dds", RgbDds, "<textureFormat>ARGB8888</textureFormat>", &kBytes},
    };
    for (const StoredKind& kind : kinds)
    {
        for (int i = 0; i < 5; i++)
        {
            int width = kind.bound->sizes[i][0];
            int height = kind.bound->sizes[i][1];
            SCOPED_TRACE(std::string(kind.name) + " " + kind.settings + ", " + kind.bound->label + ": " +
                         std::to_string(width) + " x " + std::to_string(height));
            DebugOutputCapture output;
            bool imported = Import(kind.name, kind.make(width, height), kind.settings);
            // For the limit of 2048 rows, 0 rows fails, 1, 2047 and 2048 import, and 2049 fails.
            EXPECT_EQ(imported, i > 0 && i < 4) << output.Text();
            // An import must also read back from its stored form. A refusal past the bound names
            // the file and the limit on one line, while an empty picture need only name the file.
            if (imported)
                EXPECT_TRUE(StoredReadsBack());
            else if (i == 4)
                EXPECT_TRUE(LineHolds(output.Text(), mFolder.File(kind.name), kind.bound->limit)) << output.Text();
            else
                EXPECT_TRUE(LineHolds(output.Text(), mFolder.File(kind.name), "")) << output.Text();
        }
    }
}

// A texture stored as PNG or JPEG bytes in either format its decoder gives reads back: one without
// alpha is stored without it, whatever the picture held.
TEST_F(TextureImportTest, APictureStoredInEitherDecodedFormatReadsBack)
{
    struct Case
    {
        const char* label;
        const char* name;
        Bytes bytes;
        const char* format;
    };
    // Format and source alpha are crossed: each of the two formats is tried with a PNG of the
    // opposite kind, and with a JPEG, which has no alpha of its own.
    const Case cases[] = {
        {"PNG bytes without alpha, from a picture with it", "a.png", TestPngFile(TEST_PNG_RGBA, 4, 4).bytes,
         "ARGB0888"},
        {"PNG bytes with alpha, from a picture without it", "a.png", TestPngFile(TEST_PNG_RGB, 4, 4).bytes,
         "ARGB8888"},
        {"JPEG bytes without alpha", "a.jpg", TestJpegFile(4, 4, false).bytes, "ARGB0888"},
        {"JPEG bytes with alpha", "a.jpg", TestJpegFile(4, 4, false).bytes, "ARGB8888"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Import(c.name, c.bytes, std::string("<textureFormat>") + c.format + "</textureFormat>"));
        EXPECT_TRUE(StoredReadsBack());
    }
}

TEST_F(TextureImportTest, DdsLevelsDropToTheMinimumSize)
{
    struct Case
    {
        const char* label;
        int mipLevels;
        const char* type;
        int kept;
    };
    // Three levels go in the first three rows: 10 - 3 = 7 ends at side 512 >> 6 = 8, and 4 - 3 = 1
    // leaves just the 512 level. The 4-level cube is the exception and loses none.
    const Case cases[] = {
        {"10 levels, an image", 10, "Image", 7},
        {"10 levels, a cube", 10, "Cube", 7},
        {"4 levels, an image", 4, "Image", 1},
        {"4 levels, a cube keeps all", 4, "Cube", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        bool cube = strcmp(c.type, "Cube") == 0;
        TestImageFile file =
            TestDdsFile(512, 512, {.format = TEXTUREFORMAT_DXT1, .mipLevels = c.mipLevels, .cube = cube});
        ASSERT_TRUE(Import("sky.dds", file.bytes,
                           std::string("<mipMapMinSize>4</mipMapMinSize><textureType>") + c.type + "</textureType>"));
        const DefTextureImportData* pData = Data();
        EXPECT_EQ(pData->mipLevelCount, c.kept);
        // There is one image for each level of each face: a cube keeping 7 levels has 42.
        EXPECT_EQ(pData->imageCount, c.kept * (cube ? 6 : 1));
        EXPECT_EQ(pData->textureStorageEncoding, TEXTURE_TYPE_RAW_BITS);
        EXPECT_EQ(pData->texFormat, TEXTUREFORMAT_DXT1);
        // Checks the smallest kept level, the last image of the first face. At 7 levels its side
        // is 8, which in DXT1 is 2 x 2 blocks of 8 bytes, 32 in all.
        EXPECT_EQ(pData->pImages[c.kept - 1].imageSize, TextureFormatImageSize(512 >> (c.kept - 1), 512 >> (c.kept - 1),
                                                                                TEXTUREFORMAT_DXT1));
        // Level 0 of image 0 is the file's first block run, unchanged.
        EXPECT_EQ(memcmp(pData->pImages[0].pImage, file.bytes.data() + 128, (size_t)pData->pImages[0].imageSize), 0);
    }
}

TEST_F(TextureImportTest, DdsFacesSlicesAndFormats)
{
    // Cube face slots hold the file's faces +X, +Y, -X, -Y, +Z, -Z.
    TestImageFile cube = TestDdsFile(4, 4, {.format = TEXTUREFORMAT_ARGB8888, .mipLevels = 2, .cube = true});
    ASSERT_TRUE(Import("cube.dds", cube.bytes, "<textureType>Cube</textureType>"));
    // The file has its faces in the order +X, -X, +Y, -Y, +Z, -Z, so slot 1 (+Y) takes file face 2
    // and slot 2 (-X) takes file face 1.
    const int faceOfSlot[6] = {0, 2, 1, 3, 4, 5};
    for (int slot = 0; slot < 6; slot++)
    {
        // The generator's colour depends on face and level as well as position: 100 for each face
        // goes into the first argument and 50 for level 1 into the second.
        ColorRgbaI expected = TestPictureColor(100 * faceOfSlot[slot] + 1, 50 + 1, true);
        // Each slot has 2 levels in a row, so slot * 2 + 1 is its level 1. That level is 2 x 2
        // with rows of 8 bytes, and pixel (1, 1) is at 8 + 4 = 12.
        ColorRgbaI got = ImagePixelToRgba(Data()->pImages[slot * 2 + 1].pImage + 1 * 8 + 4, TEXTUREFORMAT_ARGB8888);
        if (expected.a != 0)
        {
            EXPECT_EQ(got, expected) << "slot " << slot << ", level 1, pixel (1, 1)";
        }
    }

    TestImageFile volume = TestDdsFile(4, 2, {.format = TEXTUREFORMAT_ARGB0888, .depth = 3});
    ASSERT_TRUE(Import("fog.dds", volume.bytes, "<textureType>Volume</textureType>"));
    EXPECT_EQ(Data()->textureType, 2);
    ASSERT_EQ(Data()->imageCount, 3);
    // Slices become separate images. Slice 2 starts at x 14 of the generator's picture, 7 for each
    // slice.
    EXPECT_EQ(ImagePixelToRgba(Data()->pImages[2].pImage, TEXTUREFORMAT_ARGB0888), TestPictureColor(14, 0, false));

    TestImageFile plain = TestDdsFile(8, 8, {.format = TEXTUREFORMAT_ARGB0888, .mipLevels = 3});
    ASSERT_TRUE(Import("plain.dds", plain.bytes,
                       "<textureFormat>RGB565</textureFormat><mipMapGeneration>No</mipMapGeneration>"));
    EXPECT_EQ(Data()->texFormat, TEXTUREFORMAT_RGB565);
    // With the format converted and mip generation off, the top level alone is stored, 8 x 8 x 2 =
    // 128 bytes, though the file holds 3 levels.
    EXPECT_EQ(Data()->imageCount, 1);
    EXPECT_EQ(Data()->pImages[0].imageSize, 8 * 8 * 2);

    DebugOutputCapture output;
    // The file was made without cube faces, so asking for a cube is refused.
    EXPECT_FALSE(Import("plain.dds", plain.bytes, "<textureType>Cube</textureType>"));
    EXPECT_NE(output.Text().find("Failed to read '"), std::string::npos);
    // The counterpart of the DXT1 refusal above: block-compressed data is not unpacked into an
    // uncompressed format either.
    TestImageFile dxt = TestDdsFile(8, 8, {.format = TEXTUREFORMAT_DXT5});
    EXPECT_FALSE(Import("dxt.dds", dxt.bytes, "<textureFormat>ARGB8888</textureFormat>"));
}

TEST_F(TextureImportTest, TheFailureTextureIsAMagentaAndGreenCheckerboard)
{
    // This header is the test's own, apart from mpHeader, so the test frees it itself at its end.
    DefHeader* pHeader = DefHeaderNewDefault(ASSET_TYPE_TEXTURE);
    TextureMakeDatalessFailureAsset(pHeader);
    const DefTextureImportData* pData = ((Texture*)pHeader->pDefinition)->pTextureImportData;
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->width, 32);
    EXPECT_EQ(pData->height, 32);
    EXPECT_EQ(pData->texFormat, TEXTUREFORMAT_ARGB8888);
    EXPECT_EQ(pData->textureStorageEncoding, TEXTURE_TYPE_RAW_BITS);
    // 32 x 32 pixels of 4 bytes. Asserted, since the last case below reads up to byte 4095.
    ASSERT_EQ(pData->pImages[0].imageSize, 4096);
    struct Case
    {
        int x;
        int y;
        ColorRgbaI color;
    };
    // Squares are 4 pixels wide, magenta where x / 4 + y / 4 is even: (3, 7) gives 0 + 1 and is
    // green, (31, 31) gives 7 + 7 and is magenta.
    const Case cases[] = {{0, 0, {255, 0, 255, 255}}, {4, 0, {0, 255, 0, 255}}, {4, 4, {255, 0, 255, 255}},
                          {3, 7, {0, 255, 0, 255}}, {31, 31, {255, 0, 255, 255}}};
    for (const Case& c : cases)
        EXPECT_EQ(ImagePixelToRgba(pData->pImages[0].pImage + (c.y * 32 + c.x) * 4, TEXTUREFORMAT_ARGB8888), c.color)
            << c.x << ", " << c.y;
    DefHeaderFree(pHeader);
}

TEST_F(TextureImportTest, LoadImageDecodesOnlyPngAndJpeg)
{
    TestImageFile png = TestPngFile(TEST_PNG_RGBA, 3, 2);
    Bytes bytes(3 * 2 * 4);
    ImageSpec dest = {bytes.data(), 3, 2, 12, TEXTUREFORMAT_ARGB8888};
    EXPECT_TRUE(TextureLoadImage(TEXTURE_TYPE_PNG, &dest, png.bytes.data(), (int)png.bytes.size(), "res/x.texture"));
    EXPECT_TRUE(TestImageMatches(dest, png.pixels));
    TestImageFile jpeg = TestJpegFile(3, 2, false);
    EXPECT_TRUE(TextureLoadImage(TEXTURE_TYPE_JPG, &dest, jpeg.bytes.data(), (int)jpeg.bytes.size(), "res/x.texture"));
    DebugOutputCapture output;
    // The encoding passed in decides, not the bytes: these decoded as PNG above, and are refused
    // when called BMP.
    EXPECT_FALSE(TextureLoadImage(TEXTURE_TYPE_BMP, &dest, png.bytes.data(), (int)png.bytes.size(), "res/x.texture"));
    EXPECT_NE(output.Text().find("stored texture encoding 1 can't be decoded"), std::string::npos);
}

TEST_F(TextureImportTest, StbDecodesGreyImagesToo)
{
    TestImageFile grey = TestPngFile(TEST_PNG_GREY, 4, 2);
    // Filled with 0xAB so that bytes the decoder fails to write stand out in the comparison, alpha
    // included.
    Bytes bytes(4 * 2 * 4, 0xAB);
    ImageSpec dest = {bytes.data(), 4, 2, 16, TEXTUREFORMAT_ARGB8888};
    ASSERT_TRUE(TextureLoadWithSTB(0, &dest, grey.bytes.data(), (int)grey.bytes.size()));
    std::vector<ColorRgbaI> expected;
    // A grey value goes into red, green and blue alike, and the pixel becomes opaque.
    for (ColorRgbaI color : grey.pixels)
        expected.push_back(ColorRgbaI{color.r, color.r, color.r, 255});
    EXPECT_TRUE(TestImageMatches(dest, expected));

    TestImageFile rgba = TestPngFile(TEST_PNG_RGBA, 4, 2);
    ASSERT_TRUE(TextureLoadWithSTB(0, &dest, rgba.bytes.data(), (int)rgba.bytes.size()));
    EXPECT_TRUE(TestImageMatches(dest, rgba.pixels));
    DebugOutputCapture output;
    // 20 bytes end inside the PNG's first chunk: the 8-byte signature leaves 12, and the IHDR
    // chunk needs 25.
    EXPECT_FALSE(TextureLoadWithSTB(0, &dest, rgba.bytes.data(), 20));
    EXPECT_NE(output.Text().find("stb_image could not read the image"), std::string::npos);
}

TEST_F(TextureImportTest, WritePngFileWrapsThePixels)
{
    Bytes pixels(2 * 2 * 4);
    // Turns an index into a position in a 2 x 2 picture: i % 2 is the column and i / 2 the row, so
    // i = 3 is (1, 1).
    for (int i = 0; i < 4; i++)
        ImageRgbaToPixel(TestPictureColor(i % 2, i / 2, false), pixels.data() + i * 4, TEXTUREFORMAT_ARGB0888);
    // The pitch of 8, 2 pixels of 4 bytes, comes before width and height. Reading the file back as
    // ARGB0888 shows that it was written without alpha.
    ASSERT_TRUE(TextureWritePngFile(mFolder.File("out.png").c_str(), TEXTUREFORMAT_ARGB0888, pixels.data(), 8, 2, 2));
    ImageSpec image;
    ASSERT_TRUE(PngImportFileToImageSpec(&image, mFolder.File("out.png").c_str()));
    EXPECT_EQ(image.format, TEXTUREFORMAT_ARGB0888);
    EXPECT_TRUE(TestImageMatches(image, {TestPictureColor(0, 0, false), TestPictureColor(1, 0, false),
                                         TestPictureColor(0, 1, false), TestPictureColor(1, 1, false)}));
    ImageSpecFree(&image);
}

} // namespace
