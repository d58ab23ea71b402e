// Textures and texture formats.
#pragma once

#include "math/Vector.h"

struct XAsset;

void TextureInitForApp();
void TextureDisposeForApp();
Vec2 TextureGetSize(XAsset* pTexture);   // pixels of mip level 0
