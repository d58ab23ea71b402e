/*
 * Checks lookups by name and by value over a table of rows that ends with a null name. Expected
 * results are addresses inside one shared table, so a case proves which row was found and not just
 * that its contents are equal. Repeated, empty and absent entries are covered both ways.
 */
#include "core/EnumTable.h"

#include <gtest/gtest.h>

namespace
{

// The tests refer to rows by index, so a new row belongs just before the terminator. Value 3 has
// two names on purpose: a lookup by value must give index 1, not 2.
const EnumTableEntry TEST_TABLE[] = {
    {2, "structure"}, {3, "texture"}, {3, "tex"}, {7, ""}, {9, "MarkerSet"}, {0, nullptr},
};

TEST(EnumTable, FindNameIgnoresLetterCase)
{
    struct Case
    {
        const char* mLabel;
        const char* mName;
        const EnumTableEntry* mExpected;
    };
    const Case cases[] = {
        {"exact", "texture", &TEST_TABLE[1]},
        {"capitals find small letters", "TEXTURE", &TEST_TABLE[1]},
        {"small letters find capitals", "markerset", &TEST_TABLE[4]},
        {"second name of a value", "Tex", &TEST_TABLE[2]},
        {"empty name", "", &TEST_TABLE[3]},
        {"prefix is not a match", "textures", nullptr},
        {"missing", "sound", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(EnumTableFindName(TEST_TABLE, c.mName), c.mExpected);
    }
}

// A row named "" is a row: only FindValue tells it from a value without one.
TEST(EnumTable, FindValueAndGetNameGiveTheFirstRow)
{
    struct Case
    {
        const char* mLabel;
        int mValue;
        const EnumTableEntry* mRow;
        const char* mName;
    };
    const Case cases[] = {
        {"single", 2, &TEST_TABLE[0], "structure"},
        {"repeated value gives the first", 3, &TEST_TABLE[1], "texture"},
        {"a row named empty", 7, &TEST_TABLE[3], ""},
        {"missing", 4, nullptr, ""},
        {"the terminator's value is not a row", 0, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(EnumTableFindValue(TEST_TABLE, c.mValue), c.mRow);
        EXPECT_STREQ(EnumTableGetName(TEST_TABLE, c.mValue), c.mName);
    }
}

} // namespace
