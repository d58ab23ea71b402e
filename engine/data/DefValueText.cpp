#include "DefValueText.h"

#include "AttribTable.h"
#include "DefAssetRef.h"
#include "DefMap.h"
#include "Definition.h"
#include "core/EnumTable.h"
#include "core/XAssert.h"
#include "core/XNumberText.h"
#include "core/XString.h"

#include <cstring>

// How the components of a value are stored and written.
enum DefValueKind : uint8_t
{
    DEF_VALUE_NONE,          // not a one-value type
    DEF_VALUE_INT,
    DEF_VALUE_SHORT,
    DEF_VALUE_UINT8,
    DEF_VALUE_BOOL,
    DEF_VALUE_COLOR_BYTE,
    DEF_VALUE_FLOAT,
    DEF_VALUE_UINT64,
    DEF_VALUE_STRING,
    DEF_VALUE_ASSET,
    DEF_VALUE_KIND_COUNT
};

// Integers are stored in the low bits of their width: one byte unsigned, two and four signed.
struct DefValueKindInfo
{
    int mSize;               // bytes of one component
    int64_t mMin;            // integers accepted on reading; short and uint8 take either
    int64_t mMax;            // reading of their width
};

static const DefValueKindInfo sDefValueKinds[DEF_VALUE_KIND_COUNT] = {
    {0, 0, 0},                                 // none
    {4, INT32_MIN, INT32_MAX},                 // int
    {2, INT16_MIN, UINT16_MAX},                // short
    {1, INT8_MIN, UINT8_MAX},                  // uint8
    {1, INT32_MIN, INT32_MAX},                 // bool: any number, true unless 0
    {1, 0, UINT8_MAX},                         // colour component
    {4, 0, 0},                                 // float
    {8, 0, 0},                                 // uint64
    {(int)sizeof(const char*), 0, 0},          // string
    {(int)sizeof(XAsset*), 0, 0},              // AssetPtr
};

struct DefValueFormat
{
    DefValueKind mKind;
    int mComponents;
};

// By type code.
static const DefValueFormat sDefValueFormats[DT_CODE_COUNT] = {
    {DEF_VALUE_NONE, 0},        // 0 structure
    {DEF_VALUE_INT, 1},         // 1 int
    {DEF_VALUE_SHORT, 1},       // 2 short
    {DEF_VALUE_UINT8, 1},       // 3 uint8
    {DEF_VALUE_FLOAT, 1},       // 4 float
    {DEF_VALUE_NONE, 0},        // 5 variablearray
    {DEF_VALUE_NONE, 0},        // 6 fixedarray
    {DEF_VALUE_NONE, 0},        // 7
    {DEF_VALUE_STRING, 1},      // 8 string
    {DEF_VALUE_NONE, 0},        // 9 tagvalue
    {DEF_VALUE_BOOL, 1},        // 10 bool
    {DEF_VALUE_NONE, 0},        // 11 subdefptr
    {DEF_VALUE_NONE, 0},        // 12 hashedname
    {DEF_VALUE_NONE, 0},        // 13
    {DEF_VALUE_UINT64, 1},      // 14 uint64
    {DEF_VALUE_ASSET, 1},       // 15 AssetPtr
    {DEF_VALUE_NONE, 0},        // 16
    {DEF_VALUE_NONE, 0},        // 17 AttribMap
    {DEF_VALUE_INT, 4},         // 18 RectI
    {DEF_VALUE_FLOAT, 4},       // 19 RectF
    {DEF_VALUE_FLOAT, 2},       // 20 Vec2
    {DEF_VALUE_FLOAT, 3},       // 21 Vec3
    {DEF_VALUE_FLOAT, 4},       // 22 Vec4
    {DEF_VALUE_FLOAT, 6},       // 23 Vec6
    {DEF_VALUE_FLOAT, 8},       // 24 Vec8
    {DEF_VALUE_INT, 2},         // 25 Vec2I
    {DEF_VALUE_INT, 3},         // 26 Vec3I
    {DEF_VALUE_INT, 4},         // 27 Vec4I
    {DEF_VALUE_NONE, 0},        // 28 Quat
    {DEF_VALUE_NONE, 0},        // 29 Mat3
    {DEF_VALUE_NONE, 0},        // 30 Mat4
    {DEF_VALUE_NONE, 0},        // 31 Mat43
    {DEF_VALUE_FLOAT, 3},       // 32 EulerRotation
    {DEF_VALUE_NONE, 0},        // 33 BoneTransform
    {DEF_VALUE_NONE, 0},        // 34 BBox
    {DEF_VALUE_FLOAT, 4},       // 35 ColorRgba
    {DEF_VALUE_COLOR_BYTE, 4},  // 36 ColorRgbaI: r, g, b, a
    {DEF_VALUE_FLOAT, 3},       // 37 ColorRgb
    {DEF_VALUE_COLOR_BYTE, 3},  // 38 ColorRgbI
};

