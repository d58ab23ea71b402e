#include "DefBin.h"

#include "AssetCatalog.h"
#include "AttribMap.h"
#include "AttribTable.h"
#include "DefMap.h"
#include "DefValueText.h"
#include "core/XAssert.h"
#include "core/XCrc.h"
#include "core/XLog.h"

#include <cmath>
#include <cstring>

static_assert(sizeof(void*) == sizeof(uint64_t), "a pointer slot holds a 64-bit blob offset");

// One-value types copied as they are: no pointer, nothing appended.
static bool sDefBinIsFlat(const DefMap* pType)
{
    return !DefTypeIsDeepStructure(pType) && pType->defType != DT_ASSET_PTR;
}

// Whether a value of the type holds anything to relocate or check: a pointer, an int written by
// name, or a float. Arrays of values without are left as they are: a table of ints, say, costs one
// look at its schema instead of a walk per element.
static bool sDefBinHasFixups(const DefMap* pType)
{
    if (DefTypeIsBuiltIn(pType))
        return !sDefBinIsFlat(pType) || pType->defType == DT_FLOAT;
    for (int32_t iter = DefMapFieldIterBegin(pType); iter != -1;)
    {
        const DefField* pField = DefMapFieldIterNext(pType, &iter);
        if (DefValueTextIsNamed(pField->pDefMap, pField) || sDefBinHasFixups(pField->pDefMap))
            return true;
    }
    return false;
}

static const AttribTable* sDefBinNestedTable(const DefField* pField)
{
    return pField->pDefMap->defType == DT_ATTRIB_MAP ? pField->itemInfo.pAttribTable : nullptr;
}

static int64_t sDefBinFixedCount(const DefField* pField)
{
    return (int64_t)pField->itemInfo.count;
}

// ---- Serialising ----
// Both passes walk the source definition; the write pass mirrors each slot into the output.

struct DefBinSerializer
{
    uint8_t* pOutput;      // null in the size pass
    int64_t endOffset;     // the blob's size so far
    int64_t hwStart;       // end offset when the first hardware-buffer array was met; -1 before
};

static void sDefBinCopy(DefBinSerializer* pSer, int64_t out, const void* pSource, int64_t bytes)
{
    if (pSer->pOutput != nullptr)
        memcpy(pSer->pOutput + out, pSource, (size_t)bytes);
}

static void sDefBinWriteOffset(DefBinSerializer* pSer, int64_t slot, int64_t offset)
{
    if (pSer->pOutput != nullptr)
        DefSlotWrite<uint64_t>(pSer->pOutput + slot, (uint64_t)offset);
}

static void sDefBinGrow(DefBinSerializer* pSer, int64_t bytes)
{
    pSer->endOffset += bytes;
    XASSERTMSG(pSer->endOffset <= DEF_BIN_MAX_SIZE, "a blob must stay below 2 GiB");
}

static void sDefBinCheckNoHardwareYet(const DefBinSerializer* pSer)
{
    XASSERTMSG(pSer->hwStart < 0, "only hardware-buffer arrays may follow the first hardware-buffer array");
}

// Appends a zeroed region for an array or a structure value at the next aligned offset.
static int64_t sDefBinPlaceRegion(DefBinSerializer* pSer, int64_t bytes)
{
    int64_t start = (pSer->endOffset + DEF_BIN_ALIGNMENT - 1) / DEF_BIN_ALIGNMENT * DEF_BIN_ALIGNMENT;
    pSer->endOffset = start;
    sDefBinGrow(pSer, bytes);
    if (pSer->pOutput != nullptr)
        memset(pSer->pOutput + start, 0, (size_t)bytes);
    return start;
}

static void sDefBinSerializeString(DefBinSerializer* pSer, const char* pString, int64_t slot)
{
    XASSERT(pString);
    sDefBinCheckNoHardwareYet(pSer);
    int64_t bytes = (int64_t)strlen(pString) + 1;
    int64_t start = pSer->endOffset;
    sDefBinGrow(pSer, bytes);
    sDefBinWriteOffset(pSer, slot, start);
    sDefBinCopy(pSer, start, pString, bytes);
}

