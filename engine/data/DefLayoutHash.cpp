/*
 * Walks a schema tree depth first and folds sizes, names, offsets, flags and name tables into one
 * running CRC. A DefHashState passes through every step, carrying the CRC and the structures
 * already walked. Types lead to their fields, and fields lead back to types or on to enum and
 * attribute tables. The CRC depends on order, so moving, adding or dropping a word changes the
 * results.
 */
#include "DefLayoutHash.h"

#include "AttribTable.h"
#include "DefMap.h"
#include "core/EnumTable.h"
#include "core/XAssert.h"
#include "core/XCrc.h"
#include "core/XList.h"

#include <cstring>

struct DefHashState
{
    uint32_t crc;
    XList<const DefMap*> visited;
};

static void sDefHashWord(DefHashState* pState, uint32_t word)
{
    // Lowest byte first whatever the machine's byte order: 0x0102 enters as 02 01 00 00.
    uint8_t bytes[4] = {(uint8_t)word, (uint8_t)(word >> 8), (uint8_t)(word >> 16), (uint8_t)(word >> 24)};
    pState->crc = memcrc32(bytes, 4, pState->crc);
}

static void sDefHashText(DefHashState* pState, const char* text)
{
    pState->crc = memcrc32(text, (int)strlen(text), pState->crc);
}

static void sDefCalcHashEnumTable(DefHashState* pState, const EnumTableEntry* pTable)
{
    // The row with a null name ends the table and is not hashed itself.
    for (; pTable->mName != nullptr; pTable++)
    {
        sDefHashWord(pState, (uint32_t)pTable->mValue);
        sDefHashText(pState, pTable->mName);
    }
}

// An attribute's type, countOffset and itemInfo word never enter: the stored hashes were
// made before attribute types were resolved.
static void sDefCalcHashAttribTable(DefHashState* pState, const AttribTable* pTable)
{
    for (int i = 0; i < pTable->attribFieldCount; i++)
    {
        const AttribField* pAttribField = &pTable->pAttribFields[i];
        sDefHashWord(pState, (uint32_t)pAttribField->offset);
        sDefHashText(pState, pAttribField->fieldName);
        sDefHashWord(pState, (uint32_t)pAttribField->fieldAssetType);
        sDefHashWord(pState, pAttribField->flags);
        // itemInfo is a union, so the flags decide which member may be read.
        if (pAttribField->flags & (DEF_FLAG_ENUM | DEF_FLAG_SYMBOL_TABLE))
            sDefCalcHashEnumTable(pState, pAttribField->itemInfo.pEnumTable);
        else if (pAttribField->flags & DEF_FLAG_ATTRIB_TAG)
            sDefCalcHashAttribTable(pState, pAttribField->itemInfo.pAttribTable);
    }
}

static void sDefCalcHashDefMap(DefHashState* pState, const DefMap* pDefMap);

static void sDefCalcHashField(DefHashState* pState, const DefField* pField)
{
    // Reads the resolved type, so DefTypeInitializeFields must have run on the schema first.
    XASSERT(pField->pDefMap->defType != DT_STRING || pField->defaultValue.pText != 0);
    // A skipped field adds nothing itself, though its bytes still count in the owner's
    // definitionSize.
    if (pField->flags & DEF_FLAG_NO_HASH)
        return;
    sDefHashWord(pState, (uint32_t)pField->offset);
    sDefHashText(pState, pField->fieldName);
    sDefCalcHashDefMap(pState, pField->pDefMap);
    // Null for a field without a sub-type, which then adds nothing.
    sDefCalcHashDefMap(pState, pField->pSubDefMap);
    sDefHashWord(pState, (uint32_t)pField->countOffset);
    sDefHashWord(pState, (uint32_t)pField->fieldAssetType);
    sDefHashWord(pState, pField->flags);
    sDefHashWord(pState, 0);   // a reserved word of the format, always 0
    if (pField->flags & (DEF_FLAG_SYMBOL_TABLE | DEF_FLAG_ENUM))
    {
        XASSERT(pField->itemInfo.pEnumTable != 0);
        sDefCalcHashEnumTable(pState, pField->itemInfo.pEnumTable);
    }
    else if ((pField->flags & DEF_FLAG_ATTRIB_TAG) || pField->pDefMap->defType == DT_ATTRIB_MAP)
        sDefCalcHashAttribTable(pState, pField->itemInfo.pAttribTable);
    else
        sDefHashWord(pState, (uint32_t)pField->itemInfo.count);
}

static void sDefCalcHashDefMap(DefHashState* pState, const DefMap* pDefMap)
{
    if (pDefMap == nullptr)
        return;
    // Built-in types enter by name at each use and are not marked visited: two int fields add
    // "int" twice.
    if (DefTypeIsBuiltIn(pDefMap))
    {
        sDefHashText(pState, pDefMap->name);
        return;
    }
    if (pState->visited.Find(pDefMap) != nullptr)
        return;
    // Marked before its fields are walked, so a type that reaches itself through a sub-type ends
    // the recursion.
    pState->visited.AddTail(pDefMap);
    sDefHashWord(pState, (uint32_t)pDefMap->definitionSize);
    sDefHashWord(pState, (uint32_t)pDefMap->version);
    sDefHashWord(pState, (uint32_t)pDefMap->assetType);
    sDefHashText(pState, pDefMap->name);
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
        sDefCalcHashField(pState, DefMapFieldIterNext(pDefMap, &iter));
}

uint32_t DefCalcLayoutHash(const DefMap* pDefMap)
{
    DefHashState state;
    // The CRC starts at 0, which is also the result for a null schema.
    state.crc = 0;
    sDefCalcHashDefMap(&state, pDefMap);
    return state.crc;
}
