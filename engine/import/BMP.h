// BMP images: uncompressed 24- and 32-bit files (and 32-bit files with the standard bit fields),
// bottom-up or top-down, read as TEXTUREFORMAT_ARGB0888 (widened) or TEXTUREFORMAT_ARGB8888.
// 8-bit palette files are recognised (TEXTUREFORMAT_P8) but not read.
#pragma once

#include <cstdint>

struct ImageSpec;

bool BMPImportTextureSpecs(const char* path, int* pFormat, int* pWidth, int* pHeight);
// At most the limits' columns and rows go to the destination, rows pitch bytes apart.
bool BMPImportTexture(const char* path, uint8_t* pDest, int pitch, int widthLimit, int heightLimit);
bool BMPImportFileToImageSpec(ImageSpec* pImage, const char* path);   // allocates
// The same from bytes in memory; the name is for messages.
bool BMPImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name);
