// Saving, creating and replacing assets; unique names; recompiling, re-importing, duplicating
// and renaming.
#include "AssetUtil.h"

#include "AssetCatalog.h"
#include "AssetPath.h"
#include "AssetType.h"
#include "AssetUtilLocal.h"
#include "DefHeader.h"
#include "DefLoad.h"
#include "DefParse.h"
#include "DefParseWrite.h"
#include "core/XAssert.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"

#include <cstdlib>
#include <cstring>

constexpr int ASSET_UTIL_UNIQUE_NAME_TRIES = 999;
// Trailing digits beyond these stay in the prefix, so the number fits an int with room to count.
constexpr int ASSET_UTIL_MAX_NAME_DIGITS = 9;

// ---- Saving and creating ----

// The definition's text form, with references written relative to the asset's folder as a load
// of the saved text reads them.
static DefParseTree* sAssetUtilTreeFromDefinition(const XAsset* pAsset, const void* pDefinition, const DefMap* pDefMap)
{
    AssetUtilRelativeDirScope scope(AssetUtilFolderOf(pAsset));
    return DefParseTreeNewFromDefinition(pDefinition, pDefMap);
}

bool AssetUtilSaveNewAsset(const XString& assetPath, void* pDefinition, int32_t assetType)
{
    XAsset* pAsset = AssetPtrFromPath(assetPath, assetType);
    AssetCatalogPurgeAsset(pAsset);
    DefHeader* pDefHeader = (DefHeader*)XMallocZero((int)sizeof(DefHeader));
    pDefHeader->pDefinition = pDefinition;
    pDefHeader->pDefMap = AssetTypeGetDefMap(assetType);
    pDefHeader->pParseTree = sAssetUtilTreeFromDefinition(pAsset, pDefinition, pDefHeader->pDefMap);
    AssetCatalogNewAsset(pAsset->assetPath, assetType, pDefHeader);
    // What was handed over is all the caller has: a failed save keeps it in memory, and the caller
    // says what becomes of it (a maker whose set failed forgets it).
    if (!AssetCatalogSave(pAsset))
    {
        XDebugPrintf("Failed to save new asset '%s'", pAsset->assetPath.CStr());
        return false;
    }
    AssetCatalogResetAsset(pAsset);
    return true;
}

XAsset* AssetUtilCreateAsset(const char* assetName, int32_t assetType)
{
    XString path = AssetPathFromName(assetName, assetType);
    if (AssetExists(path))
    {
        XDebugPrintf("Can't create %s: it exists", path.CStr());
        return nullptr;
    }
    XDebugPrintf("Creating %s", path.CStr());
    XAsset* pAsset = AssetCatalogNewAsset(path, assetType, DefHeaderNewDefault(assetType));
    if (AssetCatalogSave(pAsset))
        return pAsset;
    XDebugPrintf("Failed to save new asset '%s'; it stays in memory", path.CStr());
    return nullptr;
}

bool AssetUtilReplaceDefinition(XAsset* pAsset, void* pDefinition)
{
    if (!AssetExists(pAsset->assetPath) && AssetUtilCreateAsset(AssetGetName(pAsset), pAsset->assetType) == nullptr)
        return false;
    DefHeader* pDefHeader = AssetUtilMarkDirty(pAsset);
    if (pDefHeader == nullptr)
        return false;
    DefParseTreeDestroy(pDefHeader->pParseTree);
    pDefHeader->pParseTree = sAssetUtilTreeFromDefinition(pAsset, pDefinition, pDefHeader->pDefMap);
    DefinitionDelete(pDefinition, pDefHeader->pDefMap);
    AssetUtilRecompileDirtyAsset(pAsset);
    return AssetUtilSaveDirtyAsset(pAsset);
}

// ---- Unique names ----

static int sAssetUtilTrailingDigits(const char* name, int length)
{
    int digits = 0;
    while (digits < length && digits < ASSET_UTIL_MAX_NAME_DIGITS && name[length - 1 - digits] >= '0' &&
           name[length - 1 - digits] <= '9')
        digits++;
    return digits;
}