static void sDefBinSerializeAsset(DefBinSerializer* pSer, const uint8_t* pSlot, int64_t slot)
{
    const XAsset* pAsset = DefSlotRead<const XAsset*>(pSlot);
    if (pAsset == nullptr)
    {
        sDefBinWriteOffset(pSer, slot, 0);
        return;
    }
    XString path = AssetGetPath(pAsset);
    sDefBinSerializeString(pSer, path.CStr(), slot);
}

static void sDefBinSerializeBlock(DefBinSerializer* pSer, const uint8_t* pRecord, int64_t out, const DefMap* pDefMap,
                                  const AttribTable* pTable);

// One value of a one-value type or a structure; pField's flags and asset type apply.
static void sDefBinSerializeValue(DefBinSerializer* pSer, const uint8_t* pValue, int64_t out, const DefMap* pType,
                                  const DefField* pField, const AttribTable* pTable)
{
    if (pType->defType == DT_ASSET_PTR)
        sDefBinSerializeAsset(pSer, pValue, out);
    else if (pType->defType == DT_STRING)
        sDefBinSerializeString(pSer, (pField->flags & DEF_FLAG_TRANSIENT) ? "" : DefSlotRead<const char*>(pValue), out);
    else if (sDefBinIsFlat(pType))
        sDefBinCopy(pSer, out, pValue, DefinitionGetSize(pType));
    else
    {
        XASSERT(!DefTypeIsBuiltIn(pType));
        sDefBinSerializeBlock(pSer, pValue, out, pType, pTable);
    }
}

static void sDefBinSerializeElements(DefBinSerializer* pSer, const uint8_t* pFirst, int64_t out, int64_t count,
                                     const DefField* pField, const AttribTable* pTable)
{
    const DefMap* pType = pField->pSubDefMap;
    int64_t size = DefinitionGetSize(pType);
    if (sDefBinIsFlat(pType))
    {
        sDefBinCopy(pSer, out, pFirst, count * size);
        return;
    }
    for (int64_t i = 0; i < count; i++)
        sDefBinSerializeValue(pSer, pFirst + i * size, out + i * size, pType, pField, pTable);
}

static void sDefBinNoteArray(DefBinSerializer* pSer, const DefField* pField)
{
    if (!(pField->flags & DEF_FLAG_HW_BUFFER))
        sDefBinCheckNoHardwareYet(pSer);
    else if (pSer->hwStart < 0)
        pSer->hwStart = pSer->endOffset;
}

// The elements at the next aligned offset, then what they point to, element by element.
static void sDefBinSerializeVariableArray(DefBinSerializer* pSer, const void* pElements, int32_t count, int64_t slot,
                                          const DefField* pField, const AttribTable* pTable)
{
    XASSERT(count >= 0 && count < DEF_BIN_MAX_COUNT);
    sDefBinNoteArray(pSer, pField);
    if (count == 0)
    {
        sDefBinWriteOffset(pSer, slot, 0);
        return;
    }
    int64_t start = sDefBinPlaceRegion(pSer, (int64_t)count * DefinitionGetSize(pField->pSubDefMap));
    sDefBinWriteOffset(pSer, slot, start);
    sDefBinSerializeElements(pSer, (const uint8_t*)pElements, start, count, pField, pTable);
}

static void sDefBinSerializeArrayField(DefBinSerializer* pSer, const uint8_t* pRecord, int64_t out,
                                       const DefField* pField, const AttribTable* pTable)
{
    int32_t count = DefSlotRead<int32_t>(DefFieldGetCountAddress(pRecord, pField));
    if (pField->flags & DEF_FLAG_TRANSIENT)
        count = 0;
    if (pSer->pOutput != nullptr)
        DefSlotWrite<int32_t>(pSer->pOutput + out + pField->countOffset, count);
    sDefBinSerializeVariableArray(pSer, DefSlotRead<const void*>(pRecord + pField->offset), count,
                                  out + pField->offset, pField, pTable);
}

