/*
 * Describes texture assets and their import settings. A Texture has one stored field, a pointer to
 * the imported data, which carries size, format, atlas placement and an array of images; each
 * image is a block of bytes flagged as a hardware buffer. The settings map stands apart but shares
 * the format, type and mip tables with the imported data, so an id means the same in both.
 */
#include "TextureSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "core/EnumTable.h"

// Not static, so other files can use the same ids and names. The first row and the closing row
// share id 0; the null name is what tells them apart.
const EnumTableEntry gTextureFormatTable[] = {
    {0, "UNKNOWN"}, {1, "ARGB8888"}, {2, "ABGR8888"}, {3, "RGBA8888"}, {4, "ARGB0888"}, {5, "RGB888"},
    {6, "ARGB4444"}, {7, "ARGB1555"}, {8, "ARGB0555"}, {9, "RGB565"}, {10, "A8"}, {11, "L8"}, {12, "P8"},
    {13, "DXT1"}, {14, "DXT1ALPHA"}, {15, "DXT2"}, {16, "DXT3"}, {17, "DXT4"}, {18, "DXT5"},
    {19, "BGRA8888"}, {20, "BGR888"}, {0, nullptr},
};

static const EnumTableEntry sTextureTypeTable[] = {
    {0, "Image"}, {1, "Cube"}, {2, "Volume"}, {0, nullptr},
};

static const EnumTableEntry sMipGenerationTable[] = {
    {0, "Auto"}, {1, "FromFile"}, {2, "No"}, {0, nullptr},
};

static const EnumTableEntry sStorageEncodingTable[] = {
    {0, "UNKNOWN"}, {1, "BMP"}, {2, "TGA"}, {3, "TIFF"}, {4, "DDS"}, {5, "JPG"}, {6, "PNG"}, {7, "GIF"},
    {8, "RawBits"}, {0, nullptr},
};

// Unset settings leave encoding and format at UNKNOWN and take mip generation FromFile, which is
// id 1 and not the first row, Auto.
static DefField sDefTextureXMLImportSpecFields[] = {
    DEF_ENUM(DefTextureXMLImportSpec, textureStorageEncoding, 0, sStorageEncodingTable),
    DEF_ENUM(DefTextureXMLImportSpec, textureFormat, 0, gTextureFormatTable),
    DEF_ENUM(DefTextureXMLImportSpec, mipMapGeneration, 1, sMipGenerationTable),
    DEF_INT(DefTextureXMLImportSpec, mipMapMinSize, 0),
    DEF_ENUM(DefTextureXMLImportSpec, textureType, 0, sTextureTypeTable),
    DEF_INT(DefTextureXMLImportSpec, jpgQuality, 0),
};
static DefMap sDefTextureXMLImportSpecDefMap = DefMapMake("DefTextureXMLImportSpec", sizeof(DefTextureXMLImportSpec),
                                                          sDefTextureXMLImportSpecFields);
DefMap* gpDefTextureXMLImportSpecDefMap = RegisterDefMapBeforeMain(&sDefTextureXMLImportSpecDefMap);

static DefField sDefTextureImageFields[] = {
    DefFlags(DEF_ARRAY(DefTextureImage, pImage, imageSize, "uint8"), DEF_FLAG_HW_BUFFER),
};
static DefMap sDefTextureImageDefMap = DefMapMake("DefTextureImage", sizeof(DefTextureImage), sDefTextureImageFields);
DefMap* gpDefTextureImageDefMap = RegisterDefMapBeforeMain(&sDefTextureImageDefMap);

// texFormat defaults to 1, ARGB8888, while the import settings default to UNKNOWN.
// textureStorageEncoding is a plain integer here though the settings use sStorageEncodingTable for
// it, so this map gives its number no name.
static DefField sDefTextureImportDataFields[] = {
    DEF_INT(DefTextureImportData, width, 0),
    DEF_INT(DefTextureImportData, height, 0),
    // Kept by the binary form outside the layout hash, which stays the one stored files carry.
    DefFlags(DEF_INT(DefTextureImportData, mipLevelCount, 0), DEF_FLAG_NO_HASH),
    DefFlags(DEF_INT(DefTextureImportData, textureStorageEncoding, 0), DEF_FLAG_NO_HASH),
    DEF_ENUM(DefTextureImportData, texFormat, 1, gTextureFormatTable),
    DEF_ENUM(DefTextureImportData, textureType, 0, sTextureTypeTable),
    DEF_ENUM(DefTextureImportData, mipMapGeneration, 1, sMipGenerationTable),
    DEF_INT(DefTextureImportData, mipMapMinSize, 0),
    DEF_ASSET(DefTextureImportData, atlasTexture, ASSET_TYPE_TEXTURE, ""),
    DEF_INT(DefTextureImportData, atlasKey, 0),
    DEF_STRUCT(DefTextureImportData, atlasOffset, Vec2I, nullptr),
    DEF_ARRAY(DefTextureImportData, pImages, imageCount, "DefTextureImage"),
};
static DefMap sDefTextureImportDataDefMap = DefMapMake("DefTextureImportData", sizeof(DefTextureImportData),
                                                       sDefTextureImportDataFields);
DefMap* gpDefTextureImportDataDefMap = RegisterDefMapBeforeMain(&sDefTextureImportDataDefMap);

static DefField sTextureFields[] = {
    DefFlags(DEF_SUBDEF(Texture, pTextureImportData, "DefTextureImportData", nullptr), DEF_FLAG_NO_TEXT),
};
// The run-time range is a tail from textureBuffer to the end of the struct, so its size follows
// when members are added there. A stored member has to be placed before textureBuffer to stay out
// of it.
static DefMap sTextureDefMap = DefMapRunTime(DefMapMake("Texture", sizeof(Texture), sTextureFields, 2, ASSET_TYPE_TEXTURE),
                                             offsetof(Texture, textureBuffer), sizeof(Texture) - offsetof(Texture, textureBuffer));
DefMap* gpTextureDefMap = RegisterDefMapBeforeMain(&sTextureDefMap);
