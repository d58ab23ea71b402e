/*
 * Walks a record by its schema and builds the tree of named text items that the XML writer puts in
 * a file. The walk is recursive: a record's fields are taken in schema order, each is turned into
 * items according to its type, and a value with fields of its own goes back into the walk with its
 * own address and, unless it is inline, a sub-tree. One DefParseMake is handed down through the
 * whole walk, so repeated names share strings. The record is only read.
 */
#include "DefParseWrite.h"

#include "AttribMap.h"
#include "DefMap.h"
#include "DefParse.h"
#include "DefValueText.h"
#include "DefXML.h"
#include "core/XAssert.h"

#include <cstring>

// Every element of an array and every record of a kind repeats the same field names: each
// name becomes one string that its items share.
constexpr int DEF_PARSE_NAME_CACHE_SIZE = 64;

// State of one walk: a direct-mapped cache in which the key and the name at one index belong
// together. A null key marks a slot not yet used.
struct DefParseMake
{
    const char* mKeys[DEF_PARSE_NAME_CACHE_SIZE];     // schema names are static: keyed by address
    XString mNames[DEF_PARSE_NAME_CACHE_SIZE];
};

static void sDefParseMakeFields(DefParseMake* pMake, DefParseTree* pParseTree, const void* pRecord,
                                const DefMap* pDefMap);

// Only addresses are compared, so equal text at another address is a different key. The returned
// reference is the slot itself and changes when another name takes that slot: use it before asking
// for the next name.
static const XString& sDefParseName(DefParseMake* pMake, const char* name)
{
    // Names at 0x1000 and 0x1200 give 512 and 576, both slot 0. The later one replaces the
    // earlier, which costs a new string but never yields a wrong name.
    size_t slot = ((uintptr_t)name >> 3) % DEF_PARSE_NAME_CACHE_SIZE;
    if (pMake->mKeys[slot] != name)
    {
        pMake->mKeys[slot] = name;
        pMake->mNames[slot] = name;
    }
    return pMake->mNames[slot];
}

// Items made for a field take its layout flags; attribute pairs take none (flags 0).
static DefParseItem* sDefParseAddItem(DefParseMake* pMake, DefParseTree* pParseTree, const char* name,
                                      uint32_t flags)
{
    DefParseItem* pParseItem = DefParseTreeAddItem(pParseTree, sDefParseName(pMake, name));
    pParseItem->openInline = (flags & DEF_FLAG_TEXT_SAME_LINE) ? 1 : 0;
    pParseItem->closeInline = (flags & DEF_FLAG_TEXT_CLOSE_SAME_LINE) ? 1 : 0;
    return pParseItem;
}

// One value of pType: a one-value type as its text, a structure as a sub-tree of its fields.
static void sDefParseAddValue(DefParseMake* pMake, DefParseTree* pParseTree, const char* name, uint32_t flags,
                              const DefMap* pType, const DefField* pField, const void* pValue)
{
    DefParseItem* pParseItem = sDefParseAddItem(pMake, pParseTree, name, flags);
    if (DefTypeCanBeInArray(pType))
    {
        DefValueTextWrite(pType, pField, pValue, &pParseItem->value);
        return;
    }
    XASSERT(!DefTypeIsBuiltIn(pType));
    // The structure's address becomes the record of the next level, so its fields are found
    // relative to it.
    sDefParseMakeFields(pMake, DefParseItemNewSubTree(pParseItem), pValue, pType);
}

// Every element is an item named after the array field, with its flags.
static void sDefParseMakeArray(DefParseMake* pMake, DefParseTree* pParseTree, const DefField* pField,
                               const void* pElements, int32_t count)
{
    // Elements lie back to back: 12-byte elements are read at 0, 12 and 24. A count of 0 makes no
    // item and leaves the element pointer unused.
    size_t elementSize = (size_t)DefinitionGetSize(pField->pSubDefMap);
    for (int32_t i = 0; i < count; i++)
        sDefParseAddValue(pMake, pParseTree, pField->fieldName, pField->flags, pField->pSubDefMap, pField,
                          (const uint8_t*)pElements + (size_t)i * elementSize);
}

// Pairs named by their tags; scalars, texts and handles stand in the value word itself.
static void sDefParseMakeAttribItems(DefParseMake* pMake, DefParseTree* pParseTree,
                                     const AttribTable* pAttribTable, const AttribMap* pAttribMap)
{
    for (int32_t i = 0; i < pAttribMap->tagValueCount; i++)
    {
        const AttribTagValuePair* pPair = &pAttribMap->tagValues[i];
        // Tag -1 is not looked up. It is skipped, as is a tag for which the table has no field.
        const AttribField* pAttribField = pPair->tag == -1 ? nullptr : AttribTagGetField(pAttribTable, pPair->tag);
        if (pAttribField == nullptr)
            continue;
        const DefMap* pType = pAttribField->pDefMap;
        // A structure lives in a block outside the pair, so its pointer is followed; a null block
        // leaves no item.
        const void* pValue = DefTypeIsBuiltIn(pType) ? (const void*)&pPair->value : pPair->value.pBlock;
        if (pValue != nullptr)
            sDefParseAddValue(pMake, pParseTree, pAttribField->fieldName, 0, pType, pAttribField, pValue);
    }
}

