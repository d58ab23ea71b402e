#include "DefLoad.h"

#include "AssetCatalog.h"
#include "AssetPath.h"
#include "AssetSource.h"
#include "AssetType.h"
#include "AssetUtil.h"
#include "DefBinPack.h"
#include "DefHeader.h"
#include "DefParseRead.h"
#include "DefXML.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XPlatform.h"
#include "Windows/WindowsApp.h"

#include <cstring>

const char* DefLoadXbinFolder()
{
    return gTargetWeb ? "xbin/web/" : "xbin/";
}

XString DefLoadXbinPathFromAssetPath(const char* assetPath)
{
    XASSERT(AssetPathIsValid(assetPath));
    if (AssetPathIsPack(assetPath))
        return FullPathFromAssetPath(assetPath);
    // Valid paths hold no ':', so none needs replacing.
    XString normalPath = AssetPathNormalize(XString(assetPath));
    return FullPathFromAssetPath(XStringFormat("%s%s.xbin", DefLoadXbinFolder(), normalPath.CStr()));
}

// Any ".hlsl" or ".glsl" file in the shader's folder newer than its compiled file: an include changed.
static bool sDefLoadShaderSourcesNewer(const XString& assetPath, uint64_t compiledTime)
{
    XFindFileData data;
    if (!XFindFirstFile(FullPathFromAssetPath(DirectoryPathFromAssetPath(assetPath)), &data))
        return false;
    bool newer = false;
    do
    {
        const char* name = XFindFileGetName(&data);
        bool shaderSource = strstr(name, ".hlsl") != nullptr || strstr(name, ".glsl") != nullptr;
        newer = shaderSource && !XFindFileIsDirectory(&data) && XFindFileGetLastWriteTime(&data) > compiledTime;
    } while (!newer && XFindNextFile(&data));
    XFindClose(&data);
    return newer;
}

// The record of a compiled file, when the file holds exactly one and it is this asset: a stray or
// renamed file must not register whatever it holds.
static bool sDefLoadReadCompiledRecord(const XAsset* pAsset, const XString& xbinPath, PackLocation* pLocation)
{
    XList<PackLocation> locations;
    if (!DefBinReadPackCatalogFile(xbinPath, &locations, gCompilingMode) || locations.GetCount() != 1)
        return false;
    *pLocation = locations.GetHead();
    if (pLocation->assetPath == pAsset->assetPath && pLocation->assetType == pAsset->assetType)
        return true;
    XDebugPrintf("Compiled file '%s' holds '%s', not the asset", xbinPath.CStr(), pLocation->assetPath.CStr());
    return false;
}

// Any change of a recorded time, also to an older one, makes the file stale.
static bool sDefLoadTimeChanged(const XString& path, uint64_t recordedTime)
{
    uint64_t time = 0;
    XGetFileLastWriteTime(path, &time);
    return time != recordedTime;
}

static bool sDefLoadRecordIsStale(const XAsset* pAsset, const XString& xbinPath, const PackLocation& location)
{
    uint64_t sourceTime = 0;
    XString sourcePath = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    if (!XGetFileLastWriteTime(sourcePath, &sourceTime) || sourceTime != location.sourceTime)
        return true;
    XString sideCarPath = AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType);
    if (!sideCarPath.IsEmpty() && sDefLoadTimeChanged(sideCarPath, location.sideCarTime))
        return true;
    if (pAsset->assetType != ASSET_TYPE_SHADER)
        return false;
    uint64_t compiledTime = 0;
    return !XGetFileLastWriteTime(xbinPath, &compiledTime) || sDefLoadShaderSourcesNewer(pAsset->assetPath, compiledTime);
}

// The compiled file's record of the asset when it may be used: outside compiling mode whenever the
// file holds it, in compiling mode only while it is fresh.
static bool sDefLoadUsableRecord(const XAsset* pAsset, const XString& xbinPath, PackLocation* pLocation)
{
    if (!sDefLoadReadCompiledRecord(pAsset, xbinPath, pLocation))
        return false;
    return !gCompilingMode || !sDefLoadRecordIsStale(pAsset, xbinPath, *pLocation);
}

bool DefLoadXbinIsStale(XAsset* pAsset)
{
    if (!gCompilingMode)
        return false;
    PackLocation location;
    return !sDefLoadUsableRecord(pAsset, DefLoadXbinPathFromAssetPath(pAsset->assetPath), &location);
}

// Registers the compiled file's record for this asset and loads its blob.
static bool sDefLoadFromCompiledFile(XAsset* pAsset)
{
    XString xbinPath = DefLoadXbinPathFromAssetPath(pAsset->assetPath);
    PackLocation location;
    if (!sDefLoadUsableRecord(pAsset, xbinPath, &location))
        return false;
    if (!AssetCatalogNewPackAsset(location.assetPath, location.assetType, xbinPath, location.blobOffset,
                                  location.blobSize, location.sizeWithoutHWBuffers))
        return false;
    return AssetCatalogLoadPackAsset(pAsset);
}

