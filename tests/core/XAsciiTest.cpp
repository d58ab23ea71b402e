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
    };
    const Case cases[] = {
        {"same", "Speed", "Speed", true, true},
        {"letter case", "SPEED", "speed", true, true},
        {"prefix", "SpeedBoost", "speed", false, true},
        {"longer than the text", "Sp", "speed", false, false},
        {"empty prefix", "Speed", "", false, true},
        {"both empty", "", "", true, true},
        {"bytes above 0x7F are not folded", "\xC3\x89", "\xC3\xA9", false, false},
        {"digits and signs stay", "a1_", "A1-", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(XAsciiEqualNoCase(c.mA, c.mB), c.mEqual);
        EXPECT_EQ(XAsciiStartsWithNoCase(c.mA, c.mB), c.mStartsWith);
    }
}

} // namespace
