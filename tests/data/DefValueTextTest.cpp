/*
 * Checks the conversion between single values and their text, in both directions. The tests look
 * up a field descriptor, hand its map and a text to the reader, and compare the raw bytes that
 * come out; the writer is checked by its exact text and by reading that text back. Running through
 * them all is one contract: a read either converts the complete text or returns false and leaves
 * the destination untouched. Buffers are therefore filled with a recognisable pattern before a
 * read that may fail.
 */
#include "data/DefValueText.h"

#include "TextDefFixture.h"
#include "core/XAscii.h"
#include "core/XMemory.h"
#include "core/XString.h"
#include "data/AttribTable.h"
#include "data/DefMap.h"
#include "data/Definition.h"
#include "data/LightSchema.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

class DefValueTextTest : public TextDefFixture
{
protected:
    // Searches the fields of the TextRecord map by name, ignoring case, and returns null when
    // there is none. Table-driven tests use it so that a case can name its kind of value by field.
    static const DefField* Field(const char* name)
    {
        for (int i = 0; i < gpTextRecordDefMap->fieldCount; i++)
        {
            if (XAsciiEqualNoCase(gpTextRecordDefMap->pFields[i].fieldName, name))
                return &gpTextRecordDefMap->pFields[i];
        }
        return nullptr;
    }

    // Turns a value into its raw bytes, so that one table can hold expectations of different
    // types. The comparison covers every byte, so the types used here must have no padding.
    template <typename T>
    static std::vector<uint8_t> Bytes(const T& value)
    {
        return std::vector<uint8_t>((const uint8_t*)&value, (const uint8_t*)&value + sizeof(T));
    }
};

