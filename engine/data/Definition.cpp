/*
 * Walks a record field by field as its DefMap describes, to fill it with defaults, deep-copy it,
 * free it or visit its asset handles. Each of these has a block function that iterates the fields
 * and a field function that switches on the field's type, and nested structures lead back to the
 * block function. The walks must agree on what a slot owns, so a type handled in one switch has to
 * be considered in the others. The asset resolver is the one piece of state kept between calls,
 * and it has to be installed before a non-empty asset default is filled.
 */
#include "Definition.h"

#include "AttribMap.h"
#include "AttribTable.h"
#include "core/XAssert.h"
#include "core/XCrc.h"
#include "core/XMemory.h"

#include <cstring>

// What a walk over a definition carries down: the attribute table of the enclosing map, and
// whether hardware arrays hold memory or file offsets.
struct DefWalk
{
    // Null outside an attribute map. A tag value can only be copied, freed or visited with this
    // table, since the tag alone does not tell its type.
    const AttribTable* pTable;
    DefHwBuffers hwBuffers;
};

// Shared by every definition in the process and read without a lock, so it belongs in start-up,
// ahead of the first fill that needs it.
static DefAssetResolver gDefAssetResolver;

static uint8_t* sDefElement(void* pElements, const DefMap* pElementMap, int index)
{
    // Both factors are widened before the multiplication, so a large array's byte offset is not
    // computed in int. With 12-byte elements, index 3 lies 36 bytes in.
    return (uint8_t*)pElements + (size_t)index * (size_t)DefinitionGetSize(pElementMap);
}

static const uint8_t* sDefElement(const void* pElements, const DefMap* pElementMap, int index)
{
    return (const uint8_t*)pElements + (size_t)index * (size_t)DefinitionGetSize(pElementMap);
}

static int32_t sDefFixedCount(const DefField* pField)
{
    return (int32_t)pField->itemInfo.count;
}

static const AttribTable* sDefNestedTable(const DefField* pField)
{
    // The field's itemInfo means different things for different types: an element count for a
    // fixed array, a table for an attribute map. The type is checked first so that a count is not
    // taken for a table pointer.
    return pField->pDefMap->defType == DT_ATTRIB_MAP ? pField->itemInfo.pAttribTable : nullptr;
}

void DefinitionSetAssetResolver(DefAssetResolver resolver)
{
    gDefAssetResolver = resolver;
}

XAsset* DefinitionAssetFromPath(const char* path, int32_t assetType)
{
    // The empty path is answered before the resolver is checked, so definitions without asset
    // defaults can be made with no catalog installed.
    if (path == nullptr || path[0] == 0)
        return nullptr;
    XASSERTMSG(gDefAssetResolver, "asset defaults need the asset catalog");
    return gDefAssetResolver(path, assetType);
}

// ---- Defaults ----

static void sDefFillShallow(const DefMap* pType, void* pSlot, const DefField* pField, DefValue value)
{
    // Writes a default that needs no allocation. The narrow integer types keep just the low bits
    // of the 32-bit default, so 300 in a uint8 slot becomes 44.
    switch (pType->defType)
    {
    case DT_INT: DefSlotWrite<int32_t>(pSlot, value.i); break;
    case DT_FLOAT: DefSlotWrite<float>(pSlot, value.f); break;
    case DT_SHORT: DefSlotWrite<int16_t>(pSlot, (int16_t)value.i); break;
    case DT_UINT8: DefSlotWrite<uint8_t>(pSlot, (uint8_t)value.i); break;
    case DT_BOOL: DefSlotWrite<bool>(pSlot, value.i != 0); break;
    // The cast through uint32_t prevents sign extension: a default of -1 is stored as 4294967295,
    // not as 64 set bits.
    case DT_UINT64: DefSlotWrite<uint64_t>(pSlot, (uint32_t)value.i); break;
    // The slot takes the static default text itself, not a copy. Freeing recognises it by its
    // address, so the pointer must stay exactly the field's pText.
    case DT_STRING: DefSlotWrite<const char*>(pSlot, value.pText); break;
    case DT_ASSET_PTR:
        DefSlotWrite<XAsset*>(pSlot, DefinitionAssetFromPath(value.pText, pField->fieldAssetType));
        break;
    default: XASSERTFAIL("no default for this type"); break;
    }
}