static void sDefBinSerializeSubDef(DefBinSerializer* pSer, const uint8_t* pSlot, int64_t slot, const DefField* pField)
{
    const void* pSubDef = (pField->flags & DEF_FLAG_TRANSIENT) ? nullptr : DefSlotRead<const void*>(pSlot);
    sDefBinSerializeVariableArray(pSer, pSubDef, pSubDef ? 1 : 0, slot, pField, nullptr);
}

static void sDefBinSerializeHashedName(DefBinSerializer* pSer, const uint8_t* pRecord, int64_t out,
                                       const DefField* pField)
{
    const char* pString = DefSlotRead<const char*>(pRecord + pField->offset);
    uint32_t hash = DefSlotRead<uint32_t>(DefFieldGetCountAddress(pRecord, pField));
    XASSERT(strcrc32(pString) == hash);
    sDefBinCopy(pSer, out + pField->countOffset, &hash, sizeof(hash));
    sDefBinSerializeString(pSer, (pField->flags & DEF_FLAG_TRANSIENT) ? "" : pString, out + pField->offset);
}

// The tag's attribute gives the value's type. Flat values stay in the slot as their 32-bit word
// (bools and shorts are held as ints there); the rest of the slot stays zero.
static void sDefBinSerializeTagValue(DefBinSerializer* pSer, const uint8_t* pRecord, int64_t out,
                                     const DefField* pField, const AttribTable* pTable)
{
    int32_t tag = DefSlotRead<int32_t>(DefFieldGetCountAddress(pRecord, pField));
    sDefBinCopy(pSer, out + pField->countOffset, &tag, sizeof(tag));
    if (tag == -1)
        return;
    XASSERTMSG(pTable, "a tag value outside an attribute map");
    const DefMap* pType = AttribTagGetDefMap(pTable, tag);
    XASSERTMSG(pType, "a stored tag has no attribute");
    const uint8_t* pSlot = pRecord + pField->offset;
    int64_t slot = out + pField->offset;
    if (sDefBinIsFlat(pType))
        sDefBinCopy(pSer, slot, pSlot, DefinitionGetSize(pType) < 4 ? 4 : DefinitionGetSize(pType));
    else if (DefTypeIsBuiltIn(pType))
        sDefBinSerializeValue(pSer, pSlot, slot, pType, pField, nullptr);
    else
    {
        sDefBinCheckNoHardwareYet(pSer);
        int64_t start = sDefBinPlaceRegion(pSer, DefinitionGetSize(pType));
        sDefBinWriteOffset(pSer, slot, start);
        sDefBinSerializeBlock(pSer, DefSlotRead<const uint8_t*>(pSlot), start, pType, nullptr);
    }
}

static void sDefBinSerializeField(DefBinSerializer* pSer, const uint8_t* pRecord, int64_t out, const DefField* pField,
                                  const AttribTable* pTable)
{
    const DefMap* pType = pField->pDefMap;
    const uint8_t* pSlot = pRecord + pField->offset;
    int64_t slot = out + pField->offset;
    switch (pType->defType)
    {
    case DT_VARIABLE_ARRAY: sDefBinSerializeArrayField(pSer, pRecord, out, pField, pTable); break;
    case DT_FIXED_ARRAY: sDefBinSerializeElements(pSer, pSlot, slot, sDefBinFixedCount(pField), pField, nullptr); break;
    case DT_SUBDEF_PTR: sDefBinSerializeSubDef(pSer, pSlot, slot, pField); break;
    case DT_HASHED_NAME: sDefBinSerializeHashedName(pSer, pRecord, out, pField); break;
    case DT_TAG_VALUE: sDefBinSerializeTagValue(pSer, pRecord, out, pField, pTable); break;
    default: sDefBinSerializeValue(pSer, pSlot, slot, pType, pField, sDefBinNestedTable(pField)); break;
    }
}

