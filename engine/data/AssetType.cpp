/*
 * Keeps a constant-initialised table with one row for each registered asset type, and builds from
 * it an array indexed by type number that the getters read. Schemas and operations are first
 * written into the table rows; AssetRegistryInitForApp then copies each row into the array and
 * adds its layout hash. Schemas must therefore be handed over before the init, while operations
 * may come before or after it. Dispose frees the array and clears the schemas but keeps the
 * operations. The two conversions between type and path extension use a separate constant table
 * and work at any time.
 */
#include "AssetType.h"

#include "DefHeader.h"
#include "DefLayoutHash.h"
#include "DefMap.h"
#include "core/EnumTable.h"
#include "core/XAssert.h"
#include "core/XMemory.h"

#include <cstring>

// Palette has no row: palette assets have no paths.
static const EnumTableEntry sAssetExtensionTable[] = {
    {ASSET_TYPE_STRUCTURE, "structure"}, {ASSET_TYPE_TEXTURE, "texture"}, {ASSET_TYPE_SHADER, "shader"},
    {ASSET_TYPE_MATERIAL, "material"}, {ASSET_TYPE_LIGHT, "light"}, {ASSET_TYPE_WORLD, "world"},
    {ASSET_TYPE_MARKERSET, "markerset"}, {ASSET_TYPE_ANIM, "anim"}, {ASSET_TYPE_FONT, "font"},
    {ASSET_TYPE_SOUND, "sound"}, {ASSET_TYPE_FLANIM, "flanim"}, {ASSET_TYPE_PARTICLE, "particle"},
    {0, nullptr},
};

// One registered type as built: the operations come from their owners, the schema at start-up.
struct AssetTableItem
{
    int32_t assetType;
    AssetTypeOps ops;
    // Survives a dispose, so an owner that installs from a static initialiser, which runs once per
    // process, needn't do so again.
    const char* fileFilter;
    uint32_t flags;
    // Null outside the span from the type registry's handover to the dispose.
    DefMap* pDefMap;
};

// Lives for the whole run; schemas and operations are set in place.
static AssetTableItem sAssetTable[] = {
    {ASSET_TYPE_STRUCTURE, {}, "Export (*.xob, *.xstructure)|*.xob; *.xstructure|", 0, nullptr},
    {ASSET_TYPE_TEXTURE, {},
     "Texture (*.bmp, *.tga, *.tif, *.dds, *.jpg, *.dib, *.hdr, *.pfm, *.png, *.ppm)|"
     "*.bmp; *.tga; *.tif; *.dds; *.jpg; *.dib; *.hdr; *.pfm; *.png; *.ppm|",
     0, nullptr},
    {ASSET_TYPE_SOUND, {}, "Sound (*.wav)|*.wav|", 0, nullptr},
    {ASSET_TYPE_SHADER, {}, "Shader (*.vsh)|*.vsh|", 0, nullptr},
    {ASSET_TYPE_MATERIAL, {}, "", 0, nullptr},
    {ASSET_TYPE_LIGHT, {}, "", 0, nullptr},
    {ASSET_TYPE_WORLD, {}, "", 0, nullptr},
    {ASSET_TYPE_MARKERSET, {}, "", 0, nullptr},
    {ASSET_TYPE_ANIM, {}, "Anim (*.xan)|*.xan|", 0, nullptr},
    {ASSET_TYPE_FONT, {}, "", 0, nullptr},
    {ASSET_TYPE_PALETTE, {}, "", 0, nullptr},
    {ASSET_TYPE_FLANIM, {}, "Flanim (*.anim.xml)|*.anim.xml|", 0, nullptr},
    {ASSET_TYPE_PARTICLE, {}, "", 0, nullptr},
};

// ASSET_TYPE_COUNT entries between init and dispose, indexed by type number.
static AssetTypeInfo* gpAssetTypeInfos = nullptr;

static AssetTableItem* sAssetTableFind(int32_t assetType)
{
    for (AssetTableItem& item : sAssetTable)
    {
        if (item.assetType == assetType)
            return &item;
    }
    return nullptr;
}

// Leaves layoutHash alone, so refilling an entry while running keeps the hash computed at init.
static void sAssetTypeInfoFill(AssetTypeInfo* pInfo, const AssetTableItem& item)
{
    pInfo->assetType = item.assetType;
    pInfo->attachFunc = item.ops.attachFunc;
    pInfo->detachFunc = item.ops.detachFunc;
    pInfo->importFunc = item.ops.importFunc;
    pInfo->makeFailureFunc = item.ops.makeFailureFunc;
    pInfo->checkFunc = item.ops.checkFunc;
    pInfo->fileFilter = item.fileFilter;
    pInfo->flags = item.flags;
    pInfo->pDefMap = item.pDefMap;
}