void DefinitionFillArrayableFieldWithDefaults(void* pSlot, const DefMap* pType, const DefField* pField)
{
    if (DefTypeIsBuiltIn(pType))
    {
        sDefFillShallow(pType, pSlot, pField, pField->defaultValue);
        return;
    }
    // A structure field may carry a whole default block of its own. Without one, the structure is
    // built from the defaults of its own fields.
    const void* pDefault = pField->defaultValue.pBlock;
    if (pDefault == nullptr)
    {
        DefinitionFillBlockWithDefaults(pSlot, pType);
        return;
    }
    memcpy(pSlot, pDefault, (size_t)DefinitionGetSize(pType));
    // After the memcpy the slot still points at the texts and arrays of the shared default block.
    // This step replaces them with copies the definition owns; without it, freeing one definition
    // would free the default's contents.
    DefDeepCopyBlockContents(pSlot, pType, nullptr, pDefault);
}

void DefinitionFillArrayItemWithDefaults(void* pElement, const DefField* pField)
{
    // Every element gets the same default, the one stored on the array field. Structure elements
    // ignore it and take the defaults of their own fields.
    const DefMap* pElementMap = pField->pSubDefMap;
    if (!DefTypeIsDeepStructure(pElementMap))
        sDefFillShallow(pElementMap, pElement, pField, pField->defaultValue);
    else if (pElementMap->defType == DT_STRING)
        DefSlotWrite<const char*>(pElement, pField->defaultValue.pText);
    else
    {
        XASSERT(!DefTypeIsBuiltIn(pField->pSubDefMap));
        DefinitionFillBlockWithDefaults(pElement, pElementMap);
    }
}

static void sDefFillSubField(void* pBlock, const DefField* pField)
{
    const DefMap* pType = pField->pDefMap;
    void* pSlot = DefFieldGetAddress(pBlock, pField);
    // One-value types and embedded structures share the path that array elements can also hold.
    // What remains for the switch are the types that need a second slot, several elements or a
    // block of their own.
    if (DefTypeCanBeInArray(pType) || !DefTypeIsBuiltIn(pType))
    {
        DefinitionFillArrayableFieldWithDefaults(pSlot, pType, pField);
        return;
    }
    switch (pType->defType)
    {
    case DT_VARIABLE_ARRAY:
        DefSlotWrite<void*>(pSlot, nullptr);
        // Count and pointer are cleared together, because freeing asserts that an array with count
        // 0 has a null pointer.
        DefSlotWrite<int32_t>(DefFieldGetCountAddress(pBlock, pField), 0);
        break;
    case DT_TAG_VALUE:
        // -1 is "no value" to copy, free and the text form alike.
        memset(pSlot, 0, sizeof(AttribValue));
        DefSlotWrite<int32_t>(DefFieldGetCountAddress(pBlock, pField), -1);
        break;
    case DT_FIXED_ARRAY:
        for (int i = 0; i < sDefFixedCount(pField); i++)
            DefinitionFillArrayItemWithDefaults(sDefElement(pSlot, pField->pSubDefMap, i), pField);
        break;
    case DT_SUBDEF_PTR:
        // The default block is duplicated because the definition frees its sub-block later.
        // Pointing at the shared default would hand the same memory to every definition made from
        // this map.
        DefSlotWrite<void*>(pSlot, pField->defaultValue.pBlock
                                    ? DefinitionDuplicate(pField->defaultValue.pBlock, pField->pSubDefMap)
                                    : nullptr);
        break;
    case DT_HASHED_NAME:
        // The text goes in first, since the hash is computed by reading it back from the slot.
        DefSlotWrite<const char*>(pSlot, pField->defaultValue.pText);
        DefinitionSetHashFromName(pBlock, pField);
        break;
    default: XASSERTFAIL("no default for this type"); break;
    }
}

void* DefinitionNew(const DefMap* pDefMap)
{
    void* pDefinition = XMalloc(DefinitionGetSize(pDefMap));
    DefinitionFillBlockWithDefaults(pDefinition, pDefMap);
    return pDefinition;
}

void DefinitionFillBlockWithDefaults(void* pBlock, const DefMap* pDefMap)
{
    // Clearing the whole record first gives padding and run-time bytes a known value; the field
    // defaults are then written over the zeros.
    memset(pBlock, 0, (size_t)DefinitionGetSize(pDefMap));
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
        sDefFillSubField(pBlock, DefMapFieldIterNext(pDefMap, &iter));
}

// ---- Deep copy ----

static void sDefCopyBlock(void* pDestination, const DefMap* pDefMap, DefWalk walk, const void* pSource);

