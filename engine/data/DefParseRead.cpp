/*
 * Builds records in memory from parse trees, guided by the schema in a DefMap. A block is first
 * filled with defaults, then its versioning function may change the tree, then fields that draw on
 * the whole tree are read, and last the items are walked in order and matched to fields by name.
 * Nested structures, array elements and attribute values come back through the same block reader.
 * One DefParseRead travels down the whole recursion and counts refused values, which lets a strict
 * load reject the result at the end. Items get linked to the fields they were read into.
 */
#include "DefParseRead.h"

#include "AttribMap.h"
#include "DefMap.h"
#include "DefParse.h"
#include "DefValueText.h"
#include "DefXML.h"
#include "Definition.h"
#include "core/XAscii.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"

#include <cstring>

// sDefParseReadAttribValue has the text converter write built-in values straight into the
// AttribValue, with no buffer between, so the word must be large enough.
static_assert(sizeof(AttribValue) >= 8, "every built-in one-value type fits an attribute's value word");

typedef XListNode<DefParseItem*> DefParseNode;

// One reading of a tree: the file it came from, for the messages, and how many values it refused.
struct DefParseRead
{
    const char* mpPath;                      // null when the tree came from no file
    // Nested blocks add to the same count, so it covers the whole tree once the outermost block
    // returns.
    int32_t mRefused;
};

// A value refused in a file is worth keeping in the log, where its file and line find it.
static void sDefParseReportValue(DefParseRead* pRead, const char* fieldName, const DefParseItem* pParseItem)
{
    // Counted whether or not there is a path, since the strict check depends on the count and not
    // on the message.
    pRead->mRefused++;
    if (pRead->mpPath == nullptr)
        XDebugPrintf("DefParse: failed to read '%s': %s", fieldName, pParseItem->value.CStr());
    else
        XDebugLogPrintf("%s(%d): DefParse: failed to read '%s': %s", pRead->mpPath, pParseItem->line, fieldName,
                        pParseItem->value.CStr());
}

static void sDefParseReadBlock(DefParseRead* pRead, void* pRecord, const DefMap* pDefMap, DefParseTree* pParseTree);

// ---- Values ----

// pSlot holds a value of pType (its default or an earlier item's); a text it owns is released.
// A text that does not convert leaves the default.
static void sDefParseReadValue(DefParseRead* pRead, void* pSlot, const DefMap* pType, const DefField* pField,
                               const DefParseItem* pParseItem, bool isElement)
{
    // The text is converted into a local buffer first, so a conversion that fails halfway leaves
    // no partial value in the slot.
    alignas(8) uint8_t value[DEF_VALUE_MAX_SIZE];
    bool read = DefValueTextRead(pType, pField, pParseItem->value, value);
    if (pType->defType == DT_STRING)
    {
        // The old text is released on success and on failure alike, because both paths below
        // overwrite the slot. The default's text is passed along because the slot may still hold
        // it.
        DefinitionDeleteString(DefSlotRead<const char*>(pSlot), pField->defaultValue.pText);
    }
    if (read)
    {
        memcpy(pSlot, value, (size_t)DefinitionGetSize(pType));
        return;
    }
    // For an array element the default comes from the field's element settings, for a plain field
    // from its own type; isElement tells which of the two pSlot is.
    sDefParseReportValue(pRead, pField->fieldName, pParseItem);
    if (isElement)
        DefinitionFillArrayItemWithDefaults(pSlot, pField);
    else
        DefinitionFillArrayableFieldWithDefaults(pSlot, pType, pField);
}

// pElement holds its default or an earlier item's value.
static void sDefParseReadElement(DefParseRead* pRead, void* pElement, const DefField* pField,
                                 const DefParseItem* pParseItem)
{
    // For an array field pDefMap describes the array itself and pSubDefMap the type of one
    // element.
    const DefMap* pType = pField->pSubDefMap;
    if (DefTypeCanBeInArray(pType))
    {
        sDefParseReadValue(pRead, pElement, pType, pField, pParseItem, true);
        return;
    }
    XASSERT(!DefTypeIsBuiltIn(pField->pSubDefMap));
    // sDefParseReadBlock writes defaults over the memory without releasing anything, so whatever
    // the element owns must be freed first.
    DefinitionDeleteBlockContents(pElement, pType, nullptr);
    sDefParseReadBlock(pRead, pElement, pType, pParseItem->pSubTree);
}

// ---- Arrays ----

