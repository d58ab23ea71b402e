/*
 * Looks up rows of a name table by linear scan, so the first of several matching rows wins and the
 * table must end with a null name.
 */
#include "EnumTable.h"

#include "XAscii.h"

const EnumTableEntry* EnumTableFindName(const EnumTableEntry* pTable, const char* name)
{
    for (const EnumTableEntry* pEntry = pTable; pEntry->mName != nullptr; pEntry++)
    {
        if (XAsciiEqualNoCase(pEntry->mName, name))
            return pEntry;
    }
    return nullptr;
}

const EnumTableEntry* EnumTableFindValue(const EnumTableEntry* pTable, int value)
{
    // The name is tested before the value, so the end row's value never matches.
    for (const EnumTableEntry* pEntry = pTable; pEntry->mName != nullptr; pEntry++)
    {
        if (pEntry->mValue == value)
            return pEntry;
    }
    return nullptr;
}

const char* EnumTableGetName(const EnumTableEntry* pTable, int value)
{
    const EnumTableEntry* pEntry = EnumTableFindValue(pTable, value);
    return pEntry != nullptr ? pEntry->mName : "";
}
