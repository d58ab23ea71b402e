#include "EditorSave.h"

#include "ToolUi.h"

#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetUtil.h"
#include "data/DefHeader.h"
#include "data/DefParse.h"
#include "data/DefParseWrite.h"

#include <cstdio>

// Opened for appending, so the test leaves what the file holds untouched.
static bool sCanWrite(const char* path)
{
    FILE* pFile = fopen(path, "ab");
    if (pFile == nullptr)
        return false;
    fclose(pFile);
    return true;
}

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
    AssetSourceSetRelativeDir(previous);
}

bool EditorSaveAsset(XAsset* pAsset)
{
    XString path = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    if (!sCanWrite(path.CStr()))
    {
        ToolUiGet()->ShowError("Can't save", XStringFormat("Can't open '%s' for saving.", path.CStr()).CStr());
        return false;
    }
    sRebuildParseTree(pAsset);
    bool saved = AssetUtilAssetIsDirty(pAsset) ? AssetUtilSaveDirtyAsset(pAsset) : AssetCatalogSave(pAsset);
    if (!saved)
        ToolUiGet()->ShowError("Can't save", XStringFormat("Failed to save '%s'.", path.CStr()).CStr());
    return saved;
}
