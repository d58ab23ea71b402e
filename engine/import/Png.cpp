#include "Png.h"

#include "Image.h"

#include "core/Profiler.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XString.h"
#include "data/TextureSchema.h"
#include "render/TextureFormat.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// The cursor behind the memory read and write callbacks.
struct PngMemoryStream
{
    uint8_t* pData;
    int32_t currentOffset;
    int32_t dataLen;                         // bytes to read, or the write buffer's capacity
};

// libpng's errors end in its jump back to the reader or writer; the message goes to the debugger,
// naming what was read or written (the error pointer).
static void sPngError(png_structp png, png_const_charp message)
{
    XDebugPrintf("libpng: %s: %s", message, (const char*)png_get_error_ptr(png));
    png_longjmp(png, 1);
}

static void sPngWarning(png_structp png, png_const_charp message)
{
    XDebugPrintf("libpng warning: %s: %s", message, (const char*)png_get_error_ptr(png));
}

// The name of what the writer's messages are about: it writes memory, not a file.
static const char kPngWriterName[] = "an image being written as PNG";

// ---- Reading ----

struct PngReader
{
    png_structp png;
    png_infop info;
    PngMemoryStream stream;
    const char* name;                        // for messages
    ImageSpec* pDest;
    bool allocate;                           // the file reader makes the destination's buffer
};

constexpr int PNG_SIGNATURE_SIZE = 8;
constexpr int PNG_CHUNK_OVERHEAD = 12;      // length and type before the data, check sum after

static uint32_t sPngBytesU32(const uint8_t* pBytes)
{
    return (uint32_t)pBytes[0] << 24 | (uint32_t)pBytes[1] << 16 | (uint32_t)pBytes[2] << 8 | pBytes[3];
}

// A chunk's type as text; a byte no type may hold shows as '?'.
static void sPngChunkType(const uint8_t* pType, char* pOut)
{
    for (int i = 0; i < 4; i++)
        pOut[i] = pType[i] >= ' ' && pType[i] < 0x7F ? (char)pType[i] : '?';
    pOut[4] = 0;
}

// The line for a file that ended early, by its chunks: the first the file does not hold whole, or
// the IEND chunk that should follow the last. None when every chunk up to IEND is whole.
static void sPngReportCut(const char* name, const uint8_t* pBytes, int32_t count)
{
    if (count < PNG_SIGNATURE_SIZE)
    {
        ImageReportCut(name, "signature", PNG_SIGNATURE_SIZE, count);
        return;
    }
    XString last = "signature";
    for (int64_t at = PNG_SIGNATURE_SIZE; at + 8 <= count;)
    {
        char type[5];
        sPngChunkType(pBytes + at + 4, type);
        int64_t end = at + PNG_CHUNK_OVERHEAD + sPngBytesU32(pBytes + at);
        if (end > count)
        {
            ImageReportCut(name, XStringFormat("%s chunk", type), end, count);
            return;
        }
        if (strcmp(type, "IEND") == 0)
            return;
        last = XStringFormat("%s chunk", type);
        at = end;
    }
    XDebugLogPrintf("%s is cut short: it ends after its %s, without an IEND chunk", name, last.CStr());
}

static void sPngReadData(png_structp png, png_bytep pOut, size_t length)
{
    PngReader* pReader = (PngReader*)png_get_io_ptr(png);
    PngMemoryStream* pStream = &pReader->stream;
    if (length > (size_t)(pStream->dataLen - pStream->currentOffset))
    {
        sPngReportCut(pReader->name, pStream->pData, pStream->dataLen);
        png_error(png, "the data ends early");
    }
    memcpy(pOut, pStream->pData + pStream->currentOffset, length);
    pStream->currentOffset += (int32_t)length;
}