// Small integers accept the unsigned spelling of their width as well as the signed one: 65535 is
// stored in mShort as -1, and -1 in mByte as 255, while 65536 and 256 are refused. Byte colours
// are stricter and refuse -1. A flag is stored as 0 or 1, so 7 becomes 1. Kinds with several
// components need exactly their number of components, parted by white space; a comma or a bare
// sign, as in "8-12", does not separate two numbers.
TEST_F(DefValueTextTest, ReadsEachKindOfValueWithinItsRange)
{
    struct Case
    {
        const char* mField;
        const char* mText;
        std::vector<uint8_t> mValue;   // empty: the text does not convert
    } cases[] = {
        {"mInt", " 42 ", Bytes<int32_t>(42)},
        {"mInt", "-2147483648", Bytes<int32_t>(INT32_MIN)},
        {"mInt", "2147483648", {}},
        {"mInt", "12abc", {}},
        {"mInt", "", {}},
        {"mShort", "-32768", Bytes<int16_t>(-32768)},
        {"mShort", "65535", Bytes<int16_t>(-1)},
        {"mShort", "65536", {}},
        {"mByte", "255", Bytes<uint8_t>(255)},
        {"mByte", "-1", Bytes<uint8_t>(255)},
        {"mByte", "256", {}},
        {"mFlag", "0", Bytes<uint8_t>(0)},
        {"mFlag", "7", Bytes<uint8_t>(1)},
        {"mFlag", "true", {}},
        {"mFloat", "1.2345678", Bytes<float>(1.2345678f)},
        {"mFloat", "+.5", Bytes<float>(0.5f)},
        {"mFloat", "1e50", {}},
        {"mTime", "18446744073709551615", Bytes<uint64_t>(UINT64_MAX)},
        {"mTime", "-1", Bytes<uint64_t>(UINT64_MAX)},
        {"mKind", " five ", Bytes<int32_t>(TEXT_KIND_FIVE)},
        {"mKind", "Six", {}},
        {"mTag", "range", Bytes<int32_t>(2)},
        {"mTag", "Brightness", {}},
        {"mVec2", "1 -2", Bytes(Vec2{1.0f, -2.0f})},
        {"mVec3", "1 2.5\n-3", Bytes(Vec3{1.0f, 2.5f, -3.0f})},
        {"mVec3", "1 2", {}},
        {"mVec3", "1 2 3 4", {}},
        {"mVec3", "1,2,3", {}},
        {"mVec2I", "8\t-12", Bytes(Vec2I{8, -12})},
        {"mVec2I", "8-12", {}},
        {"mVec2", "1.5.5", {}},
        {"mRectI", "1 2 3+4", {}},
        {"mColor", "1 0.5 0-1", {}},
        {"mVec6", "1 2 3 4 5 6", Bytes(Vec6{{1, 2, 3, 4, 5, 6}})},
        {"mVec8", "1 2 3 4 5 6 7 8", Bytes(Vec8{{1, 2, 3, 4, 5, 6, 7, 8}})},
        {"mRectI", "-1 2 3 4", Bytes(RectI{-1, 2, 3, 4})},
        {"mRectF", "0.5 0.25 8 16", Bytes(RectF{0.5f, 0.25f, 8.0f, 16.0f})},
        {"mVec4I", "1 2 3 99999999999", {}},
        {"mRotation", "0.1 0.2 0.3", Bytes(EulerRotation{0.1f, 0.2f, 0.3f})},
        {"mColor", "1 0.5 0 1", Bytes(ColorRgba{1.0f, 0.5f, 0.0f, 1.0f})},
        {"mColorI", "1 2 3 255", Bytes(ColorRgbaI{1, 2, 3, 255})},
        {"mColorI", "1 2 3 256", {}},
        {"mColorI", "-1 2 3 4", {}},
        {"mColorRgbI", "10 20 30", Bytes(ColorRgbI{10, 20, 30})},
        {"mColorRgbI", "10 20 300", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mField) + " '" + c.mText + "'");
        const DefField* pField = Field(c.mField);
        ASSERT_NE(pField, nullptr);
        // The buffer has the size the map reports, and the comparison below also compares lengths,
        // so a map whose size differs from the C++ type fails here too.
        std::vector<uint8_t> value((size_t)DefinitionGetSize(pField->pDefMap), 0xAB);
        std::vector<uint8_t> before = value;
        bool read = DefValueTextRead(pField->pDefMap, pField, c.mText, value.data());
        EXPECT_EQ(read, !c.mValue.empty());
        EXPECT_EQ(value, read ? c.mValue : before) << "a failed read leaves the value alone";
    }
}

// A name field takes names only: a number is refused even where it is the value of a row or tag,
// so no value outside the table comes in. Each kind of name field, as a field and as an attribute.
TEST_F(DefValueTextTest, NameFieldsRefuseEveryNumber)
{
    // These cover the two kinds of name field, one backed by a table of rows and one by attribute
    // tags, first as record fields and then as the fields behind two attributes.
    const DefField* kFields[] = {Field("mKind"), Field("mTag"),
                                 AttribTagGetField(&gLightAttribTable, LIGHT_ATTRIB_TYPE),
                                 AttribTagGetField(&gMaterialAttribTable, MATERIAL_ATTRIB_RENDER_LAYER)};
    // Some of these are values that do have a name: 2 is the value of the tag Range, yet the text
    // "2" is refused. The rest vary sign, blanks, notation and size, so that no number parser can
    // let one through.
    const char* kNumbers[] = {"0", "1", "2", "5", "9", "42", "-1", " 3 ", "+1", "1.0", "0x1", "1e0", "2147483648"};
    for (const DefField* pField : kFields)
    {
        ASSERT_NE(pField, nullptr);
        for (const char* number : kNumbers)
        {
            SCOPED_TRACE(std::string(pField->fieldName) + " '" + number + "'");
            // The pattern equals none of the numbers above, so a stored number could not pass for
            // an untouched value.
            int32_t value = 0x5A5A5A5A;
            EXPECT_FALSE(DefValueTextRead(pField->pDefMap, pField, number, &value));
            EXPECT_EQ(value, 0x5A5A5A5A);
        }
    }
    // The names themselves still read, in any case and between blanks.
    const struct
    {
        const DefField* mpField;
        const char* mText;
        int32_t mValue;
    } kNames[] = {
        {kFields[0], "FIVE", TEXT_KIND_FIVE},
        {kFields[1], " range ", LIGHT_ATTRIB_RANGE},
        {kFields[2], "spot", 3},
        {kFields[3], "SkyBox", 4},
    };
    for (const auto& c : kNames)
    {
        SCOPED_TRACE(c.mText);
        int32_t value = -1;
        EXPECT_TRUE(DefValueTextRead(c.mpField->pDefMap, c.mpField, c.mText, &value));
        EXPECT_EQ(value, c.mValue);
    }
}

