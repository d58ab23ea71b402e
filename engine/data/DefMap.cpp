/*
 * Keeps the table of registered schemas and answers questions about them. Schemas are added during
 * static initialisation, when their fields still name types by string. DefTypeRegistryInitForApp
 * then turns those strings into DefMap pointers and checks the declared sizes, so it must run
 * after the registrations and before code follows a field's pDefMap. The remaining functions look
 * schemas up, classify them by type code or walk their fields.
 */
#include "DefMap.h"

#include "AssetType.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XAscii.h"

// Filled by static initialisation before main and never emptied; zero-initialised, so safe to
// use from the first registration on.
static DefMap* gDefTypeLookup[MAX_NUM_DEF_TYPES];
// Entries below this count are filled; it is also the index of the next registration.
static int gDefTypeLookupCount;

// What generic code needs to know of each type code.
struct DefTypeTraits
{
    // False for a code no type has; sDefTypeGetTraits asserts on it.
    bool mUsed;
    bool mDeep;             // may own memory or hold nested fields
    bool mCanBeInArray;     // one value in the text form
};

// Indexed directly by type code, so the rows must stay in the order of DefTypeCode, with a
// placeholder for each unused code. A row added or removed in the middle would shift the traits of
// the codes after it.
static const DefTypeTraits sDefTypeTraits[DT_CODE_COUNT] = {
    {true, true, false},                                            // 0 structure
    {true, false, true},  {true, false, true},  {true, false, true},  // 1 int, 2 short, 3 uint8
    {true, false, true},                                            // 4 float
    {true, true, false},  {true, true, false},                      // 5 variablearray, 6 fixedarray
    {false, false, false},                                          // 7
    {true, true, true},   {true, true, false},                      // 8 string, 9 tagvalue
    {true, false, true},                                            // 10 bool
    {true, true, false},  {true, true, false},                      // 11 subdefptr, 12 hashedname
    {false, false, false},                                          // 13
    {true, false, true},  {true, false, true},                      // 14 uint64, 15 AssetPtr
    {false, false, false},                                          // 16
    {true, true, false},                                            // 17 AttribMap
    {true, true, true},   {true, true, true},                       // 18 RectI, 19 RectF
    {true, true, true},   {true, true, true},   {true, true, true},   // 20-22 Vec2, Vec3, Vec4
    {true, true, true},   {true, true, true},                       // 23-24 Vec6, Vec8
    {true, true, true},   {true, true, true},   {true, true, true},   // 25-27 Vec2I, Vec3I, Vec4I
    {true, true, false},                                            // 28 Quat
    {true, true, false},  {true, true, false},  {true, true, false},  // 29-31 Mat3, Mat4, Mat43
    {true, true, true},                                             // 32 EulerRotation
    {true, true, false},  {true, true, false},                      // 33 BoneTransform, 34 BBox
    {true, true, true},   {true, true, true},                       // 35 ColorRgba, 36 ColorRgbaI
    {true, true, true},   {true, true, true},                       // 37 ColorRgb, 38 ColorRgbI
};

static const DefTypeTraits* sDefTypeGetTraits(const DefMap* pDefMap)
{
    // The range is checked before the code is used as an index.
    XASSERT(pDefMap->defType >= 0 && pDefMap->defType < DT_CODE_COUNT);
    const DefTypeTraits* pTraits = &sDefTypeTraits[pDefMap->defType];
    XASSERTMSG(pTraits->mUsed, "unused type code");
    return pTraits;
}

