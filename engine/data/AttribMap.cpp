/*
 * Stores attribute values as an unsorted array of tag/value pairs, with the attribute table
 * supplying each tag's type and default. The typed setters pack their argument into one value word
 * and go through AttribMapSetValue, which releases the old value, finds or appends the pair and
 * stores a copy the map owns. The getters look for the pair and otherwise return the table's
 * default. The map doesn't remember its table, so the same one must be passed on each call, and it
 * must be initialised first.
 */
#include "AttribMap.h"

#include "Definition.h"
#include "core/XAssert.h"
#include "core/XMemory.h"

#include <cstring>

static DefField sAttribTagValuePairFields[] = {
    DEF_TAG_VALUE(AttribTagValuePair, value, tag),
};
static DefMap sAttribTagValuePairDefMap = DefMapMake("AttribTagValuePair", sizeof(AttribTagValuePair),
                                                     sAttribTagValuePairFields);
DefMap* gpAttribTagValuePairDefMap = RegisterDefMapBeforeMain(&sAttribTagValuePairDefMap);

static DefField sAttribMapFields[] = {
    DEF_ARRAY(AttribMap, tagValues, tagValueCount, "AttribTagValuePair"),
};
static DefMap sAttribMapDefMap = DefMapMakeValue("AttribMap", sizeof(AttribMap), DT_ATTRIB_MAP, sAttribMapFields);
DefMap* gpAttribMapDefMap = RegisterDefMapBeforeMain(&sAttribMapDefMap);

// Asserts that the table declares the tag, since without a type a value can be neither copied nor
// freed.
static DefMap* sAttribTagGetType(const AttribTable* pAttribTable, int32_t tag)
{
    DefMap* pDefMap = AttribTagGetDefMap(pAttribTable, tag);
    XASSERT(pDefMap);
    return pDefMap;
}

// Scans the pairs in order and returns a pointer into the array itself. An append moves the array
// and a removal shifts or frees it, so the pointer must not be kept across either.
AttribTagValuePair* AttribMapFindTag(const AttribMap* pAttribMap, int32_t tag)
{
    for (int i = 0; i < pAttribMap->tagValueCount; i++)
    {
        if (pAttribMap->tagValues[i].tag == tag)
            return &pAttribMap->tagValues[i];
    }
    return nullptr;
}

bool AttribMapHasTag(const AttribMap* pAttribMap, int32_t tag)
{
    return AttribMapFindTag(pAttribMap, tag) != nullptr;
}

// Grows the pair array by exactly one pair.
static AttribTagValuePair* sAttribMapAppend(AttribMap* pAttribMap)
{
    int32_t count = pAttribMap->tagValueCount;
    // With 2 pairs stored this allocates room for 3, copies the 2 and returns the slot at index 2.
    // That slot is not initialised; the caller has to fill in both tag and value.
    AttribTagValuePair* pPairs = (AttribTagValuePair*)XMalloc((count + 1) * (int)sizeof(AttribTagValuePair));
    // An empty map has a null array, so there is nothing to copy or free.
    if (count > 0)
    {
        memcpy(pPairs, pAttribMap->tagValues, (size_t)count * sizeof(AttribTagValuePair));
        XFree(pAttribMap->tagValues);
    }
    pAttribMap->tagValues = pPairs;
    pAttribMap->tagValueCount = count + 1;
    return &pPairs[count];
}

