// Asset types: the fixed type numbers and the registry tying each registered type to its path
// extension, schema, layout hash and the operations of the module that owns it.
#pragma once

#include <cstdint>

class XString;
struct DefHeader;
struct DefMap;
struct XAsset;

// Stored in pack records and definitions, so fixed.
enum AssetType
{
    ASSET_TYPE_INVALID = 0,
    ASSET_TYPE_STRUCTURE = 2,
    ASSET_TYPE_TEXTURE = 3,
    ASSET_TYPE_SHADER = 4,
    ASSET_TYPE_MATERIAL = 5,
    ASSET_TYPE_LIGHT = 6,
    ASSET_TYPE_WORLD = 7,
    ASSET_TYPE_MARKERSET = 9,
    ASSET_TYPE_ANIM = 10,
    ASSET_TYPE_FONT = 18,
    ASSET_TYPE_SOUND = 21,
    ASSET_TYPE_PALETTE = 23,
    ASSET_TYPE_FLANIM = 24,
    ASSET_TYPE_PARTICLE = 25,
    ASSET_TYPE_COUNT = 27
};

// After a definition is loaded from a blob or imported; not for failure copies or memory assets.
typedef void (*AssetAttachFunc)(const char* assetPath, void* pDefinition);
// Before the attach: whether a definition its schema read holds together, saying why not in one
// line naming the asset; a refused one is freed and its failure copy stands in.
typedef bool (*AssetCheckFunc)(const char* assetPath, const void* pDefinition);
// Before the data is freed: releases what the owning module made for the definition.
typedef void (*AssetDetachFunc)(XAsset* pAsset, void* pDefinition);
// Fills the header's definition (side-car settings or defaults) from the source file.
typedef bool (*AssetImportFunc)(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath);
// Gives a failure asset built in memory (schema defaults) the type's built-in content.
typedef void (*AssetMakeFailureFunc)(DefHeader* pDefHeader);

struct AssetTypeOps
{
    AssetAttachFunc attachFunc;
    AssetDetachFunc detachFunc;
    AssetImportFunc importFunc;
    AssetMakeFailureFunc makeFailureFunc;
    AssetCheckFunc checkFunc = nullptr;
};

// Pack records of the type are accepted whatever their layout hash.
constexpr uint32_t ASSET_TYPE_FLAG_ANY_LAYOUT_HASH = 0x1;

// One per type number; all zero for an unregistered number.
struct AssetTypeInfo
{
    int32_t assetType;
    AssetAttachFunc attachFunc;
    AssetDetachFunc detachFunc;
    AssetImportFunc importFunc;
    AssetMakeFailureFunc makeFailureFunc;
    AssetCheckFunc checkFunc;
    const char* fileFilter;                  // description and patterns for file pickers; "" for none
    uint32_t layoutHash;
    uint32_t flags;
    DefMap* pDefMap;
};

// The type registry's start hands over every schema whose assetType is not 0.
void AssetRegistrySetDefMap(int32_t assetType, DefMap* pDefMap);
// The owning module of a type installs its operations (the previous ones are replaced; null
// members mean none). Allowed from static initialisers; takes effect at once when running.
void AssetRegistrySetOperations(int32_t assetType, const AssetTypeOps& ops);

void AssetRegistryInitForApp();
void AssetRegistryDisposeForApp();

AssetTypeInfo* AssetTypeGetInfo(int32_t assetType);          // 0 <= assetType < ASSET_TYPE_COUNT
// The type's check of a definition just read, before it is attached: false, with the check's
// line, when it refuses, the header then freed.
bool AssetTypeCheckDefinition(const AssetTypeInfo* pInfo, const char* assetPath, DefHeader* pDefHeader);
DefMap* AssetTypeGetDefMap(int32_t assetType);
const char* AssetTypeGetName(int32_t assetType);              // the schema's name; "" when unregistered
uint32_t AssetTypeGetLayoutHash(int32_t assetType);

// These two need no start-up: the catalog calls them from static initialisers.
int32_t AssetTypeFromPath(const char* path);                 // by the last extension, any case; 0 for none
const char* AssetTypeGetExtension(int32_t assetType);        // "" for a type without one