XString AssetUtilGetUniqueName(const char* assetName, int32_t assetType)
{
    XASSERT(assetName[0] != 0 && AssetNameIsValid(assetName));
    int length = (int)strlen(assetName);
    int digits = sAssetUtilTrailingDigits(assetName, length);
    XString prefix = digits == 0 ? XStringFormat("%s-", assetName) : XString(assetName, length - digits);
    int base = digits == 0 ? 0 : atoi(assetName + length - digits);
    XString candidate = assetName;
    for (int n = 1; n <= ASSET_UTIL_UNIQUE_NAME_TRIES; n++)
    {
        if (AssetUtilNameIsFree(candidate, assetType))
            return candidate;
        candidate = XStringFormat("%s%d", prefix.CStr(), base + n);
    }
    return XString();
}

bool AssetUtilNameIsFree(const char* assetName, int32_t assetType)
{
    return !AssetExists(AssetPathFromName(assetName, assetType));
}

// ---- Recompiling and re-importing ----

bool AssetRecompile(XAsset* pAsset)
{
    XASSERT(gCompilingMode);
    return AssetCatalogReloadAsWritable(pAsset);
}

bool AssetCanBeReimported(const XAsset* assetPtr)
{
    XASSERT(assetPtr->assetType != ASSET_TYPE_INVALID);
    return AssetTypeGetInfo(assetPtr->assetType)->importFunc != nullptr;
}

void AssetReimport(XAsset* pAsset)
{
    if (pAsset->lockCount > 0)
    {
        XDebugPrintf("Can't reimport %s: it is in use", pAsset->assetPath.CStr());
        return;
    }
    XDebugPrintf("Reimporting %s", pAsset->assetPath.CStr());
    AssetRecompile(pAsset);
}

void AssetReloadFromSources(XAsset* pAsset)
{
    if (!gCompilingMode)
    {
        AssetCatalogPurgeAsset(pAsset);
        AssetCatalogLoadAsset(pAsset, false, true);
        return;
    }
    AssetCompileInMemory inMemory;
    AssetCatalogReloadAsWritable(pAsset);
}

void AssetReimportAllOfType(int32_t assetType)
{
    XList<XAsset*> assets;
    AssetCatalogGetAssetsOfType(assetType, &assets);
    for (XListNode<XAsset*>* pNode = assets.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        XAsset* pAsset = pNode->mValue;
        if (pAsset->assetLocation != ASSET_LOCATION_MEMORY && pAsset->assetLocation != ASSET_LOCATION_FAILURE)
            AssetReimport(pAsset);
    }
}

// ---- Duplicating and renaming ----

// One of the files an asset is made from, and where it goes.
struct AssetUtilFileMove
{
    XString from;
    XString to;
};

// The asset's existing source file and side-car, each with its place under the new path. The
// source keeps its own extension ("a.png" becomes "b.png", "a.world.xml" "b.world.xml").
static int sAssetUtilSourceFiles(const XAsset* pAsset, const XString& newPath, AssetUtilFileMove moves[2])
{
    int count = 0;
    XString source = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    if (XFileExists(source))
    {
        XString oldBase = FullPathFromAssetPath(AssetGetName(pAsset));
        XString newBase = FullPathFromAssetPath(AssetNameFromPath(newPath));
        moves[count++] = {source, newBase + XString(source.CStr() + oldBase.Length())};
    }
    XString sideCar = AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType);
    if (!sideCar.IsEmpty() && XFileGetKind(sideCar) != XFILE_KIND_NONE)
        moves[count++] = {sideCar, AssetSideCarMakeFullPath(newPath, pAsset->assetType)};
    return count;
}

// References inside a text definition are relative to its folder: the copy or the new name must
// stay in it, or they would name other assets.
static bool sAssetUtilCanTakePath(const XAsset* pAsset, const XString& newPath)
{
    const char* refusal = nullptr;
    if (AssetExists(newPath))
        refusal = "it exists";
    else if (DirectoryPathFromAssetPath(newPath) != AssetUtilFolderOf(pAsset))
        refusal = "it lies in another folder";
    if (refusal != nullptr)
        XDebugPrintf("Can't give %s the path %s: %s", pAsset->assetPath.CStr(), newPath.CStr(), refusal);
    return refusal == nullptr;
}

