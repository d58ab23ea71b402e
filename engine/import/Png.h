// PNG images through libpng: decoding files and stored bytes into images, and encoding images.
#pragma once

#include <cstdint>

struct DefTextureImage;
struct ImageSpec;

// libpng reads at most this many columns and rows (its default limits): a file of more is
// refused, and a stored image is never made wider.
constexpr int PNG_MAX_SIDE = 1000000;

// RGB (and palettes without transparency) come out as TEXTUREFORMAT_ARGB0888 with the fourth
// byte 255; with alpha as TEXTUREFORMAT_ARGB8888; grey images are refused.
bool PngImportFileToImageSpec(ImageSpec* pImage, const char* path);   // allocates
// Into the image the caller prepared from the stored texture data: its size must be the file's
// (at most MAX_ROWS rows), its format one the file decodes to, its buffer present; all checked
// before any pixel is decoded. Messages name the bytes by name.
bool PngImportBitsToImageSpec(ImageSpec* pImage, const uint8_t* pBytes, int byteCount, const char* name);

// TEXTUREFORMAT_ARGB8888 (written with alpha) or TEXTUREFORMAT_ARGB0888 (written without the
// fourth byte). To memory the image entry takes a new XMalloc block; false leaves it empty.
bool PngWriteImageSpecToBits(const ImageSpec* pImage, DefTextureImage* pOut);
bool PngWriteImageSpecToFile(const ImageSpec* pImage, const char* path);   // replaced whole; left alone when it holds the bytes
