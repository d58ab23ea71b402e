// Texture formats and their storage rules: bytes per pixel or per compressed block, and the pitch,
// rows and size of a stored image, so that every importer, maker and loader sizes images alike.
#pragma once

#include <cstdint>

// Stored in texture definitions, by name in their text form.
enum TextureFormat
{
    TEXTUREFORMAT_UNKNOWN = 0,
    TEXTUREFORMAT_ARGB8888 = 1,              // memory B, G, R, A
    TEXTUREFORMAT_ABGR8888 = 2,              // R, G, B, A
    TEXTUREFORMAT_RGBA8888 = 3,              // A, B, G, R
    TEXTUREFORMAT_ARGB0888 = 4,              // B, G, R, unused
    TEXTUREFORMAT_RGB888 = 5,                // B, G, R
    TEXTUREFORMAT_ARGB4444 = 6,
    TEXTUREFORMAT_ARGB1555 = 7,
    TEXTUREFORMAT_ARGB0555 = 8,
    TEXTUREFORMAT_RGB565 = 9,
    TEXTUREFORMAT_A8 = 10,
    TEXTUREFORMAT_L8 = 11,
    TEXTUREFORMAT_P8 = 12,
    TEXTUREFORMAT_DXT1 = 13,
    TEXTUREFORMAT_DXT1ALPHA = 14,
    TEXTUREFORMAT_DXT2 = 15,
    TEXTUREFORMAT_DXT3 = 16,
    TEXTUREFORMAT_DXT4 = 17,
    TEXTUREFORMAT_DXT5 = 18,
    TEXTUREFORMAT_BGRA8888 = 19,             // A, R, G, B
    TEXTUREFORMAT_BGR888 = 20,               // R, G, B
    TEXTUREFORMAT_COUNT = 21
};

bool TextureFormatIsValid(int format);                // 1 to 20
int TextureFormatBytesPerPixel(int format);           // uncompressed formats only
bool TextureFormatIsCompressed(int format);           // DXT1 to DXT5
int TextureFormatCompressedBlockSize(int format);     // bytes per 4 × 4 block; compressed formats only
// Bytes of one stored row: at least 4, not rounded up to a multiple of 4; for a compressed format
// a row of blocks, width / 4 rounded down (at least one).
int TextureFormatPitch(int width, int format);
int TextureFormatRows(int height, int format);        // stored rows; block rows for a compressed format
// Both of the image's size: the int form for sizes already known to fit (asserted), the wide
// form for checking the sizes that files claim.
int TextureFormatImageSize(int width, int height, int format);
int64_t TextureFormatImageSize64(int width, int height, int format);
