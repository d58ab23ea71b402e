// Attribute tables: the tags, names, value types and defaults of a kind of attribute map.
#pragma once

#include "DefMap.h"

#include <cstdint>

// A DefField used for an attribute: offset holds its tag (below 1000); countOffset,
// subTypeName, fieldSize and elementSize are unused.
typedef DefField AttribField;

constexpr int MAX_NUM_ATTRIB_TABLES = 32;
constexpr int ATTRIB_TAG_LIMIT = 1000;

struct AttribTable
{
    const char* name = nullptr;
    AttribField* pAttribFields = nullptr;    // declaration order
    int32_t attribFieldCount = 0;
    AttribField** pLookupTable = nullptr;    // by tag, built at start-up; null where no attribute has the tag
    int32_t lookupTableSize = 0;             // highest tag + 1
};

AttribTable* RegisterAttribTableBeforeMain(AttribTable* pAttribTable);   // static initialisation only

// After the type registry's start: resolves every registered table and builds its lookup.
void AttribTableRegistryInitForApp();
void AttribTableRegistryDisposeForApp();
void AttribTableInit(AttribTable* pAttribTable);

// Tags may come from files: an out-of-range or undeclared tag gives null, not an assertion.
AttribField* AttribTagGetField(const AttribTable* pAttribTable, int32_t tag);
DefMap* AttribTagGetDefMap(const AttribTable* pAttribTable, int32_t tag);
DefValue AttribTagGetDefault(const AttribTable* pAttribTable, int32_t tag);   // the tag must exist
const char* AttribTagGetName(const AttribTable* pAttribTable, int32_t tag);   // null for an undeclared tag
int32_t AttribTagFromName(const AttribTable* pAttribTable, const char* name); // ignoring case; -1 when none

template <int count>
constexpr AttribTable AttribTableMake(const char* name, AttribField (&fields)[count])
{
    return AttribTable{name, fields, count, nullptr, 0};
}

// ---- Attribute declaration ----

constexpr AttribField AttribFieldMake(int32_t tag, const char* name, const char* typeName, DefValue value)
{
    return AttribField{.offset = tag, .fieldName = name, .typeName = typeName, .defaultValue = value};
}

#define ATTRIB_INT(tag, name, def) AttribFieldMake(tag, name, "int", DefValue{.i = (def)})
#define ATTRIB_BOOL(tag, name, def) AttribFieldMake(tag, name, "bool", DefValue{.i = (def) ? 1 : 0})
#define ATTRIB_FLOAT(tag, name, def) AttribFieldMake(tag, name, "float", DefValue{.f = (def)})
// defaultText may be null.
#define ATTRIB_STRING(tag, name, defaultText) AttribFieldMake(tag, name, "string", DefValue{.pText = (defaultText)})
// A structure value; pDefault: a static block that reads fall back to, or null.
#define ATTRIB_DEF(tag, name, typeName, pDefault) \
    AttribFieldMake(tag, name, typeName, DefValue{.pBlock = (pDefault)})
// The default handle is null.
#define ATTRIB_ASSET(tag, name, assetType)                                                              \
    AttribField{.offset = (tag), .fieldName = (name), .typeName = "AssetPtr", .fieldAssetType = (assetType)}
// An int written by the name of its row in a name table.
#define ATTRIB_ENUM(tag, name, def, table)                                                              \
    AttribField{.offset = (tag), .fieldName = (name), .typeName = "int", .itemInfo = {.pEnumTable = (table)}, \
                .defaultValue = {.i = (def)}, .flags = DEF_FLAG_SYMBOL_TABLE}
