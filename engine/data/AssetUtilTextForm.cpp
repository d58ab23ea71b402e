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

#include <cstring>

XString AssetUtilTextFile(const XAsset* pAsset)
{
    if (AssetTypeGetDefMap(pAsset->assetType) == nullptr || pAsset->assetType == ASSET_TYPE_FLANIM)
        return XString();
    XString sideCar = AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType);
    if (sideCar.IsEmpty())
        return AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
    return XFileGetKind(sideCar) != XFILE_KIND_NONE ? sideCar : XString();
}

XString AssetUtilExportFile(const XAsset* pAsset)
{
    static const struct
    {
        int32_t mAssetType;
        const char* mExtension;
    } kExports[] = {{ASSET_TYPE_FLANIM, ".anim.xml"}, {ASSET_TYPE_STRUCTURE, ".xstructure"}};
    for (const auto& kind : kExports)
    {
        if (kind.mAssetType != pAsset->assetType)
            continue;
        XString source = AssetSourceGetFullPath(pAsset->assetPath, pAsset->assetType);
        int length = source.Length();
        int extension = (int)strlen(kind.mExtension);
        if (length > extension && strcmp(source.CStr() + length - extension, kind.mExtension) == 0)
            return source;
    }
    return XString();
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

// Side-car settings are saved as their tree reads; a definition is saved from its fields, as the
// tools that edit one write it. A value the reader refuses would be written as its default: such a
// file has no form.
static AssetTextFormResult sAssetUtilWriteTreeForm(DefParseTree* pRead, const XAsset* pAsset, const char* outPath)
{
    const DefMap* pDefMap = AssetTypeGetDefMap(pAsset->assetType);
    if (!AssetSideCarMakeFullPath(pAsset->assetPath, pAsset->assetType).IsEmpty())
    {
        if (!sAssetUtilSideCarReads(pRead, pAsset))
            return ASSET_TEXT_FORM_UNREAD;
        return DefXMLWriteParseTreeFile(pRead, pDefMap, outPath) ? ASSET_TEXT_FORM_WRITTEN : ASSET_TEXT_FORM_UNWRITTEN;
    }
    void* pDefinition = DefinitionNewFromFileTree(pRead, pDefMap, pRead->filePath, true);
    if (pDefinition == nullptr)
        return ASSET_TEXT_FORM_UNREAD;
    bool written = DefinitionSaveToXMLFile(pDefinition, pDefMap, outPath);
    DefinitionDelete(pDefinition, pDefMap);
    return written ? ASSET_TEXT_FORM_WRITTEN : ASSET_TEXT_FORM_UNWRITTEN;
}

AssetTextFormResult AssetUtilWriteTextForm(const XAsset* pAsset, const char* outPath)
{
    XString textFile = AssetUtilTextFile(pAsset);
    if (textFile.IsEmpty())
    {
        XDebugPrintf("%s has no text definition", pAsset->assetPath.CStr());
        return ASSET_TEXT_FORM_UNREAD;
    }
    AssetUtilRelativeDirScope scope(AssetUtilFolderOf(pAsset));
    DefParseTree* pRead = DefXMLReadParseTreeFromFile(AssetTypeGetDefMap(pAsset->assetType), textFile);
    if (pRead == nullptr)
    {
        XDebugPrintf("Can't read the text definition '%s'", textFile.CStr());
        return ASSET_TEXT_FORM_UNREAD;
    }
    AssetTextFormResult result = sAssetUtilWriteTreeForm(pRead, pAsset, outPath);
    if (result == ASSET_TEXT_FORM_UNWRITTEN)
        XDebugPrintf("Can't write the text form of '%s' to '%s'", textFile.CStr(), outPath);
    DefParseTreeDestroy(pRead);
    return result;
}