// A definitionSize of 0 marks types whose slot has no single size of its own; sDefTypeCheckSizes
// skips the slot check for them, and DefinitionGetSize must not be asked about them.
static DefMap sBuiltInDefMaps[] = {
    {.name = "int", .definitionSize = 4, .defType = DT_INT},
    {.name = "short", .definitionSize = 2, .defType = DT_SHORT},
    {.name = "uint8", .definitionSize = 1, .defType = DT_UINT8},
    {.name = "float", .definitionSize = 4, .defType = DT_FLOAT},
    {.name = "variablearray", .definitionSize = 0, .defType = DT_VARIABLE_ARRAY},
    {.name = "fixedarray", .definitionSize = 0, .defType = DT_FIXED_ARRAY},
    {.name = "string", .definitionSize = (int32_t)sizeof(const char*), .defType = DT_STRING},
    {.name = "tagvalue", .definitionSize = 0, .defType = DT_TAG_VALUE},
    {.name = "bool", .definitionSize = 1, .defType = DT_BOOL},
    {.name = "subdefptr", .definitionSize = 0, .defType = DT_SUBDEF_PTR},
    {.name = "hashedname", .definitionSize = 0, .defType = DT_HASHED_NAME},
    {.name = "uint64", .definitionSize = 8, .defType = DT_UINT64},
    {.name = "AssetPtr", .definitionSize = (int32_t)sizeof(XAsset*), .defType = DT_ASSET_PTR},
};

static bool sRegisterBuiltInDefMaps()
{
    // Taken by reference because the registry keeps the address; a copy would be gone after each
    // pass.
    for (DefMap& defMap : sBuiltInDefMaps)
        RegisterDefMapBeforeMain(&defMap);
    return true;
}

// The variable exists for its initialiser, which registers the built-in types before main. Its
// order against registrations in other source files does not matter for resolving names, since
// that waits until DefTypeRegistryInitForApp.
static bool sBuiltInDefMapsRegistered = sRegisterBuiltInDefMaps();

// Stores the pointer without copying, so the schema must live as long as the registry. Returning
// the argument lets a static variable's initialiser make the call. Names are not compared here, so
// a duplicate is accepted and takes a slot.
DefMap* RegisterDefMapBeforeMain(DefMap* pDefMap)
{
    XASSERT(gDefTypeLookupCount < MAX_NUM_DEF_TYPES);
    gDefTypeLookup[gDefTypeLookupCount++] = pDefMap;
    return pDefMap;
}

int DefTypeRegistryGetCount()
{
    return gDefTypeLookupCount;
}

DefMap* DefTypeRegistryGet(int index)
{
    XASSERT(index >= 0 && index < gDefTypeLookupCount);
    return gDefTypeLookup[index];
}

DefMap* DefMapFromTypeString(const char* typeName)
{
    if (typeName == nullptr)
        return nullptr;
    // Scans in registration order, so of two names differing only in case the earlier one is
    // found.
    for (int i = 0; i < gDefTypeLookupCount; i++)
    {
        if (XAsciiEqualNoCase(gDefTypeLookup[i]->name, typeName))
            return gDefTypeLookup[i];
    }
    return nullptr;
}

static DefMap* sDefTypeResolve(const DefMap* pDefMap, const DefField* pField, const char* typeName)
{
    DefMap* pType = DefMapFromTypeString(typeName);
    // A null name is a legal "no type", as for a field without a sub-type, and gives null quietly.
    // Only a name that is given but not registered is reported.
    if (typeName != nullptr && pType == nullptr)
    {
        XDebugPrintf("In definition %s field %s names the unknown type '%s'", pDefMap->name, pField->fieldName,
                     typeName);
        XASSERTFAIL("The field type in a definition is unknown\n");
    }
    return pType;
}

static void sDefTypeCheckSizes(const DefMap* pDefMap, const DefField* pField)
{
    // The type's own zero size is what skips this check. A field of a sized type must declare the
    // same size: an "int" field needs fieldSize 4, and 2 would fail.
    if (pField->pDefMap->definitionSize != 0 && pField->pDefMap->definitionSize != pField->fieldSize)
    {
        XDebugPrintf("In definition %s field %s has the wrong type", pDefMap->name, pField->fieldName);
        XASSERTFAIL("The field type in a definition is wrong\n");
    }
    // Scalars have no element size, and a hashedname field names the sub-type "int" without giving
    // one; both stop here.
    if (pField->elementSize == 0)
        return;
    XASSERTMSG(pField->pSubDefMap, "A field with an element size must name a sub-type\n");
    // An array of "float" must have 4-byte elements. Container types cannot pass as elements,
    // because their size of 0 never equals a non-zero elementSize.
    if (pField->elementSize != pField->pSubDefMap->definitionSize)
    {
        XDebugPrintf("In definition %s ptr field %s has the wrong type", pDefMap->name, pField->fieldName);
        XASSERTFAIL("The field type in a definition is wrong\n");
    }
}

