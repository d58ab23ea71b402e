// The text of one value, for every field of the registered schemas that holds one value (the first
// byte picks it): a text that reads writes a text that reads back and writes the same again.
#include "FuzzSupport.h"

#include "core/XMemory.h"
#include "core/XString.h"
#include "data/AssetSource.h"
#include "data/DefMap.h"
#include "data/DefValueText.h"
#include "data/Definition.h"

#include <cstring>
#include <vector>

static const std::vector<const DefField*>& sFuzzValueFields()
{
    static std::vector<const DefField*> sFields;
    if (!sFields.empty())
        return sFields;
    for (int i = 0; i < DefTypeRegistryGetCount(); i++)
    {
        const DefMap* pDefMap = DefTypeRegistryGet(i);
        for (int f = 0; pDefMap->defType == DT_STRUCT && f < pDefMap->fieldCount; f++)
        {
            const DefField* pField = &pDefMap->pFields[f];
            if (pField->pDefMap != nullptr && DefTypeCanBeInArray(pField->pDefMap))
                sFields.push_back(pField);
        }
    }
    return sFields;
}

// The value's text; a read text owns a copy, which goes after the write.
static bool sFuzzReadWrite(const DefField* pField, const char* text, XString* pWritten)
{
    alignas(8) uint8_t value[DEF_VALUE_MAX_SIZE] = {};
    if (!DefValueTextRead(pField->pDefMap, pField, text, value))
        return false;
    DefValueTextWrite(pField->pDefMap, pField, value, pWritten);
    if (pField->pDefMap->defType == DT_STRING)
        XFree(DefSlotRead<void*>(value));
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzStartDataSystem();
    AssetSourceSetRelativeDir("res/fx/");
    const DefField* pField = sFuzzValueFields()[data[0] % sFuzzValueFields().size()];
    FuzzText input(data + 1, size - 1);
    XString first;
    if (!sFuzzReadWrite(pField, input.Text(), &first))
        return 0;
    XString second;
    if (!sFuzzReadWrite(pField, first, &second))
        FuzzFail("a written value does not read back");
    if (strcmp(first, second) != 0)
        FuzzFail("read, write, read and write give other texts");
    return 0;
}