// 16-bit samples to 8, packed pixels to bytes, palettes and transparency expanded, B, G, R order;
// the number of interlace passes.
static int sPngSetTransforms(png_structp png, png_infop info)
{
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// The format the transforms give, 0 for the grey images this reader does not take.
static int sPngDecodedFormat(png_structp png, png_infop info)
{
    int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_RGB)
        return TEXTUREFORMAT_ARGB0888;
    return colorType == PNG_COLOR_TYPE_RGB_ALPHA ? TEXTUREFORMAT_ARGB8888 : 0;
}

// The stored data must match the texture it is decoded into, before any pixel is decoded.
static bool sPngCheckDest(const PngReader* pReader, int width, int height, int format)
{
    const ImageSpec* pDest = pReader->pDest;
    XString problem;
    if (pDest->width != width || pDest->height != height)
        problem = "its size differs from the texture's";
    else if (height > MAX_ROWS)
        problem = XStringFormat("it has more than the %d rows stored images may", MAX_ROWS);
    else if (pDest->pImage == nullptr || pDest->pitch < width * 4)
        problem = "the destination has no room for it";
    else if (pDest->format != TEXTUREFORMAT_ARGB8888 &&
             (format != TEXTUREFORMAT_ARGB0888 || pDest->format != TEXTUREFORMAT_ARGB0888))
        problem = "its colour type does not fit the texture's format";
    if (!problem.IsEmpty())
        XDebugPrintf("PNG image of %d x %d refused because %s: %s", width, height, problem.CStr(), pReader->name);
    return problem.IsEmpty();
}

static void sPngDecodeRows(PngReader* pReader, int passes)
{
    ImageSpec* pDest = pReader->pDest;
    for (int pass = 0; pass < passes; pass++)
    {
        for (int row = 0; row < pDest->height; row++)
            png_read_row(pReader->png, pDest->pImage + (size_t)row * pDest->pitch, nullptr);
    }
    png_read_end(pReader->png, nullptr);
}

// Decoded RGB rows hold 3-byte pixels at their start; they widen from the end backwards.
static void PngBufferInPlaceConvertFrom24BitTo32Bit(ImageSpec* pImage)
{
    static int sPerfSlot = -1;
    PerfEvent perf("PngBufferInPlaceConvertFrom24BitTo32Bit", "", &sPerfSlot);
    for (int row = 0; row < pImage->height; row++)
    {
        uint8_t* pRow = pImage->pImage + (size_t)row * pImage->pitch;
        for (int x = pImage->width - 1; x >= 0; x--)
        {
            pRow[x * 4 + 3] = 0xFF;
            pRow[x * 4 + 2] = pRow[x * 3 + 2];
            pRow[x * 4 + 1] = pRow[x * 3 + 1];
            pRow[x * 4] = pRow[x * 3];
        }
    }
}

static bool sPngReadImage(PngReader* pReader)
{
    png_read_info(pReader->png, pReader->info);
    int passes = sPngSetTransforms(pReader->png, pReader->info);
    int width = (int)png_get_image_width(pReader->png, pReader->info);
    int height = (int)png_get_image_height(pReader->png, pReader->info);
    int format = sPngDecodedFormat(pReader->png, pReader->info);
    if (format == 0)
    {
        XDebugPrintf("grey PNG images are not supported: %s", pReader->name);
        return false;
    }
    if (pReader->allocate ? !ImageSpecAllocate(pReader->pDest, width, height, format, pReader->name)
                          : !sPngCheckDest(pReader, width, height, format))
        return false;
    sPngDecodeRows(pReader, passes);
    if (format == TEXTUREFORMAT_ARGB0888)
        PngBufferInPlaceConvertFrom24BitTo32Bit(pReader->pDest);
    return true;
}

