/*
 * Checks two families of UTF-8 walkers over zero-terminated text. The plain ones trust the lead
 * byte for the length and return the bytes of a cut sequence as they are, while the tolerant ones
 * also check that the character is valid and put U+FFFD in place of each bad byte. Both advance a
 * pointer and must not pass the terminator inside a sequence, so the texts live in heap blocks of
 * exact size, where reading too far is noticed.
 */
#include "core/XUtf8.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A heap copy of exactly the text and its terminator, so a read past the end is a sanitizer error.
std::unique_ptr<char[]> ExactCopy(const std::string& text)
{
    // The storage of a std::string can be larger than its text, which would hide a short read past
    // the end.
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

TEST(XUtf8, SequenceLengthByLeadByte)
{
    struct Case
    {
        uint8_t mByte;
        int mLength;
    };
    // The length comes from the leading bits alone, so 0xC0 and 0xF7 report 2 and 4 although no
    // valid text contains them. Continuation bytes and 0xF8 upwards start nothing and give 0.
    const Case cases[] = {
        {0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 2}, {0xDF, 2},
        {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << (int)c.mByte);
        char text[2] = {(char)c.mByte, 0};
        EXPECT_EQ(Xutf8_sequence_length(text), c.mLength);
        EXPECT_EQ(Xutf8_is_invalid_lead_char(text), c.mLength == 0);
    }
}

TEST(XUtf8, CodePointsRoundTripAtEachLengthBoundary)
{
    struct Case
    {
        int mCodePoint;
        int mLength;
    };
    // Mostly the last code point of one length and the first of the next, such as 0x7FF with 2
    // bytes and 0x800 with 3. The surrogate 0xD800 is encoded like its neighbours: these functions
    // do not refuse it.
    const Case cases[] = {
        {0x00, 1},   {0x7F, 1},   {0x80, 2},    {0x7FF, 2},    {0x800, 3},
        {0xD800, 3}, {0xFFFF, 3}, {0x10000, 4}, {0x10FFFF, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.mCodePoint);
        EXPECT_EQ(Xutf8_codepoint_length(c.mCodePoint), c.mLength);
        // Zero-filled because Xutf8_append writes no terminator and the decoding below needs one.
        char buffer[8] = {};
        char* pEnd = Xutf8_append(buffer, c.mCodePoint);
        EXPECT_EQ(pEnd - buffer, c.mLength);
        EXPECT_EQ(Xutf8_sequence_length(buffer), c.mLength);
        if (c.mCodePoint == 0)
            continue;   // decoding stops at the terminator
        const char* p = buffer;
        EXPECT_EQ(Xutf8_decode_next(&p), c.mCodePoint);
        EXPECT_EQ(p, pEnd);
    }
}

TEST(XUtf8, AppendWritesTheEncodingWithoutTerminator)
{
    // Filled with a visible character, so a terminator written behind the three bytes would
    // replace the fourth 'x' and show.
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    char* pEnd = Xutf8_append(buffer, 0x20AC);
    EXPECT_EQ(pEnd, buffer + 3);
    EXPECT_EQ(std::string(buffer, 4), "\xE2\x82\xAC" "x");
}

TEST(XUtf8, DecodeStopsAtATerminatorInsideASequence)
{
    struct Case
    {
        const char* mLabel;
        std::string mText;
        std::vector<int> mCodePoints;   // decoded before the terminator
    };
    // When the terminator cuts a sequence, the lead byte is returned by its own value and the walk
    // moves on by one byte. "\xE2\x82" therefore gives 0xE2 and then 0x82, and the terminator is
    // still found.
    const Case cases[] = {
        {"complete", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {'A', 0xE9, 0x20AC, 0x1F600}},
        {"two-byte lead at the end", "ab\xC3", {'a', 'b', 0xC3}},
        {"three-byte sequence cut after two", "\xE2\x82", {0xE2, 0x82}},
        {"four-byte sequence cut after three", "x\xF0\x9F\x98", {'x', 0xF0, 0x9F, 0x98}},
        {"continuation byte alone", "\x80z", {0x80, 'z'}},
        {"byte that starts nothing", "\xF8", {0xF8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::unique_ptr<char[]> text = ExactCopy(c.mText);
        const char* p = text.get();
        std::vector<int> decoded;
        // The call that returns 0 has also stepped over the terminator, so p must not be decoded
        // from again.
        for (int codePoint = Xutf8_decode_next(&p); codePoint != 0; codePoint = Xutf8_decode_next(&p))
            decoded.push_back(codePoint);
        EXPECT_EQ(decoded, c.mCodePoints);
        EXPECT_EQ(p, text.get() + c.mText.size() + 1) << "one past the terminator";
        EXPECT_EQ(Xutf8_count_chars(text.get()), (int)c.mCodePoints.size());
    }
}

TEST(XUtf8, PeekAndNextWalkWithoutDecodingTwice)
{
    std::unique_ptr<char[]> text = ExactCopy("\xC3\xA9!");
    EXPECT_EQ(Xutf8_peek_next(text.get()), 0xE9);
    const char* pNext = Xutf8_next(text.get());
    EXPECT_EQ(pNext, text.get() + 2);
    EXPECT_EQ(Xutf8_peek_next(pNext), '!');
    std::unique_ptr<char[]> cut = ExactCopy("\xE2\x82");
    // The lead byte promises three bytes, but a step of three would jump over the terminator. One
    // byte keeps the walk inside the text.
    EXPECT_EQ(Xutf8_next(cut.get()), cut.get() + 1);
}

TEST(XUtf8, PeekAndNextAssertOnAContinuationByte)
{
    // Peek and next require a pointer to the start of a character. Xutf8_decode_next has no such
    // demand and returns a lone continuation byte as it is.
    const char text[] = "\xA9";
    EXPECT_XASSERT(Xutf8_peek_next(text), "!Xutf8_is_invalid_lead_char(str)");
    EXPECT_XASSERT(Xutf8_next(text), "!Xutf8_is_invalid_lead_char(str)");
}

// Text from a file may hold any bytes: the tolerant walkers read each broken character as
// U+FFFD one byte at a time and pick up the valid characters after it, without asserting.
TEST(XUtf8, TolerantWalkersReadBadBytesAsReplacementCharacters)
{
    const int R = XUTF8_REPLACEMENT_CHAR;
    // In "\xE2\x41\x42" the second byte does not continue the sequence, so one byte is replaced
    // and both letters survive. The last rows have well-formed bits but forbidden values: C0 AF
    // would be 0x2F in two bytes, ED A0 80 is 0xD800 and F4 90 80 80 is 0x110000. Each of their
    // bytes is replaced separately.
    struct Case
    {
        const char* mLabel;
        std::string mText;
        std::vector<int> mCodePoints;
    } cases[] = {
        {"valid text", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE", {'A', 0xE9, 0x20AC, 0x1F3AE}},
        {"continuation byte first", "\xA9x", {R, 'x'}},
        {"sequence broken by a letter", "\xE2\x41\x42", {R, 'A', 'B'}},
        {"sequence cut by the end", "a\xE2\x82", {'a', R, R}},
        {"overlong slash", "\xC0\xAF/", {R, R, '/'}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"no lead byte at all", "\xF8\xFF", {R, R}},
    };
    AssertCapture noAssertion;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::unique_ptr<char[]> text = ExactCopy(c.mText);
        std::vector<int> walked;
        // Peeking and stepping must give the same characters as decoding in one call. This loop
        // tests for the terminator itself and stops on it, while the decoding loop below ends one
        // past it.
        for (const char* p = text.get(); *p != 0; p = Xutf8_next_tolerant(p))
            walked.push_back(Xutf8_peek_next_tolerant(p));
        EXPECT_EQ(walked, c.mCodePoints);
        const char* p = text.get();
        std::vector<int> decoded;
        for (int codePoint = Xutf8_decode_next_tolerant(&p); codePoint != 0; codePoint = Xutf8_decode_next_tolerant(&p))
            decoded.push_back(codePoint);
        EXPECT_EQ(decoded, c.mCodePoints);
        EXPECT_EQ(p, text.get() + c.mText.size() + 1) << "one past the terminator";
    }
}

} // namespace
