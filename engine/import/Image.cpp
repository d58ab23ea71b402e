/*
 * Allocates, converts and loads images described by an ImageSpec. Conversion goes through one
 * common colour, ColorRgbaI: a table indexed by format pairs a reader with a writer, so a format
 * needs no code for each other format. Copies between formats that store alike bypass the table
 * and move whole rows, which is also how compressed and palette data is copied. Files are read
 * whole into memory, then go to a decode function or to an ImageFileReader, which first gives
 * format and size and then fills pixels allocated to fit. The file bytes are freed once the
 * decoder or reader returns.
 */
#include "Image.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "render/TextureFormat.h"

#include <cstdio>
#include <cstring>

bool ImageSizeIsAcceptable(int width, int height, int format, const char* name)
{
    // The sign tests come first, so the size is computed from positive dimensions, and in 64 bits
    // so that it can exceed an int. An image of exactly IMAGE_MAX_BYTES passes.
    if (width > 0 && height > 0 && TextureFormatImageSize64(width, height, format) <= IMAGE_MAX_BYTES)
        return true;
    XDebugPrintf("image of %d x %d is empty or too large (an image holds at most %lld bytes): %s", width, height,
                 (long long)IMAGE_MAX_BYTES, name);
    return false;
}

// A refusal leaves the spec as it was. On success the old pImage is overwritten without being
// freed, so the caller must pass an empty spec or hold the old pointer elsewhere.
bool ImageSpecAllocate(ImageSpec* pSpec, int width, int height, int format, const char* name)
{
    if (!ImageSizeIsAcceptable(width, height, format, name))
        return false;
    pSpec->width = width;
    pSpec->height = height;
    pSpec->format = format;
    pSpec->pitch = TextureFormatPitch(width, format);
    pSpec->pImage = (uint8_t*)XMalloc(TextureFormatImageSize(width, height, format));
    return true;
}

// Takes 64-bit positions, so an end computed from a file's claims prints correctly even beyond the
// int range.
void ImageReportCut(const char* name, const char* what, int64_t end, int64_t byteCount)
{
    XDebugLogPrintf("%s is cut short: its %s runs to byte %lld, the file holds %lld", name, what, (long long)end,
                    (long long)byteCount);
}

void ImageSpecFree(ImageSpec* pSpec)
{
    XFree(pSpec->pImage);
    // Clears the pointer so the spec no longer refers to freed memory; size, format and pitch
    // stay.
    pSpec->pImage = nullptr;
}

// ---- One pixel ----

static uint16_t sWord(const uint8_t* p)
{
    // Put together from single bytes, low one first, so neither alignment nor the machine's byte
    // order matters: 0x34, 0x12 give 0x1234.
    return (uint16_t)(p[0] | p[1] << 8);
}

static void sSetWord(uint8_t* p, int word)
{
    p[0] = (uint8_t)word;
    p[1] = (uint8_t)(word >> 8);
}

// Widens a field of the given bits to a byte by repeating its top bits.
static uint8_t sWiden(int word, int shift, int bits)
{
    int v = (word >> shift) & ((1 << bits) - 1);
    // With 5 bits, 21 gives 168 | 5 = 173 and 31 gives 248 | 7 = 255, so the full field reaches
    // full brightness. Holds for 4 to 8 bits; fewer would make the right shift negative.
    return (uint8_t)(v << (8 - bits) | v >> (2 * bits - 8));
}

// r, g, b and a are byte offsets within the pixel, not values; a negative a means the format gives
// no alpha and the pixel is opaque.
static ColorRgbaI sBytes(const uint8_t* p, int r, int g, int b, int a)
{
    return ColorRgbaI{p[r], p[g], p[b], a < 0 ? (uint8_t)255 : p[a]};
}