static const DefValueFormat& sDefValueGetFormat(const DefMap* pType)
{
    XASSERT(pType->defType >= 0 && pType->defType < DT_CODE_COUNT);
    const DefValueFormat& format = sDefValueFormats[pType->defType];
    XASSERTMSG(format.mKind != DEF_VALUE_NONE, "not a one-value type");
    XASSERT(format.mComponents * sDefValueKinds[format.mKind].mSize == DefinitionGetSize(pType));
    return format;
}

static int64_t sDefValueLoadInt(const DefValueKindInfo& info, const uint8_t* pSlot)
{
    switch (info.mSize)
    {
    case 1: return *pSlot;
    case 2: return DefSlotRead<int16_t>(pSlot);
    default: return DefSlotRead<int32_t>(pSlot);
    }
}

static void sDefValueStoreInt(const DefValueKindInfo& info, uint8_t* pSlot, int64_t value)
{
    // The low bits, as the field's width keeps them.
    uint32_t bits = (uint32_t)value;
    memcpy(pSlot, &bits, (size_t)info.mSize);
}

// ---- Names of enumerations and attribute tags ----

// The row or tag of the name.
static bool sDefValueFindName(const DefField* pField, const char* name, int32_t* pValue)
{
    if (pField->flags & DEF_FLAG_SYMBOL_TABLE)
    {
        XASSERT(pField->itemInfo.pEnumTable);
        const EnumTableEntry* pEntry = EnumTableFindName(pField->itemInfo.pEnumTable, name);
        *pValue = pEntry ? pEntry->mValue : 0;
        return pEntry != nullptr;
    }
    XASSERT(pField->itemInfo.pAttribTable);
    *pValue = AttribTagFromName(pField->itemInfo.pAttribTable, name);
    return *pValue != -1;
}

// Names only, never a number: the code reading the field takes its values from the table (a
// render layer indexes the renderer's lists), so a number outside it must not come in.
static bool sDefValueReadNamedInt(const DefField* pField, const char* text, int32_t* pValue)
{
    // Names are read without the blanks around them.
    return sDefValueFindName(pField, XStringTrimBlanks(text), pValue);
}

// Null when the value has no row or tag; a row may be named "".
static const char* sDefValueIntName(const DefField* pField, int32_t value)
{
    if (pField->flags & DEF_FLAG_SYMBOL_TABLE)
    {
        XASSERT(pField->itemInfo.pEnumTable);
        const EnumTableEntry* pEntry = EnumTableFindValue(pField->itemInfo.pEnumTable, value);
        return pEntry != nullptr ? pEntry->mName : nullptr;
    }
    XASSERT(pField->itemInfo.pAttribTable);
    return AttribTagGetName(pField->itemInfo.pAttribTable, value);
}

bool DefValueTextIsNamed(const DefMap* pType, const DefField* pField)
{
    return pType->defType == DT_INT && (pField->flags & (DEF_FLAG_SYMBOL_TABLE | DEF_FLAG_ATTRIB_TAG));
}

bool DefValueTextHasName(const DefField* pField, int32_t value)
{
    return sDefValueIntName(pField, value) != nullptr;
}

// ---- Reading ----

// Reads a file time; a negative text of the same bits reads too.
static bool sDefValueReadUInt64(const char** pText, uint64_t* pValue)
{
    if (*XNumberTextSkipBlanks(*pText) != '-')
        return XNumberTextReadUInt64(pText, pValue);
    int64_t value;
    if (!XNumberTextReadInt(pText, INT64_MIN, INT64_MAX, &value))
        return false;
    *pValue = (uint64_t)value;
    return true;
}