// No spelling of an infinity or a NaN that strtod takes is a number here, in any component of any
// float kind; nor is a hexadecimal float.
TEST_F(DefValueTextTest, FloatKindsRefuseEveryNonFiniteSpelling)
{
    const char* kFields[] = {"mFloat", "mVec2", "mVec3", "mVec4", "mVec6", "mVec8", "mRectF", "mRotation",
                             "mColor", "mColorRgb"};
    // The last few are not spelled as infinities. 1e999 overflows a double, and -1e39 fits a
    // double but not a float, so the range must be checked for the narrower type. 0x10 is a plain
    // finite 16 and is refused for its hexadecimal form alone.
    const char* kSpellings[] = {"nan", "NAN", "NaN", "-nan", "nan(0x7fc)", "nan()", "inf", "INF", "-inf",
                                "+inf", "infinity", "-Infinity", "1e999", "-1e39", "0x1p999", "0x1p3", "0x10"};
    for (const char* name : kFields)
    {
        const DefField* pField = Field(name);
        ASSERT_NE(pField, nullptr);
        // The count follows from the size: mVec6 has 24 bytes, hence 6 floats, and mFloat has 1.
        int components = DefinitionGetSize(pField->pDefMap) / (int)sizeof(float);
        for (const char* spelling : kSpellings)
        {
            // The first and last places are tried, which catches a reader that checks only one
            // end. For mFloat both are place 0, so the same text simply runs twice.
            for (int at : {0, components - 1})
            {
                std::string text;
                // All other components are a valid 1, so only the spelling under test can cause
                // the refusal. For mVec3 with "nan" in the last place the text is "1 1 nan".
                for (int i = 0; i < components; i++)
                    text += std::string(i > 0 ? " " : "") + (i == at ? spelling : "1");
                SCOPED_TRACE(std::string(name) + " '" + text + "'");
                std::vector<uint8_t> value((size_t)DefinitionGetSize(pField->pDefMap), 0xAB);
                EXPECT_FALSE(DefValueTextRead(pField->pDefMap, pField, text.c_str(), value.data()));
                EXPECT_EQ(value, std::vector<uint8_t>(value.size(), 0xAB)) << "a failed read leaves the value alone";
            }
        }
    }
}

TEST_F(DefValueTextTest, ATextIsCopied)
{
    const DefField* pField = Field("mText");
    // The markup characters must come through unchanged: at this level a text is taken literally,
    // with no escapes resolved.
    const char* text = "a & <b>";
    const char* pCopy = nullptr;
    ASSERT_TRUE(DefValueTextRead(pField->pDefMap, pField, text, &pCopy));
    // Comparing the pointers shows that the reader allocated its own string. The caller owns it
    // and releases it with XFree.
    ASSERT_NE(pCopy, text);
    EXPECT_STREQ(pCopy, text);
    XFree((void*)pCopy);
}

