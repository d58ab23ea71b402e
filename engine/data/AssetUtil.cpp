// Compiling assets from their sources, default and failure headers, typed getters, whole files.
#include "AssetUtil.h"

#include "AssetCatalog.h"
#include "AssetPath.h"
#include "AssetSource.h"
#include "AssetType.h"
#include "AssetUtilLocal.h"
#include "DefHeader.h"
#include "DefLoad.h"
#include "DefParse.h"
#include "DefParseRead.h"
#include "Definition.h"
#include "FlanimSchema.h"
#include "FontSchema.h"
#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

// ---- Compiling ----

static bool sAssetUtilCompileInMemory = false;

AssetCompileInMemory::AssetCompileInMemory() : mPrevious(sAssetUtilCompileInMemory)
{
    sAssetUtilCompileInMemory = true;
}

AssetCompileInMemory::~AssetCompileInMemory()
{
    sAssetUtilCompileInMemory = mPrevious;
}

// The catalog builds the failure asset in memory when its sources fail: no message for them.
static bool sAssetUtilIsFailureAsset(const XString& assetPath)
{
    static const char sFailurePrefix[] = "sys/failureasset.";
    return strncmp(assetPath, sFailurePrefix, sizeof(sFailurePrefix) - 1) == 0;
}

DefHeader* DefHeaderNewDefault(int32_t assetType)
{
    DefMap* pDefMap = AssetTypeGetDefMap(assetType);
    DefParseTree* pParseTree = DefParseTreeNew();
    pParseTree->name = pDefMap->name;
    pParseTree->pDefMap = pDefMap;
    DefHeader* pDefHeader = (DefHeader*)XMallocZero((int)sizeof(DefHeader));
    pDefHeader->pDefinition = DefinitionNewFromParseTree(pParseTree, pDefMap);
    pDefHeader->pParseTree = pParseTree;
    pDefHeader->pDefMap = pDefMap;
    return pDefHeader;
}

void AssetUtilMakeDatalessFailureAsset(XAsset* pFailureAsset)
{
    DefHeader* pDefHeader = DefHeaderNewDefault(pFailureAsset->assetType);
    AssetMakeFailureFunc makeFailure = AssetTypeGetInfo(pFailureAsset->assetType)->makeFailureFunc;
    if (makeFailure != nullptr)
        makeFailure(pDefHeader);
    pFailureAsset->pAssetData = pDefHeader;
    pFailureAsset->attached = true;
}

// A source that is not there, said with what stands in its place: nothing, a link to nothing, or
// what the system says stops it (a loop of links).
static void sAssetUtilSayNotThere(const XString& path)
{
    char why[320];
    XFileWhyNotThere(path, why, (int)sizeof(why));
    XDebugPrintf("reimport failed because file %s: '%s'", why, path.CStr());
}

// A text definition (the asset's own, or a side-car's settings); null, reported, when unreadable.
// The reader says why, but not for a file that is not there.
static DefHeader* sAssetUtilReadDefinition(const XString& readPath, const XString& assetPath, int32_t assetType)
{
    DefHeader* pDefHeader = DefHeaderLoadFromXMLFile(AssetTypeGetDefMap(assetType), readPath);
    if (pDefHeader != nullptr || sAssetUtilIsFailureAsset(assetPath))
        return pDefHeader;
    if (!XFileExists(readPath))
        sAssetUtilSayNotThere(readPath);
    XDebugPrintf("reimport %s failed to read: '%s'", assetPath.CStr(), readPath.CStr());
    return nullptr;
}

// What the import starts from: settings or defaults, and the file it reads (empty for types
// whose text definition is the whole asset).
static DefHeader* sAssetUtilImportStart(const XString& sourcePath, const XString& assetPath, int32_t assetType,
                                        XString* pImportSource)
{
    XString sideCarPath = AssetSideCarMakeFullPath(assetPath, assetType);
    if (sideCarPath.IsEmpty() && assetType != ASSET_TYPE_FLANIM)
        return sAssetUtilReadDefinition(sourcePath, assetPath, assetType);
    *pImportSource = sourcePath;
    // Anything at the side-car's name is read, so a link to nothing is refused as a folder is.
    if (!sideCarPath.IsEmpty() && XFileGetKind(sideCarPath) != XFILE_KIND_NONE)
        return sAssetUtilReadDefinition(sideCarPath, assetPath, assetType);
    return DefHeaderNewDefault(assetType);
}

