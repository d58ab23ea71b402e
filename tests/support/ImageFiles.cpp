/*
 * Encodes a computed picture in six image formats and pairs the bytes with the pixels expected
 * from decoding them. TestPictureColor gives the colour at a coordinate; JPEG draws a smoother
 * picture instead. PNG and JPEG rows go through their libraries, while TGA, BMP, TIFF and DDS are
 * appended to a byte vector by small little-endian helpers, with sTgaPixel shared by TGA, BMP and
 * uncompressed DDS. TestImageMatches compares a decoded image with the expected pixels, and
 * ImageFileTest::Write puts bytes on disk and returns the path.
 */
#include "ImageFiles.h"

#include "import/Image.h"
#include "render/TextureFormat.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <jpeglib.h>

ColorRgbaI TestPictureColor(int x, int y, bool alpha)
{
    // Channels wrap modulo 256 and use different multipliers, so swapped channels or axes change
    // the values. Pixel (1, 2) is red 48, green 113, blue 147 and, with alpha asked for, alpha
    // 127.
    return ColorRgbaI{(uint8_t)(x * 37 + 11), (uint8_t)(y * 53 + 7), (uint8_t)(x * 11 + y * 23 + 90),
                      (uint8_t)(alpha ? x * 61 + y * 13 + 40 : 255)};
}

// Low byte first, with bits above the sixteenth dropped: 0x1234 appends 34 12.
static void sPut16(Bytes& bytes, int value)
{
    bytes.push_back((uint8_t)value);
    bytes.push_back((uint8_t)(value >> 8));
}

static void sPut32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back((uint8_t)(value >> shift));
}

// Overwrites four bytes already in the array, for offsets known only after later data is laid
// down; offset + 3 must lie inside it.
static void sSet32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[offset + i] = (uint8_t)(value >> (8 * i));
}

// ---- PNG through libpng ----

static void sPngAppend(png_structp png, png_bytep pData, size_t length)
{
    // The pointer is the one given to png_set_write_fn, the file's byte vector; libpng calls this
    // repeatedly, so it must append.
    Bytes* pBytes = (Bytes*)png_get_io_ptr(png);
    pBytes->insert(pBytes->end(), pData, pData + length);
}

// Nothing needs flushing, but a null flush function would make libpng use its stdio default, which
// treats the io pointer as a FILE.
static void sPngFlush(png_structp) {}

struct TestPngLayout
{
    int colorType;
    int bitDepth;
    int interlace;
    // Bytes a pixel takes in the rows handed to libpng: 16-bit RGB is 3 × 2 = 6, a palette index
    // 1.
    int bytesPerPixel;
};

static TestPngLayout sPngLayout(TestPngKind kind)
{
    switch (kind)
    {
    case TEST_PNG_RGB: return {PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 3};
    case TEST_PNG_RGBA: return {PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, 4};
    case TEST_PNG_PALETTE:
    case TEST_PNG_PALETTE_TRNS: return {PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 1};
    case TEST_PNG_RGB16: return {PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, 6};
    case TEST_PNG_GREY: return {PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, 1};
    // The interlaced RGBA kind lands here. Its rows are still supplied whole; libpng picks out
    // each pass's pixels.
    default: return {PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, 4};
    }
}

// Palette files use 8 entries of the picture's diagonal; transparency gives entry i alpha 32 i + 16.
static ColorRgbaI sPaletteColor(int index, bool transparency)
{
    ColorRgbaI color = TestPictureColor(index, index, false);
    color.a = transparency ? (uint8_t)(index * 32 + 16) : 255;
    return color;
}

// One stored pixel of the kind, and what it decodes to.
static ColorRgbaI sPngPixel(TestPngKind kind, int x, int y, uint8_t* pOut)
{
    ColorRgbaI color = TestPictureColor(x, y, kind == TEST_PNG_RGBA || kind == TEST_PNG_RGBA_INTERLACED);
    if (kind == TEST_PNG_PALETTE || kind == TEST_PNG_PALETTE_TRNS)
    {
        // Each row starts two entries further on: row 0 begins 0, 1, 2 and row 1 begins 2, 3, 4.
        // The remainder keeps the index within the 8 entries.
        pOut[0] = (uint8_t)((x + 2 * y) % 8);
        return sPaletteColor(pOut[0], kind == TEST_PNG_PALETTE_TRNS);
    }
    const uint8_t channels[4] = {color.r, color.g, color.b, color.a};
    if (kind == TEST_PNG_RGB16)
    {
        for (int c = 0; c < 3; c++)
        {
            // PNG samples are big-endian, so the significant byte goes first.
            pOut[c * 2] = channels[c];
            pOut[c * 2 + 1] = 0x5A;          // the low byte, which 8-bit decoding drops
        }
        return color;
    }
    memcpy(pOut, channels, (size_t)sPngLayout(kind).bytesPerPixel);
    return color;
}

