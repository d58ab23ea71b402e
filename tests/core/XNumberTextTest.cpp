/*
 * Checks that numbers turn into text and back without loss, and that unfit texts are refused. The
 * readers take the address of a text cursor: a read moves it past the number, while a refusal
 * leaves both the cursor and the result as they were. The tests therefore start from a known
 * result value and compare the cursor with the start of the text. The writers fill a caller's
 * buffer of XNUMBER_TEXT_SIZE chars.
 */
#include "core/XNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{

TEST(XNumberText, IntsReadWithinTheirRangeOnly)
{
    struct Case
    {
        const char* mLabel;
        const char* mText;
        // The caller's limits, both inclusive, decide what is read: -129 is an ordinary integer
        // but is refused for -128 to 255.
        int64_t mMin;
        int64_t mMax;
        bool mRead;
        int64_t mValue;
        // Counts the blanks skipped as well: four blanks and "-7" make 6, and " rest" stays
        // unread.
        int mConsumed;
    } cases[] = {
        {"plain", "42", INT32_MIN, INT32_MAX, true, 42, 2},
        {"blanks before", " \t\r\n-7 rest", INT32_MIN, INT32_MAX, true, -7, 6},
        {"plus sign", "+15", INT32_MIN, INT32_MAX, true, 15, 3},
        {"largest int", "2147483647", INT32_MIN, INT32_MAX, true, INT32_MAX, 10},
        {"one past the largest int", "2147483648", INT32_MIN, INT32_MAX, false, 0, 0},
        {"smallest int", "-2147483648", INT32_MIN, INT32_MAX, true, INT32_MIN, 11},
        {"beyond 64 bits", "99999999999999999999", INT64_MIN, INT64_MAX, false, 0, 0},
        {"below a byte", "-129", -128, 255, false, 0, 0},
        {"no digits", "-", INT32_MIN, INT32_MAX, false, 0, 0},
        {"two signs", "+-3", INT32_MIN, INT32_MAX, false, 0, 0},
        {"a word", "twelve", INT32_MIN, INT32_MAX, false, 0, 0},
        {"empty", "", INT32_MIN, INT32_MAX, false, 0, 0},
        {"stops at a letter", "12abc", INT32_MIN, INT32_MAX, true, 12, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        const char* text = c.mText;
        // No case reads -1, so finding it afterwards proves that nothing was stored.
        int64_t value = -1;
        EXPECT_EQ(XNumberTextReadInt(&text, c.mMin, c.mMax, &value), c.mRead);
        EXPECT_EQ(text - c.mText, c.mConsumed) << "the cursor moves only past a number read";
        if (c.mRead)
            EXPECT_EQ(value, c.mValue);
        else
            EXPECT_EQ(value, -1) << "nothing is stored on failure";
    }
}

TEST(XNumberText, UInt64ReadsTheWholeRange)
{
    const char* text = "18446744073709551615";
    uint64_t value = 0;
    ASSERT_TRUE(XNumberTextReadUInt64(&text, &value));
    EXPECT_EQ(value, UINT64_MAX);
    // One more than UINT64_MAX. The text is set anew because the read above moved the cursor to
    // its end.
    text = "18446744073709551616";
    EXPECT_FALSE(XNumberTextReadUInt64(&text, &value));
    // Must be refused, not wrapped round to UINT64_MAX as strtoull would do.
    text = "-1";
    EXPECT_FALSE(XNumberTextReadUInt64(&text, &value));
}

// The text of a float reads back to the very same float: nothing drifts across saves.
TEST(XNumberText, FloatsSurviveATextRoundTrip)
{
    // Includes both zeros, the largest magnitude, the smallest normal value and a denormal.
    // 16777217 has no float of its own, so that entry is already 16777216.
    const float values[] = {0.0f, -0.0f, 1.0f, 0.1f, 1.2345678f, -3.4028235e38f, 1.17549435e-38f, 1e-45f,
                            16777217.0f, 0.7f, 123456.789f, 3.14159265f};
    for (float value : values)
    {
        char text[XNUMBER_TEXT_SIZE];
        int length = XNumberTextFromFloat(text, value);
        SCOPED_TRACE(text);
        EXPECT_EQ(length, (int)strlen(text));
        const char* cursor = text;
        // Not one of the values above, so a result left unwritten cannot pass.
        float back = 0.5f;
        ASSERT_TRUE(XNumberTextReadFloat(&cursor, &back));
        // Compares the bits, since == takes 0.0f and -0.0f as equal and would miss a lost sign.
        EXPECT_EQ(memcmp(&back, &value, sizeof(float)), 0);
        EXPECT_EQ(*cursor, 0);
    }
}

TEST(XNumberText, FloatTextsAreShortAndPlain)
{
    // The text has just enough digits to give the same float back: 0.7f is really about
    // 0.699999988, yet "0.7" reads back to it.
    struct Case
    {
        float mValue;
        const char* mText;
    } cases[] = {
        {1.0f, "1"}, {0.5f, "0.5"}, {0.7f, "0.7"}, {-2.25f, "-2.25"}, {1.2345678f, "1.2345678"}, {1e20f, "1e+20"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        char text[XNUMBER_TEXT_SIZE];
        XNumberTextFromFloat(text, c.mValue);
        EXPECT_EQ(std::string(text), c.mText);
    }
}

// Only finite numbers: every spelling of an infinity or a NaN that strtod takes is refused.
TEST(XNumberText, FloatReadingRefusesOutOfRangeNonFiniteAndNonNumberTexts)
{
    // 1e50 fits a double but not a float, while 1e999 overflows both, so a range check on the
    // double alone would not do.
    struct Case
    {
        const char* mText;
        bool mRead;
    } cases[] = {
        {"1e50", false},     {"1e999", false},     {"-1e39", false},    {"abc", false},  {"", false},
        {".", false},        {"+.5", true},        {"-1.5e3", true},    {" 2", true},    {"3.4028235e38", true},
        {"inf", false},      {"INF", false},       {"-inf", false},     {"+inf", false}, {"infinity", false},
        {"-Infinity", false}, {"nan", false},      {"NAN", false},      {"-nan", false}, {"nan(0x7)", false},
        {"NaN(1)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        const char* text = c.mText;
        float value = 0.25f;
        EXPECT_EQ(XNumberTextReadFloat(&text, &value), c.mRead);
        if (!c.mRead)
        {
            EXPECT_EQ(text, c.mText) << "the cursor stays where it was";
            EXPECT_EQ(value, 0.25f) << "nothing is stored on failure";
        }
    }
}

TEST(XNumberText, IntsAndBlanks)
{
    char text[XNUMBER_TEXT_SIZE];
    // The magnitude of INT64_MIN does not fit int64_t, so a writer cannot simply negate it. Its
    // text and that of UINT64_MAX each need 20 chars and the terminator.
    XNumberTextFromInt(text, INT64_MIN);
    EXPECT_EQ(std::string(text), "-9223372036854775808");
    XNumberTextFromUInt(text, UINT64_MAX);
    EXPECT_EQ(std::string(text), "18446744073709551615");
    // Blank means that nothing but blanks is left, so an empty text counts too.
    EXPECT_TRUE(XNumberTextIsBlank(" \t\r\n"));
    EXPECT_TRUE(XNumberTextIsBlank(""));
    EXPECT_FALSE(XNumberTextIsBlank("  x"));
}

} // namespace
