#include "Texture.h"

// Nothing to do until this module is built; the start-up and frame order already call it.
void TextureInitForApp() {}
void TextureDisposeForApp() {}

// No texture is loaded yet: every texture reads as empty, which draws nothing.
Vec2 TextureGetSize(XAsset*)
{
    return Vec2{0.0f, 0.0f};
}
