// JPEG images through libjpeg: decoding files and stored bytes into images. Three-component
// images only; they come out as TEXTUREFORMAT_ARGB0888 with the fourth byte 255.
#pragma once

#include <cstdint>

struct ImageSpec;

// libjpeg decodes each scan of a progressive image over the whole image before the first row comes
// out, however few bytes the scan holds: a file of more scans is refused. Encoders write about 10.
constexpr int JPG_MAX_SCANS = 100;

bool JpgImportFileToImageSpec(ImageSpec* pImage, const char* path);   // allocates
// Into the image the caller prepared from the stored texture data: its size must be the file's
// (at most MAX_ROWS rows) and its buffer present, checked before any pixel is decoded. Messages
// name the bytes by name.
bool JpgImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name);
