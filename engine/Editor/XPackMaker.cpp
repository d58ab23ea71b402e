#include "XPackMaker.h"

#include "AtlasMaker.h"

#include "app/AppInterface.h"
#include "core/XFileReplace.h"
#include "core/XList.h"
#include "core/XLog.h"
#include "core/XTime.h"
#include "data/AssetCatalog.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefBinPack.h"
#include "data/DefHeader.h"

#include "WinSignal.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

// The pack under way. Assets are handles the catalog keeps for the program's life, so the list
// stays good across the frames between steps; it is held outside the engine's heap, which a test
// may dispose of between packs.
struct XPackMakerJob
{
    XPackMakerPhase phase = XPACK_MAKER_IDLE;
    std::vector<XAsset*> assets;
    size_t next = 0;                         // the next asset of the phase
    // Those whose sources gave only the failure copy. The game around the tools may read one
    // again between steps, as the game reads it: the write compiles it again.
    std::vector<XAsset*> refused;
    // The compiled files written and the pack: all of them change, or a pack not written leaves
    // every one as it was. Entered during the steps only: what the game writes between them (a
    // profile) is none of the pack's.
    XFileReplaceSet* pSet = nullptr;
    // Why the first write of the steps failed; empty when none did. A compiled file of the set that
    // is not the new one (or is still its first form, without its place) fails the pack.
    std::string writeFailure;
};

static XPackMakerJob gXPackMakerJob;
static XPackMakerResult gXPackMakerResult = {false, std::string(), 0, 0, std::string(), std::string()};

XString XPackMakerPackPath()
{
    const char* packFile = gAppInterface != nullptr ? gAppInterface->mPackFile : "";
    return XStringFormat("%s/xbin/%s", AssetSourceGetWorkingDirectory(), packFile);
}

static void sXPackMakerEnterPhase(XPackMakerPhase phase)
{
    gXPackMakerJob.phase = phase;
    gXPackMakerJob.next = 0;
}

// Every asset file is registered first, then listed; each is purged or reloaded in a later step.
static void sXPackMakerScan()
{
    XDebugPrintf("CreateXPack: scanning...");
    AssetSourceScanAll();
    XDebugPrintf("CreateXPack: purging...");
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
        gXPackMakerJob.assets.push_back(pAsset);
    }
    sXPackMakerEnterPhase(XPACK_MAKER_PURGING);
}

// Unlocked assets are purged, so the pack holds what their sources give now, textures and fonts
// with their places on atlas pages; a locked one is written from the data it holds.
static void sXPackMakerPurge(XAsset* pAsset)
{
    if (pAsset->lockCount == 0 && (pAsset->assetType == ASSET_TYPE_TEXTURE || pAsset->assetType == ASSET_TYPE_FONT))
        AtlasMakerReloadKeepingPlace(pAsset);
    else if (pAsset->lockCount == 0)
        AssetCatalogPurgeAsset(pAsset);
    XDebugPrintf("-----------------------------CreateXPack: adding %s", pAsset->assetPath.CStr());
}

// The compile the writer would do, done here a piece at a time; the writer then finds each asset
// loaded and writable. The game around the tools may have read a purged asset again meanwhile, as
// the game reads it: that is compiled afresh too. Textures and fonts hold their places since the
// purge.
static void sXPackMakerCompile(XAsset* pAsset)
{
    bool placed = pAsset->assetType == ASSET_TYPE_TEXTURE || pAsset->assetType == ASSET_TYPE_FONT;
    if (pAsset->lockCount == 0 && placed)
        AssetCatalogMakeWritable(pAsset);
    else if (pAsset->lockCount == 0)
        AssetCatalogReloadAsWritable(pAsset);
    if (pAsset->assetLocation == ASSET_LOCATION_FAILURE)
        gXPackMakerJob.refused.push_back(pAsset);
}

// What the sources give, for each that gave nothing before: the writer refuses what fails again.
static void sXPackMakerCompileRefusedAgain()
{
    for (XAsset* pAsset : gXPackMakerJob.refused)
    {
        if (pAsset->lockCount == 0)
            AssetCatalogReloadAsWritable(pAsset);
    }
}

