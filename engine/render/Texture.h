// Textures: asset definitions describing an image whose bytes stay in the asset's file until the
// device texture is made on first use, atlas links, memory textures and render targets.
#pragma once

#include "TextureFormat.h"

#include "math/Rect.h"
#include "math/Vector.h"

#include <cstdint>

struct ImageSpec;
struct Texture;
struct XAsset;

typedef uint32_t GraphicsHandle;             // as the graphics interface's; 0 is none

void TextureInitForApp();
void TextureDisposeForApp();

Texture* TextureGetDef(XAsset* pTexture);                    // loads on demand
Vec2 TextureGetSize(XAsset* pTexture);                       // pixels of mip level 0; 0 × 0 without data
// Cell (x, y) of the texture cut into numCols × numRows equal cells, in pixels.
RectF* TextureSourceRectFromStrip(RectF* pOut, XAsset* pTexture, int x, int y, int numCols, int numRows);
XAsset* TextureAssetFromName(const char* name);              // name + ".texture"

// The device texture to draw with: the atlas page's when the texture lives on one, else its own,
// made on first use. 0 (nothing drawn) without usable data or when the device could not make it;
// the making is tried again at the next use.
GraphicsHandle TextureGetTextureBuffer(XAsset* pTexture);
GraphicsHandle TextureCreateTextureBuffer(XAsset* pTexture);   // a new handle, or 0
// Fills one image of an existing device texture from the stored data; on failure it is cleared.
void TextureLoad(XAsset* pTexture, GraphicsHandle texture, int face, int mip);
void TextureReloadDynamicTexture(XAsset* pTexture);          // every image again, or makes the buffer
bool TextureHasTextureBuffer(XAsset* pTexture);
void TextureReleaseTextureBuffer(Texture* pDefTexture);
void TextureReleaseAllTextureBuffers();                      // of every loaded texture; made again on use

// A new ARGB8888 copy of the texture's single image, which the caller frees with
// TextureFreeImageData; false, with a message, when it cannot be had.
bool TextureGetImageData(XAsset* pTexture, ImageSpec* pSpec);
void TextureFreeImageData(uint8_t** ppBits);
// The ARGB8888 pixels (words 0xAARRGGBB), made on first call and kept until the data is freed;
// null when the image cannot be had.
const uint32_t* TextureGetBitsRgbaI(XAsset* pTexture);

// Memory assets that live until the program ends. A memory texture borrows the caller's pixels,
// which must outlive it; a render target has no images.
XAsset* TextureCreateMemoryTexture(int width, int height, int imageSize, int texFormat, void* pBits);
XAsset* TextureCreateRenderTarget(int width, int height, int texFormat);
// One of one level whose device texture is the given one, made elsewhere; it has no stored images.
XAsset* TextureCreateAttached(int width, int height, int texFormat, GraphicsHandle texture);

// Maps count UV pairs into the atlas page that holds the texture; false (the UVs stay the
// texture's own) when it is on none. A link the atlas no longer holds is reloaded once per load.
bool TextureAtlasRemapUVs(XAsset* pTexture, const Vec2* pUVsIn, Vec2* pUVsOut, int count);
// Reloads a link the atlas no longer holds now, as the texture's first draw would.
void TextureCheckAtlas(XAsset* pTexture);
