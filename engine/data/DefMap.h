// Definition schemas: the DefMap of each data type, its DefFields, and the type registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

struct AttribTable;
struct DefMap;
struct DefParseTree;
struct EnumTableEntry;
struct XAsset;

// Type codes: 1 to 15 are the built-in types; 7, 13 and 16 are unused.
enum DefTypeCode : int32_t
{
    DT_STRUCT = 0,
    DT_INT = 1,
    DT_SHORT = 2,
    DT_UINT8 = 3,
    DT_FLOAT = 4,
    DT_VARIABLE_ARRAY = 5,
    DT_FIXED_ARRAY = 6,
    DT_STRING = 8,
    DT_TAG_VALUE = 9,
    DT_BOOL = 10,
    DT_SUBDEF_PTR = 11,
    DT_HASHED_NAME = 12,
    DT_UINT64 = 14,
    DT_ASSET_PTR = 15,
    DT_ATTRIB_MAP = 17,
    DT_RECTI = 18,
    DT_RECTF = 19,
    DT_VEC2 = 20,
    DT_VEC3 = 21,
    DT_VEC4 = 22,
    DT_VEC6 = 23,
    DT_VEC8 = 24,
    DT_VEC2I = 25,
    DT_VEC3I = 26,
    DT_VEC4I = 27,
    DT_QUAT = 28,
    DT_MAT3 = 29,
    DT_MAT4 = 30,
    DT_MAT43 = 31,
    DT_EULER_ROTATION = 32,
    DT_BONE_TRANSFORM = 33,
    DT_BBOX = 34,
    DT_COLOR_RGBA = 35,
    DT_COLOR_RGBAI = 36,
    DT_COLOR_RGB = 37,
    DT_COLOR_RGBI = 38,
    DT_CODE_COUNT = 39
};

// Field flags.
constexpr uint32_t DEF_FLAG_ENUM = 0x1;                    // itemInfo is a name table (hash only)
constexpr uint32_t DEF_FLAG_SYMBOL_TABLE = 0x2;            // an int written as the name of its row
constexpr uint32_t DEF_FLAG_NO_TEXT = 0x8;                 // binary form only
constexpr uint32_t DEF_FLAG_TRANSIENT = 0x10;              // stored empty in the binary form
constexpr uint32_t DEF_FLAG_ATTRIB_TAG = 0x20;             // an int holding a tag of the AttribTable in itemInfo
constexpr uint32_t DEF_FLAG_INLINE = 0x40;                 // contents stand in the parent's text element
constexpr uint32_t DEF_FLAG_NO_HASH = 0x80;                // left out of the layout hash
constexpr uint32_t DEF_FLAG_HW_BUFFER = 0x100;             // bulk bytes for the hardware; the last field
constexpr uint32_t DEF_FLAG_TEXT_SAME_LINE = 0x200;
constexpr uint32_t DEF_FLAG_TEXT_CLOSE_SAME_LINE = 0x400;
constexpr uint32_t DEF_FLAG_TEXT_ONE_LINE = DEF_FLAG_TEXT_SAME_LINE | DEF_FLAG_TEXT_CLOSE_SAME_LINE;

constexpr int MAX_NUM_DEF_TYPES = 256;

// What itemInfo holds follows the field's type and flags.
union DefItemInfo
{
    intptr_t count;                          // element count of a fixed array; 0 otherwise
    const EnumTableEntry* pEnumTable;        // DEF_FLAG_SYMBOL_TABLE or DEF_FLAG_ENUM
    const AttribTable* pAttribTable;         // an AttribMap field, or DEF_FLAG_ATTRIB_TAG
};

// A field's or attribute's default; the member in use follows the type code.
union DefValue
{
    int32_t i;                               // int, short, uint8, bool, uint64 (low word)
    float f;
    const char* pText;                       // string, hashedname, AssetPtr (the default path)
    const void* pBlock;                      // structure or subdefptr default block; null: the type's defaults
};