static void sPngSetPalette(png_structp png, png_infop info, TestPngKind kind)
{
    png_color palette[8];
    png_byte alphas[8];
    for (int i = 0; i < 8; i++)
    {
        // Transparency changes only the alpha, so the same colours serve both palette kinds; the
        // alphas reach the file only for the kind with the transparency chunk.
        ColorRgbaI color = sPaletteColor(i, true);
        palette[i] = png_color{color.r, color.g, color.b};
        alphas[i] = color.a;
    }
    png_set_PLTE(png, info, palette, 8);
    if (kind == TEST_PNG_PALETTE_TRNS)
        png_set_tRNS(png, info, alphas, 8, nullptr);
}

static bool sPngEncode(png_structp png, png_infop info, TestPngKind kind, TestImageFile* pFile,
                       std::vector<Bytes>* pRows)
{
    // libpng's default error handler jumps back here, and TestPngFile then empties the bytes. This
    // has to be set before the first call below that can fail.
    if (setjmp(png_jmpbuf(png)))
        return false;
    TestPngLayout layout = sPngLayout(kind);
    png_set_IHDR(png, info, (png_uint_32)pFile->width, (png_uint_32)pFile->height, layout.bitDepth, layout.colorType,
                 layout.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE)
        sPngSetPalette(png, info, kind);
    std::vector<png_bytep> rows;
    for (Bytes& row : *pRows)
        rows.push_back(row.data());
    // libpng keeps the row pointers and reads through them during png_write_png, so the rows must
    // not be resized before it returns.
    png_set_write_fn(png, &pFile->bytes, sPngAppend, sPngFlush);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

TestImageFile TestPngFile(TestPngKind kind, int width, int height)
{
    TestImageFile file;
    file.width = width;
    file.height = height;
    std::vector<Bytes> rows((size_t)height, Bytes((size_t)width * sPngLayout(kind).bytesPerPixel));
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
            file.pixels.push_back(sPngPixel(kind, x, y, rows[y].data() + x * sPngLayout(kind).bytesPerPixel));
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!sPngEncode(png, info, kind, &file, &rows))
        file.bytes.clear();
    png_destroy_write_struct(&png, &info);
    return file;
}

Bytes TestPngClaiming(int width, int height)
{
    constexpr int kMost = 1000000;           // libpng writes no more columns or rows
    Bytes bytes = TestPngFile(TEST_PNG_RGBA, std::clamp(width, 1, kMost), std::clamp(height, 1, kMost)).bytes;
    // IHDR: its length and type at 8, width and height at 16 and 20, its check sum at 29.
    for (int i = 0; i < 4; i++)
    {
        // PNG integers are most significant byte first, hence shifts of 24, 16, 8 and 0 rather
        // than sPut32's order.
        bytes[16 + i] = (uint8_t)((uint32_t)width >> (24 - 8 * i));
        bytes[20 + i] = (uint8_t)((uint32_t)height >> (24 - 8 * i));
    }
    // A chunk's check sum covers its type and data but not its length: 4 type bytes and 13 header
    // bytes from offset 12 make 17. It must be taken after the size is patched.
    uint32_t check = (uint32_t)crc32(0, bytes.data() + 12, 17);
    for (int i = 0; i < 4; i++)
        bytes[29 + i] = (uint8_t)(check >> (24 - 8 * i));
    return bytes;
}

// ---- JPEG through libjpeg ----

