#include "import/Png.h"

#include "core/XMemory.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "render/TextureFormat.h"

#include "support/DebugOutputCapture.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace
{

// What the stored-bytes reader's messages name.
constexpr const char* kStored = "the stored image of res/x.texture";

class PngTest : public ImageFileTest
{
};

// A destination as the texture loader prepares it, its buffer filled with a marker.
struct Destination
{
    Destination(int width, int height, int pitch, int format) : mBytes((size_t)pitch * height, 0xAB)
    {
        mSpec = ImageSpec{mBytes.data(), width, height, pitch, format};
    }
    bool Untouched() const
    {
        return std::all_of(mBytes.begin(), mBytes.end(), [](uint8_t b) { return b == 0xAB; });
    }

    Bytes mBytes;
    ImageSpec mSpec;
};

TEST_F(PngTest, FileReaderGivesEachKindItsFormat)
{
    struct Case
    {
        const char* label;
        TestPngKind kind;
        int format;
    };
    const Case cases[] = {
        {"RGB", TEST_PNG_RGB, TEXTUREFORMAT_ARGB0888},
        {"RGB with alpha", TEST_PNG_RGBA, TEXTUREFORMAT_ARGB8888},
        {"a palette without transparency", TEST_PNG_PALETTE, TEXTUREFORMAT_ARGB0888},
        {"a palette with transparency", TEST_PNG_PALETTE_TRNS, TEXTUREFORMAT_ARGB8888},
        {"16-bit samples keep their high bytes", TEST_PNG_RGB16, TEXTUREFORMAT_ARGB0888},
        {"interlaced", TEST_PNG_RGBA_INTERLACED, TEXTUREFORMAT_ARGB8888},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestPngFile(c.kind, 5, 3);
        ImageSpec image;
        ASSERT_TRUE(PngImportFileToImageSpec(&image, Write("kind.png", file.bytes).c_str()));
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.pitch, 20);
        EXPECT_TRUE(TestImageMatches(image, file.pixels));
        if (c.format == TEXTUREFORMAT_ARGB0888)
        {
            EXPECT_EQ(image.pImage[image.pitch + 7], 0xFF) << "the fourth byte";
        }
        ImageSpecFree(&image);
    }
}

TEST_F(PngTest, GreyImagesAndMissingFilesAreRefused)
{
    DebugOutputCapture output;
    ImageSpec image;
    EXPECT_FALSE(PngImportFileToImageSpec(&image, Write("grey.png", TestPngFile(TEST_PNG_GREY, 4, 4).bytes).c_str()));
    EXPECT_NE(output.Text().find("grey PNG images are not supported: "), std::string::npos);
    EXPECT_EQ(image.pImage, nullptr);
    EXPECT_FALSE(PngImportFileToImageSpec(&image, mFolder.File("missing.png").c_str()));
}

TEST_F(PngTest, BitsReaderDecodesIntoThePreparedImage)
{
    struct Case
    {
        const char* label;
        TestPngKind kind;
        int format;
    };
    const Case cases[] = {
        {"RGB into ARGB8888 gets alpha 255", TEST_PNG_RGB, TEXTUREFORMAT_ARGB8888},
        {"RGB into ARGB0888", TEST_PNG_RGB, TEXTUREFORMAT_ARGB0888},
        {"RGBA into ARGB8888", TEST_PNG_RGBA, TEXTUREFORMAT_ARGB8888},
        {"interlaced", TEST_PNG_RGBA_INTERLACED, TEXTUREFORMAT_ARGB8888},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestImageFile file = TestPngFile(c.kind, 6, 5);
        Destination dest(6, 5, 32, c.format);
        ASSERT_TRUE(PngImportBitsToImageSpec(&dest.mSpec, file.bytes.data(), (int)file.bytes.size(), kStored));
        EXPECT_TRUE(TestImageMatches(dest.mSpec, file.pixels));
        EXPECT_EQ(dest.mBytes[24], 0xAB) << "the padding after a row";
    }
}