// Turns the caller's value into one the map can keep and later release through AttribMapFreeValue.
static AttribValue sAttribValueOwned(const AttribTable* pAttribTable, int32_t tag, const DefMap* pType,
                                     AttribValue value)
{
    // A type that isn't deep is stored as the bare word, and AttribMapFreeValue makes the same
    // test, so nothing is released for it later.
    if (!DefTypeIsDeepStructure(pType))
        return value;
    AttribValue owned = {};
    if (pType->defType == DT_STRING)
    {
        DefDeepCopyString(&owned.pText, value.pText);
        return owned;
    }
    XASSERT(!DefTypeIsBuiltIn(pType));
    // A null block falls back to the tag's default, and that default is duplicated too. The map
    // then holds its own block, which can be edited without touching the shared default.
    const void* pSource = value.pBlock ? value.pBlock : AttribTagGetDefault(pAttribTable, tag).pBlock;
    if (pSource)
        owned.pBlock = DefinitionDuplicate(pSource, pType);
    else
    {
        // Neither the caller nor the table gave a block, so a new one is built from the defaults
        // of the type's fields.
        owned.pBlock = XMalloc(DefinitionGetSize(pType));
        DefinitionFillBlockWithDefaults(owned.pBlock, pType);
    }
    return owned;
}

void AttribMapSetValue(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, AttribValue value)
{
    // Looked up before the map is touched, so an undeclared tag asserts while the pairs are still
    // unchanged.
    const DefMap* pType = sAttribTagGetType(pAttribTable, tag);
    AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    // Setting a tag that is present reuses its slot: a map holding tags 4 and 9 still holds 4, 9
    // in that order after 4 is set again.
    if (pPair)
        AttribMapFreeValue(pAttribTable, tag, pPair->value);
    else
        pPair = sAttribMapAppend(pAttribMap);
    pPair->tag = tag;
    pPair->value = sAttribValueOwned(pAttribTable, tag, pType, value);
}

// Scalars fill the whole word, so stored bytes never carry leftovers.
static AttribValue sAttribValueZero()
{
    AttribValue value;
    memset(&value, 0, sizeof(value));
    return value;
}

void AttribMapSetInt(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, int32_t value)
{
    AttribValue word = sAttribValueZero();
    word.i = value;
    AttribMapSetValue(pAttribTable, pAttribMap, tag, word);
}

void AttribMapSetBool(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, bool value)
{
    // Stored through the int member as 1 or 0, which is the member AttribMapGetBool reads back.
    AttribMapSetInt(pAttribTable, pAttribMap, tag, value ? 1 : 0);
}

void AttribMapSetFloat(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, float value)
{
    AttribValue word = sAttribValueZero();
    word.f = value;
    AttribMapSetValue(pAttribTable, pAttribMap, tag, word);
}

void AttribMapSetString(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, const char* text)
{
    AttribValue word = sAttribValueZero();
    word.pText = text;
    AttribMapSetValue(pAttribTable, pAttribMap, tag, word);
}

void AttribMapSetDef(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, const void* pBlock)
{
    AttribValue word = sAttribValueZero();
    // The cast drops const only to fit the union; a deep type is duplicated from this block, not
    // kept by pointer.
    word.pBlock = (void*)pBlock;
    AttribMapSetValue(pAttribTable, pAttribMap, tag, word);
}

void AttribMapSetAssetPtr(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, XAsset* pAsset)
{
    AttribValue word = sAttribValueZero();
    word.pAsset = pAsset;
    AttribMapSetValue(pAttribTable, pAttribMap, tag, word);
}

bool AttribMapRemoveTag(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag)
{
    AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    if (pPair == nullptr)
        return false;
    // The value must be released before the move below overwrites the pair that refers to it.
    AttribMapFreeValue(pAttribTable, tag, pPair->value);
    AttribTagValuePair* pEnd = pAttribMap->tagValues + pAttribMap->tagValueCount;
    // Closes the gap and keeps the order. Removing index 1 of 4 pairs moves the 2 pairs behind it
    // down by one; removing the last pair moves zero bytes.
    memmove(pPair, pPair + 1, (size_t)(pEnd - (pPair + 1)) * sizeof(AttribTagValuePair));
    pAttribMap->tagValueCount--;
    if (pAttribMap->tagValueCount > 0)
    {
        // pEnd was taken before the count dropped, so pEnd - 1 is the slot just vacated. The array
        // isn't shrunk here; the next append allocates a new one of the exact size.
        memset(pEnd - 1, 0xFD, sizeof(AttribTagValuePair));
        return true;
    }
    // The last pair is gone, so the map returns to the null array of an empty map.
    // sAttribMapAppend relies on this, as it frees no old array when the count is 0.
    XFree(pAttribMap->tagValues);
    pAttribMap->tagValues = nullptr;
    return true;
}