// Works on elements whose bytes are already in pDestination and replaces only what they own.
// Elements that own nothing are therefore finished before the loop starts.
static void sDefCopyArray(void* pDestination, int32_t count, const DefField* pField, DefWalk walk,
                          const void* pSource)
{
    const DefMap* pElementMap = pField->pSubDefMap;
    if (!DefTypeIsDeepStructure(pElementMap))
        return;
    for (int i = 0; i < count; i++)
    {
        void* pElement = sDefElement(pDestination, pElementMap, i);
        if (pElementMap->defType == DT_STRING)
            DefDeepCopyString(pElement, DefSlotRead<const char*>(sDefElement(pSource, pElementMap, i)));
        else
        {
            XASSERT(!DefTypeIsBuiltIn(pField->pSubDefMap));
            sDefCopyBlock(pElement, pElementMap, walk, sDefElement(pSource, pElementMap, i));
        }
    }
}

static void sDefCopyVariableArray(void* pSlot, int32_t count, const DefField* pField, DefWalk walk)
{
    // The slot still holds the source's pointer at this point, copied with the enclosing record,
    // so it must be read before the slot is overwritten.
    const void* pSourceElements = DefSlotRead<const void*>(pSlot);
    if (count == 0)
    {
        DefSlotWrite<void*>(pSlot, nullptr);
        return;
    }
    // The slot holds a file offset here, not an address. Leaving it as copied shares the offset,
    // whereas reading through it would access unrelated memory.
    if ((pField->flags & DEF_FLAG_HW_BUFFER) && walk.hwBuffers == DEF_HW_BUFFERS_IN_FILE)
        return;
    size_t bytes = (size_t)count * (size_t)DefinitionGetSize(pField->pSubDefMap);
    void* pElements = XMalloc((int)bytes);
    memcpy(pElements, pSourceElements, bytes);
    DefSlotWrite<void*>(pSlot, pElements);
    // The enclosing table is passed on to the elements, unlike for embedded structures, so that
    // tag values inside an attribute map's array elements can find their types.
    sDefCopyArray(pElements, count, pField, walk, pSourceElements);
}

// The slot is one value word. A value that owns nothing stands in the word itself and came over
// with the record's bytes; a text or a deep structure is held by pointer and gets its own
// allocation.
static void sDefCopyTagValue(void* pSlot, int32_t tag, DefWalk walk)
{
    if (tag == -1)
        return;
    XASSERTMSG(walk.pTable, "a tag value outside an attribute map");
    const DefMap* pType = AttribTagGetDefMap(walk.pTable, tag);
    XASSERTMSG(pType, "a stored tag has no attribute");
    if (!DefTypeIsDeepStructure(pType))
        return;
    const void* pSourceValue = DefSlotRead<const void*>(pSlot);
    if (pType->defType == DT_STRING)
    {
        DefDeepCopyString(pSlot, (const char*)pSourceValue);
        return;
    }
    XASSERT(!DefTypeIsBuiltIn(pType));
    void* pValue = XMalloc(DefinitionGetSize(pType));
    memcpy(pValue, pSourceValue, (size_t)DefinitionGetSize(pType));
    // The table stops here: it describes the tags of the enclosing map, not those inside the
    // value's own structure. An attribute map nested in the value brings its own table through its
    // field.
    sDefCopyBlock(pValue, pType, DefWalk{nullptr, walk.hwBuffers}, pSourceValue);
    DefSlotWrite<void*>(pSlot, pValue);
}

// The destination already holds the source's bytes, so counts and tags are read from it.
static void sDefCopyField(void* pDestination, const DefField* pField, DefWalk walk, const void* pSource)
{
    const DefMap* pType = pField->pDefMap;
    void* pSlot = DefFieldGetAddress(pDestination, pField);
    DefWalk nested = {nullptr, walk.hwBuffers};
    switch (pType->defType)
    {
    case DT_VARIABLE_ARRAY:
        sDefCopyVariableArray(pSlot, DefSlotRead<int32_t>(DefFieldGetCountAddress(pDestination, pField)), pField, walk);
        break;
    case DT_FIXED_ARRAY:
        sDefCopyArray(pSlot, sDefFixedCount(pField), pField, nested, DefFieldGetAddress(pSource, pField));
        break;
    case DT_STRING:
    // Always allocates, even when the source points at the static default text, so the copy owns
    // its text. A hashed name's hash needs no work, as it came over with the record's bytes and
    // the text is unchanged.
    case DT_HASHED_NAME: DefDeepCopyString(pSlot, DefSlotRead<const char*>(pSlot)); break;
    case DT_TAG_VALUE:
        sDefCopyTagValue(pSlot, DefSlotRead<int32_t>(DefFieldGetCountAddress(pDestination, pField)), walk);
        break;
    // A sub-block is handled as an array of one element, or of none when the pointer is null, so
    // allocation, copying and recursion are shared with variable arrays.
    case DT_SUBDEF_PTR: sDefCopyVariableArray(pSlot, DefSlotRead<void*>(pSlot) ? 1 : 0, pField, nested); break;
    default:
        if (!DefTypeIsDeepStructure(pType))
            break;
        XASSERT(!DefTypeIsBuiltIn(pField->pDefMap));
        // An embedded attribute map supplies the table for everything beneath it; any other
        // structure continues with null.
        nested.pTable = sDefNestedTable(pField);
        sDefCopyBlock(pSlot, pType, nested, DefFieldGetAddress(pSource, pField));
        break;
    }
}

