/*
 * Checks BMP headers and copies the pixel rows into a caller's buffer. The work sits in two
 * callbacks, one for format and size and one for pixels, which sBMPReader passes to the shared
 * Image functions behind the four public entry points. Each callback parses the headers afresh
 * through sBMPReadSpecs, so neither depends on the other having run. A palette file passes the
 * size callback and fails in the pixel one.
 */
#include "BMP.h"

#include "Image.h"

#include "core/XLog.h"
#include "render/TextureFormat.h"

#include <climits>

constexpr int BMP_FILE_HEADER_SIZE = 14;
constexpr int BMP_INFO_HEADER_SIZE = 40;
constexpr int BMP_HEADERS_SIZE = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE;
constexpr int BMP_MASKS_SIZE = 12;           // red, green and blue masks after the 40-byte header
constexpr uint32_t BMP_RGB = 0;              // compression: none
constexpr uint32_t BMP_BITFIELDS = 3;        // compression: none, channels named by masks

// The header fields the reader uses; a negative height in the file means top-down rows.
struct BMPHeader
{
    uint32_t bfOffBits;
    int width;
    // Kept without its sign, which moves to topDown: -480 in the file gives 480 and true.
    int height;
    bool topDown;
    int bitCount;
    uint32_t compression;
};

// Returns false so that a caller can report and fail in one statement.
static bool sBMPFail(const char* what, const char* name)
{
    XDebugPrintf("%s: %s", what, name);
    return false;
}

static bool sBMPReadHeaders(const uint8_t* p, int byteCount, const char* name, BMPHeader* pHeader)
{
    // Must come first: the fields below are read at fixed offsets inside these 54 bytes.
    if (byteCount < BMP_HEADERS_SIZE)
        return sBMPFail("failed to read bmp file", name);
    if (p[0] != 'B' || p[1] != 'M')
        return sBMPFail("not a bmp file", name);
    int32_t height = (int32_t)ImageBytesU32(p + 22);
    // This one value has no positive counterpart in an int, so the negation below could not
    // represent it.
    if (height == INT32_MIN)
        return sBMPFail("failed to read bmp file", name);
    *pHeader = BMPHeader{ImageBytesU32(p + 10), (int32_t)ImageBytesU32(p + 18), height < 0 ? -height : height,
                         height < 0, ImageBytesU16(p + 28), ImageBytesU32(p + 30)};
    return true;
}

// 32-bit bit fields are accepted when they name the channels where uncompressed files keep them.
static bool sBMPCheckCompression(const uint8_t* pBytes, int byteCount, const char* name, const BMPHeader& header)
{
    if (header.compression == BMP_RGB)
        return true;
    const uint8_t* pMasks = pBytes + BMP_HEADERS_SIZE;
    // The masks occupy bytes 54 to 65. The size test stands before the reads in the chain, so a
    // file ending at its headers is refused without touching them.
    bool standard = header.compression == BMP_BITFIELDS && header.bitCount == 32 &&
                    byteCount >= BMP_HEADERS_SIZE + BMP_MASKS_SIZE && ImageBytesU32(pMasks) == 0x00FF0000 &&
                    ImageBytesU32(pMasks + 4) == 0x0000FF00 && ImageBytesU32(pMasks + 8) == 0x000000FF;
    if (!standard)
        XDebugPrintf("Unsupported bmp compression %u: %s", header.compression, name);
    return standard;
}

static bool sBMPReadSpecs(const uint8_t* pBytes, int byteCount, const char* name, BMPHeader* pHeader, int* pFormat)
{
    if (!sBMPReadHeaders(pBytes, byteCount, name, pHeader))
        return false;
    switch (pHeader->bitCount)
    {
    case 8: *pFormat = TEXTUREFORMAT_P8; break;
    // This is the format handed to the caller, not the stored one: three bytes per pixel in the
    // file become four.
    case 24: *pFormat = TEXTUREFORMAT_ARGB0888; break;
    case 32: *pFormat = TEXTUREFORMAT_ARGB8888; break;
    default:
        XDebugPrintf("Unsupported RGB BMP bit depth: %d (8, 24 and 32 are read): %s", pHeader->bitCount, name);
        return false;
    }
    return sBMPCheckCompression(pBytes, byteCount, name, *pHeader);
}