// Writes only the table row, not the running array, so a schema reaches the getters through the
// next init. The row must be empty: a second handover without a dispose between them asserts.
void AssetRegistrySetDefMap(int32_t assetType, DefMap* pDefMap)
{
    AssetTableItem* pAssetTableItem = sAssetTableFind(assetType);
    if (pAssetTableItem == nullptr)
    {
        XASSERTFAIL("");
        return;
    }
    XASSERT(pAssetTableItem->pDefMap == NULL);
    pAssetTableItem->pDefMap = pDefMap;
}

void AssetRegistrySetOperations(int32_t assetType, const AssetTypeOps& ops)
{
    AssetTableItem* pAssetTableItem = sAssetTableFind(assetType);
    XASSERTMSG(pAssetTableItem, "only registered types have operations");
    pAssetTableItem->ops = ops;
    // Before init the row alone is enough, as init copies it; afterwards the array entry has to be
    // refreshed too.
    if (gpAssetTypeInfos != nullptr)
        sAssetTypeInfoFill(&gpAssetTypeInfos[assetType], *pAssetTableItem);
}

// Layout hashes wait until every schema has been resolved by the type registry.
void AssetRegistryInitForApp()
{
    XASSERT(gpAssetTypeInfos == nullptr);
    // Zeroed, because numbers without a row, such as 8, are never filled and must read as null
    // functions, null schema and hash 0.
    gpAssetTypeInfos = (AssetTypeInfo*)XMallocZero(ASSET_TYPE_COUNT * (int)sizeof(AssetTypeInfo));
    for (const AssetTableItem& item : sAssetTable)
    {
        const AssetTableItem* pAssetTableItem = &item;
        XASSERT(pAssetTableItem->assetType >= 0 && pAssetTableItem->assetType < ASSET_TYPE_COUNT);
        XASSERT(pAssetTableItem->pDefMap != NULL);
        // The type number and the schema are handed over as separate arguments; this catches a
        // schema put in another type's row.
        XASSERT(pAssetTableItem->pDefMap->assetType == pAssetTableItem->assetType);
        AssetTypeInfo* pInfo = &gpAssetTypeInfos[item.assetType];
        sAssetTypeInfoFill(pInfo, item);
        pInfo->layoutHash = DefCalcLayoutHash(item.pDefMap);
    }
}

// The schemas are handed over again at the next start.
void AssetRegistryDisposeForApp()
{
    XFree(gpAssetTypeInfos);
    gpAssetTypeInfos = nullptr;
    // Without this the next start's handover would trip the assertion in AssetRegistrySetDefMap.
    for (AssetTableItem& item : sAssetTable)
        item.pDefMap = nullptr;
}

// The pointer goes into the array, so it is valid only until the dispose.
AssetTypeInfo* AssetTypeGetInfo(int32_t assetType)
{
    XASSERT(assetType >= 0 && assetType < ASSET_TYPE_COUNT);
    XASSERTMSG(gpAssetTypeInfos, "the asset-type registry has not started");
    return &gpAssetTypeInfos[assetType];
}

DefMap* AssetTypeGetDefMap(int32_t assetType)
{
    return AssetTypeGetInfo(assetType)->pDefMap;
}

const char* AssetTypeGetName(int32_t assetType)
{
    const DefMap* pDefMap = AssetTypeGetDefMap(assetType);
    return pDefMap != nullptr ? pDefMap->name : "";
}

uint32_t AssetTypeGetLayoutHash(int32_t assetType)
{
    return AssetTypeGetInfo(assetType)->layoutHash;
}

int32_t AssetTypeFromPath(const char* path)
{
    // For "res/fx.v2/smoke" the last dot is in the folder name; the lookup of "v2/smoke" matches
    // no row, so the result is still ASSET_TYPE_INVALID.
    const char* ext = strrchr(path, '.');
    if (ext == nullptr)
        return ASSET_TYPE_INVALID;
    const EnumTableEntry* pEntry = EnumTableFindName(sAssetExtensionTable, ext + 1);
    return pEntry != nullptr ? pEntry->mValue : ASSET_TYPE_INVALID;
}

const char* AssetTypeGetExtension(int32_t assetType)
{
    return EnumTableGetName(sAssetExtensionTable, assetType);
}

bool AssetTypeCheckDefinition(const AssetTypeInfo* pInfo, const char* assetPath, DefHeader* pDefHeader)
{
    // A type without a check accepts every definition.
    if (pInfo->checkFunc == nullptr || pInfo->checkFunc(assetPath, pDefHeader->pDefinition))
        return true;
    // After false the caller must not use pDefHeader or its definition again.
    DefHeaderFree(pDefHeader);
    return false;
}
