/*
 * Creates, copies, loads and frees the headers that tie a definition to its schema, its optional
 * parse tree and its state flags. A header owns both definition and tree, and its flags decide how
 * the definition is released and how its hardware arrays are read. Loading from XML hands the tree
 * to the header, where the settings read and the settling of defaults use it again.
 */
#include "DefHeader.h"

#include "DefParse.h"
#include "DefParseRead.h"
#include "DefXML.h"
#include "core/XMemory.h"

DefHeader* DefHeaderNew(DefMap* pDefMap)
{
    DefHeader* pDefHeader = (DefHeader*)XMallocZero(sizeof(DefHeader));
    pDefHeader->pDefinition = DefinitionNew(pDefMap);
    pDefHeader->pDefMap = pDefMap;
    return pDefHeader;
}

DefHwBuffers DefHeaderGetHwBuffers(const DefHeader* pDefHeader)
{
    return (pDefHeader->flags & (DEF_HEADER_PACK_DATA | DEF_HEADER_HW_BUFFERS_IN_FILE)) ? DEF_HW_BUFFERS_IN_FILE
                                                                                         : DEF_HW_BUFFERS_IN_MEMORY;
}

DefHeader* DefHeaderDuplicate(const DefHeader* pSource, DefMap* pDefMap)
{
    DefHwBuffers hwBuffers = DefHeaderGetHwBuffers(pSource);
    DefHeader* pDefHeader = (DefHeader*)XMallocZero(sizeof(DefHeader));
    pDefHeader->pDefinition = DefinitionDuplicate(pSource->pDefinition, pDefMap, hwBuffers);
    // DEF_HEADER_PACK_DATA is not carried over: the copy's definition is an allocation of its own,
    // which DefHeaderFree must delete. A copy of such a copy stays marked as in the file.
    pDefHeader->flags = hwBuffers == DEF_HW_BUFFERS_IN_FILE ? DEF_HEADER_HW_BUFFERS_IN_FILE : 0;
    pDefHeader->pDefMap = pDefMap;
    return pDefHeader;
}

void DefHeaderFree(DefHeader* pDefHeader)
{
    // Pack data shares the header's block, so the XFree below releases it.
    if (!(pDefHeader->flags & DEF_HEADER_PACK_DATA))
        DefinitionDelete(pDefHeader->pDefinition, pDefHeader->pDefMap, DefHeaderGetHwBuffers(pDefHeader));
    DefParseTreeDestroy(pDefHeader->pParseTree);
    pDefHeader->pParseTree = nullptr;
    XFree(pDefHeader);
}

DefHeader* DefHeaderLoadFromXMLFile(DefMap* pDefMap, const char* path)
{
    DefParseTree* pParseTree = DefXMLReadParseTreeFromFile(pDefMap, path);
    if (pParseTree == nullptr)
        return nullptr;
    int32_t refused = 0;
    void* pDefinition = DefinitionNewFromFileTree(pParseTree, pDefMap, path, DefParseIsStrict(), &refused);
    if (pDefinition == nullptr)
    {
        DefParseTreeDestroy(pParseTree);
        return nullptr;
    }
    DefHeader* pDefHeader = (DefHeader*)XMallocZero(sizeof(DefHeader));
    pDefHeader->pDefinition = pDefinition;
    pDefHeader->flags = refused > 0 ? DEF_HEADER_TOOK_DEFAULTS : 0;
    pDefHeader->pParseTree = pParseTree;
    pDefHeader->pDefMap = pDefMap;
    return pDefHeader;
}

void DefHeaderSettleDefaults(DefHeader* pDefHeader)
{
    int32_t refused = 0;
    // Read only for the count of refused values; not strict, so that a refused value is counted
    // instead of failing the read.
    void* pRead = DefinitionNewFromFileTree(pDefHeader->pParseTree, pDefHeader->pDefMap, nullptr, false, &refused);
    DefinitionDelete(pRead, pDefHeader->pDefMap);
    pDefHeader->flags &= ~DEF_HEADER_TOOK_DEFAULTS;
    if (refused > 0)
        pDefHeader->flags |= DEF_HEADER_TOOK_DEFAULTS;
}

void* DefHeaderNewSettings(DefHeader* pDefHeader, const DefMap* pSettingsDefMap)
{
    DefParseTree* pParseTree = pDefHeader->pParseTree;
    if (pParseTree == nullptr)
        return DefinitionNewFromParseTree(nullptr, pSettingsDefMap);
    const DefMap* pTreeDefMap = pParseTree->pDefMap;
    const char* path = pParseTree->filePath.IsEmpty() ? nullptr : pParseTree->filePath.CStr();
    int32_t refused = 0;
    void* pSettings = DefinitionNewFromFileTree(pParseTree, pSettingsDefMap, path, DefParseIsStrict(), &refused);
    // The read was given the settings schema; the tree gets its own back even when the read
    // failed.
    pParseTree->pDefMap = pTreeDefMap;
    // Only ever adds the flag, so defaults taken by the asset's own definition stay recorded.
    if (refused > 0)
        pDefHeader->flags |= DEF_HEADER_TOOK_DEFAULTS;
    return pSettings;
}
