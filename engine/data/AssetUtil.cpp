#include "AssetUtil.h"

#include "AssetCatalog.h"
#include "AssetSource.h"
#include "AssetType.h"
#include "DefHeader.h"
#include "DefLoad.h"
#include "DefParse.h"
#include "DefParseRead.h"
#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"

#include <cstring>

// Nothing to do until the import and dirty-asset parts are built; the start-up order calls them.
void AssetUtilInitForApp() {}
void AssetUtilDisposeForApp() {}

static bool sAssetUtilHasSeparator(const char* text)
{
    return strchr(text, '/') != nullptr || strchr(text, '\\') != nullptr;
}

XString AssetUtilResolveRelativePath(const XString& path)
{
    const char* text = path.CStr();
    if (text[0] == 0)
        return path;
    if (text[0] == '.' && text[1] == '/')
        return AssetSourceGetRelativeDir() + XString(text + 2);
    if (sAssetUtilHasSeparator(text))
        return path;
    return AssetSourceGetRelativeDir() + path;
}

// A rest with a folder in it is only read against the directory after "./"; bare it would be
// read as a path of its own ("sys/hit.sound" is another asset than "res/fx/sys/hit.sound").
XString AssetUtilMakeRelativePath(const XString& path)
{
    XString relativeDirectory = AssetSourceGetRelativeDir();
    int length = relativeDirectory.Length();
    if (length == 0 || length >= path.Length() || !XAsciiStartsWithNoCase(path, relativeDirectory))
        return path;
    const char* rest = path.CStr() + length;
    if (sAssetUtilHasSeparator(rest))
        return XString("./") + XString(rest);
    return XString(rest);
}

// ---- Compiling ----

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

// A text definition (the asset's own, or a side-car's settings); null, reported, when unreadable.
static DefHeader* sAssetUtilReadDefinition(const XString& readPath, const XString& assetPath, int32_t assetType)
{
    DefHeader* pDefHeader = DefHeaderLoadFromXMLFile(AssetTypeGetDefMap(assetType), readPath);
    if (pDefHeader == nullptr && !sAssetUtilIsFailureAsset(assetPath))
        XDebugPrintf("reimport %s failed to read: '%s'", assetPath.CStr(), readPath.CStr());
    return pDefHeader;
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
    if (!sideCarPath.IsEmpty() && XFileExists(sideCarPath))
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
            XDebugPrintf("reimport failed because file doesn't exist: '%s'", importSource.CStr());
    }
    else if (!import(assetPath, pDefHeader, importSource))
        XDebugPrintf("reimport failed: '%s'", assetPath.CStr());
    else
        imported = true;
    if (!imported)
        DefHeaderFree(pDefHeader);
    return imported;
}

// Last-write times of the source and side-car files; 0 for a missing one.
struct AssetSourceTimes
{
    uint64_t source;
    uint64_t sideCar;
};

static AssetSourceTimes sAssetUtilSourceTimes(const XString& assetPath, int32_t assetType)
{
    AssetSourceTimes times = {};
    XGetFileLastWriteTime(AssetSourceGetFullPath(assetPath, assetType), &times.source);
    XString sideCarPath = AssetSideCarMakeFullPath(assetPath, assetType);
    if (!sideCarPath.IsEmpty())
        XGetFileLastWriteTime(sideCarPath, &times.sideCar);
    return times;
}

// The compiled file records the times found when it is written; an edit made while compiling
// would then pass for compiled. Such a file is dropped, so the next use compiles again.
static bool sAssetUtilWriteCompiled(XAsset* pAsset, const AssetSourceTimes& timesBefore)
{
    if (!DefLoadWriteCompiledFile(pAsset))
        return false;
    AssetSourceTimes timesAfter = sAssetUtilSourceTimes(pAsset->assetPath, pAsset->assetType);
    if (timesAfter.source == timesBefore.source && timesAfter.sideCar == timesBefore.sideCar)
        return true;
    XDebugPrintf("Sources of %s changed while compiling; its compiled file is dropped", pAsset->assetPath.CStr());
    DeleteFileA(DefLoadXbinPathFromAssetPath(pAsset->assetPath));
    return true;
}

bool AssetUtilImportSource(const XString& sourcePath, const XString& assetPath, int32_t assetType)
{
    XASSERT(gCompilingMode);
    const AssetTypeInfo* pInfo = AssetTypeGetInfo(assetType);
    XAsset* pAsset = AssetPtrFromPath(assetPath, assetType);
    AssetCatalogPurgeAsset(pAsset);
    AssetSourceTimes timesBefore = sAssetUtilSourceTimes(assetPath, assetType);
    XString importSource;
    DefHeader* pDefHeader = sAssetUtilImportStart(sourcePath, assetPath, assetType, &importSource);
    if (pDefHeader == nullptr)
        return false;
    if (pInfo->importFunc != nullptr && !sAssetUtilRunImport(pInfo->importFunc, pDefHeader, assetPath, importSource))
        return false;
    AssetCatalogNewSourceAsset(assetPath, assetType, pDefHeader);
    if (pInfo->attachFunc != nullptr)
        pInfo->attachFunc(assetPath, pDefHeader->pDefinition);
    if (!sAssetUtilWriteCompiled(pAsset, timesBefore))
        return false;
    XDebugPrintf("Imported source asset %s", sourcePath.CStr());
    return true;
}