// The output record was zeroed when its region was placed; only the bytes of fields are copied.
static void sDefBinSerializeBlock(DefBinSerializer* pSer, const uint8_t* pRecord, int64_t out, const DefMap* pDefMap,
                                  const AttribTable* pTable)
{
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
        sDefBinSerializeField(pSer, pRecord, out, DefMapFieldIterNext(pDefMap, &iter), pTable);
}

static void sDefBinSerialize(DefBinSerializer* pSer, const void* pDefinition, const DefMap* pDefMap)
{
    int64_t size = DefinitionGetSize(pDefMap);
    pSer->endOffset = size;
    pSer->hwStart = -1;
    if (DefTypeIsBuiltIn(pDefMap))
    {
        XASSERTMSG(sDefBinIsFlat(pDefMap), "a blob's root is a structure or a flat value");
        sDefBinCopy(pSer, 0, pDefinition, size);
        return;
    }
    if (pSer->pOutput != nullptr)
        memset(pSer->pOutput, 0, (size_t)size);
    sDefBinSerializeBlock(pSer, (const uint8_t*)pDefinition, 0, pDefMap, nullptr);
}

void DefBinSerializeGetSize(const void* pDefinition, const DefMap* pDefMap, int32_t* pBlobSize,
                            int32_t* pSizeWithoutHWBuffers)
{
    DefBinSerializer ser = {};
    sDefBinSerialize(&ser, pDefinition, pDefMap);
    *pBlobSize = (int32_t)ser.endOffset;
    if (pSizeWithoutHWBuffers != nullptr)
        *pSizeWithoutHWBuffers = ser.hwStart < 0 ? 0 : (int32_t)ser.hwStart;
}

void DefBinSerializeToBuffer(const void* pDefinition, const DefMap* pDefMap, void* pBuffer, int32_t fillLength)
{
    XASSERT(fillLength >= 0);
    memset(pBuffer, DEF_BIN_FILL, (size_t)fillLength);
    DefBinSerializer ser = {(uint8_t*)pBuffer, 0, -1};
    sDefBinSerialize(&ser, pDefinition, pDefMap);
}

// ---- Relocating ----
// Every offset is checked against the loaded bytes in 64-bit arithmetic before it is followed.

struct DefBinFixup
{
    uint8_t* pBase;
    int64_t loaded;        // bytes present from pBase
    int64_t blobSize;      // bytes of the whole blob, hardware tail included
    // Appended data must start here or later: the writer emits it in walk order, so no region
    // can overlap or share another and be relocated twice.
    int64_t cursor;
    const DefField* pValueField;   // holds the value type (a vector, a colour) being walked; null outside
};

static bool sDefBinFixupFail(const char* reason, uint64_t offset)
{
    XDebugPrintf("DefBinReadFixup: %s (blob offset %llu)", reason, (unsigned long long)offset);
    return false;
}

static bool sDefBinFixupString(DefBinFixup* pFix, uint8_t* pSlot)
{
    uint64_t offset = DefSlotRead<uint64_t>(pSlot);
    if (offset == 0 || offset >= (uint64_t)pFix->loaded)
        return sDefBinFixupFail("a text outside the blob", offset);
    if (offset < (uint64_t)pFix->cursor)
        return sDefBinFixupFail("a text out of order", offset);
    const uint8_t* pEnd = (const uint8_t*)memchr(pFix->pBase + offset, 0, (size_t)(pFix->loaded - (int64_t)offset));
    if (pEnd == nullptr)
        return sDefBinFixupFail("a text without its end", offset);
    pFix->cursor = pEnd + 1 - pFix->pBase;
    DefSlotWrite<const char*>(pSlot, (const char*)pFix->pBase + offset);
    return true;
}

