// Textures and texture formats.
#pragma once

#include "math/Vector.h"

enum TextureFormat
{
    TEXTUREFORMAT_UNKNOWN = 0,
    TEXTUREFORMAT_ARGB8888 = 1,
    TEXTUREFORMAT_ABGR8888 = 2,
    TEXTUREFORMAT_RGBA8888 = 3,
    TEXTUREFORMAT_ARGB0888 = 4,
    TEXTUREFORMAT_RGB888 = 5,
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
    TEXTUREFORMAT_BGRA8888 = 19,
    TEXTUREFORMAT_BGR888 = 20,
    TEXTUREFORMAT_COUNT = 21
};

struct XAsset;

void TextureInitForApp();
void TextureDisposeForApp();
bool TextureFormatIsCompressed(int texFormat);             // DXT1 to DXT5
int TextureFormatPitch(int width, int texFormat);          // bytes per row; compressed: per row of 4×4 blocks
int TextureFormatImageSize(int width, int height, int texFormat);
// The texture's device buffer, made on first use; 0 when none could be made.
unsigned TextureGetTextureBuffer(XAsset* pTexture);
Vec2 TextureGetSize(XAsset* pTexture);   // pixels of mip level 0
