/*
 * Checks case-blind comparison, equality and prefix tests from one table, so the three functions
 * must agree on folding ASCII letters and nothing else.
 */
#include "core/XAscii.h"

#include <gtest/gtest.h>

namespace
{

TEST(XAscii, ComparisonsFoldOnlyAsciiLetters)
{
    struct Case
    {
        const char* mLabel;
        const char* mA;
        const char* mB;
        bool mEqual;
        bool mStartsWith;   // mA begins with mB
        int mOrder;         // sign of the comparison
    };
    // Folding decides "Zeta" against "alpha": as raw bytes 'Z' (0x5A) comes before 'a' (0x61), but
    // 'z' comes after it.
    const Case cases[] = {
        {"same", "Speed", "Speed", true, true, 0},
        {"letter case", "SPEED", "speed", true, true, 0},
        {"prefix", "SpeedBoost", "speed", false, true, 1},
        {"longer than the text", "Sp", "speed", false, false, -1},
        {"empty prefix", "Speed", "", false, true, 1},
        {"both empty", "", "", true, true, 0},
        {"bytes above 0x7F are not folded", "\xC3\x89", "\xC3\xA9", false, false, -1},
        {"digits and signs stay", "a1_", "A1-", false, false, 1},
        {"capitals order as small letters", "Zeta", "alpha", false, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(XAsciiEqualNoCase(c.mA, c.mB), c.mEqual);
        EXPECT_EQ(XAsciiStartsWithNoCase(c.mA, c.mB), c.mStartsWith);
        int order = XAsciiCompareNoCase(c.mA, c.mB);
        // Reduces the result to -1, 0 or 1, since only its sign is checked.
        EXPECT_EQ((order > 0) - (order < 0), c.mOrder);
    }
}

} // namespace
