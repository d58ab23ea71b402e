/*
 * Checks that written shader byte code reads back the same and that damaged byte code is refused.
 * One valid block is written from a small vertex shader, read, and written again, and the two byte
 * strings must match. Each corrupt case then starts from a fresh copy of that block, so no case
 * inherits another's damage.
 */
#include "D3DByteCode.h"
#include "D3D9.h"

#include <gtest/gtest.h>

#include <vector>

TEST(D3DByteCode, WrittenCodeReadsBackAndCorruptionIsRefused)
{
    D3DByteCode code = {D3DBYTECODE_VERTEX, {{D3DDECLUSAGE_POSITION, 0, 0}, {D3DDECLUSAGE_COLOR, 1, 1}},
                        {{2, D3DBYTECODE_SAMPLER_CUBE}}, "void main() {}"};
    std::vector<uint8_t> bytes = D3DByteCodeWrite(code);
    EXPECT_EQ(D3DByteCodeClaimedSize(bytes.data(), bytes.size()), bytes.size());
    D3DByteCode read;
    ASSERT_TRUE(D3DByteCodeRead(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(D3DByteCodeWrite(read), bytes);

    // Offsets for the block written above: the two attributes take three bytes each from 16, so
    // the one sampler starts at 22 and, at two bytes, puts the text at 24. Changing the attributes
    // or samplers in code moves these.
    const size_t attributes = 16, samplers = 22, text = 24;
    struct Case
    {
        const char* mLabel;
        size_t mAt;                      // byte changed, or the size cut to when mValue < 0
        int mValue;
    } cases[] = {
        {"cut short", bytes.size() - 1, -1}, {"cut to the header", 16, -1},  {"cut to nothing", 0, -1},
        {"size word", 0, 0x40},              {"magic", 5, 'X'},              {"version", 8, 2},
        {"stage", 10, 2},                    {"reserved byte", 14, 1},       {"attribute count", 11, 17},
        {"sampler count", 12, 9},            {"usage", attributes, 14},      {"usage index", attributes + 1, 16},
        {"location", attributes + 2, 16},    {"shared location", attributes + 5, 0},
        {"sampler register", samplers, 16},  {"sampler type", samplers + 1, 3},
        {"zero in the text", text + 3, 0},   {"no closing zero", bytes.size() - 1, 'x'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        std::vector<uint8_t> corrupt = bytes;
        if (c.mValue < 0)
        {
            corrupt.resize(c.mAt);
            // The size word is made to agree with the cut block, so the refusal has to come from
            // something other than a size mismatch. Below four bytes there is no whole size word
            // to set.
            if (corrupt.size() >= 4)
                corrupt[0] = (uint8_t)corrupt.size();
        }
        else
            corrupt[c.mAt] = (uint8_t)c.mValue;
        EXPECT_FALSE(D3DByteCodeRead(corrupt.data(), corrupt.size(), &read));
        // The first case finds the text of the good read still in place, so a failed read has to
        // clear it.
        EXPECT_TRUE(read.glsl.empty());
    }
    code.stage = D3DBYTECODE_PIXEL;
    std::vector<uint8_t> pixelWithInputs = D3DByteCodeWrite(code);
    EXPECT_FALSE(D3DByteCodeRead(pixelWithInputs.data(), pixelWithInputs.size(), &read));
    // Three bytes cannot hold the size word, so the claimed size is 0.
    EXPECT_EQ(D3DByteCodeClaimedSize(bytes.data(), 3), 0u);
}
