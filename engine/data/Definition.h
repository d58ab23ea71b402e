// Definitions: plain records laid out by their DefMap, made with defaults, deep-copied and freed.
//
// A definition owns its texts, variable arrays and sub-blocks; a text that took its default
// points at the field's static default text, so freeing compares with the default first.
// Asset handles are permanent and shared.
#pragma once

#include "DefMap.h"

#include <cstdint>

struct AttribTable;

// Where the hardware-buffer arrays (DEF_FLAG_HW_BUFFER) of a definition are. Read-only pack
// data leaves them in the file: those slots hold blob offsets that only the asset catalog's
// hardware-buffer read interprets, so copies share them and frees leave them alone.
enum DefHwBuffers
{
    DEF_HW_BUFFERS_IN_MEMORY,
    DEF_HW_BUFFERS_IN_FILE
};

// Turns an asset field's default path into its handle (type 0: the type the extension names).
// The asset catalog installs it; a definition with a non-empty asset default needs it.
typedef XAsset* (*DefAssetResolver)(const char* path, int32_t assetType);
void DefinitionSetAssetResolver(DefAssetResolver resolver);   // null removes it
XAsset* DefinitionAssetFromPath(const char* path, int32_t assetType);   // null for an empty path

void* DefinitionNew(const DefMap* pDefMap);                   // XMalloc'd, filled with defaults
void DefinitionFillBlockWithDefaults(void* pBlock, const DefMap* pDefMap);
// The field's default in its slot, for a one-value type or a structure type; the slot's old
// contents are not freed.
void DefinitionFillArrayableFieldWithDefaults(void* pSlot, const DefMap* pType, const DefField* pField);
// The default of one element of an array field.
void DefinitionFillArrayItemWithDefaults(void* pElement, const DefField* pField);

void* DefinitionDuplicate(const void* pSource, const DefMap* pDefMap,
                          DefHwBuffers hwBuffers = DEF_HW_BUFFERS_IN_MEMORY);
// Copies the record over pDestination (whose old contents are not freed), then gives it its
// own copy of everything the source owns; run-time bytes start zeroed.
void DefinitionDeepCopyReplaceBlock(const void* pSource, void* pDestination, const DefMap* pDefMap,
                                    DefHwBuffers hwBuffers = DEF_HW_BUFFERS_IN_MEMORY);
// pDestination already holds the source's bytes; pTable is the enclosing AttribMap's table or null.
void DefDeepCopyBlockContents(void* pDestination, const DefMap* pDefMap, const AttribTable* pTable,
                              const void* pSource);
void DefDeepCopyString(void* pSlot, const char* pExistingString);

void DefinitionDelete(void* pBlock, const DefMap* pDefMap, DefHwBuffers hwBuffers = DEF_HW_BUFFERS_IN_MEMORY);
// Frees what the block's fields own; the block itself stays.
void DefinitionDeleteBlockContents(void* pBlock, const DefMap* pDefMap, const AttribTable* pTable);
// Frees what one field of the block owns; its slot is left dangling for the caller to refill.
void DefinitionDeleteField(void* pBlock, const DefField* pField, const AttribTable* pTable);
void DefinitionDeleteString(const char* pString, const char* pDefaultString);

// Calls visit with each asset handle the definition holds, in its fields, array elements,
// sub-blocks and attribute values, in field order; null handles are left out, and a handle held
// twice is visited twice. Hardware arrays hold none and are not looked at.
typedef void (*DefAssetVisit)(XAsset* pAsset, void* pContext);
void DefinitionVisitAssets(const void* pDefinition, const DefMap* pDefMap, DefAssetVisit visit, void* pContext);

// The hash slot of a hashedname field takes strcrc32 of its text.
void DefinitionSetHashFromName(void* pBlock, const DefField* pField);
void DefinitionSetHashedName(void* pSlot, uint32_t* pHashSlot, const char* text);