void AttribMapFreeValue(const AttribTable* pAttribTable, int32_t tag, AttribValue value)
{
    const DefMap* pType = sAttribTagGetType(pAttribTable, tag);
    if (!DefTypeIsDeepStructure(pType))
        return;
    DefValue defaultValue = AttribTagGetDefault(pAttribTable, tag);
    // Values are compared with the tag's default because a map may share it, and the default
    // belongs to the table. Blocks are compared by address, so an equal but separate copy is still
    // deleted.
    if (pType->defType == DT_STRING)
        DefinitionDeleteString(value.pText, defaultValue.pText);
    else if (value.pBlock != defaultValue.pBlock)
        DefinitionDelete(value.pBlock, pType);
}

void AttribMapFree(const AttribTable* pAttribTable, AttribMap* pAttribMap)
{
    // The table goes along because a pair holds only its tag; the type that says how to free the
    // value comes from the table.
    DefinitionDeleteBlockContents(pAttribMap, gpAttribMapDefMap, pAttribTable);
}

// ---- Getters ----

// The tag's declaration, asserted to be of the type the getter reads.
static const AttribField* sAttribMapGetField(const AttribTable* pAttribTable, int32_t tag, int32_t defType)
{
    const AttribField* pAttribField = AttribTagGetField(pAttribTable, tag);
    XASSERT(pAttribField && pAttribField->pDefMap->defType == defType);
    return pAttribField;
}

int32_t AttribMapGetInt(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag)
{
    // The declaration is fetched even when the map has the tag, so reading with the wrong type
    // asserts whether or not a value is set.
    const AttribField* pAttribField = sAttribMapGetField(pAttribTable, tag, DT_INT);
    const AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    return pPair ? pPair->value.i : pAttribField->defaultValue.i;
}

bool AttribMapGetBool(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag)
{
    const AttribField* pAttribField = sAttribMapGetField(pAttribTable, tag, DT_BOOL);
    const AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    return (pPair ? pPair->value.i : pAttribField->defaultValue.i) != 0;
}

float AttribMapGetFloat(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag)
{
    const AttribField* pAttribField = sAttribMapGetField(pAttribTable, tag, DT_FLOAT);
    const AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    return pPair ? pPair->value.f : pAttribField->defaultValue.f;
}

const char* AttribMapGetString(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag)
{
    const AttribField* pAttribField = sAttribMapGetField(pAttribTable, tag, DT_STRING);
    const AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    // The text belongs to the map or to the table. One from the map is valid only until its tag is
    // set again or removed, or the map is freed.
    return pPair ? pPair->value.pText : pAttribField->defaultValue.pText;
}

const void* AttribMapGetDef(const AttribTable* pAttribTable, const AttribMap* pAttribMap, const DefMap* pDefMap,
                            int32_t tag)
{
    const AttribField* pAttribField = AttribTagGetField(pAttribTable, tag);
    // Compares the type record itself, since a defType check alone would not tell which structure
    // the caller expects.
    XASSERT(pAttribField && pAttribField->pDefMap == pDefMap);
    const AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    return pPair ? pPair->value.pBlock : pAttribField->defaultValue.pBlock;
}

// Asset attributes have no default asset.
XAsset* AttribMapGetAssetPtr(const AttribTable* pAttribTable, const AttribMap* pAttribMap, int32_t tag)
{
    // Called only for its type assertion; the returned field isn't needed without a default to
    // read.
    sAttribMapGetField(pAttribTable, tag, DT_ASSET_PTR);
    const AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    return pPair ? pPair->value.pAsset : nullptr;
}