// Run-time bytes of the source (device handles, lookups) would be shared by both copies.
static void sDefCopyBlock(void* pDestination, const DefMap* pDefMap, DefWalk walk, const void* pSource)
{
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
        sDefCopyField(pDestination, DefMapFieldIterNext(pDefMap, &iter), walk, pSource);
    if (pDefMap->runTimeSize > 0)
        memset((uint8_t*)pDestination + pDefMap->runTimeOffset, 0, (size_t)pDefMap->runTimeSize);
}

void DefDeepCopyBlockContents(void* pDestination, const DefMap* pDefMap, const AttribTable* pTable,
                              const void* pSource)
{
    sDefCopyBlock(pDestination, pDefMap, DefWalk{pTable, DEF_HW_BUFFERS_IN_MEMORY}, pSource);
}

void DefinitionDeepCopyReplaceBlock(const void* pSource, void* pDestination, const DefMap* pDefMap,
                                    DefHwBuffers hwBuffers)
{
    // The raw copy has to come first, because the walk reads counts, tags and pointers from the
    // destination.
    memcpy(pDestination, pSource, (size_t)DefinitionGetSize(pDefMap));
    if (!DefTypeIsDeepStructure(pDefMap))
        return;
    if (pDefMap->defType == DT_STRING)
    {
        DefDeepCopyString(pDestination, DefSlotRead<const char*>(pSource));
        return;
    }
    XASSERT(!DefTypeIsBuiltIn(pDefMap));
    sDefCopyBlock(pDestination, pDefMap, DefWalk{nullptr, hwBuffers}, pSource);
}

void* DefinitionDuplicate(const void* pSource, const DefMap* pDefMap, DefHwBuffers hwBuffers)
{
    void* pDefinition = XMalloc(DefinitionGetSize(pDefMap));
    DefinitionDeepCopyReplaceBlock(pSource, pDefinition, pDefMap, hwBuffers);
    return pDefinition;
}

void DefDeepCopyString(void* pSlot, const char* pExistingString)
{
    XASSERT(pExistingString);
    // The terminator is counted in, so an empty text still gets a one-byte allocation and the slot
    // is never null.
    size_t bytes = strlen(pExistingString) + 1;
    char* pCopy = (char*)XMalloc((int)bytes);
    memcpy(pCopy, pExistingString, bytes);
    DefSlotWrite<const char*>(pSlot, pCopy);
}

// ---- Free ----

static void sDefDeleteBlock(void* pBlock, const DefMap* pDefMap, DefWalk walk);

static void sDefDeleteArrayElements(void* pElements, int32_t count, const DefField* pField, DefWalk walk)
{
    const DefMap* pElementMap = pField->pSubDefMap;
    if (!DefTypeIsDeepStructure(pElementMap))
        return;
    for (int i = 0; i < count; i++)
    {
        void* pElement = sDefElement(pElements, pElementMap, i);
        if (pElementMap->defType == DT_STRING)
            DefinitionDeleteString(DefSlotRead<const char*>(pElement), pField->defaultValue.pText);
        else
        {
            XASSERT(!DefTypeIsBuiltIn(pField->pSubDefMap));
            sDefDeleteBlock(pElement, pElementMap, walk);
        }
    }
}

