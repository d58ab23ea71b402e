// Shared by the asset-utility files.
#pragma once

#include "AssetSource.h"
#include "core/XString.h"

#include <cstdint>

struct XAsset;

// Sets the relative directory of references for its scope and puts the previous one back.
class AssetUtilRelativeDirScope
{
public:
    explicit AssetUtilRelativeDirScope(const XString& directory) : mPrevious(AssetSourceGetRelativeDir())
    {
        AssetSourceSetRelativeDir(directory);
    }
    ~AssetUtilRelativeDirScope() { AssetSourceSetRelativeDir(mPrevious); }
    AssetUtilRelativeDirScope(const AssetUtilRelativeDirScope&) = delete;
    AssetUtilRelativeDirScope& operator=(const AssetUtilRelativeDirScope&) = delete;

private:
    XString mPrevious;
};

// The folder of an asset's path: the directory its references are relative to.
XString AssetUtilFolderOf(const XAsset* pAsset);
