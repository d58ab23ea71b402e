// Texture assets: the image description and images (binary only), and the import settings.
#pragma once

#include "core/EnumTable.h"
#include "math/Vector.h"

#include <cstdint>

struct DefMap;
struct XAsset;

struct DefTextureImage
{
    int32_t imageSize;                       // bytes
    uint8_t* pImage;                         // hardware buffer: the pixels, or where to read them
};

// The keys a texture's atlasKey takes besides the key of a page: 0 is "not on a page".
constexpr int32_t ATLAS_KEY_RELEASED_FONT_TEXTURE = 1;   // a font layer texture whose glyphs moved
constexpr int32_t ATLAS_KEY_FIRST_STAMP = 2;     // page keys start here

struct DefTextureImportData
{
    int32_t width;
    int32_t height;
    int32_t mipLevelCount;                   // filled by the importer, kept by the binary form
    int32_t textureStorageEncoding;          // filled by the importer, kept by the binary form
    int32_t texFormat;                       // texture-format table
    int32_t textureType;                     // texture-type table
    int32_t mipMapGeneration;                // mip-generation table
    int32_t mipMapMinSize;
    XAsset* atlasTexture;                    // the atlas page holding this texture, or null
    int32_t atlasKey;                        // a page's key, or that of the page holding this texture
    Vec2I atlasOffset;                       // top-left pixel on the atlas page
    int32_t imageCount;
    DefTextureImage* pImages;                // image index = mip + face × mipLevelCount
};

struct Texture
{
    DefTextureImportData* pTextureImportData;
    // Run time only, owned by the texture module.
    int32_t textureBuffer;                   // device buffer handle, 0 until made
    void* rgbaBits;                          // cached pixel copy, null until asked for
};

// A texture's import settings (the side-car file of its source image).
struct DefTextureXMLImportSpec
{
    int32_t textureStorageEncoding;          // storage-encoding table
    int32_t textureFormat;                   // texture-format table
    int32_t mipMapGeneration;                // mip-generation table
    int32_t mipMapMinSize;
    int32_t textureType;                     // texture-type table
    int32_t jpgQuality;
};

// The texture formats by name, as settings files write them.
extern const EnumTableEntry gTextureFormatTable[];

extern DefMap* gpDefTextureXMLImportSpecDefMap;
extern DefMap* gpDefTextureImageDefMap;
extern DefMap* gpDefTextureImportDataDefMap;
extern DefMap* gpTextureDefMap;
