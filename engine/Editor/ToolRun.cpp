#include "ToolRun.h"

#include "app/AppInterface.h"
#include "core/XPlatform.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/DefParse.h"

#include <unordered_set>

// What the run found when it began; from ToolRunBegin to ToolRunEnd. Held outside the engine's
// heap, like the handles it keeps, which live as long as the catalog.
struct ToolRunState
{
    bool mOuterStrict = false;                     // a tool process (-edit, -view) reads strictly throughout
    std::unordered_set<XAsset*> mFailedBefore;     // the failure copies the catalog held
};

static ToolRunState gToolRunState;

static std::unordered_set<XAsset*> sFailureCopies()
{
    std::unordered_set<XAsset*> failed;
    for (AssetCatalogIter iter = AssetCatalogIterFirst(); iter != nullptr;)
    {
        XAsset* pAsset = AssetCatalogIterNext(iter);
        if (pAsset->assetLocation == ASSET_LOCATION_FAILURE)
            failed.insert(pAsset);
    }
    return failed;
}

// The pack of the working folder (in pack mode the current one) is the file two folders up in
// xbin/: the link scripts/play makes again at every start, so removing it does nothing.
static bool sPackIsPlayLink(const char* packFile)
{
    XFileIdentity pack;
    XFileIdentity made;
    return XFileGetIdentity(packFile, &pack) && XFileGetIdentity(XStringFormat("../../xbin/%s", packFile), &made) &&
           XFileIdentityEqual(pack, made);
}

XString ToolRunSourcesRefusal(const char* command)
{
    if (!gCompilingMode)
    {
        const char* packFile = gAppInterface != nullptr ? gAppInterface->mPackFile : "";
        if (sPackIsPlayLink(packFile))
            return XStringFormat("Content is made from the sources, and %s here is the link scripts/play makes to "
                                 "xbin/%s: use scripts/play --sources, or run gorb %s from the repository's root",
                                 packFile, packFile, command);
        return XStringFormat("Content is made from the sources: remove %s from the working folder first", packFile);
    }
    // Half the sources would make half a pack and call it done.
    const char* missing = AssetSourceMissingRoots();
    if (missing[0] != 0)
        return XStringFormat("Content is made from the sources: no %s folder found from %s", missing,
                             AssetSourceGetWorkingDirectory());
    return XString();
}

void ToolRunBegin()
{
    gToolRunState.mOuterStrict = DefParseIsStrict();
    gToolRunState.mFailedBefore = sFailureCopies();
    DefParseSetStrict(true);
}

void ToolRunEnd()
{
    DefParseSetStrict(gToolRunState.mOuterStrict);
    // A tool process keeps what it read strictly; a locked asset is held by its user as it is.
    if (!gToolRunState.mOuterStrict)
    {
        for (XAsset* pAsset : sFailureCopies())
        {
            if (gToolRunState.mFailedBefore.count(pAsset) == 0 && pAsset->lockCount == 0)
                AssetCatalogResetAsset(pAsset);
        }
    }
    gToolRunState.mFailedBefore.clear();
}