// A smooth picture, so that a lossy decode lands near it.
static ColorRgbaI sJpegColor(int x, int y, bool grey)
{
    // Red climbs 6 a column and green 5 a row. The picture is smooth only up to 36 columns and 40
    // rows: red is 250 at column 35 and wraps to 0 at column 36.
    uint8_t r = (uint8_t)(40 + x * 6);
    return grey ? ColorRgbaI{r, r, r, 255} : ColorRgbaI{r, (uint8_t)(60 + y * 5), 150, 255};
}

// One scan of every component's DC, then one AC coefficient of one component a scan: a valid
// progression of any count of scans from 2 to 190.
static std::vector<jpeg_scan_info> sJpegScript(int scans)
{
    // Fields are the component count, component indices, first and last coefficient, and two
    // bit-shift values, 0 for full precision. Three scans give the DC scan, then coefficients 1
    // and 2 of component 0. At i = 63 the component becomes 1, and 190 scans end at i = 188,
    // coefficient 63 of component 2.
    std::vector<jpeg_scan_info> script = {{3, {0, 1, 2, 0}, 0, 0, 0, 0}};
    for (int i = 0; i + 1 < scans; i++)
        script.push_back({1, {i / 63, 0, 0, 0}, i % 63 + 1, i % 63 + 1, 0, 0});
    return script;
}

// Progressive by libjpeg's usual script when asked; a script given replaces any.
static TestImageFile sJpegEncode(int width, int height, bool progressive, bool grey,
                                 const std::vector<jpeg_scan_info>* pScript)
{
    TestImageFile file;
    file.width = width;
    file.height = height;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    // The error manager must be in place before jpeg_create_compress, which can already report
    // errors. The standard one exits the process on a fatal error, so no failure path follows.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* pBuffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &pBuffer, &size);
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; quality and scan choices then
    // adjust the defaults and must precede jpeg_start_compress.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    if (pScript != nullptr)
    {
        // libjpeg keeps this pointer, so the caller's script must live until jpeg_finish_compress.
        // The script's split coefficient ranges make the file progressive even though
        // TestJpegFileOfScans passes false for the flag.
        cinfo.scan_info = pScript->data();
        cinfo.num_scans = (int)pScript->size();
    }
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row((size_t)width * cinfo.input_components);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            ColorRgbaI color = sJpegColor(x, y, grey);
            file.pixels.push_back(color);
            const uint8_t channels[3] = {color.r, color.g, color.b};
            memcpy(row.data() + x * cinfo.input_components, channels, (size_t)cinfo.input_components);
        }
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&cinfo, &pRow, 1);
    }
    jpeg_finish_compress(&cinfo);
    // pBuffer and size are final only once jpeg_finish_compress has run. libjpeg allocated the
    // buffer, and freeing it falls to the caller.
    file.bytes.assign(pBuffer, pBuffer + size);
    jpeg_destroy_compress(&cinfo);
    free(pBuffer);
    return file;
}

TestImageFile TestJpegFile(int width, int height, bool progressive, bool grey)
{
    return sJpegEncode(width, height, progressive, grey, nullptr);
}

TestImageFile TestJpegFileOfScans(int width, int height, int scans)
{
    std::vector<jpeg_scan_info> script = sJpegScript(scans);
    return sJpegEncode(width, height, false, false, &script);
}

// ---- TGA ----

static void sTgaPixel(Bytes& bytes, int depth, ColorRgbaI color)
{
    // Depth 8 keeps red alone; 24 and 32 store blue, green, red and then any alpha. Depth 16 packs
    // one alpha bit above five bits each of red, green and blue: (48, 113, 147) with alpha 127
    // becomes 0, 6, 14, 18, or 0x19D2.
    if (depth == 8)
        bytes.push_back(color.r);
    else if (depth == 16)
        sPut16(bytes, (color.a >> 7) << 15 | (color.r >> 3) << 10 | (color.g >> 3) << 5 | color.b >> 3);
    else
    {
        const uint8_t stored[4] = {color.b, color.g, color.r, color.a};
        bytes.insert(bytes.end(), stored, stored + depth / 8);
    }
}