static uint8_t* sDefParseElement(void* pElements, const DefField* pField, int32_t index)
{
    return (uint8_t*)pElements + (size_t)index * (size_t)DefinitionGetSize(pField->pSubDefMap);
}

// Items are taken by name wherever they stand in the tree. With a count of 4, two matching items
// fill elements 0 and 1 while 2 and 3 keep their defaults; of six matching items the last two are
// ignored.
static void sDefParseReadFixedArray(DefParseRead* pRead, void* pRecord, const DefField* pField,
                                    DefParseTree* pParseTree)
{
    int32_t count = (int32_t)pField->itemInfo.count;
    int32_t index = 0;
    for (DefParseNode* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr && index < count;
         pNode = pNode->mpNext)
    {
        DefParseItem* pParseItem = pNode->mValue;
        if (!XAsciiEqualNoCase(pParseItem->name, pField->fieldName))
            continue;
        pParseItem->pField = pField;
        sDefParseReadElement(pRead, sDefParseElement(DefFieldGetAddress(pRecord, pField), pField, index++), pField,
                             pParseItem);
    }
}

// The lower of two limits, one on bytes and one on elements. If the byte limit were 1000 and an
// element took 16 bytes, 1000 / 16 gives 62, which holds unless the element limit is lower.
// Element count times element size therefore stays within the byte limit.
static int32_t sDefParseArrayLimit(const DefField* pField)
{
    int32_t byBytes = DEF_PARSE_MAX_ARRAY_BYTES / DefinitionGetSize(pField->pSubDefMap);
    return byBytes < DEF_PARSE_MAX_ARRAY_COUNT ? byBytes : DEF_PARSE_MAX_ARRAY_COUNT;
}

// At the array's first item: one block for every item of its name from here on, so the array
// grows without a copy per item.
static void sDefParseReserveArray(void* pRecord, const DefField* pField, DefParseNode* pNode)
{
    const char* pFirstName = pNode->mValue->name.CStr();
    int32_t count = 0;
    for (; pNode != nullptr; pNode = pNode->mpNext)
    {
        const char* pName = pNode->mValue->name.CStr();
        // The first item is already known to match the field, so an item sharing its name string
        // matches by pointer alone; other spellings fall back to the text comparison.
        count += pName == pFirstName || XAsciiEqualNoCase(pName, pField->fieldName) ? 1 : 0;
    }
    int32_t limit = sDefParseArrayLimit(pField);
    if (count > limit)
    {
        XDebugPrintf("DefParse: too many items for '%s': %d, only the first %d are read", pField->fieldName, count,
                     limit);
        count = limit;
    }
    // The memory is not initialized and the array's count stays 0 here. sDefParseReadArrayItem
    // fills one element at a time and raises the count after each.
    DefSlotWrite<void*>(DefFieldGetAddress(pRecord, pField), XMalloc(count * DefinitionGetSize(pField->pSubDefMap)));
}

// The count stored in the record doubles as the write position. For three items of one name, the
// first call finds 0 and reserves three elements, and the next two calls find 1 and 2 and append
// without allocating.
static void sDefParseReadArrayItem(DefParseRead* pRead, void* pRecord, const DefField* pField, DefParseNode* pNode)
{
    int32_t count = DefSlotRead<int32_t>(DefFieldGetCountAddress(pRecord, pField));
    if (count == 0)
        sDefParseReserveArray(pRecord, pField, pNode);
    // This is the limit the reservation was cut to, so items beyond it are dropped before they
    // could be written past the block.
    if (count >= sDefParseArrayLimit(pField))
        return;
    void* pElement = sDefParseElement(DefSlotRead<void*>(DefFieldGetAddress(pRecord, pField)), pField, count);
    const DefMap* pType = pField->pSubDefMap;
    if (DefTypeCanBeInArray(pType))
    {
        // The element is raw memory, while sDefParseReadValue releases the text it finds in the
        // slot, so a valid default has to be there first. The structure branch needs no such step,
        // because sDefParseReadBlock fills in the defaults itself.
        DefinitionFillArrayItemWithDefaults(pElement, pField);
        sDefParseReadValue(pRead, pElement, pType, pField, pNode->mValue, true);
    }
    else
    {
        XASSERT(!DefTypeIsBuiltIn(pField->pSubDefMap));
        sDefParseReadBlock(pRead, pElement, pType, pNode->mValue->pSubTree);
    }
    DefSlotWrite<int32_t>(DefFieldGetCountAddress(pRecord, pField), count + 1);
}

// ---- Attribute maps ----

