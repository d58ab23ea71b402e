// TGA images: uncompressed true-colour (16, 24 or 32 bits) and grey (8 bits) files, read as
// TEXTUREFORMAT_ARGB0555, TEXTUREFORMAT_ARGB0888 (widened), TEXTUREFORMAT_ARGB8888 or
// TEXTUREFORMAT_L8. Colour-mapped files are recognised (TEXTUREFORMAT_P8) but not read.
#pragma once

#include <cstdint>

struct ImageSpec;

bool TGAImportTextureSpecs(const char* path, int* pFormat, int* pWidth, int* pHeight);
// At most the limits' columns and rows go to the destination, rows pitch bytes apart.
bool TGAImportTexture(const char* path, uint8_t* pDest, int pitch, int widthLimit, int heightLimit);
bool TGAImportFileToImageSpec(ImageSpec* pImage, const char* path);   // allocates
// The same from bytes in memory; the name is for messages.
bool TGAImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name);
