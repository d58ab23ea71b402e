#include "AssetSource.h"

#include "core/XAssert.h"
#include "core/XMemory.h"

struct AssetSourceAppData
{
    XString mRelativeDirectory;
};

static AssetSourceAppData* gpAssetSourceAppData = nullptr;

// A zeroed XString is the empty string, so the zeroed block needs no constructor.
void AssetSourceInitForApp()
{
    XASSERT(gpAssetSourceAppData == nullptr);
    gpAssetSourceAppData = (AssetSourceAppData*)XMallocZero((int)sizeof(AssetSourceAppData));
}

void AssetSourceDisposeForApp()
{
    XASSERT(gpAssetSourceAppData != nullptr);
    gpAssetSourceAppData->mRelativeDirectory = "";
    XFree(gpAssetSourceAppData);
    gpAssetSourceAppData = nullptr;
}

XString AssetSourceGetRelativeDir()
{
    XASSERT(gpAssetSourceAppData != nullptr);
    return gpAssetSourceAppData->mRelativeDirectory;
}

void AssetSourceSetRelativeDir(const XString& relativeDirectory)
{
    XASSERT(gpAssetSourceAppData != nullptr);
    gpAssetSourceAppData->mRelativeDirectory = relativeDirectory;
}

// Nothing to scan until the asset catalog is built; the web-asset build already calls it.
void AssetSourceScanAll() {}