// Format names run from the highest byte of a little-endian value down, the reverse of memory
// order: ARGB8888 lies in memory as B, G, R, A.
static ColorRgbaI sReadArgb8888(const uint8_t* p) { return sBytes(p, 2, 1, 0, 3); }
static ColorRgbaI sReadAbgr8888(const uint8_t* p) { return sBytes(p, 0, 1, 2, 3); }
static ColorRgbaI sReadRgba8888(const uint8_t* p) { return sBytes(p, 3, 2, 1, 0); }
// Touches just bytes 0 to 2, which lets it serve both the 4-byte ARGB0888 and the 3-byte RGB888.
static ColorRgbaI sReadXrgb(const uint8_t* p) { return sBytes(p, 2, 1, 0, -1); }
static ColorRgbaI sReadBgra8888(const uint8_t* p) { return sBytes(p, 1, 2, 3, 0); }
static ColorRgbaI sReadBgr888(const uint8_t* p) { return sBytes(p, 0, 1, 2, -1); }
// Alpha alone reads as white, so converting A8 to a colour format gives white pixels of varying
// opacity.
static ColorRgbaI sReadA8(const uint8_t* p) { return ColorRgbaI{255, 255, 255, p[0]}; }
static ColorRgbaI sReadL8(const uint8_t* p) { return ColorRgbaI{p[0], p[0], p[0], 255}; }

static ColorRgbaI sReadArgb4444(const uint8_t* p)
{
    int w = sWord(p);
    return ColorRgbaI{sWiden(w, 8, 4), sWiden(w, 4, 4), sWiden(w, 0, 4), sWiden(w, 12, 4)};
}

static ColorRgbaI sReadArgb1555(const uint8_t* p)
{
    int w = sWord(p);
    // The single alpha bit becomes 0 or 255, with nothing between.
    return ColorRgbaI{sWiden(w, 10, 5), sWiden(w, 5, 5), sWiden(w, 0, 5), (uint8_t)(w & 0x8000 ? 255 : 0)};
}

static ColorRgbaI sReadArgb0555(const uint8_t* p)
{
    int w = sWord(p);
    return ColorRgbaI{sWiden(w, 10, 5), sWiden(w, 5, 5), sWiden(w, 0, 5), 255};
}

static ColorRgbaI sReadRgb565(const uint8_t* p)
{
    int w = sWord(p);
    // Green has 6 bits here, which puts red at bit 11 instead of 10.
    return ColorRgbaI{sWiden(w, 11, 5), sWiden(w, 5, 6), sWiden(w, 0, 5), 255};
}

// Writes the first count bytes. With a count of 3 the last value is dropped, so the 24-bit writers
// pass 0 for it.
static void sPut(uint8_t* p, int count, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    const uint8_t bytes[4] = {b0, b1, b2, b3};
    memcpy(p, bytes, (size_t)count);
}

static void sWriteArgb8888(ColorRgbaI c, uint8_t* p) { sPut(p, 4, c.b, c.g, c.r, c.a); }
static void sWriteAbgr8888(ColorRgbaI c, uint8_t* p) { sPut(p, 4, c.r, c.g, c.b, c.a); }
static void sWriteRgba8888(ColorRgbaI c, uint8_t* p) { sPut(p, 4, c.a, c.b, c.g, c.r); }
static void sWriteRgb888(ColorRgbaI c, uint8_t* p) { sPut(p, 3, c.b, c.g, c.r, 0); }
static void sWriteBgra8888(ColorRgbaI c, uint8_t* p) { sPut(p, 4, c.a, c.r, c.g, c.b); }
static void sWriteBgr888(ColorRgbaI c, uint8_t* p) { sPut(p, 3, c.r, c.g, c.b, 0); }
static void sWriteA8(ColorRgbaI c, uint8_t* p) { p[0] = c.a; }
// The plain mean, rounded down: pure red gives 85. A grey from sReadL8 comes back unchanged.
static void sWriteL8(ColorRgbaI c, uint8_t* p) { p[0] = (uint8_t)((c.r + c.g + c.b) / 3); }

static void sWriteArgb4444(ColorRgbaI c, uint8_t* p)
{
    // Each channel keeps its top 4 bits: 0x8F is stored as 8 and reads back as 0x88. sWiden leaves
    // the field in the top bits, so reading a pixel and writing it back gives the same word.
    sSetWord(p, (c.a >> 4) << 12 | (c.r >> 4) << 8 | (c.g >> 4) << 4 | c.b >> 4);
}