static bool sDefBinFixupAsset(DefBinFixup* pFix, uint8_t* pSlot, int32_t assetType)
{
    if (DefSlotRead<uint64_t>(pSlot) == 0)
    {
        DefSlotWrite<XAsset*>(pSlot, nullptr);
        return true;
    }
    uint64_t offset = DefSlotRead<uint64_t>(pSlot);
    if (!sDefBinFixupString(pFix, pSlot))
        return false;
    XAsset* pAsset = nullptr;
    if (!AssetPtrFromPathChecked(DefSlotRead<const char*>(pSlot), assetType, &pAsset))
        return sDefBinFixupFail("an asset path that names no asset of its field's type", offset);
    DefSlotWrite<XAsset*>(pSlot, pAsset);
    return true;
}

// Claims [offset, offset + count × size) below limit for one appended array or structure.
static bool sDefBinFixupClaim(DefBinFixup* pFix, uint64_t offset, int64_t count, int64_t size, int64_t limit)
{
    if (offset == 0 || offset % DEF_BIN_ALIGNMENT != 0)
        return sDefBinFixupFail("misplaced data", offset);
    if (offset < (uint64_t)pFix->cursor)
        return sDefBinFixupFail("data out of order", offset);
    if (offset > (uint64_t)limit || count > (limit - (int64_t)offset) / size)
        return sDefBinFixupFail("data beyond the blob", offset);
    pFix->cursor = (int64_t)offset + count * size;
    return true;
}

static bool sDefBinFixupBlock(DefBinFixup* pFix, uint8_t* pRecord, const DefMap* pDefMap, const AttribTable* pTable);

// A map holds each tag once: reads take the first pair and the text form the last, so a repeat
// would make the two disagree. Every tag is in the table, so a map longer than it repeats one and
// the pairwise look stays bounded by the table's size.
static bool sDefBinFixupCheckTagsOnce(DefBinFixup* pFix, const AttribMap* pMap, const AttribTable* pTable)
{
    uint64_t at = (uint64_t)((const uint8_t*)pMap - pFix->pBase);
    if (pMap->tagValueCount > pTable->attribFieldCount)
        return sDefBinFixupFail("an attribute map with a repeated tag", at);
    for (int32_t i = 0; i < pMap->tagValueCount; i++)
    {
        for (int32_t j = i + 1; j < pMap->tagValueCount; j++)
        {
            if (pMap->tagValues[i].tag != -1 && pMap->tagValues[i].tag == pMap->tagValues[j].tag)
                return sDefBinFixupFail("an attribute map with a repeated tag", at);
        }
    }
    return true;
}

// The code that reads an enumeration or a tag takes its values from the table (a render layer
// indexes the renderer's lists, a vertex format its layouts), as the text form holds nothing else.
static bool sDefBinFixupNamedInt(const uint8_t* pValue, const DefField* pField, uint64_t offset)
{
    if (DefValueTextHasName(pField, DefSlotRead<int32_t>(pValue)))
        return true;
    XDebugPrintf("DefBinReadFixup: '%s' holds %d, which names nothing (blob offset %llu)", pField->fieldName,
                 DefSlotRead<int32_t>(pValue), (unsigned long long)offset);
    return false;
}

// A float that is not finite has no text, so the text written from the definition would read back
// as another: it is refused as the text reader refuses "nan". A value type's component is named
// after the field that holds the value ("position.y").
static bool sDefBinFixupFloat(const DefBinFixup* pFix, const uint8_t* pValue, const DefField* pField)
{
    float value = DefSlotRead<float>(pValue);
    if (std::isfinite(value))
        return true;
    const DefField* pOuter = pFix->pValueField;
    XDebugPrintf("DefBinReadFixup: '%s%s%s' holds %g, which is not a finite number (blob offset %llu)",
                 pOuter != nullptr ? pOuter->fieldName : "", pOuter != nullptr ? "." : "", pField->fieldName,
                 (double)value, (unsigned long long)(pValue - pFix->pBase));
    return false;
}

