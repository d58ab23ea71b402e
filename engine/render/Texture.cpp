#include "Texture.h"

#include "core/XAssert.h"

// Nothing to do until this module is built; the start-up and frame order already call it.
void TextureInitForApp() {}
void TextureDisposeForApp() {}

// Device buffers come with the texture module: until then a texture has none.
unsigned TextureGetTextureBuffer(XAsset*)
{
    return 0;
}

// Bytes per pixel, or for compressed formats bytes per 4×4 block; indexed by format.
static const int kFormatBytes[TEXTUREFORMAT_COUNT] = {
    0, 4, 4, 4, 4, 3, 2, 2, 2, 2, 1, 1, 1, 8, 8, 16, 16, 16, 16, 4, 3,
};

static int sFormatBytes(int texFormat)
{
    XASSERT(texFormat > TEXTUREFORMAT_UNKNOWN && texFormat < TEXTUREFORMAT_COUNT);
    return kFormatBytes[texFormat];
}

bool TextureFormatIsCompressed(int texFormat)
{
    return texFormat >= TEXTUREFORMAT_DXT1 && texFormat <= TEXTUREFORMAT_DXT5;
}

int TextureFormatPitch(int width, int texFormat)
{
    if (TextureFormatIsCompressed(texFormat))
        return (width + 3) / 4 * sFormatBytes(texFormat);
    return width * sFormatBytes(texFormat);
}

int TextureFormatImageSize(int width, int height, int texFormat)
{
    int rows = TextureFormatIsCompressed(texFormat) ? (height + 3) / 4 : height;
    return TextureFormatPitch(width, texFormat) * rows;
}

// No texture is loaded yet: every texture reads as empty, which draws nothing.
Vec2 TextureGetSize(XAsset*)
{
    return Vec2{0.0f, 0.0f};
}
