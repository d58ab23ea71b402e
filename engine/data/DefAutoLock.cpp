/*
 * Ties one catalog lock to a scope: construction locks the asset and hands out its definition,
 * destruction unlocks it.
 */
#include "DefAutoLock.h"

#include "AssetCatalog.h"
#include "DefHeader.h"

#include "core/XAssert.h"

DefAutoLock::DefAutoLock(XAsset* pAsset, int32_t assetType, void** ppDefinition)
{
    if (pAsset != nullptr)
        XASSERT_CHECK(pAsset->assetType == assetType, "assetPtr && assetPtr->assetType == assetType", "");
    else
        pAsset = AssetGetNullAsset(assetType);
    // Stored after the null-asset substitution, so the destructor unlocks the very asset locked
    // here.
    mpAsset = pAsset;
    *ppDefinition = AssetCatalogLockAsset(pAsset)->pDefinition;
}

DefAutoLock::~DefAutoLock()
{
    AssetCatalogUnlockAsset(mpAsset);
    mpAsset = nullptr;
}
