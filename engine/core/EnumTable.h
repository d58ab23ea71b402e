// Name tables: rows of {value, name} ended by a row whose name is null.
#pragma once

struct EnumTableEntry
{
    int mValue;
    const char* mName;   // null ends the table; may be ""
};

// First row whose name equals the text, ignoring ASCII letter case; null when none.
const EnumTableEntry* EnumTableFindName(const EnumTableEntry* pTable, const char* name);
// First row with the value; null when none (a row may be named "", which GetName cannot tell).
const EnumTableEntry* EnumTableFindValue(const EnumTableEntry* pTable, int value);
// Name of the first row with the value; "" when none.
const char* EnumTableGetName(const EnumTableEntry* pTable, int value);