// Writes the resolved pointers into the field table itself, so the table must be writable. For
// built-in types fieldCount is 0 and nothing happens.
void DefTypeInitializeFields(DefMap* pDefMap)
{
    for (int i = 0; i < pDefMap->fieldCount; i++)
    {
        DefField* pField = &pDefMap->pFields[i];
        pField->pDefMap = sDefTypeResolve(pDefMap, pField, pField->typeName);
        pField->pSubDefMap = sDefTypeResolve(pDefMap, pField, pField->subTypeName);
        XASSERTMSG(!(pField->flags & DEF_FLAG_HW_BUFFER) || i == pDefMap->fieldCount - 1,
                   "The hw buffer must be the last field in the definition\n");
        // Comes after both pointers are set, since the check reads the sizes through them.
        sDefTypeCheckSizes(pDefMap, pField);
    }
}

void DefTypeRegistryInitForApp()
{
    for (int i = 0; i < gDefTypeLookupCount; i++)
    {
        DefTypeInitializeFields(gDefTypeLookup[i]);
        // Only schemas that are the root of an asset have a non-zero type here.
        if (gDefTypeLookup[i]->assetType != 0)
            AssetRegistrySetDefMap(gDefTypeLookup[i]->assetType, gDefTypeLookup[i]);
    }
}

bool DefTypeIsBuiltIn(const DefMap* pDefMap)
{
    // A plain range test from 1 to 15, so it depends on the built-in codes staying together in
    // DefTypeCode; structures (0) and value types (17 and up) fall outside.
    return pDefMap->defType >= DT_INT && pDefMap->defType <= DT_ASSET_PTR;
}

bool DefTypeIsDeepStructure(const DefMap* pDefMap)
{
    return sDefTypeGetTraits(pDefMap)->mDeep;
}

bool DefTypeCanBeInArray(const DefMap* pDefMap)
{
    return sDefTypeGetTraits(pDefMap)->mCanBeInArray;
}

int32_t DefinitionGetSize(const DefMap* pDefMap)
{
    // Container types have no size to return, so asking for one asserts.
    XASSERT(pDefMap->definitionSize != 0);
    return pDefMap->definitionSize;
}

DefField* DefFindField(const DefMap* pDefMap, int32_t offset)
{
    for (int i = 0; i < pDefMap->fieldCount; i++)
    {
        // Matches the start of a direct field only; an offset inside a nested record is not
        // searched for.
        if (pDefMap->pFields[i].offset == offset)
            return &pDefMap->pFields[i];
    }
    XASSERTFAIL("no field at that offset");
    return nullptr;
}

int32_t DefMapFieldIterBegin(const DefMap* pDefMap)
{
    // -1 is the end mark, so a type without fields gives a loop that never runs.
    return pDefMap->fieldCount == 0 ? -1 : 0;
}

DefField* DefMapFieldIterNext(const DefMap* pDefMap, int32_t* pIter)
{
    // Calling again after the end mark asserts.
    XASSERT(*pIter >= 0 && *pIter < pDefMap->fieldCount);
    // Fetched before the iterator moves on: with three fields the iterator goes 0, 1, 2, -1 and
    // the last field is still returned.
    DefField* pField = &pDefMap->pFields[*pIter];
    *pIter = *pIter + 1 < pDefMap->fieldCount ? *pIter + 1 : -1;
    return pField;
}