// Width and height are set only on success; the format may already be set when the compression is
// refused.
static bool sBMPReadSize(const uint8_t* pBytes, int byteCount, const char* name, int* pFormat, int* pWidth,
                         int* pHeight)
{
    BMPHeader header;
    if (!sBMPReadSpecs(pBytes, byteCount, name, &header, pFormat))
        return false;
    *pWidth = header.width;
    *pHeight = header.height;
    return true;
}

// Rows padded to 4 bytes from bfOffBits on, which the file must hold whole.
static bool sBMPReadPixels(const uint8_t* pBytes, int byteCount, const char* name, uint8_t* pDest, int pitch,
                           int widthLimit, int heightLimit)
{
    BMPHeader header;
    int format = 0;
    if (!sBMPReadSpecs(pBytes, byteCount, name, &header, &format))
        return false;
    if (format == TEXTUREFORMAT_P8)
    {
        XDebugPrintf("Unsupported bmp RGB bit depth: %d (its palette is not read): %s", header.bitCount, name);
        return false;
    }
    // Rounds the bits of a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 +
    // 31) / 32 * 4 = 12 bytes, 3 of them padding. The 64-bit product matters because a width of
    // 100000000 at 24 bits already passes an int.
    int64_t sourcePitch = ((int64_t)header.width * header.bitCount + 31) / 32 * 4;
    int64_t end = (int64_t)header.bfOffBits + sourcePitch * header.height;
    // A negative width would make end meaningless, so it fails below without a report of missing
    // bytes.
    if (header.width >= 0 && end > byteCount)
        ImageReportCut(name, "pixel data", end, byteCount);
    if (header.width < 0 || end > byteCount)
        return sBMPFail("failed to read bmp data", name);
    // Source and destination formats differ for 24-bit files, where the row copy has to widen each
    // pixel; 32-bit files keep the same format on both sides.
    int storedFormat = header.bitCount == 24 ? TEXTUREFORMAT_RGB888 : format;
    ImageSpec source = {(uint8_t*)pBytes + header.bfOffBits, header.width, header.height, (int)sourcePitch,
                        storedFormat};
    // The limits stand in as the destination's size, so the copy is bounded by them and not by the
    // file's dimensions.
    ImageSpec dest = {pDest, widthLimit, heightLimit, pitch, format};
    // True for bottom-up files, whose first stored row is the lowest of the image.
    ImageBufferCopyFileRows(&source, &dest, !header.topDown);
    return true;
}

// The size callback comes first, then the pixel callback, then the messages for a failed open and
// a failed read.
static const ImageFileReader sBMPReader = {sBMPReadSize, sBMPReadPixels, "failed to open bmp file",
                                           "failed to read bmp file"};

bool BMPImportTextureSpecs(const char* path, int* pFormat, int* pWidth, int* pHeight)
{
    return ImageFileReadSpecs(sBMPReader, path, pFormat, pWidth, pHeight);
}

bool BMPImportTexture(const char* path, uint8_t* pDest, int pitch, int widthLimit, int heightLimit)
{
    return ImageFileReadPixels(sBMPReader, path, pDest, pitch, widthLimit, heightLimit);
}

bool BMPImportFileToImageSpec(ImageSpec* pImage, const char* path)
{
    return ImageFileImport(sBMPReader, pImage, path);
}

// byteCount is the bound that the header, mask and pixel checks above compare against.
bool BMPImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name)
{
    return ImageBitsImport(sBMPReader, pImage, pBytes, byteCount, name);
}
