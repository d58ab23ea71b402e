/*
 * Checks the schema maps that describe definition types: lookup by name, classification, sizes,
 * field iteration, and the assertions raised for a wrong schema. The tests read the registry that
 * was filled before main, and build local maps where they need an empty or faulty one. Those local
 * maps are handed straight to the functions and never registered. Only the last test adds to the
 * registry, and it does so in a child process.
 */
#include "data/DefMap.h"

#include "DataFixture.h"
#include "core/XAssert.h"
#include "data/FlanimSchema.h"
#include "data/SoundSchema.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

class DefMapTest : public DataFixture
{
};

// Runs the lookup over a table of names. An unknown name and a null both give null without an
// assertion, since type names can come from files.
TEST_F(DefMapTest, TypeStringsMatchIgnoringCaseAndTheFirstRegisteredWins)
{
    struct Case
    {
        const char* mLabel;
        const char* mTypeName;
        DefMap* mExpected;
    } cases[] = {
        {"exact", "Sound", gpSoundDefMap},
        {"other case", "sOUND", gpSoundDefMap},
        {"built-in", "VARIABLEARRAY", DefMapFromTypeString("variablearray")},
        // Flanim registers before the flanim source schema, so the source schema is never found by name.
        {"shadowed", "flanim", gpFlanimDefMap},
        {"unknown, as a file may name it", "NoSuchType", nullptr},
        {"null", nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(DefMapFromTypeString(c.mTypeName), c.mExpected);
    }
    // The hidden map does exist under the same name, so the shadowed case is decided by the order
    // of registration alone.
    EXPECT_STREQ(gpDefMayaFlanimDefMap->name, "flanim");
    EXPECT_NE(gpDefMayaFlanimDefMap, gpFlanimDefMap);
}

TEST_F(DefMapTest, EveryRegisteredSchemaIsResolved)
{
    for (int i = 0; i < DefTypeRegistryGetCount(); i++)
    {
        const DefMap* pDefMap = DefTypeRegistryGet(i);
        SCOPED_TRACE(pDefMap->name);
        for (int f = 0; f < pDefMap->fieldCount; f++)
        {
            const DefField& field = pDefMap->pFields[f];
            // Fields name their types as text, and the pointers are filled in from those names. A
            // null pDefMap would mean a name that was never resolved.
            EXPECT_NE(field.pDefMap, nullptr) << field.fieldName;
            // Holds in both directions: a field with a sub type name must have a sub map, and one
            // without must have none.
            EXPECT_EQ(field.pSubDefMap == nullptr, field.subTypeName == nullptr) << field.fieldName;
        }
    }
}

// The three answers do not follow from one another. A string is built in and deep yet may stand in
// an array, while the container types are built in and deep but may not; Vec2 may and Quat may
// not, though both are deep structures.
TEST_F(DefMapTest, ClassificationFollowsTheTypeCode)
{
    struct Case
    {
        const char* mTypeName;
        bool mBuiltIn;
        bool mDeep;
        bool mCanBeInArray;
    } cases[] = {
        {"int", true, false, true},          {"short", true, false, true},       {"uint8", true, false, true},
        {"float", true, false, true},        {"bool", true, false, true},        {"uint64", true, false, true},
        {"AssetPtr", true, false, true},     {"string", true, true, true},       {"variablearray", true, true, false},
        {"fixedarray", true, true, false},   {"tagvalue", true, true, false},    {"subdefptr", true, true, false},
        {"hashedname", true, true, false},   {"AttribMap", false, true, false},  {"Vec2", false, true, true},
        {"Vec8", false, true, true},         {"RectI", false, true, true},       {"EulerRotation", false, true, true},
        {"ColorRgbI", false, true, true},    {"Quat", false, true, false},       {"Mat43", false, true, false},
        {"BoneTransform", false, true, false}, {"BBox", false, true, false},     {"Sound", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTypeName);
        const DefMap* pDefMap = DefMapFromTypeString(c.mTypeName);
        ASSERT_NE(pDefMap, nullptr);
        EXPECT_EQ(DefTypeIsBuiltIn(pDefMap), c.mBuiltIn);
        EXPECT_EQ(DefTypeIsDeepStructure(pDefMap), c.mDeep);
        EXPECT_EQ(DefTypeCanBeInArray(pDefMap), c.mCanBeInArray);
    }
    // No type uses code 7, so its traits entry is marked unused. Asking about it has to assert
    // rather than answer from a blank entry.
    DefMap unused = {.name = "unused", .defType = 7};
    EXPECT_XASSERT(DefTypeIsDeepStructure(&unused), "pTraits->mUsed");
}

TEST_F(DefMapTest, SizesOfContainerTypesAreNotAsked)
{
    // A string counts as the size of its pointer, not of its text. Containers have no size of
    // their own, their definitionSize is 0, and asking for it asserts.
    EXPECT_EQ(DefinitionGetSize(DefMapFromTypeString("string")), (int)sizeof(const char*));
    EXPECT_EQ(DefinitionGetSize(DefMapFromTypeString("ColorRgbI")), 3);
    EXPECT_XASSERT(DefinitionGetSize(DefMapFromTypeString("variablearray")), "pDefMap->definitionSize != 0");
}

TEST_F(DefMapTest, FieldIterationVisitsDeclarationOrderAndEmptyMapsYieldNothing)
{
    std::string names;
    // The iterator is -1 when no field is left. DefMapFieldIterNext returns the current field and
    // moves the iterator on, so the loop header needs no step.
    for (int32_t iter = DefMapFieldIterBegin(gpDefSoundImportDataDefMap); iter != -1;)
        names += std::string(DefMapFieldIterNext(gpDefSoundImportDataDefMap, &iter)->fieldName) + " ";
    EXPECT_EQ(names, "sampleRate bitsPerSample numChannels decodedSize soundStorageFormat bits ");

    DefMap empty = {.name = "Empty", .definitionSize = 4};
    EXPECT_EQ(DefMapFieldIterBegin(&empty), -1);
    // A map without fields must pass initialisation without an assertion.
    DefTypeInitializeFields(&empty);

    // Fields are found by the offset at which they start. No field of Sound starts at offset 1, so
    // that lookup asserts.
    EXPECT_EQ(DefFindField(gpSoundDefMap, (int32_t)offsetof(Sound, volume))->fieldName, std::string("volume"));
    EXPECT_XASSERT(DefFindField(gpSoundDefMap, 1), "");
}

// With 8-byte pointers mValues lies at offset 8, after four bytes of padding; wrongElement below
// writes that offset out by hand.
struct BadRecord
{
    int32_t mCount;
    float* mValues;
    int32_t mLast;
};

TEST_F(DefMapTest, FieldInitialisationRefusesWrongSchemas)
{
    // Each array holds one fault. Here a float is declared with a slot of 2 bytes; the next has
    // short elements declared as 4 bytes wide, then a hardware buffer with another field after it,
    // and last a type name that is not registered.
    DefField wrongSlot[] = {DefScalarField(0, "mCount", "float", DefValue{.f = 0.0f}, 2)};
    DefField wrongElement[] = {DefField{.offset = 8, .fieldName = "mValues", .typeName = "variablearray",
                                        .subTypeName = "short", .elementSize = 4}};
    DefField hwNotLast[] = {DefFlags(DEF_ARRAY(BadRecord, mValues, mCount, "float"), DEF_FLAG_HW_BUFFER),
                            DEF_INT(BadRecord, mLast, 0)};
    DefField unknownType[] = {DefScalarField(0, "mCount", "integer", DefValue{.i = 0}, 4)};
    struct Case
    {
        DefMap mDefMap;
        const char* mMessage;
        const char* mDebugOutput;
    } cases[] = {
        {DefMapMake("WrongSlot", sizeof(BadRecord), wrongSlot), "The field type in a definition is wrong\n",
         "In definition WrongSlot field mCount has the wrong type\n"},
        {DefMapMake("WrongElement", sizeof(BadRecord), wrongElement), "The field type in a definition is wrong\n",
         "In definition WrongElement ptr field mValues has the wrong type\n"},
        {DefMapMake("HwNotLast", sizeof(BadRecord), hwNotLast), "The hw buffer must be the last field in the definition\n",
         ""},
        {DefMapMake("UnknownType", sizeof(BadRecord), unknownType), "The field type in a definition is unknown\n",
         "In definition UnknownType field mCount names the unknown type 'integer'\n"},
    };
    // Not const, because initialisation writes into the map.
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.mDefMap.name);
        DebugOutputCapture capture;
        // Turns a failed assertion into an XAssertFailure exception, so one test can go through
        // all the cases. The line after the call is reached only if nothing was thrown.
        AssertCapture assertCapture;
        try
        {
            DefTypeInitializeFields(&c.mDefMap);
            ADD_FAILURE() << "no assertion";
        }
        catch (const XAssertFailure& failure)
        {
            EXPECT_EQ(failure.mMessage, c.mMessage);
        }
        // The assertion text is general; the debug output is what names the schema and the field.
        // The hardware buffer case writes none.
        EXPECT_EQ(capture.Text(), c.mDebugOutput);
    }
}

TEST(DefMapRegistry, The257thTypeIsRefused)
{
    static DefMap sFiller = {.name = "Filler", .definitionSize = 4};
    // The registration runs in a child process, so the overflow does not touch this process's
    // registry. The loop runs MAX_NUM_DEF_TYPES + 1 times, which passes the limit however many
    // types are registered already.
    EXPECT_EXIT(
        {
            for (int i = 0; i <= MAX_NUM_DEF_TYPES; i++)
                RegisterDefMapBeforeMain(&sFiller);
        },
        testing::ExitedWithCode(XASSERT_EXIT_CODE), "gDefTypeLookupCount < MAX_NUM_DEF_TYPES");
    EXPECT_LT(DefTypeRegistryGetCount(), MAX_NUM_DEF_TYPES);
}

} // namespace