// The stored data is checked against the texture before a pixel is decoded.
TEST_F(PngTest, BitsReaderRefusesWhatDoesNotFitTheTexture)
{
    TestImageFile rgb = TestPngFile(TEST_PNG_RGB, 4, 3);
    TestImageFile rgba = TestPngFile(TEST_PNG_RGBA, 4, 3);
    struct Case
    {
        const char* label;
        const TestImageFile* pFile;
        int width;
        int height;
        int pitch;
        int format;
    };
    const Case cases[] = {
        {"wider texture", &rgb, 5, 3, 20, TEXTUREFORMAT_ARGB8888},
        {"shorter texture", &rgb, 4, 2, 16, TEXTUREFORMAT_ARGB8888},
        {"alpha into a format without", &rgba, 4, 3, 16, TEXTUREFORMAT_ARGB0888},
        {"a format the decoder does not give", &rgb, 4, 3, 16, TEXTUREFORMAT_RGB565},
        {"rows too short", &rgb, 4, 3, 12, TEXTUREFORMAT_ARGB8888},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DebugOutputCapture output;
        Destination dest(c.width, c.height, c.pitch, c.format);
        EXPECT_FALSE(PngImportBitsToImageSpec(&dest.mSpec, c.pFile->bytes.data(), (int)c.pFile->bytes.size(), kStored));
        EXPECT_NE(output.Text().find("PNG image of 4 x 3 refused because"), std::string::npos) << output.Text();
        EXPECT_TRUE(dest.Untouched());
    }
    ImageSpec noBuffer = {nullptr, 4, 3, 16, TEXTUREFORMAT_ARGB8888};
    EXPECT_FALSE(PngImportBitsToImageSpec(&noBuffer, rgb.bytes.data(), (int)rgb.bytes.size(), kStored));
}

TEST_F(PngTest, BitsReaderKeepsToMaxRowsAndTheFileReaderDoesNot)
{
    TestImageFile tall = TestPngFile(TEST_PNG_RGB, 1, MAX_ROWS + 1);
    DebugOutputCapture output;
    Destination dest(1, MAX_ROWS + 1, 4, TEXTUREFORMAT_ARGB0888);
    EXPECT_FALSE(PngImportBitsToImageSpec(&dest.mSpec, tall.bytes.data(), (int)tall.bytes.size(), kStored));
    EXPECT_NE(output.Text().find("more than the 2048 rows stored images may"), std::string::npos);
    ImageSpec image;
    ASSERT_TRUE(PngImportFileToImageSpec(&image, Write("tall.png", tall.bytes).c_str()));
    EXPECT_EQ(image.height, MAX_ROWS + 1);
    ImageSpecFree(&image);
}

// Every cut of a file and a damaged byte fail with libpng's message, never by reading past the end.
TEST_F(PngTest, ShortAndDamagedStreamsFail)
{
    TestImageFile file = TestPngFile(TEST_PNG_RGBA, 7, 4);
    Destination dest(7, 4, 28, TEXTUREFORMAT_ARGB8888);
    for (size_t size = 0; size < file.bytes.size(); size++)
    {
        SCOPED_TRACE(size);
        DebugOutputCapture output;
        Bytes cut(file.bytes.begin(), file.bytes.begin() + (long)size);
        EXPECT_FALSE(PngImportBitsToImageSpec(&dest.mSpec, cut.data(), (int)cut.size(), kStored));
        EXPECT_NE(output.Text().find("libpng: "), std::string::npos);
    }
    Bytes damaged = file.bytes;
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_FALSE(PngImportBitsToImageSpec(&dest.mSpec, damaged.data(), (int)damaged.size(), kStored));
    ImageSpec image;
    EXPECT_FALSE(PngImportFileToImageSpec(&image, Write("damaged.png", damaged).c_str()));
    EXPECT_EQ(image.pImage, nullptr);
}

