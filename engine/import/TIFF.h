// TIFF images: little-endian baseline files holding one uncompressed image in strips of 8-bit
// samples, 1, 3 or 4 per pixel, read as TEXTUREFORMAT_L8, TEXTUREFORMAT_RGB888 or
// TEXTUREFORMAT_ARGB8888 with the samples put in the format's byte order.
#pragma once

#include <cstdint>

struct ImageSpec;

constexpr int TIFF_MAX_STRIPS = 128;

// The image's format and size, and with a buffer wanted its pixels in a new XMalloc block at the
// format's pitch (TextureFormatPitch). Refusals go to the debugger output with the path.
bool TIFFReadFile(const char* path, int* pFormat, int* pWidth, int* pHeight, uint8_t** ppBuffer);
bool TIFFImportFileToImageSpec(ImageSpec* pImage, const char* path);   // allocates
// The same from bytes in memory; the name is for messages.
bool TIFFImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name);