// A definition that names an asset the pack lacks would find only its failure copy in pack mode:
// each such is said, and the first is the reason the pack is not written; "" when none. A failure
// copy names nothing true, and the writer refuses it with its own line.
static std::string sXPackMakerLackedReferences()
{
    std::unordered_set<XAsset*> packed(gXPackMakerJob.assets.begin(), gXPackMakerJob.assets.end());
    std::string first;
    for (XAsset* pAsset : gXPackMakerJob.assets)
    {
        if (pAsset->pAssetData == nullptr || pAsset->assetLocation == ASSET_LOCATION_FAILURE)
            continue;
        XList<XAsset*> references;
        AssetUtilGetReferences(pAsset, &references);
        for (XListNode<XAsset*>* pNode = references.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        {
            if (packed.count(pNode->mValue) != 0)
                continue;
            XString lacked = XStringFormat("%s names %s, which the pack lacks", pAsset->assetPath.CStr(),
                                           pNode->mValue->assetPath.CStr());
            XDebugPrintf("Can't pack asset: %s", lacked.CStr());
            if (first.empty())
                first = lacked.CStr();
        }
    }
    return first;
}

// The first asset held as its failure copy or with defaults for values its sources hold: its
// sources do not read, which its reader said; null when none is.
static const XAsset* sXPackMakerFirstUnread()
{
    for (const XAsset* pAsset : gXPackMakerJob.assets)
    {
        bool defaults = pAsset->pAssetData != nullptr && (pAsset->pAssetData->flags & DEF_HEADER_TOOK_DEFAULTS);
        if (pAsset->assetLocation == ASSET_LOCATION_FAILURE || defaults)
            return pAsset;
    }
    return nullptr;
}

// The steps begin with no failure: one since is a write of the pack's own.
static void sXPackMakerKeepWriteFailure()
{
    if (gXPackMakerJob.writeFailure.empty())
        gXPackMakerJob.writeFailure = XFileReplaceGetFailure();
}

// "write" is said only for a write that failed; a pack refused before it names why. Said in the log
// too, beside what the readers logged.
static void sXPackMakerSayFailure(const std::string& lacked, std::string* pWhat, std::string* pWhy)
{
    const XAsset* pUnread = lacked.empty() ? sXPackMakerFirstUnread() : nullptr;
    if (lacked.empty() && pUnread == nullptr && !gXPackMakerJob.writeFailure.empty())
    {
        *pWhat = "Failed to write a compiled file";
        *pWhy = gXPackMakerJob.writeFailure;
        XDebugLogPrintf("%s: %s", pWhat->c_str(), pWhy->c_str());
        return;
    }
    if (lacked.empty() && pUnread == nullptr && XFileReplaceGetFailure()[0] != 0)
    {
        *pWhat = "Failed to write xpack file";
        *pWhy = XFileReplaceGetFailure();
        XDebugLogPrintf("%s", pWhat->c_str());
        return;
    }
    *pWhat = "Can't make xpack file";
    if (pUnread != nullptr)
        *pWhat += XStringFormat(": %s does not read", pUnread->assetPath.CStr()).CStr();
    *pWhy = lacked;
    XDebugLogPrintf("%s%s%s", pWhat->c_str(), pWhy->empty() ? "" : ": ", pWhy->c_str());
}

// The set could not end as it should: an old file is left beside the pack written, or a file of a
// pack not written is not put back. The set's line named it; a pack not written keeps its reason
// first.
static void sXPackMakerSayEndFailure(bool written, std::string* pWhat, std::string* pWhy)
{
    std::string failure = XFileReplaceGetFailure();
    if (written)
    {
        *pWhat = "The pack is written, but an old file of its set is left beside it";
        XDebugLogPrintf("%s", pWhat->c_str());
    }
    *pWhy = pWhy->empty() ? failure : *pWhy + "; " + failure;
}

static void sXPackMakerWrite()
{
    XDebugPrintf("CreateXPack: writing...");
    XString path = XPackMakerPackPath();
    XList<XAsset*> assets;
    for (XAsset* pAsset : gXPackMakerJob.assets)
        assets.AddTail(pAsset);
    sXPackMakerCompileRefusedAgain();
    sXPackMakerKeepWriteFailure();
    std::string lacked = sXPackMakerLackedReferences();
    XFileReplaceClearFailure();
    bool written = lacked.empty() && gXPackMakerJob.writeFailure.empty() && DefBinWritePack(assets, path);
    std::string what, failure;
    if (!written)
        sXPackMakerSayFailure(lacked, &what, &failure);
    XFileReplaceSet* pSet = std::exchange(gXPackMakerJob.pSet, nullptr);
    if (!(written ? XFileReplaceSetCommit(pSet) : XFileReplaceSetAbort(pSet)))
        sXPackMakerSayEndFailure(written, &what, &failure);
    written = written && what.empty();
    XDebugPrintf(written ? "CreateXPack: done." : "CreateXPack: failed.");
    std::error_code error;
    uintmax_t bytes = written ? std::filesystem::file_size(path.CStr(), error) : 0;
    gXPackMakerResult = {written, path.CStr(), (int)assets.GetCount(), error ? 0 : (uint64_t)bytes, what, failure};
    gXPackMakerJob.assets.clear();
    gXPackMakerJob.refused.clear();
    sXPackMakerEnterPhase(XPACK_MAKER_IDLE);
}

bool XPackMakerStart()
{
    if (gXPackMakerJob.phase != XPACK_MAKER_IDLE)
        return false;
    gXPackMakerJob.assets.clear();
    gXPackMakerJob.refused.clear();
    gXPackMakerJob.writeFailure.clear();
    gXPackMakerJob.pSet = XFileReplaceSetBegin();
    XFileReplaceSetLeave(gXPackMakerJob.pSet);
    sXPackMakerEnterPhase(XPACK_MAKER_SCANNING);
    return true;
}

// One asset of the purging or compiling phase; at the end of the list the next phase begins.
static void sXPackMakerStepAsset()
{
    XPackMakerJob& job = gXPackMakerJob;
    if (job.next == job.assets.size())
    {
        sXPackMakerEnterPhase(job.phase == XPACK_MAKER_PURGING ? XPACK_MAKER_COMPILING : XPACK_MAKER_WRITING);
        return;
    }
    XAsset* pAsset = job.assets[job.next++];
    if (job.phase == XPACK_MAKER_PURGING)
        sXPackMakerPurge(pAsset);
    else
        sXPackMakerCompile(pAsset);
}

// One piece of the pack; false once it ended (the write ends the set).
static bool sXPackMakerStepPiece()
{
    switch (gXPackMakerJob.phase)
    {
    case XPACK_MAKER_IDLE:
        return false;
    case XPACK_MAKER_SCANNING:
        sXPackMakerScan();
        break;
    case XPACK_MAKER_PURGING:
    case XPACK_MAKER_COMPILING:
        sXPackMakerStepAsset();
        break;
    case XPACK_MAKER_WRITING:
        sXPackMakerWrite();
        return false;
    }
    return true;
}

bool XPackMakerStep(uint32_t budgetMs)
{
    if (gXPackMakerJob.phase == XPACK_MAKER_IDLE)
        return false;
    uint64_t start = TimerGetTicks();
    XFileReplaceSetEnter(gXPackMakerJob.pSet);
    XFileReplaceClearFailure();
    bool more = true;
    // The write is left to a step of its own, so that what shows the progress says so first.
    do
        more = sXPackMakerStepPiece();
    while (more && gXPackMakerJob.phase != XPACK_MAKER_WRITING && (uint32_t)TimerGetElapsedMs(start) < budgetMs);
    if (more)
    {
        sXPackMakerKeepWriteFailure();
        XFileReplaceSetLeave(gXPackMakerJob.pSet);
    }
    return more;
}

// While the file is written every asset has been through.
XPackMakerProgress XPackMakerGetProgress()
{
    const XPackMakerJob& job = gXPackMakerJob;
    size_t done = job.phase == XPACK_MAKER_WRITING ? job.assets.size() : job.next;
    return XPackMakerProgress{job.phase, (int)done, (int)job.assets.size()};
}

const XPackMakerResult& XPackMakerGetResult()
{
    return gXPackMakerResult;
}

void XPackMakerStop()
{
    if (gXPackMakerJob.phase == XPACK_MAKER_IDLE)
        return;
    gXPackMakerJob.assets.clear();
    gXPackMakerJob.refused.clear();
    XFileReplaceSetEnter(gXPackMakerJob.pSet);
    bool back = XFileReplaceSetAbort(std::exchange(gXPackMakerJob.pSet, nullptr));
    sXPackMakerEnterPhase(XPACK_MAKER_IDLE);
    XDebugPrintf(back ? "CreateXPack: stopped." : "CreateXPack: stopped; its files are not all put back: the line "
                                                  "before says which");
}

// A step at a time: a stop signal ends the pack between two assets, before the write.
bool CreateXPack()
{
    if (!XPackMakerStart())
        return false;
    while (XPackMakerStep(0))
    {
        if (PlatformStopSignal() != 0)
        {
            XPackMakerStop();
            return false;
        }
    }
    return gXPackMakerResult.written;
}
