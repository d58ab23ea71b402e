#include "EditorSave.h"

#include "ToolUi.h"

#include "core/XFileReplace.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetUtil.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/DefParseWrite.h"

// The tree the asset was read from may hold texts the writer spells otherwise; one made from the
// definition is what a save of the unchanged asset writes.
static void sRebuildParseTree(XAsset* pAsset)
{
    DefHeader* pDefHeader = pAsset->pAssetData;
    if (pDefHeader->pParseTree != nullptr)
        DefParseTreeDestroy(pDefHeader->pParseTree);
    XString previous = AssetSourceGetRelativeDir();
    AssetSourceSetRelativeDir(DirectoryPathFromAssetPath(pAsset->assetPath));
    pDefHeader->pParseTree = DefParseTreeNewFromDefinition(pDefHeader->pDefinition, pDefHeader->pDefMap);
    // Defaults the definition took for refused values are now what its text says.
    DefHeaderSettleDefaults(pDefHeader);
    AssetSourceSetRelativeDir(previous);
}

bool EditorSaveAsset(XAsset* pAsset)
{
    // No probe beforehand: the replacement refuses what it cannot write and says why (in the log,
    // and kept for the popup), and creates nothing where the source is looked for until its bytes
    // are whole.
    XString path = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    sRebuildParseTree(pAsset);
    XFileReplaceClearFailure();
    bool saved = AssetUtilAssetIsDirty(pAsset) ? AssetUtilSaveDirtyAsset(pAsset) : AssetCatalogSave(pAsset);
    if (!saved)
    {
        XString what = XStringFormat("Failed to save '%s'", path.CStr());
        ToolUiShowFailure("Can't save", what.CStr(), XFileReplaceGetFailure());
    }
    return saved;
}