static bool sAssetUtilRunImport(AssetImportFunc import, DefHeader* pDefHeader, const XString& assetPath,
                                const XString& importSource)
{
    bool imported = false;
    if (importSource.IsEmpty())
        XDebugPrintf("reimport failed because no source path: '%s'", assetPath.CStr());
    else if (!XFileExists(importSource))
    {
        if (!sAssetUtilIsFailureAsset(assetPath))
            sAssetUtilSayNotThere(importSource);
    }
    else if (!import(assetPath, pDefHeader, importSource))
        XDebugPrintf("reimport failed: '%s'", assetPath.CStr());
    else
        imported = true;
    if (!imported)
        DefHeaderFree(pDefHeader);
    return imported;
}

AssetSourceTimes AssetUtilSourceTimes(const XAsset* pAsset)
{
    AssetSourceTimes times = {};
    XGetFileLastWriteTime(AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType), &times.source);
    XString sideCarPath = AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType);
    if (!sideCarPath.IsEmpty())
        XGetFileLastWriteTime(sideCarPath, &times.sideCar);
    return times;
}

bool AssetUtilWriteCompiledFile(XAsset* pAsset, const AssetSourceTimes& timesRead)
{
    if (!DefLoadWriteCompiledFile(pAsset))
        return false;
    AssetSourceTimes timesAfter = AssetUtilSourceTimes(pAsset);
    if (timesAfter.source == timesRead.source && timesAfter.sideCar == timesRead.sideCar)
        return true;
    // In a maker's set, as its other files: a run that fails puts the file back.
    XDebugPrintf("Sources of %s changed while compiling; its compiled file is dropped", pAsset->assetPath.CStr());
    XFileReplaceRemove(DefLoadXbinPathFromAssetPath(pAsset->assetPath));
    return true;
}

bool AssetUtilImportSource(const XString& sourcePath, const XString& assetPath, int32_t assetType)
{
    XASSERT(gCompilingMode);
    const AssetTypeInfo* pInfo = AssetTypeGetInfo(assetType);
    XAsset* pAsset = AssetPtrFromPath(assetPath, assetType);
    AssetCatalogPurgeAsset(pAsset);
    AssetSourceTimes timesBefore = AssetUtilSourceTimes(pAsset);
    XString importSource;
    DefHeader* pDefHeader = sAssetUtilImportStart(sourcePath, assetPath, assetType, &importSource);
    if (pDefHeader == nullptr)
        return false;
    if (pInfo->importFunc != nullptr && !sAssetUtilRunImport(pInfo->importFunc, pDefHeader, assetPath, importSource))
        return false;
    if (!AssetTypeCheckDefinition(pInfo, assetPath, pDefHeader))
        return false;
    AssetCatalogNewSourceAsset(assetPath, assetType, pDefHeader);
    if (pInfo->attachFunc != nullptr)
        pInfo->attachFunc(assetPath, pDefHeader->pDefinition);
    if (!sAssetUtilCompileInMemory && !AssetUtilWriteCompiledFile(pAsset, timesBefore))
        return false;
    XDebugPrintf("Imported source asset %s", sourcePath.CStr());
    return true;
}

// ---- References ----

// The assets met so far, each once, and those whose references are still to be read.
struct AssetUtilReferences
{
    std::unordered_set<XAsset*> mSeen;
    std::vector<XAsset*> mPending;
};

static void sAssetUtilNoteReference(XAsset* pAsset, void* pContext)
{
    AssetUtilReferences* pReferences = (AssetUtilReferences*)pContext;
    if (pReferences->mSeen.insert(pAsset).second)
        pReferences->mPending.push_back(pAsset);
}

static void sAssetUtilNoteReferencesOf(XAsset* pAsset, AssetUtilReferences* pReferences)
{
    DefinitionVisitAssets(pAsset->pAssetData->pDefinition, AssetTypeGetDefMap(pAsset->assetType),
                          sAssetUtilNoteReference, pReferences);
}

XAsset* AssetUtilLoadReferences(XAsset* pAsset)
{
    XASSERT(pAsset->pAssetData != nullptr);
    AssetUtilReferences references;
    references.mSeen.insert(pAsset);
    sAssetUtilNoteReferencesOf(pAsset, &references);
    for (size_t i = 0; i < references.mPending.size(); i++)
    {
        XAsset* pReferred = references.mPending[i];
        AssetGetPtr(pReferred);
        if (pReferred->assetLocation == ASSET_LOCATION_FAILURE)
            return pReferred;
        sAssetUtilNoteReferencesOf(pReferred, &references);
    }
    return nullptr;
}

void AssetUtilGetReferences(XAsset* pAsset, XList<XAsset*>* pReferences)
{
    XASSERT(pAsset->pAssetData != nullptr);
    AssetUtilReferences references;
    references.mSeen.insert(pAsset);
    sAssetUtilNoteReferencesOf(pAsset, &references);
    for (XAsset* pReferred : references.mPending)
        pReferences->AddTail(pReferred);
}

