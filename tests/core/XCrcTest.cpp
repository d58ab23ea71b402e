#include "core/XCrc.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

TEST(XCrc, KnownValues)
{
    struct Case
    {
        const char* mLabel;
        uint32_t mActual;
        uint32_t mExpected;
    };
    const Case cases[] = {
        {"empty name", strcrc32(""), 0},
        {"abc", strcrc32("abc"), 0xCA6598D0},
        {"nine digits", memcrc32("123456789", 9, 0), 0x2DFD2D88},
        {"no bytes keep the start value", memcrc32("x", 0, 0x12345678), 0x12345678},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(c.mActual, c.mExpected);
    }
}

// zlib computes the same polynomial with the usual inversion on both ends.
uint32_t ZlibWithoutInversions(const uint8_t* pData, size_t length, uint32_t start)
{
    // zlib answers a null buffer with its initial value, not with the start value.
    static const uint8_t none = 0;
    return ~(uint32_t)crc32(~start, pData != nullptr ? pData : &none, (uInt)length);
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> data(count);
    for (uint8_t& byte : data)
        byte = (uint8_t)random();
    return data;
}

// Every length up to 300 at every offset within a word, and a few large ones: each path (byte,
// table, carry-less multiplication) and each way in and out of them.
TEST(XCrc, MatchesZlibWithoutTheInversions)
{
    std::vector<uint8_t> data = RandomBytes((1 << 20) + 64, 7);
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 300; length++)
        lengths.push_back(length);
    for (size_t length : {4096, 65536 + 7, 1 << 20})
        lengths.push_back(length);
    for (size_t length : lengths)
    {
        for (size_t offset : {0, 1, 7, 13})
        {
            uint32_t start = length * 2654435761u + (uint32_t)offset;
            uint32_t expected = ZlibWithoutInversions(data.data() + offset, length, start);
            ASSERT_EQ(memcrc32(data.data() + offset, (int)length, start), expected)
                << length << " bytes at offset " << offset << " from " << start;
        }
    }
}

// A name hashes as zlib's CRC of its folded bytes, whatever its bytes and length.
TEST(XCrc, NamesMatchZlibOverTheFoldedBytes)
{
    std::vector<uint8_t> bytes = RandomBytes(300, 11);
    for (uint8_t& byte : bytes)
        byte = byte != 0 ? byte : 'Q';
    for (size_t length = 0; length <= bytes.size(); length++)
    {
        std::string name(bytes.begin(), bytes.begin() + (ptrdiff_t)length);
        std::vector<uint8_t> folded(name.begin(), name.end());
        for (uint8_t& byte : folded)
            byte = byte == '\\' ? '/' : (byte >= 'A' && byte <= 'Z') ? (uint8_t)(byte + 32) : byte;
        EXPECT_EQ(strcrc32(name.c_str()), ZlibWithoutInversions(folded.data(), length, 0)) << length << " bytes";
    }
}

// Longer than the buffer the name is folded into, with every byte value that folds.
TEST(XCrc, LongNamesFoldEveryPiece)
{
    std::string name;
    for (int i = 0; name.size() < 2000; i++)
        name += i % 3 == 0 ? "ABC\\XYZ" : "abc/xyz";
    std::string folded = name;
    for (char& c : folded)
        c = c == '\\' ? '/' : (char)tolower((unsigned char)c);
    EXPECT_EQ(strcrc32(name.c_str()), memcrc32(folded.data(), (int)folded.size(), 0));
}

TEST(XCrc, ChainedPiecesHashAsOne)
{
    const char text[] = "res/textures/knight_sword.texture";
    int length = (int)strlen(text);
    for (int split = 0; split <= length; split += 5)
    {
        SCOPED_TRACE(split);
        uint32_t first = memcrc32(text, split, 0);
        EXPECT_EQ(memcrc32(text + split, length - split, first), memcrc32(text, length, 0));
    }
}

TEST(XCrc, NamesFoldLetterCaseAndBackslash)
{
    struct Case
    {
        const char* mLabel;
        const char* mA;
        const char* mB;
        bool mSame;
    };
    const Case cases[] = {
        {"capitals", "Res/Textures/A.PNG", "res/textures/a.png", true},
        {"backslash", "res\\textures\\a.png", "res/textures/a.png", true},
        {"both", "RES\\A", "res/a", true},
        {"bytes above 0x7F are not folded", "\xC3\x89", "\xC3\xA9", false},
        {"different names", "res/a", "res/b", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(strcrc32(c.mA) == strcrc32(c.mB), c.mSame);
    }
}

// A name hashes as memcrc32 of its folded bytes, whatever its length.
TEST(XCrc, NameHashIsTheCrcOfTheFoldedBytes)
{
    const std::string name = "Res\\Textures\\Knight_SWORD_\xC3\x89t\xC3\xA9_02.Texture";
    std::string folded = "res/textures/knight_sword_\xC3\x89t\xC3\xA9_02.texture";
    for (size_t length = 0; length <= name.size(); length++)
    {
        SCOPED_TRACE(length);
        EXPECT_EQ(strcrc32(name.substr(0, length).c_str()), memcrc32(folded.data(), (int)length, 0));
    }
}

TEST(XCrc, NegativeLengthAsserts)
{
    EXPECT_XASSERT(memcrc32("abc", -1, 0), "length >= 0");
}

} // namespace