// The compressed chunks the reader never uses (text and colour profiles) are skipped unread: libpng
// inflated each to 8 MB, so a file of a thousand such chunks of 8 KB kept it busy for half a minute.
static void sPngSkipCompressedExtras(png_structp png)
{
    static const png_byte sExtras[] = {'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0, 'i', 'C', 'C', 'P', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, sExtras, (int)sizeof(sExtras) / 5);
}

// Under libpng's error jump: nothing on this frame changes after the jump is set.
static bool sPngReadGuarded(PngReader* pReader)
{
    if (setjmp(png_jmpbuf(pReader->png)))
        return false;
    return sPngReadImage(pReader);
}

// The size in the header, held to libpng's limits before libpng reads it, so the line names them.
static bool sPngSizeIsReadable(const PngReader* pReader)
{
    const PngMemoryStream& stream = pReader->stream;
    if (stream.dataLen < PNG_SIGNATURE_SIZE + 16 || memcmp(stream.pData + PNG_SIGNATURE_SIZE + 4, "IHDR", 4) != 0)
        return true;                         // libpng says what is wrong
    uint32_t width = sPngBytesU32(stream.pData + PNG_SIGNATURE_SIZE + 8);
    uint32_t height = sPngBytesU32(stream.pData + PNG_SIGNATURE_SIZE + 12);
    if (width <= (uint32_t)PNG_MAX_SIDE && height <= (uint32_t)PNG_MAX_SIDE)
        return true;
    XDebugLogPrintf("PNG image of %u x %u refused because libpng reads at most %d columns and rows: %s", width,
                    height, PNG_MAX_SIDE, pReader->name);
    return false;
}

static bool sPngRead(PngReader* pReader)
{
    if (!sPngSizeIsReadable(pReader))
        return false;
    pReader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, (png_voidp)pReader->name, sPngError, sPngWarning);
    if (pReader->png == nullptr)
        return false;
    pReader->info = png_create_info_struct(pReader->png);
    bool read = false;
    if (pReader->info != nullptr)
    {
        png_set_read_fn(pReader->png, pReader, sPngReadData);
        png_set_user_limits(pReader->png, PNG_MAX_SIDE, PNG_MAX_SIDE);
        sPngSkipCompressedExtras(pReader->png);
        read = sPngReadGuarded(pReader);
    }
    png_destroy_read_struct(&pReader->png, &pReader->info, nullptr);
    return read;
}

static bool sPngDecodeToNewImage(const uint8_t* pBytes, int byteCount, const char* name, ImageSpec* pImage)
{
    PngReader reader = {nullptr, nullptr, {(uint8_t*)pBytes, 0, byteCount}, name, pImage, true};
    if (sPngRead(&reader))
        return true;
    ImageSpecFree(pImage);
    return false;
}

bool PngImportFileToImageSpec(ImageSpec* pImage, const char* path)
{
    return ImageFileDecode(path, pImage, sPngDecodeToNewImage);
}

bool PngImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name)
{
    static int sPerfSlot = -1;
    PerfEvent perf("PngImportBitsToImageSpec", "", &sPerfSlot);
    PngReader reader = {nullptr, nullptr, {(uint8_t*)pBytes, 0, byteCount}, name, pImage, false};
    return sPngRead(&reader);
}

// ---- Writing ----

struct PngWriter
{
    png_structp png;
    png_infop info;
    PngMemoryStream stream;
    const ImageSpec* pImage;
    png_bytepp ppRows;
};

// The encoding can outgrow the raw image (noise compresses badly): the buffer doubles.
static void sPngGrow(png_structp png, PngMemoryStream* pStream, size_t length)
{
    int64_t needed = (int64_t)pStream->currentOffset + (int64_t)length;
    int64_t capacity = needed > 2 * (int64_t)pStream->dataLen ? needed : 2 * (int64_t)pStream->dataLen;
    capacity = capacity < IMAGE_MAX_BYTES ? capacity : IMAGE_MAX_BYTES;
    if (needed > capacity)
    {
        char message[96];
        snprintf(message, sizeof(message), "the encoding is larger than the %lld bytes a stored image may hold",
                 (long long)IMAGE_MAX_BYTES);
        png_error(png, message);
    }
    uint8_t* pData = (uint8_t*)XMalloc((int)capacity);
    memcpy(pData, pStream->pData, (size_t)pStream->currentOffset);
    XFree(pStream->pData);
    pStream->pData = pData;
    pStream->dataLen = (int32_t)capacity;
}

