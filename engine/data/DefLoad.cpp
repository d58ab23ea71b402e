#include "DefLoad.h"

#include "AssetCatalog.h"
#include "AssetPath.h"
#include "AssetSource.h"
#include "AssetType.h"
#include "AssetUtil.h"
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
    XString compiled = StringReplace(AssetPathNormalize(XString(assetPath)), ":", "_");
    return FullPathFromAssetPath(XStringFormat("%s%s.xbin", DefLoadXbinFolder(), compiled.CStr()));
}

// The pack reader arrives with the binary definitions; until then nothing is stale that could be
// used, and no blob can be read.
bool DefLoadXbinIsStale(XAsset*)
{
    return true;
}

bool DefinitionLoadPackAsset(XAsset*, const XString&, uint32_t, uint32_t)
{
    return false;
}

bool DefLoadRegisterPack(const XString&)
{
    return false;
}

bool DefLoadReadFileRange(const XString&, void*, uint64_t, uint32_t)
{
    return false;
}

static void sDefLoadCompile(XAsset* pAsset)
{
    XString sourcePath = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    AssetSourceSetRelativeDir(DirectoryPathFromAssetPath(pAsset->assetPath));
    AssetUtilImportSource(sourcePath, pAsset->assetPath, pAsset->assetType);
    AssetSourceSetRelativeDir(XString());
}

void DefinitionLoadAsset(XAsset* pAsset, bool writable)
{
    if (pAsset->assetPath.IsEmpty())
        return;
    (void)writable;
    if (!gCompilingMode)
        return;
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

bool DefinitionSaveAsset(XAsset* pAsset)
{
    DefHeader* pDefHeader = pAsset->pAssetData;
    XString target = AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType);
    if (target.IsEmpty())
        target = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    XASSERT(pDefHeader->pParseTree);
    if (!DefXMLWriteParseTreeFile(pDefHeader->pParseTree, pDefHeader->pDefMap, target))
    {
        XDebugPrintf("Failed to write xml file: '%s'", target.CStr());
        return false;
    }
    return true;
}

void DefinitionCompileAndLoadAsset(DefHeader* pDefHeader, XAsset* pAsset)
{
    XASSERT(pAsset->pAssetData == pDefHeader && !(pDefHeader->flags & DEF_HEADER_PACK_DATA));
    XASSERT(pDefHeader->pParseTree);
    const AssetTypeInfo* pInfo = AssetTypeGetInfo(pAsset->assetType);
    if (pInfo->detachFunc != nullptr && pAsset->attached)
        pInfo->detachFunc(pAsset, pDefHeader->pDefinition);
    DefinitionDelete(pDefHeader->pDefinition, pDefHeader->pDefMap, DefHeaderGetHwBuffers(pDefHeader));
    pDefHeader->pDefinition = DefinitionNewFromParseTree(pDefHeader->pParseTree, pDefHeader->pDefMap);
    pDefHeader->flags &= ~DEF_HEADER_HW_BUFFERS_IN_FILE;
    if (pInfo->attachFunc != nullptr)
        pInfo->attachFunc(pAsset->assetPath, pDefHeader->pDefinition);
    pAsset->attached = true;
}
