#include "core/XCrc.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>
#include <zlib.h>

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
TEST(XCrc, MatchesZlibWithoutTheInversions)
{
    std::mt19937 random(7);
    std::vector<uint8_t> data(5000);
    for (uint8_t& byte : data)
        byte = (uint8_t)random();
    for (int length : {1, 3, 8, 15, 64, 1000, 4999})
    {
        for (uint32_t start : {0u, 1u, 0xFFFFFFFFu, 0xDEADBEEFu})
        {
            SCOPED_TRACE(testing::Message() << length << " bytes from " << start);
            uint32_t zlib = ~(uint32_t)crc32(~start, data.data(), (uInt)length);
            EXPECT_EQ(memcrc32(data.data(), length, start), zlib);
        }
    }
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