// What the reader gives for a stored colour: 16-bit fields widened, no alpha but at 32 bits.
static ColorRgbaI sTgaDecoded(int type, int depth, ColorRgbaI color)
{
    // Repeats the top bits of the five-bit value in the low three, so 31 widens to 255. Green 113
    // is stored as 14 and comes back as 112 | 3 = 115.
    auto widen = [](uint8_t v) { return (uint8_t)((v >> 3) << 3 | (v >> 3) >> 2); };
    // Type 3 is TGA's uncompressed greyscale, so the one stored channel, red, fills all three.
    if (type == 3)
        return ColorRgbaI{color.r, color.r, color.r, 255};
    if (depth == 16)
        return ColorRgbaI{widen(color.r), widen(color.g), widen(color.b), 255};
    return ColorRgbaI{color.r, color.g, color.b, depth == 32 ? color.a : (uint8_t)255};
}

TestImageFile TestTgaFile(int width, int height, const TestTgaOptions& options)
{
    TestImageFile file;
    file.width = width;
    file.height = height;
    Bytes& bytes = file.bytes;
    // The type changes this byte and the expected pixels; the pixel data is written uncompressed
    // whatever it says.
    bytes = {(uint8_t)options.idLength, (uint8_t)(options.colorMapLength > 0), (uint8_t)options.imageType, 0, 0};
    sPut16(bytes, options.colorMapLength);
    // Bits in a colour map entry; 24 matches the 3 bytes an entry takes in the filler below.
    bytes.push_back(options.colorMapLength > 0 ? 24 : 0);
    sPut16(bytes, 0);
    sPut16(bytes, 0);
    sPut16(bytes, width);
    sPut16(bytes, height);
    bytes.push_back((uint8_t)options.depth);
    // Bit 5 marks the top row as first in the file, and the low four bits give the number of alpha
    // bits.
    bytes.push_back((uint8_t)((options.topDown ? 0x20 : 0) | (options.depth == 32 ? 8 : 0)));
    // The ID field and colour map lie between header and pixels, and a reader must skip both: an
    // ID of 4 and a map of 2 entries make 10 bytes.
    bytes.insert(bytes.end(), (size_t)options.idLength + options.colorMapLength * 3, 0xEE);
    for (int row = 0; row < height; row++)
    {
        // Without the top-down bit the bottom row is stored first: height 3 writes rows 2, 1, 0.
        // The expected pixels are top row first either way.
        int y = options.topDown ? row : height - 1 - row;
        for (int x = 0; x < width; x++)
            sTgaPixel(bytes, options.depth, TestPictureColor(x, y, true));
    }
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
            file.pixels.push_back(sTgaDecoded(options.imageType, options.depth, TestPictureColor(x, y, true)));
    }
    return file;
}

// ---- BMP ----

TestImageFile TestBmpFile(int width, int height, const TestBmpOptions& options)
{
    TestImageFile file;
    file.width = width;
    file.height = height;
    // BMP rows fill whole 4-byte words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words,
    // so 12 bytes.
    int rowBytes = (width * options.bitCount + 31) / 32 * 4;
    // Compression 3 means bit fields, whose three 4-byte masks follow the 40-byte information
    // header.
    int masks = options.compression == 3 ? 12 : 0;
    int palette = options.bitCount == 8 ? 1024 : 0;
    // 14 bytes of file header and 40 of information header make 54; an 8-bit file without a gap
    // adds 256 × 4 palette bytes and starts its pixels at 1078.
    uint32_t offset = (uint32_t)(54 + masks + palette + options.gap);
    Bytes& bytes = file.bytes;
    bytes = {'B', 'M'};
    sPut32(bytes, offset + (uint32_t)(rowBytes * height));
    sPut32(bytes, 0);
    sPut32(bytes, offset);
    // A negative height, stored in two's complement, is how BMP marks top-down rows.
    for (uint32_t value : {40u, (uint32_t)width, (uint32_t)(options.topDown ? -height : height)})
        sPut32(bytes, value);
    sPut16(bytes, 1);
    sPut16(bytes, options.bitCount);
    for (uint32_t value : {options.compression, (uint32_t)(rowBytes * height), 2835u, 2835u, 0u, 0u})
        sPut32(bytes, value);
    // Only red's mask can vary. The pixel bytes keep their usual order, so another mask changes
    // the description and not the data.
    if (masks > 0)
        for (uint32_t value : {options.redMask, 0x0000FF00u, 0x000000FFu})
            sPut32(bytes, value);
    // Palette and gap are one run of filler that the offset field already counts, so pixels must
    // start right after it.
    bytes.insert(bytes.end(), (size_t)(palette + options.gap), 0xCC);
    for (int row = 0; row < height; row++)
    {
        int y = options.topDown ? row : height - 1 - row;
        size_t start = bytes.size();
        for (int x = 0; x < width; x++)
            sTgaPixel(bytes, options.bitCount, TestPictureColor(x, y, true));
        // Pads the row with zeros to the length counted in the size fields.
        bytes.resize(start + (size_t)rowBytes, 0);
    }
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            ColorRgbaI color = TestPictureColor(x, y, true);
            color.a = options.bitCount == 32 ? color.a : 255;
            file.pixels.push_back(color);
        }
    }
    return file;
}

