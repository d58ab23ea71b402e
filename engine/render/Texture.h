// Textures and texture formats.
#pragma once

void TextureInitForApp();
void TextureDisposeForApp();