// Frees the elements' contents before the array, because the pointers to those contents are stored
// in the array's memory.
static void sDefDeleteVariableArray(void* pSlot, const DefField* pField, DefWalk walk, int32_t count)
{
    void* pArrayStart = DefSlotRead<void*>(pSlot);
    if (count == 0)
    {
        XASSERT(pArrayStart == NULL);
        return;
    }
    // An offset into the file was never allocated, so there is nothing to free.
    if ((pField->flags & DEF_FLAG_HW_BUFFER) && walk.hwBuffers == DEF_HW_BUFFERS_IN_FILE)
        return;
    sDefDeleteArrayElements(pArrayStart, count, pField, walk);
    XFree(pArrayStart);
}

// Mirrors the field copy case by case. Slots are not cleared afterwards, so a second call on the
// same field would free its memory twice unless it has been refilled.
static void sDefDeleteField(void* pBlock, const DefField* pField, DefWalk walk)
{
    const DefMap* pType = pField->pDefMap;
    void* pSlot = DefFieldGetAddress(pBlock, pField);
    DefWalk nested = {nullptr, walk.hwBuffers};
    switch (pType->defType)
    {
    case DT_VARIABLE_ARRAY:
        sDefDeleteVariableArray(pSlot, pField, walk, DefSlotRead<int32_t>(DefFieldGetCountAddress(pBlock, pField)));
        break;
    case DT_FIXED_ARRAY: sDefDeleteArrayElements(pSlot, sDefFixedCount(pField), pField, walk); break;
    case DT_STRING:
    case DT_HASHED_NAME: DefinitionDeleteString(DefSlotRead<const char*>(pSlot), pField->defaultValue.pText); break;
    case DT_TAG_VALUE:
    {
        int32_t tag = DefSlotRead<int32_t>(DefFieldGetCountAddress(pBlock, pField));
        XASSERTMSG(tag == -1 || walk.pTable, "a tag value outside an attribute map");
        // A tag of -1 means the word holds no value, so it must not be handed on for freeing.
        if (tag != -1)
            AttribMapFreeValue(walk.pTable, tag, DefSlotRead<AttribValue>(pSlot));
        break;
    }
    case DT_SUBDEF_PTR: sDefDeleteVariableArray(pSlot, pField, nested, DefSlotRead<void*>(pSlot) ? 1 : 0); break;
    default:
        if (!DefTypeIsDeepStructure(pType))
            break;
        XASSERT(!DefTypeIsBuiltIn(pField->pDefMap));
        nested.pTable = sDefNestedTable(pField);
        sDefDeleteBlock(pSlot, pType, nested);
        break;
    }
}

static void sDefDeleteBlock(void* pBlock, const DefMap* pDefMap, DefWalk walk)
{
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
        sDefDeleteField(pBlock, DefMapFieldIterNext(pDefMap, &iter), walk);
}

void DefinitionDeleteField(void* pBlock, const DefField* pField, const AttribTable* pTable)
{
    sDefDeleteField(pBlock, pField, DefWalk{pTable, DEF_HW_BUFFERS_IN_MEMORY});
}

void DefinitionDeleteBlockContents(void* pBlock, const DefMap* pDefMap, const AttribTable* pTable)
{
    sDefDeleteBlock(pBlock, pDefMap, DefWalk{pTable, DEF_HW_BUFFERS_IN_MEMORY});
}

void DefinitionDelete(void* pBlock, const DefMap* pDefMap, DefHwBuffers hwBuffers)
{
    // The hwBuffers given here must match how the definition was made: with the in-memory setting,
    // file offsets would be passed to XFree as if they were pointers.
    sDefDeleteBlock(pBlock, pDefMap, DefWalk{nullptr, hwBuffers});
    XFree(pBlock);
}

void DefinitionDeleteString(const char* pString, const char* pDefaultString)
{
    XASSERT(pString);
    // Compares addresses, not characters. A separately allocated text that happens to read the
    // same as the default is still freed.
    if (pString != pDefaultString)
        XFree((void*)pString);
}

// ---- Asset handles ----

struct DefAssetWalk
{
    const AttribTable* pTable;               // of the enclosing attribute map, for its tag values
    DefAssetVisit visit;
    void* pContext;
};

static void sDefVisitBlock(const void* pBlock, const DefMap* pDefMap, const DefAssetWalk& walk);

// A handle, or a structure to walk; the other one-value types hold none.
static void sDefVisitValue(const void* pSlot, const DefMap* pType, const DefAssetWalk& walk)
{
    // Leaves out null handles, so the callback needs no null check for its asset.
    if (pType->defType == DT_ASSET_PTR)
    {
        XAsset* pAsset = DefSlotRead<XAsset*>(pSlot);
        if (pAsset != nullptr)
            walk.visit(pAsset, walk.pContext);
    }
    else if (!DefTypeIsBuiltIn(pType))
        sDefVisitBlock(pSlot, pType, walk);
}