// ---- TIFF ----

struct TestTiffEntry
{
    int tag;
    int type;
    // Must equal the number of values: the writer uses count to decide whether they fit in the
    // entry, but writes whatever the vector holds.
    uint32_t count;
    std::vector<uint32_t> values;
};

static int sTiffTypeSize(int type)
{
    // Type 3 is a 2-byte SHORT; the other type used here, 4, is a 4-byte LONG.
    return type == 3 ? 2 : 4;
}

static void sTiffPutValue(Bytes& bytes, int type, uint32_t value)
{
    if (type == 3)
        sPut16(bytes, (int)value);
    else
        sPut32(bytes, value);
}

// Entries whose values do not fit in 4 bytes get them after the directory.
static void sTiffWriteDirectory(Bytes& bytes, const std::vector<TestTiffEntry>& entries, uint32_t nextDirectory)
{
    size_t directory = bytes.size();
    // Where overflow values begin: after the 2-byte entry count, 12 bytes an entry and the 4-byte
    // link. Nine entries at offset 100 give 100 + 2 + 108 + 4 = 214.
    size_t extra = directory + 2 + entries.size() * 12 + 4;
    Bytes values;
    sPut16(bytes, (int)entries.size());
    for (const TestTiffEntry& entry : entries)
    {
        sPut16(bytes, entry.tag);
        sPut16(bytes, entry.type);
        sPut32(bytes, entry.count);
        bool inside = entry.count * sTiffTypeSize(entry.type) <= 4;
        Bytes field;
        for (uint32_t value : entry.values)
            sTiffPutValue(inside ? field : values, entry.type, value);
        // The values are already appended, so their start is the current end less their own size.
        // If three SHORTs overflow first, with extra at 214, that is 214 + 6 - 6 = 214, and the
        // next overflow starts at 220.
        if (!inside)
            sPut32(field, (uint32_t)(extra + values.size() - entry.values.size() * sTiffTypeSize(entry.type)));
        // A short value sits at the front of the 4-byte field, with zeros after it.
        field.resize(4, 0);
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    sPut32(bytes, nextDirectory);
    bytes.insert(bytes.end(), values.begin(), values.end());
}

TestImageFile TestTiffFile(int width, int height, const TestTiffOptions& options)
{
    TestImageFile file;
    file.width = width;
    file.height = height;
    int rowBytes = width * options.samples;
    // Rounding up can leave fewer strips than asked for: 5 rows in 4 strips gives 2 rows a strip
    // and so 3 strips. Height and options.strips must be at least 1, since each ends up in a
    // divisor.
    int rowsPerStrip = (height + options.strips - 1) / options.strips;
    int strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    // Pixel data first, right after the header; the directory follows it.
    Bytes& bytes = file.bytes;
    bytes = {(uint8_t)(options.bigEndian ? 'M' : 'I'), (uint8_t)(options.bigEndian ? 'M' : 'I'), 42, 0, 0, 0, 0, 0};
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> counts;
    for (int strip = 0; strip < strips; strip++)
    {
        // The last strip takes what is left: in the 5-row case, min(2, 5 - 4) = 1 row.
        int rows = std::min(rowsPerStrip, height - strip * rowsPerStrip);
        offsets.push_back((uint32_t)bytes.size());
        counts.push_back((uint32_t)(rows * rowBytes));
        for (int y = strip * rowsPerStrip; y < strip * rowsPerStrip + rows; y++)
        {
            for (int x = 0; x < width; x++)
            {
                ColorRgbaI color = TestPictureColor(x, y, options.samples == 4);
                const uint8_t samples[4] = {color.r, color.g, color.b, color.a};
                bytes.insert(bytes.end(), samples, samples + options.samples);
            }
        }
    }
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            ColorRgbaI color = TestPictureColor(x, y, options.samples == 4);
            file.pixels.push_back(options.samples == 1 ? ColorRgbaI{color.r, color.r, color.r, 255} : color);
        }
    }
    // TIFF directories begin at even offsets, so the padding must come before the offset is stored
    // in the header.
    if (bytes.size() % 2)
        bytes.push_back(0);
    sSet32(bytes, 4, (uint32_t)bytes.size());
    std::vector<uint32_t> bits((size_t)options.samples, (uint32_t)options.bitsPerSample);
    // TIFF requires entries in ascending tag order. Tag 262 says how samples read: 1 is grey with
    // 0 as black, 2 is RGB.
    std::vector<TestTiffEntry> entries = {
        {256, 4, 1, {(uint32_t)width}},
        {257, 4, 1, {(uint32_t)height}},
        {258, 3, (uint32_t)options.samples, bits},
        {259, 3, 1, {(uint32_t)options.compression}},
        {262, 3, 1, {options.samples == 1 ? 1u : 2u}},
        {273, options.offsetType, (uint32_t)strips, offsets},
        {277, 3, 1, {(uint32_t)options.samples}},
        {278, 4, 1, {(uint32_t)rowsPerStrip}},
        {279, options.offsetType, (uint32_t)strips, counts},
    };
    size_t directory = bytes.size();
    sTiffWriteDirectory(bytes, entries, 0);
    if (options.secondImage)
    {
        // The link follows the entry count and entries. Replacing its 0 with the current end
        // chains on a second directory, which has no entries.
        sSet32(bytes, directory + 2 + entries.size() * 12, (uint32_t)bytes.size());
        sTiffWriteDirectory(bytes, {}, 0);
    }
    return file;
}

