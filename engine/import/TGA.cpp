/*
 * Decodes uncompressed TGA images from a file or from memory. The public functions hand one reader
 * table to the shared image code, which calls back for the size or the pixels. Both callbacks
 * parse the header through the same function, so they agree on the format.
 */
#include "TGA.h"

#include "Image.h"

#include "core/XLog.h"
#include "render/TextureFormat.h"

constexpr int TGA_HEADER_SIZE = 18;
// When this bit is clear the rows run bottom to top and are flipped while copying.
constexpr int TGA_ORIGIN_TOP = 0x20;         // image descriptor: rows stored top to bottom

// The header fields the reader uses.
struct TGAHeader
{
    int idLength;
    int imageType;
    int colorMapLength;
    int width;
    int height;
    int bPixelDepth;
    int descriptor;
};

static bool sTGAReadHeader(const uint8_t* p, int byteCount, const char* name, TGAHeader* pHeader)
{
    // Checked first because the fields are read at fixed offsets up to byte 17.
    if (byteCount < TGA_HEADER_SIZE)
    {
        XDebugPrintf("failed to read tga file: %s", name);
        return false;
    }
    *pHeader = TGAHeader{p[0], p[2], ImageBytesU16(p + 5), ImageBytesU16(p + 12), ImageBytesU16(p + 14), p[16], p[17]};
    return true;
}

static int sTGAFormat(const TGAHeader& header)
{
    // Colour-mapped and grey images are accepted with 8 bits per pixel and no other depth. The
    // caller has already limited the type to 1, 2 or 3.
    if (header.imageType != 2)
        return header.bPixelDepth != 8 ? TEXTUREFORMAT_UNKNOWN
                                       : (header.imageType == 1 ? TEXTUREFORMAT_P8 : TEXTUREFORMAT_L8);
    switch (header.bPixelDepth)
    {
    case 16: return TEXTUREFORMAT_ARGB0555;
    case 24: return TEXTUREFORMAT_ARGB0888;
    case 32: return TEXTUREFORMAT_ARGB8888;
    default: return TEXTUREFORMAT_UNKNOWN;
    }
}

// Types 1 (colour-mapped), 2 (true colour) and 3 (grey); the run-length types are not read.
static bool sTGAReadSpecs(const uint8_t* pBytes, int byteCount, const char* name, TGAHeader* pHeader, int* pFormat)
{
    if (!sTGAReadHeader(pBytes, byteCount, name, pHeader))
        return false;
    if (pHeader->imageType < 1 || pHeader->imageType > 3)
    {
        XDebugPrintf("Unsupported tga image type %d (the uncompressed types 1 to 3 are read): %s", pHeader->imageType,
                     name);
        return false;
    }
    *pFormat = sTGAFormat(*pHeader);
    if (*pFormat == TEXTUREFORMAT_UNKNOWN)
        XDebugPrintf("Unsupported tga pixel depth %d for image type %d: %s", pHeader->bPixelDepth,
                     pHeader->imageType, name);
    return *pFormat != TEXTUREFORMAT_UNKNOWN;
}

static bool sTGAReadSize(const uint8_t* pBytes, int byteCount, const char* name, int* pFormat, int* pWidth,
                         int* pHeight)
{
    TGAHeader header;
    if (!sTGAReadSpecs(pBytes, byteCount, name, &header, pFormat))
        return false;
    *pWidth = header.width;
    *pHeight = header.height;
    return true;
}

// The pixels follow the header and the image ID; the file must hold them whole.
static bool sTGAReadPixels(const uint8_t* pBytes, int byteCount, const char* name, uint8_t* pDest, int pitch,
                           int widthLimit, int heightLimit)
{
    TGAHeader header;
    int format = 0;
    if (!sTGAReadSpecs(pBytes, byteCount, name, &header, &format))
        return false;
    // A colour map would lie between the image ID and the pixels, so the offset used below holds
    // only without one. Colour-mapped images therefore pass the size query but are refused here.
    if (header.colorMapLength != 0 || format == TEXTUREFORMAT_P8)
    {
        XDebugPrintf("tga files with a colour map are not supported: %s", name);
        return false;
    }
    int bytesPerPixel = header.bPixelDepth / 8;
    // Needs 64 bits: 65535 by 65535 pixels of 4 bytes are 17179344900 bytes.
    int64_t dataSize = (int64_t)header.width * header.height * bytesPerPixel;
    // A 2 by 2 image of 24 bits without an ID needs 18 + 0 + 12 = 30 bytes. Bytes beyond that are
    // ignored.
    if (TGA_HEADER_SIZE + header.idLength + dataSize > byteCount)
    {
        ImageReportCut(name, "pixel data", TGA_HEADER_SIZE + header.idLength + dataSize, byteCount);
        XDebugPrintf("failed to read tga data: %s", name);
        return false;
    }
    // The file packs these pixels in 3 bytes while the destination format is ARGB0888, so the
    // source needs a format of its own for the copy to convert.
    int storedFormat = bytesPerPixel == 3 ? TEXTUREFORMAT_RGB888 : format;
    // File rows have no padding, so the pitch is simply width times pixel size. The cast drops
    // const to fit ImageSpec; these are the source pixels of the copy.
    ImageSpec source = {(uint8_t*)pBytes + TGA_HEADER_SIZE + header.idLength, header.width, header.height,
                        header.width * bytesPerPixel, storedFormat};
    // Uses the caller's size limits and pitch, which may differ from the file's.
    ImageSpec dest = {pDest, widthLimit, heightLimit, pitch, format};
    ImageBufferCopyFileRows(&source, &dest, !(header.descriptor & TGA_ORIGIN_TOP));
    return true;
}

// The size callback comes first, then the pixel callback, then the messages for a failed open and
// a failed read.
static const ImageFileReader sTGAReader = {sTGAReadSize, sTGAReadPixels, "failed to open tga file",
                                           "failed to read tga file"};

bool TGAImportTextureSpecs(const char* path, int* pFormat, int* pWidth, int* pHeight)
{
    return ImageFileReadSpecs(sTGAReader, path, pFormat, pWidth, pHeight);
}

bool TGAImportTexture(const char* path, uint8_t* pDest, int pitch, int widthLimit, int heightLimit)
{
    return ImageFileReadPixels(sTGAReader, path, pDest, pitch, widthLimit, heightLimit);
}

bool TGAImportFileToImageSpec(ImageSpec* pImage, const char* path)
{
    return ImageFileImport(sTGAReader, pImage, path);
}

bool TGAImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name)
{
    return ImageBitsImport(sTGAReader, pImage, pBytes, byteCount, name);
}
