// The dirty-asset list of the edit mode, and scoped locks.
#include "AssetUtil.h"

#include "AssetCatalog.h"
#include "AssetUtilLocal.h"
#include "DefHeader.h"
#include "DefLoad.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"

#include <new>

// Keeps the list of assets under edit, with one lock held per entry. AssetUtilMarkDirty swaps an
// asset to writable data, locks it and lists it; saving, dropping or clearing takes the entry out
// and gives that lock back. Apart from AssetUtilInitForApp and AssetUtilDisposeForApp, the dirty
// functions reach the list through gpAssetUtilData without a null check, so they may run only
// between those two calls. DefHeaderAutoLock is separate and ties one lock to a scope.
struct AssetUtilAppData
{
    XList<XAsset*> dirtyList;                // each entry holds one lock of its asset
};

// Made by AssetUtilInitForApp, freed by AssetUtilDisposeForApp.
static AssetUtilAppData* gpAssetUtilData = nullptr;

void AssetUtilInitForApp()
{
    XASSERT(!gpAssetUtilData);
    gpAssetUtilData = (AssetUtilAppData*)XMallocZero((int)sizeof(AssetUtilAppData));
    // The allocation is raw zeroed memory, so the list inside is constructed in place; the dispose
    // call mirrors this with an explicit destructor call before XFree.
    new (gpAssetUtilData) AssetUtilAppData();
}

void AssetUtilDisposeForApp()
{
    if (gpAssetUtilData == nullptr)
        return;
    // Must come before the destructor, because it walks the list through the global to give back
    // the remaining locks.
    AssetUtilClearDirty();
    gpAssetUtilData->~AssetUtilAppData();
    XFree(gpAssetUtilData);
    gpAssetUtilData = nullptr;
}

static XListNode<XAsset*>* sAssetUtilFindDirty(const XAsset* pAsset)
{
    return gpAssetUtilData->dirtyList.Find(const_cast<XAsset*>(pAsset));
}

bool AssetUtilAssetIsDirty(const XAsset* pAsset)
{
    return sAssetUtilFindDirty(pAsset) != nullptr;
}

DefHeader* AssetUtilMarkDirty(XAsset* pAsset)
{
    // An asset already listed returns early, so marking it twice adds neither a second entry nor a
    // second lock.
    if (AssetUtilAssetIsDirty(pAsset))
        return pAsset->pAssetData;
    // A failure copy has no parse tree to edit and nothing worth saving.
    if (!AssetCatalogReloadAsWritable(pAsset))
        return nullptr;
    AssetCatalogLockAsset(pAsset);
    gpAssetUtilData->dirtyList.AddTail(pAsset);
    return pAsset->pAssetData;
}

DefParseTree* AssetUtilGetParseTreeAndMarkDirty(XAsset* pAsset)
{
    DefHeader* pDefHeader = AssetUtilMarkDirty(pAsset);
    if (pDefHeader == nullptr)
        return nullptr;
    XASSERT(pDefHeader->pParseTree);
    return pDefHeader->pParseTree;
}

// References in the tree were read against the asset's folder, so they are read so again.
void AssetUtilRecompileDirtyAsset(XAsset* assetPtr)
{
    XASSERT(AssetUtilAssetIsDirty(assetPtr));
    AssetUtilRelativeDirScope scope(AssetUtilFolderOf(assetPtr));
    DefinitionCompileAndLoadAsset(assetPtr->pAssetData, assetPtr);
}

bool AssetUtilSaveDirtyAsset(XAsset* pAsset)
{
    XListNode<XAsset*>* iter = sAssetUtilFindDirty(pAsset);
    XASSERT(iter);
    if (!AssetCatalogSave(pAsset))
    {
        // The entry and its lock both stay, so the edits remain loaded and the save can be tried
        // again.
        XDebugPrintf("Failed to save '%s'; it stays dirty", pAsset->assetPath.CStr());
        return false;
    }
    AssetCatalogUnlockAsset(pAsset);
    gpAssetUtilData->dirtyList.RemoveAt(iter);
    return true;
}

void AssetUtilDropDirtyAsset(XAsset* pAsset)
{
    XListNode<XAsset*>* iter = sAssetUtilFindDirty(pAsset);
    XASSERT(iter);
    gpAssetUtilData->dirtyList.RemoveAt(iter);
    // An asset held only by its list entry has no lock left after this and is purged below.
    AssetCatalogUnlockAsset(pAsset);
    // Data still held elsewhere cannot go from under its holder.
    if (pAsset->lockCount == 0)
        AssetCatalogPurgeAsset(pAsset);
}

void AssetUtilClearDirty()
{
    XList<XAsset*>& list = gpAssetUtilData->dirtyList;
    while (!list.IsEmpty())
        AssetCatalogUnlockAsset(list.RemoveHead());
}

bool AssetUtilHasDirtyAssets()
{
    return !gpAssetUtilData->dirtyList.IsEmpty();
}

// Appends to the caller's list without emptying it first. The copied pointers carry no locks of
// their own.
void AssetUtilGetDirtyList(XList<XAsset*>* pList)
{
    XList<XAsset*>& list = gpAssetUtilData->dirtyList;
    for (XListNode<XAsset*>* pNode = list.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        pList->AddTail(pNode->mValue);
}

DefHeaderAutoLock::DefHeaderAutoLock(XAsset* assetPtr, int32_t assetType, DefHeader** ppDefHeader) : mpAsset(assetPtr)
{
    XASSERT(assetPtr && assetPtr->assetType == assetType);
    *ppDefHeader = AssetCatalogLockAsset(assetPtr);
}

DefHeaderAutoLock::~DefHeaderAutoLock()
{
    if (mpAsset != nullptr)
        AssetCatalogUnlockAsset(mpAsset);
}
