/*
 * Checks both directions of a definition diff: DefBinDiffHashes writes out the fields whose hashes
 * changed, and DefBinApplyDiffBlock sets fields from records of a field number and a value. Both
 * go through DiffDef by its registered map and into the nested DiffInner. The fixture starts the
 * data system, which the maps registered before main belong to.
 */
#include "net/DefBinDiff.h"

#include "data/DataSystem.h"
#include "data/DefMap.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

struct DiffInner
{
    int32_t a;
    float b;
};

struct DiffDef
{
    int32_t n;
    DiffInner inner;
    const char* name;
    int16_t s;
};

DefField sDiffInnerFields[] = {
    DEF_INT(DiffInner, a, 0),
    DEF_FLOAT(DiffInner, b, 0.0f),
};
DefMap sDiffInnerDefMap = DefMapMake("DiffInner", sizeof(DiffInner), sDiffInnerFields);
DefMap* gpDiffInnerDefMap = RegisterDefMapBeforeMain(&sDiffInnerDefMap);

DefField sDiffDefFields[] = {
    DEF_INT(DiffDef, n, 0),
    DEF_STRUCT(DiffDef, inner, DiffInner, nullptr),
    DEF_STRING(DiffDef, name, ""),
    DEF_SHORT(DiffDef, s, 0),
};
DefMap sDiffDefMap = DefMapMake("DiffDef", sizeof(DiffDef), sDiffDefFields);
DefMap* gpDiffDefMap = RegisterDefMapBeforeMain(&sDiffDefMap);

constexpr int DIFF_DEF_HASHES = 5;   // n, inner.a, inner.b, name, s

class DefBinDiffTest : public MemoryFixture
{
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        DataSystemInitForApp();
    }
    void TearDown() override
    {
        DataSystemDisposeForApp();
        MemoryFixture::TearDown();
    }
};

TEST_F(DefBinDiffTest, OnlyChangedFieldsAreWritten)
{
    DiffDef definition = {3, {4, 1.5f}, "x", 6};
    // The zeroed hashes make the first call count all fields as changed. That call stores the new
    // hashes, so the second writes nothing.
    uint32_t hashes[DIFF_DEF_HASHES] = {};
    uint8_t output[64];
    // Values are packed without padding: three of 4 bytes, the size of a pointer for the name and
    // 2 for the short, 22 in all with 8-byte pointers. So inner.b lies at offset 8.
    int firstSize = 4 + 4 + 4 + (int)sizeof(const char*) + 2;
    EXPECT_EQ(DefBinDiffHashes(&sDiffDefMap, &definition, hashes, output), firstSize);
    EXPECT_EQ(memcmp(output + 8, &definition.inner.b, 4), 0);
    EXPECT_EQ(DefBinDiffHashes(&sDiffDefMap, &definition, hashes, output), 0);
    definition.inner.b = 2.5f;
    EXPECT_EQ(DefBinDiffHashes(&sDiffDefMap, &definition, hashes, output), 4);
    EXPECT_EQ(memcmp(output, &definition.inner.b, 4), 0);
}

// Lays out 8 bytes for a record, the field number and then its value, in the machine's own byte
// order.
std::vector<uint8_t> Records(const std::vector<std::pair<int32_t, int32_t>>& records)
{
    std::vector<uint8_t> bytes(records.size() * 8);
    for (size_t i = 0; i < records.size(); i++)
    {
        memcpy(&bytes[i * 8], &records[i].first, 4);
        memcpy(&bytes[i * 8 + 4], &records[i].second, 4);
    }
    return bytes;
}

TEST_F(DefBinDiffTest, RecordsSetFlatFieldsAndNestedOnes)
{
    float b = 2.5f;
    int32_t bWord = 0;
    memcpy(&bWord, &b, 4);
    // {1, 2} enters field 1, inner, and says that two records follow for it, numbered within
    // DiffInner: {0, 5} sets a and {1, bWord} sets b by its bits. {3, 9} is back in DiffDef and
    // sets s.
    std::vector<uint8_t> bytes = Records({{0, 7}, {1, 2}, {0, 5}, {1, bWord}, {3, 9}});
    DiffDef definition = {};
    const uint8_t* pCursor = bytes.data();
    EXPECT_TRUE(DefBinApplyDiffBlock(&sDiffDefMap, &definition, &pCursor, bytes.data() + bytes.size()));
    EXPECT_EQ(definition.n, 7);
    EXPECT_EQ(definition.inner.a, 5);
    EXPECT_EQ(definition.inner.b, 2.5f);
    EXPECT_EQ(definition.s, 9);
}

TEST_F(DefBinDiffTest, RecordsThatCannotApplyAreRefused)
{
    // DiffDef's fields are 0 to 3, so 4 is one too far; {1, 2} promises two records where one
    // follows; 7 bytes are one short of a record.
    const struct
    {
        const char* mLabel;
        std::vector<uint8_t> mBytes;
    } cases[] = {
        {"a pointer field", Records({{2, 0x1000}})},
        {"no such field", Records({{4, 1}})},
        {"negative field", Records({{-1, 1}})},
        {"structure count beyond the end", Records({{1, 2}, {0, 1}})},
        {"negative structure count", Records({{1, -1}})},
        {"a cut record", std::vector<uint8_t>(7, 0)},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        DiffDef definition = {};
        const uint8_t* pCursor = entry.mBytes.data();
        EXPECT_FALSE(DefBinApplyDiffBlock(&sDiffDefMap, &definition, &pCursor, entry.mBytes.data() + entry.mBytes.size()));
        EXPECT_EQ(definition.name, nullptr);
    }
}

}  // namespace