// ---- DDS ----

struct TestDdsFormat
{
    int format;
    // Non-zero for block-compressed formats, whose bits and masks stay 0; otherwise the masks, in
    // red, green, blue, alpha order, describe the pixel.
    uint32_t fourCC;
    int bits;
    uint32_t masks[4];
};

static const TestDdsFormat sTestDdsFormats[] = {
    {TEXTUREFORMAT_ARGB8888, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
    {TEXTUREFORMAT_ARGB0888, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
    {TEXTUREFORMAT_RGB888, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}},
    {TEXTUREFORMAT_DXT1, 0x31545844, 0, {}},
    {TEXTUREFORMAT_DXT3, 0x33545844, 0, {}},
    {TEXTUREFORMAT_DXT5, 0x35545844, 0, {}},
};

static const TestDdsFormat& sDdsFormat(int format)
{
    for (const TestDdsFormat& row : sTestDdsFormats)
    {
        if (row.format == format)
            return row;
    }
    // An unlisted format is written as the first row, ARGB8888.
    return sTestDdsFormats[0];
}

static void sDdsHeader(Bytes& bytes, int width, int height, const TestDdsOptions& options)
{
    const TestDdsFormat& format = sDdsFormat(options.format);
    // The base flags declare caps, height, width and pixel format; the mip count and depth fields
    // are flagged only when in use.
    uint32_t flags = 0x1007 | (options.mipLevels > 1 ? 0x20000 : 0) | (options.depth > 0 ? 0x800000 : 0);
    for (uint32_t value : {0x20534444u, 124u, flags, (uint32_t)height, (uint32_t)width, 0u, (uint32_t)options.depth,
                           (uint32_t)options.mipLevels})
        sPut32(bytes, value);
    // Reserved words. The header comes to 32 + 44 + 32 + 20 = 128 bytes: the 4-byte magic and the
    // 124 declared after it.
    bytes.insert(bytes.end(), 44, 0);
    uint32_t pixelFlags = format.fourCC != 0 ? 0x4 : (0x40 | (format.masks[3] != 0 ? 0x1 : 0));
    for (uint32_t value : {32u, pixelFlags, format.fourCC, (uint32_t)format.bits, format.masks[0], format.masks[1],
                           format.masks[2], format.masks[3]})
        sPut32(bytes, value);
    uint32_t caps = 0x1000 | (options.mipLevels > 1 || options.cube ? 0x400008 : 0);
    // A cube map declares all six faces, matching the six TestDdsFile writes.
    uint32_t caps2 = (options.cube ? 0xFE00 : 0) | (options.depth > 0 ? 0x200000 : 0);
    for (uint32_t value : {caps, caps2, 0u, 0u, 0u})
        sPut32(bytes, value);
}

static void sDdsLevel(Bytes& bytes, int width, int height, int face, int slice, int level,
                      const TestDdsOptions& options)
{
    const TestDdsFormat& format = sDdsFormat(options.format);
    if (format.fourCC != 0)
    {
        int blockBytes = options.format == TEXTUREFORMAT_DXT1 ? 8 : 16;
        // Blocks cover 4 × 4 pixels and partial ones count whole: a 5 × 3 DXT1 level is 2 × 1
        // blocks, 16 bytes.
        int count = (width + 3) / 4 * ((height + 3) / 4) * blockBytes;
        // Values follow the position in the file, so they run on across levels and faces: the
        // first, at offset 128, is 899 modulo 256 = 131.
        for (int i = 0; i < count; i++)
            bytes.push_back((uint8_t)(bytes.size() * 7 + 3));
        return;
    }
    // Shifting the picture by face, slice and level makes data read from the wrong place show: red
    // at (0, 0) is 11 on face 0 but 127 on face 1.
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
            sTgaPixel(bytes, format.bits, TestPictureColor(x + 100 * face + 7 * slice, y + 50 * level, true));
    }
}