// A structure's fields in place; a value type's remember the field that holds it, for messages.
static bool sDefBinFixupStructure(DefBinFixup* pFix, uint8_t* pValue, const DefMap* pType, const DefField* pField,
                                  const AttribTable* pTable)
{
    const DefField* pOuter = pFix->pValueField;
    if (pOuter == nullptr && pType->defType != DT_STRUCT && pType->defType != DT_ATTRIB_MAP)
        pFix->pValueField = pField;
    bool fixed = sDefBinFixupBlock(pFix, pValue, pType, pTable);
    pFix->pValueField = pOuter;
    return fixed;
}

// pField gives the value's flags, name table and asset type (an array's field for its elements).
static bool sDefBinFixupValue(DefBinFixup* pFix, uint8_t* pValue, const DefMap* pType, const DefField* pField,
                              const AttribTable* pTable)
{
    if (pType->defType == DT_ASSET_PTR)
        return sDefBinFixupAsset(pFix, pValue, pField->fieldAssetType);
    if (pType->defType == DT_STRING)
        return sDefBinFixupString(pFix, pValue);
    if (DefValueTextIsNamed(pType, pField))
        return sDefBinFixupNamedInt(pValue, pField, (uint64_t)(pValue - pFix->pBase));
    if (pType->defType == DT_FLOAT)
        return sDefBinFixupFloat(pFix, pValue, pField);
    if (sDefBinIsFlat(pType))
        return true;
    XASSERT(!DefTypeIsBuiltIn(pType));
    if (!sDefBinFixupStructure(pFix, pValue, pType, pField, pTable))
        return false;
    if (pType->defType != DT_ATTRIB_MAP || pTable == nullptr)
        return true;
    return sDefBinFixupCheckTagsOnce(pFix, (const AttribMap*)pValue, pTable);
}

static bool sDefBinFixupElements(DefBinFixup* pFix, uint8_t* pFirst, int64_t count, const DefField* pField,
                                 const AttribTable* pTable)
{
    const DefMap* pType = pField->pSubDefMap;
    if (!sDefBinHasFixups(pType) && !DefValueTextIsNamed(pType, pField))
        return true;
    int64_t size = DefinitionGetSize(pType);
    for (int64_t i = 0; i < count; i++)
    {
        if (!sDefBinFixupValue(pFix, pFirst + i * size, pType, pField, pTable))
            return false;
    }
    return true;
}

// A hardware array beyond the loaded bytes stays in the file: its slot keeps the blob offset.
static bool sDefBinFixupVariableArray(DefBinFixup* pFix, uint8_t* pSlot, int64_t count, const DefField* pField,
                                      const AttribTable* pTable)
{
    if (count < 0 || count > DEF_BIN_MAX_COUNT)
        return sDefBinFixupFail("an element count out of range", (uint64_t)(pSlot - pFix->pBase));
    if (count == 0)
    {
        DefSlotWrite<void*>(pSlot, nullptr);
        return true;
    }
    uint64_t offset = DefSlotRead<uint64_t>(pSlot);
    bool inFile = (pField->flags & DEF_FLAG_HW_BUFFER) && offset >= (uint64_t)pFix->loaded;
    int64_t size = DefinitionGetSize(pField->pSubDefMap);
    if (!sDefBinFixupClaim(pFix, offset, count, size, inFile ? pFix->blobSize : pFix->loaded))
        return false;
    if (inFile)
        return true;
    DefSlotWrite<uint8_t*>(pSlot, pFix->pBase + offset);
    return sDefBinFixupElements(pFix, pFix->pBase + offset, count, pField, pTable);
}

