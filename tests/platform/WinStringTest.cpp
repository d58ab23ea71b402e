/*
 * Checks the UTF-8 and UTF-16 conversions and the bounded append against exact text and exact
 * counts. The conversions are given -1 as the length, so they read up to the terminator and count
 * it in their result.
 */
#include "WinString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct WidenCase
{
    const char* mLabel;
    std::string mUtf8;
    DWORD mFlags;
    std::u16string mExpected;   // empty: the conversion fails
};

TEST(WinString, Utf8ToUtf16)
{
    // Malformed input gives one U+FFFD for each bad byte, not one for each sequence: the cut E2 82
    // becomes two.
    const WidenCase cases[] = {
        {"ASCII", "Gorb Wubbet", 0, u"Gorb Wubbet"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE", 0, u"\u00E9\u20AC\U0001F3AE"},
        {"overlong form is replaced", "a\xC0\xAFz", 0, u"a\uFFFD\uFFFDz"},
        {"encoded surrogate is replaced", "\xED\xA0\x80", 0, u"\uFFFD\uFFFD\uFFFD"},
        {"cut sequence is replaced", "a\xE2\x82", 0, u"a\uFFFD\uFFFD"},
        {"malformed input fails when asked to", "a\xFF", MB_ERR_INVALID_CHARS, u""},
    };
    for (const WidenCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        WCHAR buffer[32];
        int written = MultiByteToWideChar(CP_UTF8, c.mFlags, c.mUtf8.c_str(), -1, buffer, 32);
        if (c.mExpected.empty())
        {
            EXPECT_EQ(written, 0);
            continue;
        }
        // One more than the text for the terminator: "Gorb Wubbet" has 11 units and gives 12.
        ASSERT_EQ(written, (int)c.mExpected.size() + 1);
        EXPECT_EQ(std::u16string(buffer), c.mExpected);
        // With a size of 0 nothing is written, and the call returns the size needed.
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, c.mFlags, c.mUtf8.c_str(), -1, nullptr, 0), written);
    }
}

TEST(WinString, Utf16ToUtf8RoundTripsAndReplacesLoneSurrogates)
{
    const char16_t text[] = u"\u00E9\U0001F3AE!";
    char buffer[32];
    // 2 bytes for the accented letter, 4 for the surrogate pair, 1 for "!" and 1 for the
    // terminator.
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, 32, nullptr, nullptr), 8);
    EXPECT_STREQ(buffer, "\xC3\xA9\xF0\x9F\x8E\xAE!");

    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, buffer, 32, nullptr, nullptr), 6);
    // The literal is split because "\xBDb" would be read as one longer hex escape.
    EXPECT_STREQ(buffer, "a\xEF\xBF\xBD" "b");
}

// Each buffer is short by the terminator alone: "abcd" needs 5 units, the accented letter 3 bytes.
TEST(WinString, ConversionIntoTooSmallBufferFails)
{
    WCHAR wide[4];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcd", -1, wide, 4), 0);
    char narrow[2];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, narrow, 2, nullptr, nullptr), 0);
}

TEST(WinString, BoundedAppendCutsAndTerminates)
{
    WCHAR buffer[8] = u"abc";
    EXPECT_EQ(StringCchCatW(buffer, 8, u"de"), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    // Seven units fit beside the terminator, so after "abcde" only "fg" is added, and the error
    // tells of the cut.
    EXPECT_EQ(StringCchCatW(buffer, 8, u"fghij"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
    EXPECT_EQ(StringCchCatW(buffer, 8, u"x"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
}

} // namespace