struct DefField
{
    int32_t offset = 0;                      // of the slot in the definition; the tag of an attribute
    const char* fieldName = nullptr;
    const char* typeName = nullptr;
    DefMap* pDefMap = nullptr;               // resolved at data-system start
    int32_t countOffset = 0;                 // array count, hashed-name hash or tag slot; 0 when unused
    const char* subTypeName = nullptr;       // element or block type, or null
    DefMap* pSubDefMap = nullptr;            // resolved at data-system start
    DefItemInfo itemInfo = {};
    int32_t fieldAssetType = 0;              // of an AssetPtr; 0: the type the path's extension names
    DefValue defaultValue = {};
    uint32_t flags = 0;
    int32_t fieldSize = 0;                   // bytes of the slot, checked against the type; 0: unchecked
    int32_t elementSize = 0;                 // bytes of one element or sub-block; 0: unchecked
};

// Called by the text reader before it reads a block of the type; false fails the read.
typedef bool (*DefVersioningFunc)(DefParseTree* pParseTree);

struct DefMap
{
    const char* name = nullptr;              // the type string and the text form's root element
    DefField* pFields = nullptr;             // declaration order; null for the built-in types
    int32_t fieldCount = 0;
    int32_t definitionSize = 0;              // 0 for the container codes
    int32_t defType = 0;                     // DefTypeCode
    DefVersioningFunc versioningFunc = nullptr;
    int32_t version = 0;
    int32_t assetType = 0;                   // of a schema that is the root of an asset, else 0
    // Bytes the owning module fills at run time (device handles, lookups): no field covers
    // them, and a new or duplicated definition starts with them zero. Size 0: none.
    int32_t runTimeOffset = 0;
    int32_t runTimeSize = 0;
};

DefMap* RegisterDefMapBeforeMain(DefMap* pDefMap);   // static initialisation only
int DefTypeRegistryGetCount();
DefMap* DefTypeRegistryGet(int index);

// Resolves every registered schema's field types and checks the declared sizes; hands each asset
// schema to the asset-type registry.
void DefTypeRegistryInitForApp();
void DefTypeInitializeFields(DefMap* pDefMap);

// Case-insensitive, first registered match; null for a null or unknown name (names may come from files).
DefMap* DefMapFromTypeString(const char* typeName);

bool DefTypeIsBuiltIn(const DefMap* pDefMap);
bool DefTypeIsDeepStructure(const DefMap* pDefMap);  // the slot may own memory or hold fields
bool DefTypeCanBeInArray(const DefMap* pDefMap);     // a one-value type in the text form

int32_t DefinitionGetSize(const DefMap* pDefMap);
DefField* DefFindField(const DefMap* pDefMap, int32_t offset);

// Walks fields in declaration order: iter = DefMapFieldIterBegin; while (iter != -1) DefMapFieldIterNext.
int32_t DefMapFieldIterBegin(const DefMap* pDefMap);
DefField* DefMapFieldIterNext(const DefMap* pDefMap, int32_t* pIter);

inline void* DefFieldGetAddress(void* pDefinition, const DefField* pField)
{
    return (uint8_t*)pDefinition + pField->offset;
}

inline void* DefFieldGetCountAddress(void* pDefinition, const DefField* pField)
{
    return (uint8_t*)pDefinition + pField->countOffset;
}

inline const void* DefFieldGetAddress(const void* pDefinition, const DefField* pField)
{
    return (const uint8_t*)pDefinition + pField->offset;
}

inline const void* DefFieldGetCountAddress(const void* pDefinition, const DefField* pField)
{
    return (const uint8_t*)pDefinition + pField->countOffset;
}

// A definition is raw bytes laid out by its schema: slots are read and written through memcpy.
template <typename T>
T DefSlotRead(const void* pSlot)
{
    T value;
    memcpy(&value, pSlot, sizeof(T));
    return value;
}