// Floats are written with just enough digits to restore the same bits: 0.1f gives "0.1", not a
// longer expansion of its binary value, while 1.2345678f needs all its digits.
TEST_F(DefValueTextTest, WritesTextsThatReadBackEqual)
{
    struct Case
    {
        const char* mField;
        std::vector<uint8_t> mValue;
        const char* mText;
    } cases[] = {
        {"mInt", Bytes<int32_t>(-5), "-5"},
        {"mShort", Bytes<int16_t>(-300), "-300"},
        {"mByte", Bytes<uint8_t>(200), "200"},
        {"mFlag", Bytes<uint8_t>(1), "1"},
        {"mFloat", Bytes<float>(0.1f), "0.1"},
        {"mFloat", Bytes<float>(1.2345678f), "1.2345678"},
        {"mTime", Bytes<uint64_t>(UINT64_MAX), "18446744073709551615"},
        {"mKind", Bytes<int32_t>(TEXT_KIND_FIVE), "Five"},
        {"mTag", Bytes<int32_t>(2), "Range"},
        {"mVec3", Bytes(Vec3{1.0f, 2.5f, -3.0f}), "1 2.5 -3"},
        {"mVec8", Bytes(Vec8{{1, 2, 3, 4, 5, 6, 7, 0.125f}}), "1 2 3 4 5 6 7 0.125"},
        {"mRectI", Bytes(RectI{-1, 2, 3, 4}), "-1 2 3 4"},
        {"mColorI", Bytes(ColorRgbaI{1, 2, 3, 255}), "1 2 3 255"},
        {"mColorRgbI", Bytes(ColorRgbI{10, 20, 30}), "10 20 30"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mField) + " '" + c.mText + "'");
        const DefField* pField = Field(c.mField);
        XString text;
        DefValueTextWrite(pField->pDefMap, pField, c.mValue.data(), &text);
        EXPECT_EQ(std::string(text), c.mText);
        std::vector<uint8_t> back(c.mValue.size());
        ASSERT_TRUE(DefValueTextRead(pField->pDefMap, pField, text, back.data()));
        // Comparing bytes is stricter than comparing numbers, as it would also tell -0 from 0.
        EXPECT_EQ(back, c.mValue);
    }
}

// A value without a name is written as its number, and no reading takes that text back: it reads
// as the field's default, with its line. A row named "" is a name, written as "" and read back.
TEST_F(DefValueTextTest, OnlyAValueWithANameReadsBack)
{
    // The field is taken by its position, so the name is checked first; a reordered map then stops
    // the test instead of running it on another field.
    const DefField* pProfile = &gpDefShaderTypeDefMap->pFields[0];
    ASSERT_STREQ(pProfile->fieldName, "profile");
    struct Case
    {
        const DefField* mpField;
        int32_t mValue;
        const char* mText;
        // Serves as the expected answer of both DefValueTextHasName and the read, because the two
        // must agree.
        bool mReadsBack;
    } cases[] = {
        {Field("mKind"), TEXT_KIND_ZERO, "Zero", true},
        {Field("mKind"), 3, "3", false},
        {Field("mTag"), LIGHT_ATTRIB_TYPE, "Type", true},
        {Field("mTag"), 99, "99", false},
        {Field("mTag"), -1, "-1", false},
        {pProfile, SHADER_PROFILE_NONE, "", true},
        {pProfile, SHADER_PROFILE_PS_3_0, "ps_3_0", true},
        {pProfile, 13, "13", false},
    };
    // For mKind with value 3, no row has that value: the name check says false, the writer gives
    // "3", the reader refuses it, and back keeps its pattern. With TEXT_KIND_ZERO the text is
    // "Zero" and the value returns.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        EXPECT_EQ(DefValueTextHasName(c.mpField, c.mValue), c.mReadsBack);
        XString text;
        DefValueTextWrite(c.mpField->pDefMap, c.mpField, &c.mValue, &text);
        EXPECT_EQ(std::string(text), c.mText);
        int32_t back = 0x5A5A5A5A;
        EXPECT_EQ(DefValueTextRead(c.mpField->pDefMap, c.mpField, text, &back), c.mReadsBack);
        EXPECT_EQ(back, c.mReadsBack ? c.mValue : 0x5A5A5A5A);
    }
}

} // namespace
