#include "DefHeader.h"

#include "core/XAssert.h"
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
    // Parse trees come with the text-definition reader, which destroys them here.
    XASSERTMSG(pDefHeader->pParseTree == nullptr, "no parse-tree module to destroy the tree");
    XFree(pDefHeader);
}