static bool sDefBinFixupTagValue(DefBinFixup* pFix, uint8_t* pRecord, const DefField* pField, const AttribTable* pTable)
{
    int32_t tag = DefSlotRead<int32_t>(DefFieldGetCountAddress(pRecord, pField));
    uint8_t* pSlot = pRecord + pField->offset;
    if (tag == -1)
        return true;
    const AttribField* pAttribField = pTable != nullptr ? AttribTagGetField(pTable, tag) : nullptr;
    if (pAttribField == nullptr)
        return sDefBinFixupFail("a tag outside its attribute table", (uint64_t)(pSlot - pFix->pBase));
    const DefMap* pType = pAttribField->pDefMap;
    if (DefTypeIsBuiltIn(pType))
        return sDefBinFixupValue(pFix, pSlot, pType, pAttribField, nullptr);
    uint64_t offset = DefSlotRead<uint64_t>(pSlot);
    if (!sDefBinFixupClaim(pFix, offset, 1, DefinitionGetSize(pType), pFix->loaded))
        return false;
    DefSlotWrite<uint8_t*>(pSlot, pFix->pBase + offset);
    return sDefBinFixupStructure(pFix, pFix->pBase + offset, pType, pAttribField, nullptr);
}

// Writing the definition again asserts that the hash matches its text, so a blob must not bring a
// mismatch in.
static bool sDefBinFixupHashedName(DefBinFixup* pFix, uint8_t* pRecord, const DefField* pField)
{
    uint8_t* pSlot = pRecord + pField->offset;
    uint64_t offset = DefSlotRead<uint64_t>(pSlot);
    if (!sDefBinFixupString(pFix, pSlot))
        return false;
    if (strcrc32(DefSlotRead<const char*>(pSlot)) != DefSlotRead<uint32_t>(DefFieldGetCountAddress(pRecord, pField)))
        return sDefBinFixupFail("a hashed name whose hash does not match its text", offset);
    return true;
}

static bool sDefBinFixupField(DefBinFixup* pFix, uint8_t* pRecord, const DefField* pField, const AttribTable* pTable)
{
    const DefMap* pType = pField->pDefMap;
    uint8_t* pSlot = pRecord + pField->offset;
    switch (pType->defType)
    {
    case DT_VARIABLE_ARRAY:
        return sDefBinFixupVariableArray(pFix, pSlot, DefSlotRead<int32_t>(DefFieldGetCountAddress(pRecord, pField)),
                                         pField, pTable);
    case DT_FIXED_ARRAY: return sDefBinFixupElements(pFix, pSlot, sDefBinFixedCount(pField), pField, nullptr);
    case DT_SUBDEF_PTR:
        return sDefBinFixupVariableArray(pFix, pSlot, DefSlotRead<uint64_t>(pSlot) != 0 ? 1 : 0, pField, nullptr);
    case DT_HASHED_NAME: return sDefBinFixupHashedName(pFix, pRecord, pField);
    case DT_TAG_VALUE: return sDefBinFixupTagValue(pFix, pRecord, pField, pTable);
    default: return sDefBinFixupValue(pFix, pSlot, pType, pField, sDefBinNestedTable(pField));
    }
}

static bool sDefBinFixupBlock(DefBinFixup* pFix, uint8_t* pRecord, const DefMap* pDefMap, const AttribTable* pTable)
{
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
    {
        if (!sDefBinFixupField(pFix, pRecord, DefMapFieldIterNext(pDefMap, &iter), pTable))
            return false;
    }
    return true;
}

bool DefBinReadFixup(void* pBlob, const DefMap* pDefMap, int64_t loadedCount, int64_t blobSize)
{
    XASSERTMSG((uintptr_t)pBlob % DEF_BIN_ALIGNMENT == 0, "a blob is loaded at an aligned address");
    if (blobSize > DEF_BIN_MAX_SIZE || loadedCount > blobSize)
        return sDefBinFixupFail("a blob size out of range", (uint64_t)blobSize);
    int64_t size = DefinitionGetSize(pDefMap);
    if (loadedCount < size)
        return sDefBinFixupFail("a blob shorter than its record", (uint64_t)loadedCount);
    DefBinFixup fix = {(uint8_t*)pBlob, loadedCount, blobSize, size, nullptr};
    if (DefTypeIsBuiltIn(pDefMap))
        return sDefBinIsFlat(pDefMap);
    return sDefBinFixupBlock(&fix, (uint8_t*)pBlob, pDefMap, nullptr);
}