static void sPngWriteData(png_structp png, png_bytep pIn, size_t length)
{
    PngMemoryStream* pStream = (PngMemoryStream*)png_get_io_ptr(png);
    if (length > (size_t)(pStream->dataLen - pStream->currentOffset))
        sPngGrow(png, pStream, length);
    memcpy(pStream->pData + pStream->currentOffset, pIn, length);
    pStream->currentOffset += (int32_t)length;
}

static void sPngFlush(png_structp) {}

static bool sPngWriteGuarded(PngWriter* pWriter)
{
    if (setjmp(png_jmpbuf(pWriter->png)))
        return false;
    const ImageSpec* pImage = pWriter->pImage;
    bool alpha = pImage->format == TEXTUREFORMAT_ARGB8888;
    png_set_IHDR(pWriter->png, pWriter->info, (png_uint_32)pImage->width, (png_uint_32)pImage->height, 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_write_fn(pWriter->png, &pWriter->stream, sPngWriteData, sPngFlush);
    png_set_rows(pWriter->png, pWriter->info, pWriter->ppRows);
    int transforms = PNG_TRANSFORM_BGR | (alpha ? 0 : PNG_TRANSFORM_STRIP_FILLER_AFTER);
    png_write_png(pWriter->png, pWriter->info, transforms, nullptr);
    return true;
}

static bool sPngWrite(PngWriter* pWriter)
{
    pWriter->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, (png_voidp)kPngWriterName, sPngError, sPngWarning);
    if (pWriter->png == nullptr)
    {
        XDebugPrintf("PNG writing failed: libpng could not start");
        return false;
    }
    pWriter->info = png_create_info_struct(pWriter->png);
    bool written = pWriter->info != nullptr && sPngWriteGuarded(pWriter);
    png_destroy_write_struct(&pWriter->png, &pWriter->info);
    return written;
}

// The rows are read where they lie: libpng transforms a copy of each.
static png_bytepp sPngRowTable(const ImageSpec* pImage)
{
    png_bytepp ppRows = (png_bytepp)XMalloc(pImage->height * (int)sizeof(png_bytep));
    for (int row = 0; row < pImage->height; row++)
        ppRows[row] = pImage->pImage + (size_t)row * pImage->pitch;
    return ppRows;
}

bool PngWriteImageSpecToBits(const ImageSpec* pImage, DefTextureImage* pOut)
{
    *pOut = DefTextureImage{};
    if (pImage->format != TEXTUREFORMAT_ARGB8888 && pImage->format != TEXTUREFORMAT_ARGB0888)
    {
        XDebugPrintf("PNG writing needs ARGB8888 or ARGB0888 pixels, not format %d", pImage->format);
        return false;
    }
    int64_t rawSize = TextureFormatImageSize64(pImage->width, pImage->height, pImage->format);
    int capacity = (int)(rawSize < 256 ? 256 : rawSize);
    PngWriter writer = {nullptr, nullptr, {(uint8_t*)XMalloc(capacity), 0, capacity}, pImage, sPngRowTable(pImage)};
    bool written = sPngWrite(&writer);
    XFree(writer.ppRows);
    if (!written)
    {
        XFree(writer.stream.pData);
        return false;
    }
    pOut->imageSize = writer.stream.currentOffset;
    pOut->pImage = writer.stream.pData;
    return true;
}

bool PngWriteImageSpecToFile(const ImageSpec* pImage, const char* path)
{
    DefTextureImage encoded;
    if (!PngWriteImageSpecToBits(pImage, &encoded))
        return false;
    // A file that already holds the image keeps its time, so nothing built from it looks stale.
    bool written = XFileReplaceWithBytesKeepingSame(path, encoded.pImage, (size_t)encoded.imageSize);
    XFree(encoded.pImage);
    return written;
}
