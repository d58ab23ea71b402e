#include "XPackMaker.h"

#include "AtlasMaker.h"

#include "app/AppInterface.h"
#include "core/XList.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/DefBinPack.h"

XString XPackMakerPackPath()
{
    const char* packFile = gAppInterface != nullptr ? gAppInterface->mPackFile : "";
    return XStringFormat("%s/xbin/%s", AssetSourceGetWorkingDirectory(), packFile);
}

// Unlocked assets are purged, so the pack holds what their sources give now, textures and fonts
// with their places on atlas pages; a locked one is written from the data it holds.
static void sCreateXPackCollect(XList<XAsset*>* pAssets)
{
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        if (!AssetIsSourceOrPack(pAsset))
            continue;
        if (pAsset->assetType == ASSET_TYPE_INVALID)
        {
            XDebugPrintf("CreateXPack: skipping %s: it has no asset type", pAsset->assetPath.CStr());
            continue;
        }
        if (pAsset->lockCount == 0 && (pAsset->assetType == ASSET_TYPE_TEXTURE || pAsset->assetType == ASSET_TYPE_FONT))
            AtlasMakerReloadKeepingPlace(pAsset);
        else if (pAsset->lockCount == 0)
            AssetCatalogPurgeAsset(pAsset);
        XDebugPrintf("-----------------------------CreateXPack: adding %s", pAsset->assetPath.CStr());
        pAssets->AddTail(pAsset);
    }
}

bool CreateXPack()
{
    XDebugPrintf("CreateXPack: scanning...");
    AssetSourceScanAll();
    XDebugPrintf("CreateXPack: purging...");
    XList<XAsset*> assets;
    sCreateXPackCollect(&assets);
    XDebugPrintf("CreateXPack: writing...");
    bool written = DefBinWritePack(assets, XPackMakerPackPath());
    if (!written)
        XDebugPrintf("Failed to write xpack file");
    XDebugPrintf("CreateXPack: done.");
    return written;
}
