/*
 * Works out how many bytes a stored image takes from its width, height and format. A table gives
 * the bytes per pixel or per block, the pitch and row functions build on it, and the image size is
 * pitch times rows. The sums are done in 64 bits, and the int forms assert that the result fits.
 */
#include "TextureFormat.h"

#include "core/XAssert.h"

#include <climits>
#include <cstdint>

// By format: bytes per pixel of an uncompressed format, bytes per block of a compressed one.
struct TextureFormatRow
{
    int8_t bytes;
    bool compressed;
};

// Indexed by the TextureFormat value, so the rows must stay in enum order; a row missing at the
// end would be zero-filled without an error.
static const TextureFormatRow sTextureFormatRows[TEXTUREFORMAT_COUNT] = {
    {0, false},                                                           // UNKNOWN
    {4, false}, {4, false}, {4, false}, {4, false}, {3, false},           // ARGB8888 .. RGB888
    {2, false}, {2, false}, {2, false}, {2, false},                       // ARGB4444 .. RGB565
    {1, false}, {1, false}, {1, false},                                   // A8, L8, P8
    {8, true}, {8, true}, {16, true}, {16, true}, {16, true}, {16, true}, // DXT1 .. DXT5
    {4, false}, {3, false},                                               // BGRA8888, BGR888
};

bool TextureFormatIsValid(int format)
{
    return format > TEXTUREFORMAT_UNKNOWN && format < TEXTUREFORMAT_COUNT;
}

int TextureFormatBytesPerPixel(int format)
{
    XASSERT(TextureFormatIsValid(format) && !sTextureFormatRows[format].compressed);
    return sTextureFormatRows[format].bytes;
}

// Relies on DXT1 to DXT5 being contiguous in the enum.
bool TextureFormatIsCompressed(int format)
{
    return format >= TEXTUREFORMAT_DXT1 && format <= TEXTUREFORMAT_DXT5;
}

int TextureFormatCompressedBlockSize(int format)
{
    XASSERT(TextureFormatIsCompressed(format));
    return sTextureFormatRows[format].bytes;
}

static int64_t sTextureFormatPitch64(int width, int format)
{
    // A partial block is dropped: DXT1 at width 10 gives 10 / 4 = 2 blocks of 8 bytes, so 16.
    if (TextureFormatIsCompressed(format))
        return (int64_t)(width / 4 > 1 ? width / 4 : 1) * TextureFormatCompressedBlockSize(format);
    int64_t rowBytes = (int64_t)width * TextureFormatBytesPerPixel(format);
    return rowBytes > 4 ? rowBytes : 4;
}

int TextureFormatPitch(int width, int format)
{
    int64_t pitch = sTextureFormatPitch64(width, format);
    XASSERT(pitch <= INT_MAX);
    return (int)pitch;
}

int TextureFormatRows(int height, int format)
{
    if (!TextureFormatIsCompressed(format))
        return height;
    XASSERT(height > 0);
    return height / 4 > 1 ? height / 4 : 1;
}

// Saturates instead of wrapping: the largest claims of a file would pass 64 bits.
int64_t TextureFormatImageSize64(int width, int height, int format)
{
    int64_t rows = TextureFormatRows(height, format);
    int64_t pitch = sTextureFormatPitch64(width, format);
    // The pitch is at least 4 even for width 0, so this never divides by zero.
    return rows > INT64_MAX / pitch ? INT64_MAX : rows * pitch;
}

int TextureFormatImageSize(int width, int height, int format)
{
    int64_t size = TextureFormatImageSize64(width, height, format);
    XASSERT(size <= INT_MAX);
    return (int)size;
}