static void sWriteArgb1555(ColorRgbaI c, uint8_t* p)
{
    // Alpha of 128 and above sets the bit, anything below clears it.
    sSetWord(p, (c.a >> 7) << 15 | (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
}

static void sWriteArgb0555(ColorRgbaI c, uint8_t* p)
{
    sSetWord(p, (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
}

static void sWriteRgb565(ColorRgbaI c, uint8_t* p)
{
    sSetWord(p, (c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3);
}

// How one format turns a stored pixel into the common colour and back. The table below is indexed
// by format number, so its rows must stay in the order of the format constants.
struct ImagePixelRow
{
    ColorRgbaI (*read)(const uint8_t* p);
    void (*write)(ColorRgbaI c, uint8_t* p);
};

// By format; null where a format has no per-pixel form (unknown, palette, compressed).
static const ImagePixelRow sImagePixelRows[TEXTUREFORMAT_COUNT] = {
    {nullptr, nullptr},
    {sReadArgb8888, sWriteArgb8888},         // ARGB8888
    {sReadAbgr8888, sWriteAbgr8888},         // ABGR8888
    {sReadRgba8888, sWriteRgba8888},         // RGBA8888: A, B, G, R, read as written
    {sReadXrgb, sWriteArgb8888},             // ARGB0888: alpha stored, not read
    {sReadXrgb, sWriteRgb888},               // RGB888
    {sReadArgb4444, sWriteArgb4444},
    {sReadArgb1555, sWriteArgb1555},
    {sReadArgb0555, sWriteArgb0555},
    {sReadRgb565, sWriteRgb565},
    {sReadA8, sWriteA8},
    {sReadL8, sWriteL8},
    {nullptr, nullptr},                      // P8
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},   // DXT1 .. DXT5
    {sReadBgra8888, sWriteBgra8888},
    {sReadBgr888, sWriteBgr888},
};

bool ImageFormatHasPixels(int format)
{
    // The validity test must come first, since the format is then used as an index.
    return TextureFormatIsValid(format) && sImagePixelRows[format].read != nullptr;
}

static const ImagePixelRow& sImagePixelRow(int format)
{
    // Callers must pass a format with a per-pixel form; for the others the table holds null
    // function pointers.
    XASSERT(ImageFormatHasPixels(format));
    return sImagePixelRows[format];
}

ColorRgbaI ImagePixelToRgba(const uint8_t* pPixel, int format)
{
    return sImagePixelRow(format).read(pPixel);
}

void ImageRgbaToPixel(ColorRgbaI color, uint8_t* pPixel, int format)
{
    sImagePixelRow(format).write(color, pPixel);
}

// ---- Buffers ----

void ImageBufferFlipCopy(const uint8_t* pSourceBuffer, int sourcePitch, uint8_t* pDestBuffer, int destPitch,
                         int rowBytes, int rows)
{
    // Flipping within one buffer would overwrite rows that are still to be read.
    XASSERT(pSourceBuffer != pDestBuffer);
    // Of 3 rows, 0, 1 and 2 land in 2, 1 and 0. The size_t casts keep offsets in large images from
    // overflowing int. Bytes between rowBytes and destPitch are left alone.
    for (int row = 0; row < rows; row++)
        memcpy(pDestBuffer + (size_t)(rows - 1 - row) * destPitch, pSourceBuffer + (size_t)row * sourcePitch,
               (size_t)rowBytes);
}

void ImageBufferFlipCopy24BitTo32Bit(const uint8_t* pSourceBuffer, int sourcePitch, uint8_t* pDestBuffer,
                                     int destPitch, int width, int rows)
{
    XASSERT(pSourceBuffer != pDestBuffer);
    for (int row = 0; row < rows; row++)
        ImageRow24BitTo32Bit(pSourceBuffer + (size_t)row * sourcePitch,
                             pDestBuffer + (size_t)(rows - 1 - row) * destPitch, width);
}

void ImageRow24BitTo32Bit(const uint8_t* pSourceRow, uint8_t* pDestRow, int width)
{
    // Keeps the three bytes in their order and adds 0xFF as the fourth, so RGB888 becomes ARGB8888
    // at full alpha. The destination row needs width * 4 bytes.
    for (int x = 0; x < width; x++)
        sPut(pDestRow + x * 4, 4, pSourceRow[x * 3], pSourceRow[x * 3 + 1], pSourceRow[x * 3 + 2], 0xFF);
}

// Formats whose bytes copy unchanged into each other.
static bool sImageFormatsStoreAlike(int a, int b)
{
    if (a == b)
        return true;
    // Sorting the pair lets one test serve both directions; it relies on ARGB8888 and A8 having
    // the lower numbers. For A8 and L8 the raw copy matters: through the pixel readers every A8
    // pixel would become luminance 255.
    int low = a < b ? a : b;
    int high = a < b ? b : a;
    return (low == TEXTUREFORMAT_ARGB8888 && high == TEXTUREFORMAT_ARGB0888) ||
           (low == TEXTUREFORMAT_A8 && high == TEXTUREFORMAT_L8);
}

// The bytes of the rectangle's stored rows: the texture pitch's minimum of 4 bytes would read past
// a narrow row of a file.
static void sImageCopyRaw(const ImageSpec* pSourceSpec, const ImageSpec* pDestSpec, int columns, int rows)
{
    int format = pSourceSpec->format;
    // For compressed formats both the row count and the row size are in blocks, not pixels.
    int storedRows = TextureFormatRows(rows, format);
    int rowBytes = TextureFormatIsCompressed(format) ? TextureFormatPitch(columns, format)
                                                     : columns * TextureFormatBytesPerPixel(format);
    // One copy will do when neither side has padding. Otherwise rows are copied singly, which
    // leaves the destination's padding untouched and reads none of the source's.
    if (pSourceSpec->pitch == rowBytes && pDestSpec->pitch == rowBytes)
    {
        memcpy(pDestSpec->pImage, pSourceSpec->pImage, (size_t)rowBytes * storedRows);
        return;
    }
    for (int row = 0; row < storedRows; row++)
        memcpy(pDestSpec->pImage + (size_t)row * pDestSpec->pitch,
               pSourceSpec->pImage + (size_t)row * pSourceSpec->pitch,
               (size_t)rowBytes);
}

static void sImageCopyPixels(const ImageSpec* pSourceSpec, const ImageSpec* pDestSpec, int columns, int rows)
{
    XASSERT(!TextureFormatIsCompressed(pSourceSpec->format));
    XASSERT(!TextureFormatIsCompressed(pDestSpec->format));
    // Looked up once, before the loops. The lookup also asserts on palette formats, which the two
    // tests above let pass.
    const ImagePixelRow& in = sImagePixelRow(pSourceSpec->format);
    const ImagePixelRow& out = sImagePixelRow(pDestSpec->format);
    int sourceStep = TextureFormatBytesPerPixel(pSourceSpec->format);
    int destStep = TextureFormatBytesPerPixel(pDestSpec->format);
    for (int row = 0; row < rows; row++)
    {
        const uint8_t* pIn = pSourceSpec->pImage + (size_t)row * pSourceSpec->pitch;
        uint8_t* pOut = pDestSpec->pImage + (size_t)row * pDestSpec->pitch;
        for (int x = 0; x < columns; x++)
            out.write(in.read(pIn + x * sourceStep), pOut + x * destStep);
    }
}

void ImageBufferCopyToNewFormat(const ImageSpec* pSourceSpec, const ImageSpec* pDestSpec)
{
    // Copies the top-left rectangle both images share, without scaling: 100 x 50 into 64 x 64
    // copies 64 x 50. The rest of the destination keeps its bytes.
    int rows = pSourceSpec->height < pDestSpec->height ? pSourceSpec->height : pDestSpec->height;
    int columns = pSourceSpec->width < pDestSpec->width ? pSourceSpec->width : pDestSpec->width;
    if (sImageFormatsStoreAlike(pSourceSpec->format, pDestSpec->format))
        sImageCopyRaw(pSourceSpec, pDestSpec, columns, rows);
    else
        sImageCopyPixels(pSourceSpec, pDestSpec, columns, rows);
}

void ImageBufferCopyFileRows(const ImageSpec* pSourceSpec, const ImageSpec* pDestSpec, bool bottomUp)
{
    if (!bottomUp)
    {
        ImageBufferCopyToNewFormat(pSourceSpec, pDestSpec);
        return;
    }
    int rows = pSourceSpec->height < pDestSpec->height ? pSourceSpec->height : pDestSpec->height;
    int columns = pSourceSpec->width < pDestSpec->width ? pSourceSpec->width : pDestSpec->width;
    // The flipping paths do not look at the destination's format. A 24-bit source is written as
    // 4-byte pixels, so the destination must be a 32-bit format with the same order of colour
    // bytes.
    if (pSourceSpec->format == TEXTUREFORMAT_RGB888)
        ImageBufferFlipCopy24BitTo32Bit(pSourceSpec->pImage, pSourceSpec->pitch, pDestSpec->pImage, pDestSpec->pitch,
                                        columns, rows);
    else
        ImageBufferFlipCopy(pSourceSpec->pImage, pSourceSpec->pitch, pDestSpec->pImage, pDestSpec->pitch,
                            columns * TextureFormatBytesPerPixel(pSourceSpec->format), rows);
}

bool ImageBufferConvertToFormat(ImageSpec* pSpec, int format)
{
    // The new image is complete before the old pixels are freed, so a refused size leaves pSpec
    // usable as it was.
    ImageSpec converted = {};
    if (!ImageSpecAllocate(&converted, pSpec->width, pSpec->height, format, "conversion"))
        return false;
    ImageBufferCopyToNewFormat(pSpec, &converted);
    XFree(pSpec->pImage);
    *pSpec = converted;
    return true;
}

// ---- Files ----

uint16_t ImageBytesU16(const uint8_t* pBytes)
{
    return sWord(pBytes);
}

uint32_t ImageBytesU32(const uint8_t* pBytes)
{
    // Each byte is widened before its shift; as an int, a top byte of 128 or more would be shifted
    // into the sign bit.
    return (uint32_t)pBytes[0] | (uint32_t)pBytes[1] << 8 | (uint32_t)pBytes[2] << 16 | (uint32_t)pBytes[3] << 24;
}

static long sImageFileSize(FILE* pFile)
{
    if (fseek(pFile, 0, SEEK_END) != 0)
        return -1;
    // A failed ftell gives -1, which is passed on. The seek back to the start is needed because
    // the caller reads from the current position.
    long size = ftell(pFile);
    return fseek(pFile, 0, SEEK_SET) == 0 ? size : -1;
}

ImageFileResult ImageFileRead(const char* path, uint8_t** ppBytes, int* pSize)
{
    *ppBytes = nullptr;
    *pSize = 0;
    FILE* pFile = XFileOpenToRead(path);
    if (pFile == nullptr)
        return IMAGE_FILE_CANT_OPEN;
    long size = sImageFileSize(pFile);
    // A size that could not be found and one over the limit end alike. The limit is applied before
    // anything is allocated.
    ImageFileResult result = size < 0 || size > IMAGE_MAX_BYTES ? IMAGE_FILE_CANT_READ : IMAGE_FILE_READ;
    // An empty file counts as read, with null bytes and size 0, so callers must go by the result
    // and not by the pointer.
    if (result == IMAGE_FILE_READ && size > 0)
    {
        *ppBytes = (uint8_t*)XMalloc((int)size);
        *pSize = (int)size;
        // A short read gives no partial data: the block is freed and both outputs return to empty.
        if (fread(*ppBytes, 1, (size_t)size, pFile) != (size_t)size)
        {
            XFree(*ppBytes);
            *ppBytes = nullptr;
            *pSize = 0;
            result = IMAGE_FILE_CANT_READ;
        }
    }
    fclose(pFile);
    return result;
}

bool ImageFileDecode(const char* path, ImageSpec* pImage, ImageDecodeFunc decode)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    *pImage = ImageSpec{};
    // decode runs only when the file was read. The bytes are freed right after it, so the decoded
    // image must not point into them.
    bool decoded = ImageFileRead(path, &pBytes, &size) == IMAGE_FILE_READ && decode(pBytes, size, path, pImage);
    XFree(pBytes);
    return decoded;
}

// ---- Readers of small image files ----

static bool sImageAllocate(ImageSpec* pImage, int format, int width, int height, const char* name)
{
    // Palette images are refused here, before any allocation, because the format has no per-pixel
    // reader to convert them with.
    if (format != TEXTUREFORMAT_P8)
        return ImageSpecAllocate(pImage, width, height, format, name);
    XDebugPrintf("We don't currently support palletized textures '%s'", name);
    return false;
}

bool ImageBitsImport(const ImageFileReader& reader, ImageSpec* pImage, const uint8_t* pBytes, int byteCount,
                     const char* name)
{
    int format = 0;
    int width = 0;
    int height = 0;
    *pImage = ImageSpec{};
    // The order matters: the specs give the size, the size gives the buffer and its pitch, and
    // readPixels fills that buffer.
    if (!reader.readSpecs(pBytes, byteCount, name, &format, &width, &height) ||
        !sImageAllocate(pImage, format, width, height, name))
        return false;
    if (reader.readPixels(pBytes, byteCount, name, pImage->pImage, pImage->pitch, width, height))
        return true;
    // When the pixels fail, the buffer is freed, so the caller holds no half-filled image.
    ImageSpecFree(pImage);
    return false;
}

// The whole file, or false with the reader's message.
static uint8_t* sImageFileBytes(const ImageFileReader& reader, const char* path, int* pSize, bool* pRead)
{
    uint8_t* pBytes = nullptr;
    // The caller frees the returned bytes. The outcome goes to pRead separately, because an empty
    // file is read successfully and yet returns null.
    ImageFileResult result = ImageFileRead(path, &pBytes, pSize);
    if (result != IMAGE_FILE_READ)
        XDebugPrintf("%s: %s", result == IMAGE_FILE_CANT_OPEN ? reader.openFailure : reader.readFailure, path);
    *pRead = result == IMAGE_FILE_READ;
    return pBytes;
}

bool ImageFileReadSpecs(const ImageFileReader& reader, const char* path, int* pFormat, int* pWidth, int* pHeight)
{
    int size = 0;
    bool read = false;
    uint8_t* pBytes = sImageFileBytes(reader, path, &size, &read);
    // The reader is not called for a file that could not be read; that failure has already been
    // reported.
    read = read && reader.readSpecs(pBytes, size, path, pFormat, pWidth, pHeight);
    XFree(pBytes);
    return read;
}

bool ImageFileReadPixels(const ImageFileReader& reader, const char* path, uint8_t* pDest, int pitch,
                         int widthLimit, int heightLimit)
{
    int size = 0;
    bool read = false;
    uint8_t* pBytes = sImageFileBytes(reader, path, &size, &read);
    // The limits are handed to the reader unchanged, so they and the pitch must fit the buffer at
    // pDest.
    read = read && reader.readPixels(pBytes, size, path, pDest, pitch, widthLimit, heightLimit);
    XFree(pBytes);
    return read;
}

bool ImageFileImport(const ImageFileReader& reader, ImageSpec* pImage, const char* path)
{
    int format = 0;
    int width = 0;
    int height = 0;
    *pImage = ImageSpec{};
    // The file is loaded twice, once for its specs and once for its pixels. The size found first
    // is passed as the limit of the second pass, because the buffer was allocated for it.
    if (!ImageFileReadSpecs(reader, path, &format, &width, &height) ||
        !sImageAllocate(pImage, format, width, height, path))
        return false;
    if (ImageFileReadPixels(reader, path, pImage->pImage, pImage->pitch, width, height))
        return true;
    ImageSpecFree(pImage);
    return false;
}
