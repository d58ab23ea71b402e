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
    int32_t atlasKey;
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