// Arrays of one-value types other than handles (pixels, indices) are not looked through.
static void sDefVisitElements(const void* pElements, int32_t count, const DefField* pField, const DefAssetWalk& walk)
{
    const DefMap* pElementMap = pField->pSubDefMap;
    if (DefTypeIsBuiltIn(pElementMap) && pElementMap->defType != DT_ASSET_PTR)
        return;
    for (int32_t i = 0; i < count; i++)
        sDefVisitValue(sDefElement(pElements, pElementMap, i), pElementMap, walk);
}

// A handle stands in the value word; a structure value is a block of its own.
static void sDefVisitTagValue(const void* pSlot, int32_t tag, const DefAssetWalk& walk)
{
    if (tag == -1)
        return;
    XASSERTMSG(walk.pTable, "a tag value outside an attribute map");
    const DefMap* pType = AttribTagGetDefMap(walk.pTable, tag);
    // Here the slot itself is the handle's storage, so its address is passed on; for a structure
    // the word is first read as a pointer to the block.
    if (pType->defType == DT_ASSET_PTR)
        sDefVisitValue(pSlot, pType, walk);
    else if (!DefTypeIsBuiltIn(pType) && DefTypeIsDeepStructure(pType))
        sDefVisitBlock(DefSlotRead<const void*>(pSlot), pType, DefAssetWalk{nullptr, walk.visit, walk.pContext});
}

static void sDefVisitField(const void* pBlock, const DefField* pField, const DefAssetWalk& walk)
{
    const DefMap* pType = pField->pDefMap;
    const void* pSlot = DefFieldGetAddress(pBlock, pField);
    // The callback and its context go down unchanged, while the table is dropped on entering
    // anything but a variable array or a tag value.
    DefAssetWalk nested = {nullptr, walk.visit, walk.pContext};
    switch (pType->defType)
    {
    case DT_VARIABLE_ARRAY:
        // Hardware arrays hold bytes, and pack data keeps them in its file.
        if (!(pField->flags & DEF_FLAG_HW_BUFFER))
            sDefVisitElements(DefSlotRead<const void*>(pSlot),
                              DefSlotRead<int32_t>(DefFieldGetCountAddress(pBlock, pField)), pField, walk);
        break;
    case DT_FIXED_ARRAY: sDefVisitElements(pSlot, sDefFixedCount(pField), pField, nested); break;
    case DT_TAG_VALUE:
        sDefVisitTagValue(pSlot, DefSlotRead<int32_t>(DefFieldGetCountAddress(pBlock, pField)), walk);
        break;
    case DT_SUBDEF_PTR:
        if (DefSlotRead<const void*>(pSlot) != nullptr)
            sDefVisitBlock(DefSlotRead<const void*>(pSlot), pField->pSubDefMap, nested);
        break;
    default:
        nested.pTable = sDefNestedTable(pField);
        sDefVisitValue(pSlot, pType, nested);
        break;
    }
}

static void sDefVisitBlock(const void* pBlock, const DefMap* pDefMap, const DefAssetWalk& walk)
{
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
        sDefVisitField(pBlock, DefMapFieldIterNext(pDefMap, &iter), walk);
}

void DefinitionVisitAssets(const void* pDefinition, const DefMap* pDefMap, DefAssetVisit visit, void* pContext)
{
    // Starts without a table; embedded attribute maps supply theirs on the way down.
    sDefVisitBlock(pDefinition, pDefMap, DefAssetWalk{nullptr, visit, pContext});
}

// ---- Hashed names ----

void DefinitionSetHashFromName(void* pBlock, const DefField* pField)
{
    const char* name = DefSlotRead<const char*>(DefFieldGetAddress(pBlock, pField));
    XASSERT(name);
    // The hash is kept in the slot where arrays keep their count and tag values their tag. It has
    // to be refreshed whenever the text changes, as nothing recomputes it on reading.
    DefSlotWrite<uint32_t>(DefFieldGetCountAddress(pBlock, pField), strcrc32(name));
}

void DefinitionSetHashedName(void* pSlot, uint32_t* pHashSlot, const char* text)
{
    // The previous text in the slot is overwritten, not freed, so a caller replacing an owned name
    // must release it first.
    DefDeepCopyString(pSlot, text);
    *pHashSlot = strcrc32(text);
}
