// Attribute maps: sparse tag/value pairs whose reads fall back to their table's defaults.
#pragma once

#include "AttribTable.h"
#include "DefMap.h"

#include <cstdint>

// A value word; the member in use follows the tag's type. Texts and structure blocks are owned
// by the map (a text or block equal to the tag's default is shared, never freed).
union AttribValue
{
    int32_t i;                               // int, and bool as 1 or 0
    float f;
    const char* pText;
    void* pBlock;
    XAsset* pAsset;
};

struct AttribTagValuePair
{
    int32_t tag;
    AttribValue value;
};

struct AttribMap
{
    int32_t tagValueCount;
    AttribTagValuePair* tagValues;           // in the order tags were first set; null when empty
};

extern DefMap* gpAttribMapDefMap;
extern DefMap* gpAttribTagValuePairDefMap;

AttribTagValuePair* AttribMapFindTag(const AttribMap* pAttribMap, int32_t tag);
bool AttribMapHasTag(const AttribMap* pAttribMap, int32_t tag);

// Replaces the tag's value in place or appends a pair. A text is copied; a structure block is
// duplicated (null: the tag's default block, else the type's defaults). The value must not be
// the map's own current value of the tag, which is released first.
void AttribMapSetValue(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, AttribValue value);
void AttribMapSetInt(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, int32_t value);
void AttribMapSetBool(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, bool value);
void AttribMapSetFloat(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, float value);
void AttribMapSetString(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, const char* text);
void AttribMapSetDef(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, const void* pBlock);
void AttribMapSetAssetPtr(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, XAsset* pAsset);

// False when the map lacks the tag. The freed last slot keeps its place, filled with 0xFD.
bool AttribMapRemoveTag(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag);
void AttribMapFreeValue(const AttribTable* pAttribTable, int32_t tag, AttribValue value);
void AttribMapFree(const AttribTable* pAttribTable, AttribMap* pAttribMap);   // the record stays with its owner

// Each getter asserts the tag's type and falls back to the tag's default.
int32_t AttribMapGetInt(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag);
bool AttribMapGetBool(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag);
float AttribMapGetFloat(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag);
const char* AttribMapGetString(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag);   // may be null
// The stored block, or the static default block (read only); may be null.
const void* AttribMapGetDef(const AttribTable* pAttribTable, const AttribMap* pAttribMap, const DefMap* pDefMap,
                            int32_t tag);
XAsset* AttribMapGetAssetPtr(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag);