// Scalars, texts and handles stand in the value word itself; structures get a block of their own.
static bool sDefParseReadAttribValue(DefParseRead* pRead, const AttribField* pAttribField,
                                     const DefParseItem* pParseItem, AttribValue* pValue)
{
    const DefMap* pType = pAttribField->pDefMap;
    // Built-in types may be smaller than the value word; clearing it first leaves the unused bytes
    // zero.
    memset(pValue, 0, sizeof(*pValue));
    if (DefTypeIsBuiltIn(pType))
        return DefValueTextRead(pType, pAttribField, pParseItem->value, pValue);
    void* pBlock = XMalloc(DefinitionGetSize(pType));
    // A type that is not built in but may stand in an array is written as one text, so it is
    // converted into its block instead of being read from child items.
    if (!DefTypeCanBeInArray(pType))
        sDefParseReadBlock(pRead, pBlock, pType, pParseItem->pSubTree);
    else if (!DefValueTextRead(pType, pAttribField, pParseItem->value, pBlock))
    {
        XFree(pBlock);
        return false;
    }
    pValue->pBlock = pBlock;
    return true;
}

// A later item for a tag replaces the earlier value in place, as a later item for a field does.
static void sDefParseSetPair(const AttribTable* pAttribTable, AttribMap* pAttribMap, int32_t tag, AttribValue value)
{
    AttribTagValuePair* pPair = AttribMapFindTag(pAttribMap, tag);
    if (pPair != nullptr)
        AttribMapFreeValue(pAttribTable, tag, pPair->value);
    else
        pPair = &pAttribMap->tagValues[pAttribMap->tagValueCount++];
    pPair->tag = tag;
    pPair->value = value;
}