TestImageFile TestDdsFile(int width, int height, const TestDdsOptions& options)
{
    TestImageFile file;
    file.width = width;
    file.height = height;
    sDdsHeader(file.bytes, width, height, options);
    // DDS order: a face's levels are all written before the next face, and a level's slices before
    // the next level.
    for (int face = 0; face < (options.cube ? 6 : 1); face++)
    {
        for (int level = 0; level < options.mipLevels; level++)
        {
            // A volume halves in depth as well, never below one slice: depth 4 gives 4, 2, 1, 1.
            int slices = options.depth > 0 ? std::max(1, options.depth >> level) : 1;
            for (int slice = 0; slice < slices; slice++)
                sDdsLevel(file.bytes, std::max(1, width >> level), std::max(1, height >> level), face, slice, level,
                          options);
        }
    }
    bool alpha = sDdsFormat(options.format).masks[3] != 0;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            ColorRgbaI color = TestPictureColor(x, y, true);
            color.a = alpha ? color.a : 255;
            file.pixels.push_back(color);
        }
    }
    return file;
}

testing::AssertionResult TestImageMatches(const ImageSpec& image, const std::vector<ColorRgbaI>& pixels,
                                          int tolerance)
{
    // Checked first so that the indexing below stays within the expected pixels.
    if ((size_t)image.width * image.height != pixels.size())
        return testing::AssertionFailure() << "the image is " << image.width << " x " << image.height;
    int bytesPerPixel = TextureFormatBytesPerPixel(image.format);
    for (int y = 0; y < image.height; y++)
    {
        for (int x = 0; x < image.width; x++)
        {
            // Image rows are pitch bytes apart, which may include padding, while the expected
            // pixels are packed by width.
            ColorRgbaI got = ImagePixelToRgba(image.pImage + y * image.pitch + x * bytesPerPixel, image.format);
            ColorRgbaI want = pixels[(size_t)y * image.width + x];
            // The 8-bit channels are promoted to int, so differences can be negative; a difference
            // equal to the tolerance passes.
            const int deltas[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
            for (int delta : deltas)
            {
                if (delta > tolerance || delta < -tolerance)
                    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got << ", not "
                                                       << want;
            }
        }
    }
    return testing::AssertionSuccess();
}

void TestWriteBytes(const std::string& path, const Bytes& bytes)
{
    // Binary mode keeps newline bytes unaltered, and the temporary stream closes at the end of the
    // statement, before Write returns the path.
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

std::string ImageFileTest::Write(const char* name, const Bytes& bytes)
{
    TestWriteBytes(mFolder.File(name), bytes);
    return mFolder.File(name);
}