template <typename T>
void DefSlotWrite(void* pSlot, T value)
{
    memcpy(pSlot, &value, sizeof(T));
}

// ---- Schema declaration ----
// Each field entry takes its offset and sizes from the record itself and checks the member's
// C++ type at compile time, so a record and its field table cannot drift apart.

template <bool matches>
constexpr int32_t DefCheckedOffset(size_t offset)
{
    static_assert(matches, "the member's type does not fit the schema type");
    return (int32_t)offset;
}

#define DEF_OFFSET(Record, member, Type) \
    DefCheckedOffset<std::is_same_v<decltype(Record::member), Type>>(offsetof(Record, member))
#define DEF_SIZE(Record, member) ((int32_t)sizeof(Record::member))
#define DEF_ELEMENT_TYPE(Record, member) std::remove_pointer_t<decltype(Record::member)>

constexpr DefField DefFlags(DefField field, uint32_t flags)
{
    field.flags |= flags;
    return field;
}

// For a field whose text-form name cannot be a C++ member name.
constexpr DefField DefNamed(DefField field, const char* name)
{
    field.fieldName = name;
    return field;
}

constexpr DefField DefScalarField(int32_t offset, const char* name, const char* typeName, DefValue value, int32_t size)
{
    return DefField{.offset = offset, .fieldName = name, .typeName = typeName, .defaultValue = value, .fieldSize = size};
}