// Counts items, not distinct tags, so a tag named twice adds 2; the caller caps the result.
static int32_t sDefParseCountTags(const AttribTable* pAttribTable, const DefParseTree* pParseTree)
{
    int32_t count = 0;
    for (DefParseNode* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        count += AttribTagFromName(pAttribTable, pNode->mValue->name) != -1 ? 1 : 0;
    return count;
}

// Every item that names a tag of the field's table becomes a pair; other items are skipped.
static void sDefParseReadAttribMap(DefParseRead* pRead, void* pRecord, const DefField* pField,
                                   DefParseTree* pParseTree)
{
    XASSERT(pField->pDefMap->defType == DT_ATTRIB_MAP);
    const AttribTable* pAttribTable = pField->itemInfo.pAttribTable;
    AttribMap* pAttribMap = (AttribMap*)DefFieldGetAddress(pRecord, pField);
    // The map may hold pairs from its default or from an earlier item. They are released before
    // the memset, which would otherwise lose the pointer to them.
    DefinitionDeleteField(pRecord, pField, nullptr);
    memset(pAttribMap, 0, sizeof(*pAttribMap));
    // A tag holds one pair however many items name it.
    int32_t tagItems = pParseTree ? sDefParseCountTags(pAttribTable, pParseTree) : 0;
    // Ten matching items against a table of size 4 reserve 4 pairs, and two matching items reserve
    // 2.
    int32_t pairs = tagItems < pAttribTable->lookupTableSize ? tagItems : pAttribTable->lookupTableSize;
    // A null tree also gives 0 and leaves here, so the loop below can use pParseTree without a
    // test.
    if (pairs == 0)
        return;
    pAttribMap->tagValues = (AttribTagValuePair*)XMallocZero(pairs * (int)sizeof(AttribTagValuePair));
    for (DefParseNode* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        DefParseItem* pParseItem = pNode->mValue;
        int32_t tag = AttribTagFromName(pAttribTable, pParseItem->name);
        if (tag == -1)
            continue;
        pParseItem->pField = AttribTagGetField(pAttribTable, tag);
        AttribValue value;
        // A refused value adds no pair, so the tag stays absent instead of getting a default; a
        // pair from an earlier item for the same tag is kept.
        if (sDefParseReadAttribValue(pRead, pParseItem->pField, pParseItem, &value))
            sDefParseSetPair(pAttribTable, pAttribMap, tag, value);
        else
            sDefParseReportValue(pRead, pParseItem->pField->fieldName, pParseItem);
    }
    if (pAttribMap->tagValueCount > 0)
        return;
    // Each matching item was refused. The array is released so that an empty map has a null
    // pointer, the same as when no item matched.
    XFree(pAttribMap->tagValues);
    pAttribMap->tagValues = nullptr;
}

// ---- Fields ----

static void sDefParseReadSubDef(DefParseRead* pRead, void* pRecord, const DefField* pField,
                                const DefParseItem* pParseItem)
{
    // An earlier item or the default may have left a block behind the pointer. It is released
    // before the new one is stored, so the last item of the name wins.
    DefinitionDeleteField(pRecord, pField, nullptr);
    void* pBlock = nullptr;
    // An item without child elements sets the pointer to null, not to a block of defaults.
    if (pParseItem->pSubTree != nullptr)
    {
        pBlock = XMalloc(DefinitionGetSize(pField->pSubDefMap));
        sDefParseReadBlock(pRead, pBlock, pField->pSubDefMap, pParseItem->pSubTree);
    }
    DefSlotWrite<void*>(DefFieldGetAddress(pRecord, pField), pBlock);
}

static void sDefParseReadHashedName(void* pRecord, const DefField* pField, const DefParseItem* pParseItem)
{
    DefinitionDeleteField(pRecord, pField, nullptr);
    DefDeepCopyString(DefFieldGetAddress(pRecord, pField), pParseItem->value);
    // The hash is derived from the name in the record, so the new text must be stored before this
    // call.
    DefinitionSetHashFromName(pRecord, pField);
}

// Handles one item for a field found by name. Types with a one-text form go to sDefParseReadValue
// and the rest are chosen by defType. Array items need the node itself, because the first one
// counts the items that follow it.
static void sDefParseReadFieldType(DefParseRead* pRead, void* pRecord, const DefField* pField, DefParseNode* pNode)
{
    DefParseItem* pParseItem = pNode->mValue;
    pParseItem->pField = pField;
    const DefMap* pType = pField->pDefMap;
    void* pSlot = DefFieldGetAddress(pRecord, pField);
    if (DefTypeCanBeInArray(pType))
    {
        sDefParseReadValue(pRead, pSlot, pType, pField, pParseItem, false);
        return;
    }
    switch (pType->defType)
    {
    case DT_VARIABLE_ARRAY: sDefParseReadArrayItem(pRead, pRecord, pField, pNode); break;
    case DT_SUBDEF_PTR: sDefParseReadSubDef(pRead, pRecord, pField, pParseItem); break;
    case DT_HASHED_NAME: sDefParseReadHashedName(pRecord, pField, pParseItem); break;
    case DT_ATTRIB_MAP: sDefParseReadAttribMap(pRead, pRecord, pField, pParseItem->pSubTree); break;
    case DT_TAG_VALUE: break;   // only inside attribute maps, which read their pairs themselves
    // A structure embedded in the record: its contents are released and it is read again from the
    // item's children, so a second item of the name starts from defaults and does not merge with
    // the first.
    default:
        XASSERT(!DefTypeIsBuiltIn(pField->pDefMap));
        DefinitionDeleteField(pRecord, pField, nullptr);
        sDefParseReadBlock(pRead, pSlot, pType, pParseItem->pSubTree);
        break;
    }
}

// Fixed arrays and inline contents take their items from the whole tree.
static void sDefParseReadTreeFields(DefParseRead* pRead, void* pRecord, const DefMap* pDefMap,
                                    DefParseTree* pParseTree)
{
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
    {
        const DefField* pField = DefMapFieldIterNext(pDefMap, &iter);
        // Such a field keeps the default that sDefParseReadBlock has just given it, even if an
        // item carries its name.
        if (pField->flags & DEF_FLAG_NO_TEXT)
            continue;
        if (pField->pDefMap->defType == DT_FIXED_ARRAY)
            sDefParseReadFixedArray(pRead, pRecord, pField, pParseTree);
        else if ((pField->flags & DEF_FLAG_INLINE) && pField->pDefMap->defType == DT_ATTRIB_MAP)
            sDefParseReadAttribMap(pRead, pRecord, pField, pParseTree);
        else if (pField->flags & DEF_FLAG_INLINE)
        {
            XASSERT(!DefTypeIsBuiltIn(pField->pDefMap));
            DefinitionDeleteField(pRecord, pField, nullptr);
            // The structure gets the parent's own tree, so its items stand among the parent's
            // items and each reader skips the names it does not know.
            sDefParseReadBlock(pRead, DefFieldGetAddress(pRecord, pField), pField->pDefMap, pParseTree);
        }
    }
}

// The first field of the name that takes items one by one.
static const DefField* sDefParseFindField(const DefMap* pDefMap, const char* name)
{
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
    {
        const DefField* pField = DefMapFieldIterNext(pDefMap, &iter);
        // These fields are either not read from text or were already read by
        // sDefParseReadTreeFields; matching them here would read them a second time from a single
        // item.
        if ((pField->flags & (DEF_FLAG_NO_TEXT | DEF_FLAG_INLINE)) || pField->pDefMap->defType == DT_FIXED_ARRAY)
            continue;
        if (XAsciiEqualNoCase(pField->fieldName, name))
            return pField;
    }
    return nullptr;
}

// pRecord may be raw memory, as its old bytes are overwritten and not released; a caller reusing a
// record must delete its contents first. A null tree yields a record of plain defaults.
static void sDefParseReadBlock(DefParseRead* pRead, void* pRecord, const DefMap* pDefMap, DefParseTree* pParseTree)
{
    DefinitionFillBlockWithDefaults(pRecord, pDefMap);
    if (pParseTree == nullptr)
        return;
    pParseTree->pDefMap = pDefMap;
    // The versioning function gets the tree itself and runs before any field is read, so changes
    // it makes to items take effect in this read. If it fails, the record stays at its defaults
    // and mRefused is unchanged.
    if (pDefMap->versioningFunc != nullptr && !pDefMap->versioningFunc(pParseTree))
    {
        XDebugPrintf("Difficult versioning function failed on '%s'", pDefMap->name);
        return;
    }
    sDefParseReadTreeFields(pRead, pRecord, pDefMap, pParseTree);
    // An inline structure read from the same tree left its own schema there.
    pParseTree->pDefMap = pDefMap;
    // Items of an array, and the fields of its records, share one name string each: an item with
    // the text of the item before it names the same field.
    const char* pLastName = nullptr;
    const DefField* pField = nullptr;
    for (DefParseNode* pNode = pParseTree->itemList.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        const char* pName = pNode->mValue->name.CStr();
        // Comparing pointers saves a search through the fields: 500 items sharing one name string
        // cost one lookup. Equal names held in different strings are just looked up again. An
        // unknown name gives a null field, and its item is left as it is.
        if (pName != pLastName)
            pField = sDefParseFindField(pDefMap, pName);
        pLastName = pName;
        if (pField != nullptr)
            sDefParseReadFieldType(pRead, pRecord, pField, pNode);
    }
}

// Reads without a path, so refused values go to the debug output only and their count is dropped
// when this returns.
void DefParseReadBlock(void* pRecord, const DefMap* pDefMap, DefParseTree* pParseTree)
{
    DefParseRead read = {};
    sDefParseReadBlock(&read, pRecord, pDefMap, pParseTree);
}

// The caller owns the returned record and still owns the tree, whose items are now linked to the
// schema.
void* DefinitionNewFromParseTree(DefParseTree* pParseTree, const DefMap* pDefMap)
{
    void* pDefinition = XMalloc(DefinitionGetSize(pDefMap));
    DefParseReadBlock(pDefinition, pDefMap, pParseTree);
    return pDefinition;
}

// The whole tree is read even in strict mode, so one attempt reports every refused value it meets.
// With two refused values *pRefused becomes 2 either way; strict then returns null, otherwise the
// record comes back with defaults in their place.
void* DefinitionNewFromFileTree(DefParseTree* pParseTree, const DefMap* pDefMap, const char* path, bool strict,
                                int32_t* pRefused)
{
    DefParseRead read = {path, 0};
    void* pDefinition = XMalloc(DefinitionGetSize(pDefMap));
    sDefParseReadBlock(&read, pDefinition, pDefMap, pParseTree);
    if (pRefused != nullptr)
        *pRefused = read.mRefused;
    if (read.mRefused == 0 || !strict)
        return pDefinition;
    // The record is complete at this point, with defaults where values were refused, so the
    // ordinary delete can release it.
    DefinitionDelete(pDefinition, pDefMap);
    return nullptr;
}

// Takes refused values as defaults regardless of the strict setting, and passes no path on, so its
// messages name only the field and the text. Null means that no tree could be read from the file.
void* DefinitionLoadFromXMLFile(const DefMap* pDefMap, const char* path)
{
    DefParseTree* pParseTree = DefXMLReadParseTreeFromFile(pDefMap, path);
    if (pParseTree == nullptr)
        return nullptr;
    void* pDefinition = DefinitionNewFromParseTree(pParseTree, pDefMap);
    DefParseTreeDestroy(pParseTree);
    return pDefinition;
}