static bool sDefValueReadComponent(DefValueKind kind, const char** pText, uint8_t* pSlot)
{
    if (kind == DEF_VALUE_FLOAT)
    {
        float value;
        if (!XNumberTextReadFloat(pText, &value))
            return false;
        DefSlotWrite(pSlot, value);
        return true;
    }
    if (kind == DEF_VALUE_UINT64)
    {
        uint64_t value;
        if (!sDefValueReadUInt64(pText, &value))
            return false;
        DefSlotWrite(pSlot, value);
        return true;
    }
    const DefValueKindInfo& info = sDefValueKinds[kind];
    int64_t value;
    if (!XNumberTextReadInt(pText, info.mMin, info.mMax, &value))
        return false;
    sDefValueStoreInt(info, pSlot, kind == DEF_VALUE_BOOL ? value != 0 : value);
    return true;
}

// Blanks separate the numbers: "8-12" is no pair, nor "1.5.5".
static bool sDefValueReadNumbers(const DefValueFormat& format, const char* text, uint8_t* pValue)
{
    int size = sDefValueKinds[format.mKind].mSize;
    for (int i = 0; i < format.mComponents; i++)
    {
        if (i > 0 && !XNumberTextIsBlankChar(*text))
            return false;
        if (!sDefValueReadComponent(format.mKind, &text, pValue + i * size))
            return false;
    }
    return XNumberTextIsBlank(text);
}

bool DefValueTextRead(const DefMap* pType, const DefField* pField, const char* text, void* pValue)
{
    const DefValueFormat& format = sDefValueGetFormat(pType);
    if (format.mKind == DEF_VALUE_STRING)
    {
        DefDeepCopyString(pValue, text);
        return true;
    }
    alignas(8) uint8_t value[DEF_VALUE_MAX_SIZE] = {};
    bool read;
    if (format.mKind == DEF_VALUE_ASSET)
        read = DefAssetRefRead(text, pField->fieldAssetType, (XAsset**)value);
    else if (DefValueTextIsNamed(pType, pField))
        read = sDefValueReadNamedInt(pField, text, (int32_t*)value);
    else
        read = sDefValueReadNumbers(format, text, value);
    if (read)
        memcpy(pValue, value, (size_t)DefinitionGetSize(pType));
    return read;
}

// ---- Writing ----

static int sDefValueWriteComponent(DefValueKind kind, const uint8_t* pSlot, char* out)
{
    const DefValueKindInfo& info = sDefValueKinds[kind];
    if (kind == DEF_VALUE_FLOAT)
        return XNumberTextFromFloat(out, DefSlotRead<float>(pSlot));
    if (kind == DEF_VALUE_UINT64)
        return XNumberTextFromUInt(out, DefSlotRead<uint64_t>(pSlot));
    int64_t value = sDefValueLoadInt(info, pSlot);
    if (kind == DEF_VALUE_BOOL)
        value = value != 0;
    return XNumberTextFromInt(out, value);
}

static void sDefValueWriteNumbers(const DefValueFormat& format, const uint8_t* pSlot, XString* pText)
{
    char text[DEF_VALUE_MAX_SIZE * XNUMBER_TEXT_SIZE];
    int length = 0;
    int size = sDefValueKinds[format.mKind].mSize;
    for (int i = 0; i < format.mComponents; i++)
    {
        if (i > 0)
            text[length++] = ' ';
        length += sDefValueWriteComponent(format.mKind, pSlot + i * size, text + length);
    }
    *pText = text;
}

// False when the value has no name. Every reader refuses such a value, so only code can have set
// it; it is then written as its number, which reading refuses in turn: the field reads as its
// default, and the line saying so shows the number.
static bool sDefValueWriteName(const DefField* pField, const uint8_t* pSlot, XString* pText)
{
    const char* name = sDefValueIntName(pField, DefSlotRead<int32_t>(pSlot));
    if (name == nullptr)
        return false;
    *pText = name;
    return true;
}

void DefValueTextWrite(const DefMap* pType, const DefField* pField, const void* pValue, XString* pText)
{
    const DefValueFormat& format = sDefValueGetFormat(pType);
    const uint8_t* pSlot = (const uint8_t*)pValue;
    if (format.mKind == DEF_VALUE_STRING || format.mKind == DEF_VALUE_ASSET)
    {
        const void* pointer = DefSlotRead<const void*>(pSlot);
        *pText = format.mKind == DEF_VALUE_STRING ? XString(pointer ? (const char*)pointer : "")
                                                  : DefAssetRefWrite((const XAsset*)pointer);
        return;
    }
    if (!DefValueTextIsNamed(pType, pField) || !sDefValueWriteName(pField, pSlot, pText))
        sDefValueWriteNumbers(format, pSlot, pText);
}
