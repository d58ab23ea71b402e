// DDS files: DXT1 to DXT5 and the common uncompressed RGB, luminance and alpha formats, with their
// mip levels, the six faces of a cube or the slices of a volume, read without a graphics device.
#pragma once

#include "Image.h"

#include <cstdint>

// What a DDS file holds; the pixels stay in the file's bytes.
struct DdsImage
{
    const uint8_t* pBytes;                   // the whole file
    int width;                               // of the top level
    int height;
    int depth;                               // volume slices of the top level; 1 for other files
    int format;                              // TextureFormat
    int mipLevelCount;                       // per face
    int faceCount;                           // 6 for a cube, else 1
    bool volume;
};

// False, with a message naming the file, when the bytes are not a DDS file this reader takes or do
// not hold every level they claim. Mipmapped volumes deeper than one slice are refused.
bool DdsReadBits(const uint8_t* pBytes, int byteCount, const char* name, DdsImage* pImage);
// One level of a face (cube: 0 to 5 in the file's order +X, -X, +Y, -Y, +Z, -Z) or a volume slice,
// as a view into the file: the file's format, tightly pitched (for compressed formats the pitch of
// a row of blocks).
ImageSpec DdsGetLevel(const DdsImage* pImage, int face, int slice, int level);
