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
    pDefHeader->flags = hwBuffers == DEF_HW_BUFFERS_IN_FILE ? DEF_HEADER_HW_BUFFERS_IN_FILE : 0;
    pDefHeader->pDefMap = pDefMap;
    return pDefHeader;
}

void DefHeaderFree(DefHeader* pDefHeader)
{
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
    void* pDefinition = DefinitionNewFromFileTree(pParseTree, pDefMap, path, DefParseIsStrict());
    if (pDefinition == nullptr)
    {
        DefParseTreeDestroy(pParseTree);
        return nullptr;
    }
    DefHeader* pDefHeader = (DefHeader*)XMallocZero(sizeof(DefHeader));
    pDefHeader->pDefinition = pDefinition;
    pDefHeader->pParseTree = pParseTree;
    pDefHeader->pDefMap = pDefMap;
    return pDefHeader;
}

void* DefHeaderNewSettings(const DefHeader* pDefHeader, const DefMap* pSettingsDefMap)
{
    DefParseTree* pParseTree = pDefHeader->pParseTree;
    const DefMap* pTreeDefMap = pParseTree != nullptr ? pParseTree->pDefMap : nullptr;
    void* pSettings = DefinitionNewFromParseTree(pParseTree, pSettingsDefMap);
    if (pParseTree != nullptr)
        pParseTree->pDefMap = pTreeDefMap;
    return pSettings;
}
