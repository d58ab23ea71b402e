/*
 * Checks XString both through its text and through the block header that lies just in front of
 * that text. Copies share one reference-counted block until one of them changes, and the tests see
 * this through the reference count and by comparing CStr() pointers, which also show whether a
 * buffer was reused. Tables of changes run against freshly prepared strings, so no change depends
 * on an earlier one. The tests that break a header or dispose the allocator depend on the order of
 * their steps.
 */
#include "core/XString.h"

#include "core/XAlloc.h"
#include "core/XCrc.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace
{

class XStringTest : public MemoryFixture
{
};

XStringMagicDataStruct* Header(const XString& str)
{
    // The header ends where the text begins, so stepping back by its size reaches it. The tests
    // use this on strings that own a block. The cast also drops const, which lets
    // ForeignHeaderAsserts write to the header.
    return (XStringMagicDataStruct*)(str.CStr() - sizeof(XStringMagicDataStruct));
}

int RefCount(const XString& str)
{
    return Header(str)->mRefCount;
}

// Static initialisers make strings before main.
const bool gStringsUsableBeforeMain = [] {
    // Runs during static initialisation, so the first allocation cannot wait for a fixture to
    // prepare anything. The append outgrows the first buffer, so growing is covered as well as
    // creating, and the string is gone again before main starts.
    XString text("before");
    text += " main";
    return text == "before main";
}();

TEST_F(XStringTest, UsableBeforeMain)
{
    EXPECT_TRUE(gStringsUsableBeforeMain);
}

// One change and the text it must leave behind. The change is a callable taking the string, so one
// table row can run on several strings prepared in different ways.
struct ChangeCase
{
    const char* mLabel;
    std::function<void(XString&)> mChange;
    const char* mExpected;
};

TEST_F(XStringTest, EmptyStringsOwnNoBlock)
{
    XString byDefault;
    XString fromEmptyText("");
    XString formattedEmpty("to be emptied");
    // This string owned a block before. Formatting to nothing must let that block go and return to
    // the shared empty text, which the pointer comparison below checks.
    formattedEmpty.Format("%s", "");
    for (const XString* pEmpty : {&byDefault, &fromEmptyText, &formattedEmpty})
    {
        EXPECT_TRUE(pEmpty->IsEmpty());
        EXPECT_EQ(pEmpty->Length(), 0);
        EXPECT_STREQ(pEmpty->CStr(), "");
        EXPECT_EQ(pEmpty->CStr(), byDefault.CStr()) << "the one shared empty text";
    }
}

TEST_F(XStringTest, ZeroFilledStringReadsEmpty)
{
    // No constructor runs here: the bytes alone have to count as an empty string, as in a record
    // cleared as a whole. The explicit destructor call at the end is needed because the storage is
    // a plain array, and it must accept this state too.
    alignas(XString) unsigned char storage[sizeof(XString)] = {};
    XString* pZeroed = std::launder(reinterpret_cast<XString*>(storage));
    EXPECT_TRUE(pZeroed->IsEmpty());
    EXPECT_STREQ(pZeroed->CStr(), "");
    EXPECT_EQ(pZeroed->Length(), 0);
    pZeroed->~XString();
}

TEST_F(XStringTest, NewBlockHeader)
{
    XString str("hello");
    const XStringMagicDataStruct* pHeader = Header(str);
    EXPECT_EQ(pHeader->mXStringMagicNumber, 0xFAFAFAFAu);
    EXPECT_EQ(pHeader->mRefCount, 1);
    EXPECT_EQ(pHeader->mLength, 5);
    // The buffer length counts the terminator and mLength does not, hence 6 against 5 for "hello".
    EXPECT_EQ(pHeader->mBufferLength, 6);
    EXPECT_STREQ(str, "hello");
    EXPECT_EQ(XString("hello", 3), "hel");
}

TEST_F(XStringTest, ChangingASharedStringLeavesTheOtherSharers)
{
    const ChangeCase cases[] = {
        {"append", [](XString& s) { s.Append("!"); }, "shared!"},
        {"append length", [](XString& s) { s.AppendLength("xyz", 2); }, "sharedxy"},
        {"append code point", [](XString& s) { s.AppendCodePoint(0xE9); }, "shared\xC3\xA9"},
        {"append format", [](XString& s) { s.AppendFormat("%d", 42); }, "shared42"},
        {"format", [](XString& s) { s.Format("%s", "new"); }, "new"},
        {"set character", [](XString& s) { s.SetAsciiChar(0, 'S'); }, "Shared"},
        {"assign text", [](XString& s) { s = "other"; }, "other"},
    };
    for (const ChangeCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        XString original("shared");
        XString copy(original);
        // Without this sharing the change below would run on a private string and prove nothing
        // about detaching.
        EXPECT_EQ(copy.CStr(), original.CStr());
        EXPECT_EQ(RefCount(original), 2);
        c.mChange(copy);
        EXPECT_EQ(copy, c.mExpected);
        EXPECT_EQ(original, "shared");
        // The changed copy gave up its share, so the count falls from 2 to 1, while the copy's new
        // block starts at 1.
        EXPECT_EQ(RefCount(original), 1);
        EXPECT_EQ(RefCount(copy), 1);
    }
}

TEST_F(XStringTest, NoOpChangesKeepSharing)
{
    XString original("kept");
    XString copy(original);
    const char* pText = original.CStr();
    // None of these alters the text, so none may detach the copy or disturb the count. The last
    // three assign the block already held: a release without a matching add would leave 1, and the
    // opposite mistake would leave 3.
    copy.Append("");
    copy.AppendLength("xyz", 0);
    copy = copy;
    copy = copy.CStr();
    copy = original;
    EXPECT_EQ(copy.CStr(), pText);
    EXPECT_EQ(RefCount(original), 2);
}

TEST_F(XStringTest, ShortenedStringReusesItsBuffer)
{
    XString str("abcdefgh");
    const char* pText = str.CStr();
    // The block made for eight characters has 9 bytes and is kept, although the text now needs 3.
    str = "ab";
    EXPECT_EQ(str.CStr(), pText);
    EXPECT_EQ(str.Length(), 2);
    // 2 + 6 characters and the terminator fill the old 9 bytes exactly. The next character needs
    // 10, so the text has to move.
    str.Append("cdefgh");
    EXPECT_EQ(str.CStr(), pText) << "appending back up to the old buffer does not reallocate";
    EXPECT_EQ(str, "abcdefgh");
    str.Append("i");
    EXPECT_NE(str.CStr(), pText);
    EXPECT_EQ(Header(str)->mBufferLength, 10) << "exact size, no spare capacity";
}

TEST_F(XStringTest, AppendLengthStopsAtATerminatorAndZeroFills)
{
    XString str("ab");
    // The source ends after two bytes although five are asked for. The length still grows by five,
    // from 2 to 7, and the three missing bytes become zeros instead of whatever follows the source
    // in memory.
    str.AppendLength("cd", 5);
    EXPECT_EQ(str.Length(), 7);
    // Compares eight bytes by explicit length, since a C string comparison would stop at the first
    // zero and miss the rest of the fill.
    EXPECT_EQ(std::string(str.CStr(), 8), std::string("abcd\0\0\0\0", 8));
}

// The source of each change lies in the string's own block.
TEST_F(XStringTest, ChangesFromItsOwnText)
{
    const ChangeCase cases[] = {
        {"append itself", [](XString& s) { s += s; }, "abcdefabcdef"},
        {"append its tail", [](XString& s) { s.Append(s.CStr() + 3); }, "abcdefdef"},
        {"append part of itself", [](XString& s) { s.AppendLength(s.CStr() + 1, 3); }, "abcdefbcd"},
        {"assign its tail", [](XString& s) { s = s.CStr() + 2; }, "cdef"},
        {"format from itself", [](XString& s) { s.Format("<%s|%s>", s.CStr(), s.CStr() + 4); }, "<abcdef|ef>"},
        {"append-format from itself", [](XString& s) { s.AppendFormat("-%s", s.CStr()); }, "abcdef-abcdef"},
    };
    for (const ChangeCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The block has no spare room, so a change that grows the text must move it. The source
        // pointer then points into the old block, which has to stay alive until its text has been
        // copied.
        XString exact("abcdef");
        c.mChange(exact);
        EXPECT_EQ(exact, c.mExpected) << "private block of exact size";

        XString roomy("abcdefghijklmnopqrstuvwxyz");
        // Shrinking keeps the 27-byte buffer, so the changes fit in place and source and
        // destination overlap. Appending the string to itself overwrites the terminator that ended
        // the source, so its length must be known beforehand.
        roomy = "abcdef";
        c.mChange(roomy);
        EXPECT_EQ(roomy, c.mExpected) << "private block with room to spare";

        XString shared("abcdef");
        // With a second holder the change must go to another block, and the old one must survive
        // unchanged for the sharer.
        XString sharer(shared);
        c.mChange(shared);
        EXPECT_EQ(shared, c.mExpected) << "shared block";
        EXPECT_EQ(sharer, "abcdef");
    }
}

TEST_F(XStringTest, TextStartingWithATerminatorStillOwnsItsBlock)
{
    XString str("abc");
    // Emptiness is judged by the first character, but the block remains. Code that releases or
    // shares a block therefore must not use IsEmpty() to decide whether there is one.
    str.SetAsciiChar(0, 0);
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_EQ(str.Length(), 0);
    XString sharer(str);
    XString zeros;
    zeros.AppendLength("", 3);
    EXPECT_TRUE(zeros.IsEmpty());
    // The string counts as empty, so the new character lands at index 0 and not behind the three
    // zeros.
    zeros.Append("x");
    EXPECT_EQ(zeros, "x");
    // The fixture's leak check fails if any of these blocks is not released.
}

TEST_F(XStringTest, FormattingAndConcatenation)
{
    struct Case
    {
        const char* mLabel;
        XString mActual;
        const char* mExpected;
    };
    XString appended("n=");
    appended.AppendFormat("%d/%d", 3, 4);
    XString codePoints;
    // One code point for each encoded length from one to four bytes, ten bytes in all.
    for (int codePoint : {0x41, 0xE9, 0x20AC, 0x1F600})
        codePoints.AppendCodePoint(codePoint);
    const Case cases[] = {
        {"format", XStringFormat("%s-%03d", "id", 7), "id-007"},
        {"from int", XStringFromInt(-42), "-42"},
        {"append format", appended, "n=3/4"},
        {"code points", codePoints, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"plus", XString("left") + XString("right"), "leftright"},
        {"plus empty", XString("left") + XString(), "left"},
        {"empty plus", XString() + XString("right"), "right"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(c.mActual, c.mExpected);
    }
    // A result this long shows that formatting is not bound to a small fixed buffer. The padding
    // comes first, so the digit is the last character, at index 1999.
    XString large = XStringFormat("%2000d", 1);
    EXPECT_EQ(large.Length(), 2000);
    EXPECT_EQ(large.CStr()[1999], '1');
}

TEST_F(XStringTest, ComparisonsOnEitherSide)
{
    XString abc("abc");
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE("abc" == abc);
    EXPECT_TRUE(abc == XString("abc"));
    EXPECT_TRUE(abc != "abd");
    EXPECT_TRUE("ABC" != abc);
    EXPECT_TRUE(abc != XString());
    EXPECT_TRUE(XString() == "");
}

TEST_F(XStringTest, HashIsTheNameCrc)
{
    // Hashing folds upper case to lower and backslashes to slashes, so both spellings of a name
    // give one value.
    EXPECT_EQ(XStringHash(XString("Res\\A.png")), strcrc32("res/a.png"));
    EXPECT_EQ(XStringHashCharPtr("abc"), 0xCA6598D0u);
    EXPECT_EQ(XStringHash(XString()), 0u);
}

TEST_F(XStringTest, ReplaceEveryOccurrence)
{
    struct Case
    {
        const char* mLabel;
        const char* mSource;
        const char* mFind;
        const char* mReplacement;
        const char* mExpected;
    };
    // Searching resumes behind each replacement, so inserted text is not searched. In "aabb" the
    // match at index 1 becomes "a", giving "aab"; the "ab" formed by the join stays. The same rule
    // keeps "banana" from growing without end.
    const Case cases[] = {
        {"token twice", "{COUNT} of {COUNT}", "{COUNT}", "3", "3 of 3"},
        {"absent token", "nothing here", "{TOTAL}", "9", "nothing here"},
        {"empty replacement", "a{x}b{x}", "{x}", "", "ab"},
        {"replacement holds the search text", "banana", "a", "aa", "baanaanaa"},
        {"adjacent", "xxxx", "xx", "y", "yy"},
        {"joins do not match again", "aabb", "ab", "a", "aab"},
        {"empty source", "", "{x}", "y", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(StringReplace(c.mSource, c.mFind, c.mReplacement), c.mExpected);
    }
    XString unchanged("no token");
    // Without a match the result holds the source's own block, so a caller pays for no copy.
    EXPECT_EQ(StringReplace(unchanged, "{x}", "y").CStr(), unchanged.CStr()) << "shared, not copied";
}

TEST_F(XStringTest, TrimmingDropsOnlyTheBlanksAroundTheText)
{
    // Blanks here are space, tab, carriage return and line feed. Vertical tab and form feed count
    // as text, unlike with isspace.
    const struct
    {
        const char* mLabel;
        const char* mText;
        const char* mExpected;
    } cases[] = {
        {"none", "UA-7", "UA-7"},
        {"each blank around", " \t\r\nUA-7\n\r\t ", "UA-7"},
        {"blanks inside stay", "\n  a b\tc  \n", "a b\tc"},
        {"only blanks", " \n\t", ""},
        {"empty", "", ""},
        {"other control bytes are text", "\v\x01a\x01\f", "\v\x01a\x01\f"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(XStringTrimBlanks(c.mText), c.mExpected);
    }
}

TEST_F(XStringTest, QuotingWritesControlBytesSoTheTextStaysOneLine)
{
    // A control byte becomes four visible characters, so "a\nb" grows from three to six before the
    // quotes are added. Bytes from 0x80 up stay as they are; where char is signed they are
    // negative, so a plain "below blank" test would wrongly catch them.
    const struct
    {
        const char* mLabel;
        const char* mText;
        const char* mExpected;
    } cases[] = {
        {"plain", "ui", "'ui'"},
        {"empty", "", "''"},
        {"a line break", "a\nb", "'a\\x0Ab'"},
        {"a carriage return and a tab", "\r\t", "'\\x0D\\x09'"},
        {"delete", "\x7F", "'\\x7F'"},
        {"a quote and a backslash stay", "it's \\", "'it's \\'"},
        {"bytes above ASCII stay", "caf\xC3\xA9", "'caf\xC3\xA9'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(XStringQuoted(c.mText), c.mExpected);
    }
}

TEST_F(XStringTest, BrokenPreconditionsAssert)
{
    XString abc("abc");
    EXPECT_XASSERT(StringReplace(abc, "", "x"), "find[0] != 0");
    // Valid indexes for "abc" are 0 to 2. Index 3 is the terminator, and overwriting it would
    // leave the text without an end. An empty string has no valid index, which keeps the shared
    // empty text from being written.
    EXPECT_XASSERT(abc.SetAsciiChar(3, 'x'), "index >= 0 && index < Length()");
    EXPECT_XASSERT(abc.SetAsciiChar(-1, 'x'), "index >= 0 && index < Length()");
    EXPECT_XASSERT(XString().SetAsciiChar(0, 'x'), "index >= 0 && index < Length()");
    EXPECT_XASSERT(XString((const char*)nullptr), "str");
    // 3 + INT_MAX does not fit an int, so the limit must be checked before the sum serves as a
    // size.
    EXPECT_XASSERT(abc.AppendLength("x", INT_MAX), "a + b <= XSTRING_MAX_LENGTH");
    EXPECT_XASSERT(abc.AppendLength("x", -1), "length >= 0");
    EXPECT_EQ(abc, "abc");
}

TEST_F(XStringTest, ForeignHeaderAsserts)
{
    XString str("abc");
    XStringMagicDataStruct* pHeader = Header(str);
    pHeader->mXStringMagicNumber = 0x12345678;
    EXPECT_XASSERT(str.Length(), "pStringData->mXStringMagicNumber == XSTRING_MAGIC_NUMBER");
    // Put back before the string goes out of scope, so that its destructor finds the header it
    // expects and can release the block.
    pHeader->mXStringMagicNumber = XSTRING_MAGIC_NUMBER;
}

TEST_F(XStringTest, StringsReleasedAfterTheAllocatorWasDisposed)
{
    {
        // Two holders of one block outlive the allocator, as static strings do at exit. The block
        // is reported as a leak when the allocator is disposed, and both destructors run
        // afterwards, at the closing brace.
        XString leftOver("static at exit");
        XString sharer(leftOver);
        DebugOutputCapture capture;
        XAllocDisposeForApp();
        EXPECT_NE(capture.Text().find("Memory Leaks Detected In XAllocator"), std::string::npos);
    }
    EXPECT_TRUE(XAllocIsDisposed()) << "the releases did not bring the allocator back";
}

} // namespace