bool DefinitionLoadPackAsset(XAsset* pAsset, const XString& filePath, uint32_t offset, uint32_t byteCount)
{
    DefHeader* pDefHeader = nullptr;
    DefMap* pDefMap = AssetTypeGetDefMap(pAsset->assetType);
    if (!DefBinLoadDefHeaderFromFile(&pDefHeader, pDefMap, filePath, offset, byteCount, pAsset->packFileSize))
        return false;
    const AssetTypeInfo* pInfo = AssetTypeGetInfo(pAsset->assetType);
    if (!AssetTypeCheckDefinition(pInfo, pAsset->assetPath, pDefHeader))
        return false;
    if (pInfo->attachFunc != nullptr)
        pInfo->attachFunc(pAsset->assetPath, pDefHeader->pDefinition);
    XASSERT(pAsset->pAssetData == NULL);
    XASSERT(pAsset->assetLocation == ASSET_LOCATION_PACK);
    pAsset->pAssetData = pDefHeader;
    pAsset->attached = true;
    return true;
}

static void sDefLoadCompile(XAsset* pAsset)
{
    XString sourcePath = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    AssetSourceSetRelativeDir(DirectoryPathFromAssetPath(pAsset->assetPath));
    AssetUtilImportSource(sourcePath, pAsset->assetPath, pAsset->assetType);
    AssetSourceSetRelativeDir(XString());
}

// Names beginning with '!' (null and memory assets) have no files; nor has a path whose way leaves
// the sources through a link.
void DefinitionLoadAsset(XAsset* pAsset, bool writable)
{
    if (pAsset->assetPath.IsEmpty() || AssetPathIsHidden(pAsset->assetPath))
        return;
    if (gCompilingMode && !AssetSourcePathStaysInRoots(pAsset->assetPath))
        return;
    if (!writable && sDefLoadFromCompiledFile(pAsset))
        return;
    if (gCompilingMode)
        sDefLoadCompile(pAsset);
}

void DefinitionFreeAsset(XAsset* pAsset)
{
    DefHeader* pDefHeader = pAsset->pAssetData;
    AssetDetachFunc detach = AssetTypeGetInfo(pAsset->assetType)->detachFunc;
    if (detach != nullptr && pAsset->attached)
        detach(pAsset, pDefHeader->pDefinition);
    DefHeaderFree(pDefHeader);
}

// A text the file already held leaves a compiled file still fresh for it as it is: that file was
// made from the same text, and may hold what was added since (a place on an atlas page).
bool DefinitionSaveAsset(XAsset* pAsset)
{
    DefHeader* pDefHeader = pAsset->pAssetData;
    XString target = AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType);
    if (target.IsEmpty())
        target = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    XASSERT(pDefHeader->pParseTree);
    bool kept = false;
    if (!DefXMLWriteParseTreeFile(pDefHeader->pParseTree, pDefHeader->pDefMap, target, &kept))
    {
        XDebugPrintf("Failed to write xml file: '%s'", target.CStr());
        return false;
    }
    return (kept && !DefLoadXbinIsStale(pAsset)) || DefLoadWriteCompiledFile(pAsset);
}

bool DefLoadWriteCompiledFile(XAsset* pAsset)
{
    XString xbinPath = DefLoadXbinPathFromAssetPath(pAsset->assetPath);
    if (pAsset->pAssetData->flags & DEF_HEADER_TOOK_DEFAULTS)
    {
        XDebugPrintf("No compiled file for %s: defaults stand for values its source refuses", pAsset->assetPath.CStr());
        return true;
    }
    XList<XAsset*> assets;
    assets.AddTail(pAsset);
    if (DefBinWritePack(assets, xbinPath))
        return true;
    XDebugPrintf("Failed to write xbin file: '%s'", xbinPath.CStr());
    return false;
}

void DefinitionCompileAndLoadAsset(DefHeader* pDefHeader, XAsset* pAsset)
{
    XASSERT(pAsset->pAssetData == pDefHeader && !(pDefHeader->flags & DEF_HEADER_PACK_DATA));
    XASSERT(pDefHeader->pParseTree);
    const AssetTypeInfo* pInfo = AssetTypeGetInfo(pAsset->assetType);
    if (pInfo->detachFunc != nullptr && pAsset->attached)
        pInfo->detachFunc(pAsset, pDefHeader->pDefinition);
    DefinitionDelete(pDefHeader->pDefinition, pDefHeader->pDefMap, DefHeaderGetHwBuffers(pDefHeader));
    int32_t refused = 0;
    pDefHeader->pDefinition =
        DefinitionNewFromFileTree(pDefHeader->pParseTree, pDefHeader->pDefMap, nullptr, false, &refused);
    // Built from the edited tree alone: defaults stand in only for what it still refuses.
    pDefHeader->flags &= ~(DEF_HEADER_HW_BUFFERS_IN_FILE | DEF_HEADER_TOOK_DEFAULTS);
    if (refused > 0)
        pDefHeader->flags |= DEF_HEADER_TOOK_DEFAULTS;
    if (pInfo->attachFunc != nullptr)
        pInfo->attachFunc(pAsset->assetPath, pDefHeader->pDefinition);
    pAsset->attached = true;
}