static bool sAssetUtilCopyFile(const AssetUtilFileMove& move)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    bool copied = AssetUtilReadFileBytes(move.from, &pBytes, &size) && XFileReplaceWithBytes(move.to, pBytes, (size_t)size);
    XFree(pBytes);
    if (!copied)
        XDebugPrintf("Failed to copy '%s' to '%s'", move.from.CStr(), move.to.CStr());
    return copied;
}

// The record of the new path forgets a failure copy it may hold, so its next use reads the files.
static XAsset* sAssetUtilFreshRecord(const XString& path, int32_t assetType)
{
    XAsset* pAsset = AssetPtrFromPath(path, assetType);
    if (pAsset->lockCount == 0)
        AssetCatalogResetAsset(pAsset);
    return pAsset;
}

XAsset* AssetDuplicate(XAsset* pAsset)
{
    XASSERT(gCompilingMode);
    XString name = AssetUtilGetUniqueName(AssetGetName(pAsset), pAsset->assetType);
    XString newPath = name.IsEmpty() ? XString() : AssetPathFromName(name, pAsset->assetType);
    AssetUtilFileMove moves[2];
    int count = newPath.IsEmpty() ? 0 : sAssetUtilSourceFiles(pAsset, newPath, moves);
    if (count == 0)
    {
        XDebugPrintf("Can't duplicate %s: no free name or no source file", pAsset->assetPath.CStr());
        return nullptr;
    }
    for (int i = 0; i < count; i++)
    {
        if (!sAssetUtilCopyFile(moves[i]))
        {
            for (int j = 0; j < i; j++)
                DeleteFileA(moves[j].to);
            return nullptr;
        }
    }
    return sAssetUtilFreshRecord(newPath, pAsset->assetType);
}

// Moves the files, putting back those already moved when one fails.
static bool sAssetUtilMoveFiles(const AssetUtilFileMove* pMoves, int count)
{
    for (int i = 0; i < count; i++)
    {
        if (!MoveFileExA(pMoves[i].from, pMoves[i].to, MOVEFILE_REPLACE_EXISTING))
        {
            XDebugPrintf("Failed to move '%s' to '%s'", pMoves[i].from.CStr(), pMoves[i].to.CStr());
            for (int j = i - 1; j >= 0; j--)
                MoveFileExA(pMoves[j].to, pMoves[j].from, MOVEFILE_REPLACE_EXISTING);
            return false;
        }
    }
    return true;
}

static bool sAssetRenameFile(XAsset* pAsset, const XString& newPath)
{
    if (!sAssetUtilCanTakePath(pAsset, newPath))
        return false;
    AssetUtilFileMove moves[2];
    int count = sAssetUtilSourceFiles(pAsset, newPath, moves);
    if (count == 0)
        XDebugPrintf("Can't rename %s: it has no source files", pAsset->assetPath.CStr());
    if (count == 0 || !sAssetUtilMoveFiles(moves, count))
        return false;
    DeleteFileA(DefLoadXbinPathFromAssetPath(pAsset->assetPath));
    AssetCatalogResetAsset(pAsset);
    sAssetUtilFreshRecord(newPath, pAsset->assetType);
    return true;
}

bool AssetRename(XAsset* pAsset, const char* newAssetName)
{
    XASSERT(gCompilingMode);
    XString newPath = AssetPathFromName(newAssetName, pAsset->assetType);
    XDebugPrintf("Renaming %s to %s", pAsset->assetPath.CStr(), newPath.CStr());
    if (pAsset->lockCount > 0)
    {
        XDebugPrintf("Can't rename %s: it is in use", pAsset->assetPath.CStr());
        return false;
    }
    return AssetCatalogReloadAsWritable(pAsset) && sAssetRenameFile(pAsset, newPath);
}