// A chunk: its length, type, data and the check sum that fits them.
Bytes Chunk(const char* type, const std::string& data)
{
    Bytes chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back((uint8_t)(data.size() >> shift));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    uLong crc = crc32(0, chunk.data() + 4, (uInt)(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back((uint8_t)(crc >> shift));
    return chunk;
}

// The file with a chunk put right after its header chunk, where encoders put their extras.
Bytes WithChunkAfterHeader(const Bytes& png, const char* type, const std::string& data)
{
    constexpr size_t HEADER_END = 8 + 12 + 13;   // the signature, then IHDR's 13 bytes in their chunk
    Bytes chunk = Chunk(type, data);
    Bytes bytes = png;
    bytes.insert(bytes.begin() + HEADER_END, chunk.begin(), chunk.end());
    return bytes;
}

// Where the file's first IDAT chunk starts, and the length of its data.
size_t ImageDataChunk(const Bytes& png, uint32_t* pLength)
{
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + *pLength)
    {
        *pLength = (uint32_t)png[at] << 24 | (uint32_t)png[at + 1] << 16 | (uint32_t)png[at + 2] << 8 | png[at + 3];
        if (memcmp(png.data() + at + 4, "IDAT", 4) == 0)
            return at;
    }
    ADD_FAILURE() << "no IDAT chunk";
    return 0;
}

// The file with its first IDAT chunk's data changed, the chunk's length and check sum fitting it.
Bytes WithImageData(const Bytes& png, const std::function<std::string(const std::string&)>& change)
{
    uint32_t length = 0;
    size_t at = ImageDataChunk(png, &length);
    Bytes chunk = Chunk("IDAT", change(std::string(png.begin() + (long)at + 8, png.begin() + (long)at + 8 + length)));
    Bytes bytes(png.begin(), png.begin() + (long)at);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.insert(bytes.end(), png.begin() + (long)(at + 12 + length), png.end());
    return bytes;
}

// Each line libpng gives, an error or a warning, names what it read: a file whose image data is cut
// inside its whole chunk (libpng's "Not enough image data") or short of the chunk, damaged, or
// followed by more. The file reader names the file, the stored-bytes reader its texture.
TEST_F(PngTest, EveryLineOfLibpngNamesWhatItRead)
{
    TestImageFile file = TestPngFile(TEST_PNG_RGBA, 7, 4);
    uint32_t length = 0;
    size_t imageData = ImageDataChunk(file.bytes, &length);
    Bytes brokenSum = file.bytes;
    brokenSum[imageData + 8 + length] ^= 0x01;
    struct Case
    {
        const char* label;
        Bytes bytes;
        bool reads;
        const char* line;                    // the start of libpng's line, before what it read
    };
    const Case cases[] = {
        {"its image data cut inside its whole chunk",
         WithImageData(file.bytes, [](const std::string& data) { return data.substr(0, data.size() / 2); }), false,
         "libpng: Not enough image data: "},
        {"the file cut inside its image data",
         Bytes(file.bytes.begin(), file.bytes.begin() + (long)(imageData + 8 + length / 2)), false,
         "libpng: the data ends early: "},
        {"its image data's check sum broken", brokenSum, false, "libpng: IDAT: CRC error: "},
        {"more data after its image", WithImageData(file.bytes, [](const std::string& data) { return data + "more"; }),
         true, "libpng warning: "},
    };
    for (const Case& c : cases)
    {
        const std::string path = Write("cut.png", c.bytes);
        for (bool stored : {false, true})
        {
            SCOPED_TRACE(std::string(c.label) + (stored ? ", stored" : ", a file"));
            const std::string name = stored ? kStored : path;
            DebugOutputCapture output;
            Destination dest(7, 4, 28, TEXTUREFORMAT_ARGB8888);
            ImageSpec image;
            bool read = stored ? PngImportBitsToImageSpec(&dest.mSpec, c.bytes.data(), (int)c.bytes.size(), kStored)
                               : PngImportFileToImageSpec(&image, path.c_str());
            EXPECT_EQ(read, c.reads) << output.Text();
            if (read && !stored)
                ImageSpecFree(&image);
            std::istringstream lines(output.Text());
            int saidBy = 0;
            for (std::string line; std::getline(lines, line);)
            {
                if (line.rfind("libpng", 0) != 0)
                    continue;
                EXPECT_TRUE(line.size() > name.size() && line.compare(line.size() - name.size() - 2, std::string::npos,
                                                                     ": " + name) == 0)
                    << line;
                saidBy += line.rfind(c.line, 0) == 0;
            }
            EXPECT_GT(saidBy, 0) << output.Text();
        }
    }
}

// Text and colour profile chunks are skipped, never inflated: a payload that is no deflate stream
// reads without a word from libpng, and the pixels with it.
TEST_F(PngTest, CompressedTextAndProfilesAreSkippedUnread)
{
    const std::string notDeflate("\x78\x9c\xff\xff\xff\xff", 6);
    struct Case
    {
        const char* label;
        const char* type;
        std::string data;
    };
    const Case cases[] = {
        {"compressed text", "zTXt", std::string("Comment\0\0", 9) + notDeflate},
        {"compressed international text", "iTXt", std::string("Comment\0\1\0\0\0", 12) + notDeflate},
        {"a colour profile", "iCCP", std::string("ICC\0\0", 5) + notDeflate},
    };
    TestImageFile file = TestPngFile(TEST_PNG_RGBA, 5, 3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DebugOutputCapture output;
        ImageSpec image;
        ASSERT_TRUE(
            PngImportFileToImageSpec(&image, Write("extras.png", WithChunkAfterHeader(file.bytes, c.type, c.data)).c_str()));
        EXPECT_TRUE(TestImageMatches(image, file.pixels));
        EXPECT_EQ(output.Text().find("libpng"), std::string::npos) << output.Text();
        ImageSpecFree(&image);
    }
}

// An image with the picture's colours; the fourth byte of ARGB0888 holds junk the writer drops.
ImageSpec Picture(int width, int height, int pitch, int format, Bytes* pBytes)
{
    pBytes->assign((size_t)pitch * height, 0x12);
    std::vector<ColorRgbaI> pixels;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            ImageRgbaToPixel(TestPictureColor(x, y, true), pBytes->data() + y * pitch + x * 4, TEXTUREFORMAT_ARGB8888);
            if (format == TEXTUREFORMAT_ARGB0888)
                (*pBytes)[(size_t)y * pitch + x * 4 + 3] = 0x12;
        }
    }
    return ImageSpec{pBytes->data(), width, height, pitch, format};
}

