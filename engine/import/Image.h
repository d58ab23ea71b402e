// The image record every importer and maker passes pixels in, one pixel of any uncompressed format
// in and out of a neutral colour, and the copies between buffers and formats.
#pragma once

#include "render/Color.h"

#include <cstdint>

// Owns nothing: whoever fills pImage allocates it with XMalloc; whoever is handed it frees it or
// passes it on. Rows run top to bottom.
struct ImageSpec
{
    uint8_t* pImage;                         // first byte of the top row
    int32_t width;
    int32_t height;
    int32_t pitch;                           // bytes from one row's start to the next; at least the row's own
    int32_t format;                          // TextureFormat
};

// The largest block XMalloc hands out: images that claim more are refused.
constexpr int64_t IMAGE_MAX_BYTES = 99999999;
// The stored-bytes readers (PNG and JPEG) and the JPEG file reader keep to this many rows.
constexpr int MAX_ROWS = 2048;

// False with a message naming the source when the image is empty or larger than IMAGE_MAX_BYTES.
bool ImageSizeIsAcceptable(int width, int height, int format, const char* name);
// A buffer for an image of the size the source claims, tightly pitched; false with a message
// naming the source when the image is empty or larger than IMAGE_MAX_BYTES.
bool ImageSpecAllocate(ImageSpec* pSpec, int width, int height, int format, const char* name);
void ImageSpecFree(ImageSpec* pSpec);        // frees the buffer and clears the pointer

// True for the formats the two below convert: uncompressed and not palette indices.
bool ImageFormatHasPixels(int format);
ColorRgbaI ImagePixelToRgba(const uint8_t* pPixel, int format);
void ImageRgbaToPixel(ColorRgbaI color, uint8_t* pPixel, int format);

// Source row r goes to destination row rows - 1 - r; the buffers must differ.
void ImageBufferFlipCopy(const uint8_t* pSourceBuffer, int sourcePitch, uint8_t* pDestBuffer, int destPitch,
                         int rowBytes, int rows);
// The same walk, each B, G, R row widened to B, G, R, 255.
void ImageBufferFlipCopy24BitTo32Bit(const uint8_t* pSourceBuffer, int sourcePitch, uint8_t* pDestBuffer,
                                     int destPitch, int width, int rows);
void ImageRow24BitTo32Bit(const uint8_t* pSourceRow, uint8_t* pDestRow, int width);
// The rectangle both images cover, converted pixel by pixel unless the formats store alike. The
// caller sets the destination's buffer, pitch and format.
void ImageBufferCopyToNewFormat(const ImageSpec* pSourceSpec, const ImageSpec* pDestSpec);
// A file's rows of pixels (the source's format as stored: TEXTUREFORMAT_RGB888 for B, G, R) into
// an image, over the rectangle both cover: bottom-up rows flipped, B, G, R widened to 4 bytes.
void ImageBufferCopyFileRows(const ImageSpec* pSourceSpec, const ImageSpec* pDestSpec, bool bottomUp);
// Into a new tightly pitched buffer of the format; the old one is freed. False, with a message and
// the image unchanged, when the new buffer would be too large.
bool ImageBufferConvertToFormat(ImageSpec* pSpec, int format);

// The line for a file whose header places a part of it past its end: "<name> is cut short: its
// <what> runs to byte <end>, the file holds <byteCount>".
void ImageReportCut(const char* name, const char* what, int64_t end, int64_t byteCount);

// Little-endian fields of file headers.
uint16_t ImageBytesU16(const uint8_t* pBytes);
uint32_t ImageBytesU32(const uint8_t* pBytes);

// A reader of a small uncompressed image file, given over the file's bytes: the format and size
// it claims, then its pixels into a destination (at most the limits' columns and rows, rows pitch
// bytes apart). Both log their refusals with the name.
struct ImageFileReader
{
    bool (*readSpecs)(const uint8_t* pBytes, int byteCount, const char* name, int* pFormat, int* pWidth,
                      int* pHeight);
    bool (*readPixels)(const uint8_t* pBytes, int byteCount, const char* name, uint8_t* pDest, int pitch,
                       int widthLimit, int heightLimit);
    const char* openFailure;                 // "failed to open tga file"
    const char* readFailure;                 // "failed to read tga file"
};

// The reader over a file, read whole first.
bool ImageFileReadSpecs(const ImageFileReader& reader, const char* path, int* pFormat, int* pWidth, int* pHeight);
bool ImageFileReadPixels(const ImageFileReader& reader, const char* path, uint8_t* pDest, int pitch,
                         int widthLimit, int heightLimit);
// Into a new buffer of the whole image; palette images (TEXTUREFORMAT_P8) are refused.
bool ImageFileImport(const ImageFileReader& reader, ImageSpec* pImage, const char* path);
bool ImageBitsImport(const ImageFileReader& reader, ImageSpec* pImage, const uint8_t* pBytes, int byteCount,
                     const char* name);

// A whole file in a new XMalloc block (null for an empty file).
enum ImageFileResult
{
    IMAGE_FILE_READ = 0,
    IMAGE_FILE_CANT_OPEN = 1,
    IMAGE_FILE_CANT_READ = 2,                // a read error, or larger than IMAGE_MAX_BYTES
};
ImageFileResult ImageFileRead(const char* path, uint8_t** ppBytes, int* pSize);
// A decoder of a whole file's bytes into a new image it allocates; on failure nothing stays allocated.
typedef bool (*ImageDecodeFunc)(const uint8_t* pBytes, int byteCount, const char* name, ImageSpec* pImage);
// The file read whole, then decoded; false, without a message, when it cannot be read.
bool ImageFileDecode(const char* path, ImageSpec* pImage, ImageDecodeFunc decode);