static void sDefParseMakeAttribMap(DefParseMake* pMake, DefParseTree* pParseTree, const DefField* pField,
                                   const void* pSlot)
{
    // An inline map adds its pairs beside the record's other fields. Otherwise they go under an
    // item of the field's name, made even when the map is empty.
    if (!(pField->flags & DEF_FLAG_INLINE))
        pParseTree = DefParseItemNewSubTree(sDefParseAddItem(pMake, pParseTree, pField->fieldName, pField->flags));
    sDefParseMakeAttribItems(pMake, pParseTree, pField->itemInfo.pAttribTable, (const AttribMap*)pSlot);
}

static void sDefParseMakeField(DefParseMake* pMake, DefParseTree* pParseTree, const void* pRecord,
                               const DefField* pField)
{
    const DefMap* pType = pField->pDefMap;
    const void* pSlot = DefFieldGetAddress(pRecord, pField);
    // Tested before the switch: a vector or colour has a field table too, but must become one
    // text, not a sub-tree.
    if (DefTypeCanBeInArray(pType))
    {
        sDefParseAddValue(pMake, pParseTree, pField->fieldName, pField->flags, pType, pField, pSlot);
        return;
    }
    switch (pType->defType)
    {
    case DT_VARIABLE_ARRAY:
        // Here the slot holds a pointer to the elements and the count stands elsewhere in the
        // record; a fixed array starts in the slot itself and takes its count from the schema.
        sDefParseMakeArray(pMake, pParseTree, pField, DefSlotRead<const void*>(pSlot),
                           DefSlotRead<int32_t>(DefFieldGetCountAddress(pRecord, pField)));
        break;
    case DT_FIXED_ARRAY: sDefParseMakeArray(pMake, pParseTree, pField, pSlot, (int32_t)pField->itemInfo.count); break;
    case DT_HASHED_NAME:
        sDefParseAddItem(pMake, pParseTree, pField->fieldName, pField->flags)->value =
            DefSlotRead<const char*>(pSlot);
        break;
    case DT_SUBDEF_PTR:
        // No item for a null pointer, so reading the tree back leaves the field at its default.
        if (DefSlotRead<const void*>(pSlot) != nullptr)
            sDefParseAddValue(pMake, pParseTree, pField->fieldName, pField->flags, pField->pSubDefMap, pField,
                              DefSlotRead<const void*>(pSlot));
        break;
    case DT_ATTRIB_MAP: sDefParseMakeAttribMap(pMake, pParseTree, pField, pSlot); break;
    case DT_TAG_VALUE: break;   // only inside attribute maps, which write their pairs themselves
    default:
        // Inline fields join the current tree without an item around them, so their names share
        // one level with those of the outer record.
        if (pField->flags & DEF_FLAG_INLINE)
            sDefParseMakeFields(pMake, pParseTree, pSlot, pType);
        else
            sDefParseAddValue(pMake, pParseTree, pField->fieldName, pField->flags, pType, pField, pSlot);
        break;
    }
}

// A field with DEF_FLAG_NO_TEXT is left out, and a record read from the tree has its default
// there.
static void sDefParseMakeFields(DefParseMake* pMake, DefParseTree* pParseTree, const void* pRecord,
                                const DefMap* pDefMap)
{
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
    {
        const DefField* pField = DefMapFieldIterNext(pDefMap, &iter);
        if (!(pField->flags & DEF_FLAG_NO_TEXT))
            sDefParseMakeField(pMake, pParseTree, pRecord, pField);
    }
}

// The root's fields go straight into the tree, which carries the schema's name itself. The caller
// destroys the tree.
DefParseTree* DefParseTreeNewFromDefinition(const void* pDefinition, const DefMap* pDefMap)
{
    DefParseTree* pParseTree = DefParseTreeNew();
    pParseTree->name = pDefMap->name;
    pParseTree->pDefMap = pDefMap;
    // Must start zeroed: sDefParseName compares keys before it has stored any.
    DefParseMake make = {};
    sDefParseMakeFields(&make, pParseTree, pDefinition, pDefMap);
    return pParseTree;
}

bool DefinitionSaveToXMLFile(const void* pDefinition, const DefMap* pDefMap, const char* path)
{
    DefParseTree* pParseTree = DefParseTreeNewFromDefinition(pDefinition, pDefMap);
    bool written = DefXMLWriteParseTreeFile(pParseTree, pDefMap, path);
    // Destroyed whether or not the file could be written.
    DefParseTreeDestroy(pParseTree);
    return written;
}
