// The text form a save writes: what saving an unchanged asset would make of its text file.
#include "AssetUtil.h"

#include "AssetCatalog.h"
#include "AssetSource.h"
#include "AssetType.h"
#include "AssetUtilLocal.h"
#include "DefMap.h"
#include "DefParse.h"
#include "DefParseRead.h"
#include "DefParseWrite.h"
#include "DefXML.h"
#include "Definition.h"
#include "core/XLog.h"
#include "core/XPlatform.h"

XString AssetUtilTextFile(const XAsset* pAsset)
{
    if (AssetTypeGetDefMap(pAsset->assetType) == nullptr || pAsset->assetType == ASSET_TYPE_FLANIM)
        return XString();
    XString sideCar = AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType);
    if (sideCar.IsEmpty())
        return AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    return XFileExists(sideCar) ? sideCar : XString();
}

// Read strictly, as the schema takes it; the tree is left as it was read.
static bool sAssetUtilTreeReads(const DefParseTree* pRead, const DefMap* pDefMap)
{
    DefParseTree* pCopy = DefParseTreeDuplicate(pRead);
    void* pDefinition = DefinitionNewFromFileTree(pCopy, pDefMap, pRead->filePath, true);
    DefParseTreeDestroy(pCopy);
    if (pDefinition == nullptr)
        return false;
    DefinitionDelete(pDefinition, pDefMap);
    return true;
}

// A side-car is read with the type's schema and with its importer's settings; a value either
// refuses would be compiled as its default.
static bool sAssetUtilSideCarReads(const DefParseTree* pRead, const XAsset* pAsset)
{
    const DefMap* pSettingsDefMap = AssetSideCarGetSettingsDefMap(pAsset->assetType);
    return sAssetUtilTreeReads(pRead, AssetTypeGetDefMap(pAsset->assetType)) &&
           (pSettingsDefMap == nullptr || sAssetUtilTreeReads(pRead, pSettingsDefMap));
}

bool AssetUtilWriteTextForm(const XAsset* pAsset, const char* outPath)
{
    XString textFile = AssetUtilTextFile(pAsset);
    const DefMap* pDefMap = AssetTypeGetDefMap(pAsset->assetType);
    if (textFile.IsEmpty())
    {
        XDebugPrintf("%s has no text definition", pAsset->assetPath.CStr());
        return false;
    }
    AssetUtilRelativeDirScope scope(AssetUtilFolderOf(pAsset));
    DefParseTree* pRead = DefXMLReadParseTreeFromFile(pDefMap, textFile);
    if (pRead == nullptr)
    {
        XDebugPrintf("Can't read the text definition '%s'", textFile.CStr());
        return false;
    }
    // Side-car settings are saved as their tree reads; a definition is saved from its fields, as
    // the tools that edit one write it.
    bool written;
    if (AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType).IsEmpty())
    {
        // A value the reader refuses would be written as its default: such a file has no form.
        void* pDefinition = DefinitionNewFromFileTree(pRead, pDefMap, textFile, true);
        written = pDefinition != nullptr && DefinitionSaveToXMLFile(pDefinition, pDefMap, outPath);
        if (pDefinition != nullptr)
            DefinitionDelete(pDefinition, pDefMap);
    }
    else
        written = sAssetUtilSideCarReads(pRead, pAsset) && DefXMLWriteParseTreeFile(pRead, pDefMap, outPath);
    DefParseTreeDestroy(pRead);
    return written;
}