std::vector<ColorRgbaI> PicturePixels(int width, int height, bool alpha)
{
    std::vector<ColorRgbaI> pixels;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
            pixels.push_back(TestPictureColor(x, y, alpha));
    }
    return pixels;
}

TEST_F(PngTest, WrittenImagesReadBack)
{
    for (int format : {(int)TEXTUREFORMAT_ARGB8888, (int)TEXTUREFORMAT_ARGB0888})
    {
        SCOPED_TRACE(format);
        Bytes bytes;
        ImageSpec source = Picture(5, 4, 24, format, &bytes);
        DefTextureImage encoded;
        ASSERT_TRUE(PngWriteImageSpecToBits(&source, &encoded));
        Destination dest(5, 4, 20, format);
        ASSERT_TRUE(PngImportBitsToImageSpec(&dest.mSpec, encoded.pImage, encoded.imageSize, kStored));
        EXPECT_TRUE(TestImageMatches(dest.mSpec, PicturePixels(5, 4, format == TEXTUREFORMAT_ARGB8888)));
        if (format == TEXTUREFORMAT_ARGB0888)
        {
            EXPECT_EQ(dest.mBytes[3], 0xFF);
        }
        XFree(encoded.pImage);
    }
}

// Noise compresses to more than the raw image: the buffer grows.
TEST_F(PngTest, WriterGrowsItsBufferPastTheRawSize)
{
    std::mt19937 random(7);
    Bytes noise(64 * 64 * 4);
    for (uint8_t& b : noise)
        b = (uint8_t)random();
    ImageSpec source = {noise.data(), 64, 64, 256, TEXTUREFORMAT_ARGB8888};
    DefTextureImage encoded;
    ASSERT_TRUE(PngWriteImageSpecToBits(&source, &encoded));
    EXPECT_GT(encoded.imageSize, (int)noise.size());
    Destination dest(64, 64, 256, TEXTUREFORMAT_ARGB8888);
    ASSERT_TRUE(PngImportBitsToImageSpec(&dest.mSpec, encoded.pImage, encoded.imageSize, kStored));
    EXPECT_EQ(dest.mBytes, noise);
    XFree(encoded.pImage);
}

TEST_F(PngTest, WriterTakesOnlyFourByteFormats)
{
    DebugOutputCapture output;
    uint8_t pixels[8] = {};
    ImageSpec source = {pixels, 2, 2, 4, TEXTUREFORMAT_RGB565};
    DefTextureImage encoded = {5, pixels};
    EXPECT_FALSE(PngWriteImageSpecToBits(&source, &encoded));
    EXPECT_EQ(encoded.pImage, nullptr);
    EXPECT_EQ(encoded.imageSize, 0);
    EXPECT_NE(output.Text().find("PNG writing needs ARGB8888 or ARGB0888 pixels"), std::string::npos);
}

TEST_F(PngTest, FileWriterWritesAReadableFileOrFails)
{
    Bytes bytes;
    ImageSpec source = Picture(3, 3, 12, TEXTUREFORMAT_ARGB8888, &bytes);
    ASSERT_TRUE(PngWriteImageSpecToFile(&source, mFolder.File("out.png").c_str()));
    ImageSpec image;
    ASSERT_TRUE(PngImportFileToImageSpec(&image, mFolder.File("out.png").c_str()));
    EXPECT_TRUE(TestImageMatches(image, PicturePixels(3, 3, true)));
    ImageSpecFree(&image);
    DebugOutputCapture output;
    EXPECT_FALSE(PngWriteImageSpecToFile(&source, mFolder.File("no/such/folder/out.png").c_str()));
}

} // namespace