#define DEF_INT(Record, member, def) \
    DefScalarField(DEF_OFFSET(Record, member, int32_t), #member, "int", DefValue{.i = (def)}, 4)
#define DEF_SHORT(Record, member, def) \
    DefScalarField(DEF_OFFSET(Record, member, int16_t), #member, "short", DefValue{.i = (def)}, 2)
#define DEF_UINT8(Record, member, def) \
    DefScalarField(DEF_OFFSET(Record, member, uint8_t), #member, "uint8", DefValue{.i = (def)}, 1)
#define DEF_BOOL(Record, member, def) \
    DefScalarField(DEF_OFFSET(Record, member, bool), #member, "bool", DefValue{.i = (def) ? 1 : 0}, 1)
#define DEF_FLOAT(Record, member, def) \
    DefScalarField(DEF_OFFSET(Record, member, float), #member, "float", DefValue{.f = (def)}, 4)
#define DEF_UINT64(Record, member) \
    DefScalarField(DEF_OFFSET(Record, member, uint64_t), #member, "uint64", DefValue{.i = 0}, 8)
#define DEF_STRING(Record, member, defaultText)                                                 \
    DefScalarField(DEF_OFFSET(Record, member, const char*), #member, "string", DefValue{.pText = (defaultText)}, \
                   DEF_SIZE(Record, member))

// An int written by the name of its row in a name table.
#define DEF_ENUM(Record, member, def, table)                                                    \
    DefField{.offset = DEF_OFFSET(Record, member, int32_t), .fieldName = #member, .typeName = "int", \
             .itemInfo = {.pEnumTable = (table)}, .defaultValue = {.i = (def)},                 \
             .flags = DEF_FLAG_SYMBOL_TABLE, .fieldSize = 4}

// defaultPath "" gives a null handle.
#define DEF_ASSET(Record, member, assetType, defaultPath)                                       \
    DefField{.offset = DEF_OFFSET(Record, member, XAsset*), .fieldName = #member, .typeName = "AssetPtr", \
             .fieldAssetType = (assetType), .defaultValue = {.pText = (defaultPath)},                \
             .fieldSize = DEF_SIZE(Record, member)}

// A nested record of a structure or value type whose schema is named like its C++ type;
// pDefault null: the type's own defaults.
#define DEF_STRUCT(Record, member, Type, pDefault)                                              \
    DefField{.offset = DEF_OFFSET(Record, member, Type), .fieldName = #member, .typeName = #Type, \
             .defaultValue = {.pBlock = (pDefault)}, .fieldSize = DEF_SIZE(Record, member)}

#define DEF_ATTRIB_MAP(Record, member, pTable)                                                  \
    DefField{.offset = DEF_OFFSET(Record, member, AttribMap), .fieldName = #member, .typeName = "AttribMap", \
             .itemInfo = {.pAttribTable = (pTable)}, .fieldSize = DEF_SIZE(Record, member)}

// A pointer to count elements (null when the count is 0) with its int32 count member.
#define DEF_ARRAY(Record, member, countMember, elementTypeName)                                 \
    DefField{.offset = DefCheckedOffset<std::is_pointer_v<decltype(Record::member)>>(offsetof(Record, member)), \
             .fieldName = #member, .typeName = "variablearray",                                 \
             .countOffset = DEF_OFFSET(Record, countMember, int32_t), .subTypeName = (elementTypeName), \
             .elementSize = (int32_t)sizeof(DEF_ELEMENT_TYPE(Record, member))}

// Elements stored inline; the count comes from the member's array type.
#define DEF_FIXED_ARRAY(Record, member, elementTypeName)                                        \
    DefField{.offset = DefCheckedOffset<std::is_array_v<decltype(Record::member)>>(offsetof(Record, member)), \
             .fieldName = #member, .typeName = "fixedarray", .subTypeName = (elementTypeName),  \
             .itemInfo = {.count = (intptr_t)std::extent_v<decltype(Record::member)>},          \
             .fieldSize = DEF_SIZE(Record, member), .elementSize = (int32_t)sizeof(Record::member[0])}

// A pointer to one separately allocated block, or null; pDefault: a block to duplicate in a new definition.
#define DEF_SUBDEF(Record, member, blockTypeName, pDefault)                                     \
    DefField{.offset = DefCheckedOffset<std::is_pointer_v<decltype(Record::member)>>(offsetof(Record, member)), \
             .fieldName = #member, .typeName = "subdefptr", .subTypeName = (blockTypeName),     \
             .defaultValue = {.pBlock = (pDefault)},                                            \
             .elementSize = (int32_t)sizeof(DEF_ELEMENT_TYPE(Record, member))}

// A text with its strcrc32 in hashMember.
#define DEF_HASHED_NAME(Record, member, hashMember, defaultText)                                \
    DefField{.offset = DEF_OFFSET(Record, member, const char*), .fieldName = #member, .typeName = "hashedname", \
             .countOffset = DEF_OFFSET(Record, hashMember, uint32_t), .subTypeName = "int",     \
             .defaultValue = {.pText = (defaultText)}}

// One attribute value (AttribValue) whose tag lies in tagMember; the field is named after the tag.
#define DEF_TAG_VALUE(Record, member, tagMember)                                                \
    DefField{.offset = DEF_OFFSET(Record, member, AttribValue), .fieldName = #tagMember, .typeName = "tagvalue", \
             .countOffset = DEF_OFFSET(Record, tagMember, int32_t)}

template <int count>
constexpr DefMap DefMapMake(const char* name, size_t size, DefField (&fields)[count], int32_t version = 0,
                            int32_t assetType = 0)
{
    return DefMap{.name = name, .pFields = fields, .fieldCount = count, .definitionSize = (int32_t)size,
                  .defType = DT_STRUCT, .version = version, .assetType = assetType};
}

// A value type of the schema (vectors, colours, ...): a structure with its own type code.
template <int count>
constexpr DefMap DefMapMakeValue(const char* name, size_t size, DefTypeCode code, DefField (&fields)[count])
{
    return DefMap{.name = name, .pFields = fields, .fieldCount = count, .definitionSize = (int32_t)size,
                  .defType = code};
}

constexpr DefMap DefMapRunTime(DefMap map, size_t offset, size_t size)
{
    map.runTimeOffset = (int32_t)offset;
    map.runTimeSize = (int32_t)size;
    return map;
}