// The engine's own assets the sprite batcher and the renderer draw every window with, by name
// (Sprite.cpp, Renderer.cpp): known here whether or not a scan finds their sources.
static const char* const kAssetUtilEngineAssets[] = {
    "sys/sprite.material",
    "sys/spriteadditive.material",
    "sys/white_pixel.texture",
    "sys/debugfont.font",
};

static void sAssetUtilListByPath(const char* path, std::vector<XAsset*>* pAssets)
{
    pAssets->push_back(AssetPtrFromPath(path, AssetTypeFromPath(path)));
}

// Loaded with what they refer to. Listed before any is read, since reading one may enter the
// assets it refers to.
XAsset* AssetUtilLoadEngineAssets(const char* const* drawnWith, int count)
{
    AssetSourceScanAll();
    std::vector<XAsset*> engineAssets;
    for (const char* path : kAssetUtilEngineAssets)
        sAssetUtilListByPath(path, &engineAssets);
    for (int i = 0; i < count; i++)
        sAssetUtilListByPath(drawnWith[i], &engineAssets);
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        if (pAsset->assetLocation == ASSET_LOCATION_SOURCE && pAsset->assetType != ASSET_TYPE_INVALID &&
            strncmp(pAsset->assetPath.CStr(), "sys/", 4) == 0)
            engineAssets.push_back(pAsset);
    }
    for (XAsset* pAsset : engineAssets)
    {
        AssetGetPtr(pAsset);
        XAsset* pUnread = pAsset->assetLocation == ASSET_LOCATION_FAILURE ? pAsset : AssetUtilLoadReferences(pAsset);
        if (pUnread != nullptr)
            return pUnread;
    }
    return nullptr;
}

// ---- Other ----

Font* FontGetDef(XAsset* assetPtr)
{
    XASSERT(assetPtr->assetType == ASSET_TYPE_FONT);
    return (Font*)AssetGetPtr(assetPtr);
}

Flanim* FlanimGetDef(XAsset* assetPtr)
{
    XASSERT(assetPtr->assetType == ASSET_TYPE_FLANIM);
    return (Flanim*)AssetGetPtr(assetPtr);
}

// The largest block XMalloc hands out; a bigger file is nothing the engine reads whole.
constexpr long ASSET_UTIL_MAX_FILE_BYTES = 99999999;

bool AssetUtilReadFileBytes(const char* path, uint8_t** ppBytes, int* pSize)
{
    *ppBytes = nullptr;
    *pSize = 0;
    FILE* pFile = XFileOpenToRead(path);
    if (pFile == nullptr)
        return false;
    long size = fseek(pFile, 0, SEEK_END) == 0 ? ftell(pFile) : -1;
    if (size > ASSET_UTIL_MAX_FILE_BYTES)
        XDebugPrintf("File '%s' is too large to read whole", path);
    bool read = size >= 0 && size <= ASSET_UTIL_MAX_FILE_BYTES && fseek(pFile, 0, SEEK_SET) == 0;
    if (read && size > 0)
    {
        *ppBytes = (uint8_t*)XMalloc((int)size);
        read = fread(*ppBytes, 1, (size_t)size, pFile) == (size_t)size;
    }
    fclose(pFile);
    if (!read)
    {
        XFree(*ppBytes);
        *ppBytes = nullptr;
        return false;
    }
    *pSize = (int)size;
    return true;
}

XString AssetUtilWhyNotOpened(const char* path)
{
    if (XFileExists(path))
        return "it does not open";
    char why[320];
    XFileWhyNotThere(path, why, (int)sizeof(why));
    return XStringFormat("the file %s", why);
}

DefHeader* AssetUtilReadSettingsFile(DefMap* pDefMap, const char* assetPath)
{
    // The maker writes beside its file what it makes from it.
    if (!AssetSourcePathStaysInRoots(assetPath))
        return nullptr;
    XString fullPath = FullPathFromAssetPath(assetPath);
    DefHeader* pHeader = DefHeaderLoadFromXMLFile(pDefMap, fullPath);
    if (pHeader != nullptr)
        return pHeader;
    if (XFileExists(fullPath))
        XDebugLogPrintf("failed to read %s", assetPath);
    else
        XDebugLogPrintf("failed to read %s: %s", assetPath, AssetUtilWhyNotOpened(fullPath).CStr());
    return nullptr;
}

XString ReadFileToString(const char* path)
{
    uint8_t* pBytes = nullptr;
    int size = 0;
    XString text;
    if (AssetUtilReadFileBytes(path, &pBytes, &size) && size > 0)
        text = XString((const char*)pBytes, size);
    XFree(pBytes);
    return text;
}
