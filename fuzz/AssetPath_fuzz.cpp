// Asset paths as files and packs give them: refused or accepted, never an assertion; what is
// accepted stays a relative path under the asset folders and survives the name round trip.
#include "FuzzSupport.h"

#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"

#include <cstring>

// No component that climbs, no absolute start, no drive.
static bool sFuzzPathStaysInside(const char* path)
{
    XString wrapped = XStringFormat("/%s/", path);
    return path[0] != '/' && strstr(wrapped, "/../") == nullptr && strstr(wrapped, "/./") == nullptr &&
           strchr(path, ':') == nullptr;
}

static void sFuzzCheckAccepted(const XAsset* pAsset)
{
    const char* path = pAsset->assetPath.CStr();
    if (!AssetPathIsValid(path) || !sFuzzPathStaysInside(path))
        FuzzFail("an accepted path leaves the asset folders");
    if (AssetPathFromName(AssetNameFromPath(path), pAsset->assetType) != pAsset->assetPath)
        FuzzFail("name and path do not convert back");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    FuzzText input(data, size);
    XAsset* pAsset = nullptr;
    if (AssetPtrFromPathChecked(input.Text(), ASSET_TYPE_INVALID, &pAsset) && pAsset != nullptr)
        sFuzzCheckAccepted(pAsset);
    XString mapped = AssetPathFromSourceFile(input.Text());
    if (!AssetPathIsValid(mapped))
        FuzzFail("a source file maps to an invalid path");
    if (AssetNameIsValid(input.Text()) && input.Text()[0] != 0)
        AssetPathFromName(input.Text(), ASSET_TYPE_TEXTURE);
    return 0;
}
