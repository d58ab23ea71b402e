/*
 * Checks the chained hash map XMap: table size, bucket choice, lookup, removal, walking and
 * teardown. SetNumBuckets has to come before the first Set, since keys are refused while there is
 * no table. Many cases compare GetBucketIndex with a hash masked by the bucket count less one, and
 * small tables force keys to share chains. WalkKeys lists keys in walk order for the cases that
 * depend on how chains are linked. The closing cases cover string and record keys, with
 * compile-time checks on which key types have a hash.
 */
#include "core/XMap.h"

#include "support/AssertCapture.h"
#include "support/MemoryFixture.h"

#include <gtest/gtest.h>

#include "core/XCrc.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace
{

// Fresh allocators per test; a container that keeps anything fails the leak check.
class XMapTest : public MemoryFixture
{
};

TEST_F(XMapTest, SetNumBucketsRoundsUpToAPowerOfTwoOnce)
{
    struct Case
    {
        int mAsked;
        int mBuckets;
    } cases[] = {{1, 1}, {3, 4}, {1000, 1024}, {1024, 1024}, {1025, 2048}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAsked);
        XMap<int, int> map;
        map.SetNumBuckets(c.mAsked);
        // The mask is the bucket count less one: asking for 3 gives 4 buckets and mask 3. The
        // second call must assert, as the table already exists.
        EXPECT_EQ(map.mBucketMask + 1, c.mBuckets);
        EXPECT_XASSERT(map.SetNumBuckets(c.mAsked), "mNodeBuckets == NULL");
    }
    XMap<int, int> map;
    EXPECT_XASSERT(map.SetNumBuckets(0), "bucketCount > 0");
}

// Key sets the engine meets: runs of ids and code points, handles that step by powers of two,
// values that differ only in their high byte, and any int at all.
TEST_F(XMapTest, IntegerKeysSpreadOverTheBuckets)
{
    struct Case
    {
        const char* mLabel;
        int mFirst;
        int mStep;
    } cases[] = {
        {"a run from 0", 0, 1},        {"a run across 0", -512, 1},     {"steps of 16", 0, 16},
        {"steps of 1024", 0, 1024},    {"high bits only", 0, 1 << 22},   {"odd steps", 7, 2654435761u >> 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        XMap<int, int> map;
        map.SetNumBuckets(1024);
        std::vector<int> chainLengths(1024);
        for (int i = 0; i < 1024; i++)
        {
            // The product is taken in unsigned arithmetic because it may pass 32 bits, where it
            // wraps; the same overflow in int would be undefined.
            int key = (int)((uint32_t)c.mFirst + (uint32_t)i * (uint32_t)c.mStep);
            map.Set(key, i);
            chainLengths[map.GetBucketIndex(key)]++;
        }
        int used = (int)std::count_if(chainLengths.begin(), chainLengths.end(), [](int n) { return n > 0; });
        EXPECT_GE(used, 600) << "1024 random keys use about 647 of 1024 buckets";
        // An even spread puts one key in each bucket on average. With steps of 1024 the low ten
        // bits are all zero, so masking the bare key would chain all 1024 keys in bucket 0.
        EXPECT_LE(*std::max_element(chainLengths.begin(), chainLengths.end()), 8);
        EXPECT_EQ(map.GetCount(), 1024);
        for (int i = 0; i < 1024; i += 97)
            EXPECT_EQ(*map.Find((int)((uint32_t)c.mFirst + (uint32_t)i * (uint32_t)c.mStep)), i);
    }
}

TEST_F(XMapTest, IntegerKeysPickTheBucketOfTheirHash)
{
    XMap<int, int> map;
    map.SetNumBuckets(64);
    for (int key : {0, 1, -1, 16, 17, INT_MAX, INT_MIN})
    {
        SCOPED_TRACE(key);
        // The hash is masked with 63, which keeps the index within 0 to 63 for negative keys and
        // INT_MIN too.
        EXPECT_EQ(map.GetBucketIndex(key), (int)(XIntHash(key) & 63));
        map.Set(key, key);
        EXPECT_EQ(*map.Find(key), key);
    }
}

enum Colour
{
    COLOUR_RED = 3,
    COLOUR_BLUE = 40,
};

TEST_F(XMapTest, EnumerationKeysHashAsInts)
{
    XMap<Colour, const char*> map;
    map.SetNumBuckets(16);
    map.Set(COLOUR_BLUE, "blue");
    EXPECT_EQ(map.GetBucketIndex(COLOUR_BLUE), (int)(XIntHash(40) & 15));
    EXPECT_STREQ(*map.Find(COLOUR_BLUE), "blue");
    EXPECT_EQ(map.Find(COLOUR_RED), nullptr);
}

TEST_F(XMapTest, SetOfAPresentKeyChangesOnlyItsValue)
{
    XMap<int, int> map;
    map.SetNumBuckets(8);
    map.Set(5, 50);
    map.Set(5, 51);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(*map.Find(5), 51);
}

TEST_F(XMapTest, RemovingAMissingKeyAssertsWithoutExpression)
{
    XMap<int, int> map;
    map.SetNumBuckets(8);
    map.Set(1, 10);
    EXPECT_XASSERT(map.RemoveAt(9), "");
    map.RemoveAt(1);
    // The key is gone and the map empty by now; the count must stay 0 and not drop below it.
    EXPECT_XASSERT(map.RemoveAt(1), "");
    EXPECT_EQ(map.GetCount(), 0);
}

// Without SetNumBuckets a lookup or a walk simply finds nothing, while Set asserts because it has
// no bucket to link the node into.
TEST_F(XMapTest, MapWithoutTableFindsNothingAndRefusesKeys)
{
    XMap<int, int> map;
    EXPECT_EQ(map.Find(1), nullptr);
    EXPECT_EQ(map.GetFirst(), nullptr);
    EXPECT_XASSERT(map.Set(1, 1), "mNodeBuckets != NULL");
}

// GetNext returns the node the iterator stood on and moves the iterator on, so the loop ends once
// it turns null.
std::vector<int> WalkKeys(const XMap<int, int>& map)
{
    std::vector<int> keys;
    XMapNode<int, int>* pIter = map.GetFirst();
    while (pIter != nullptr)
        keys.push_back(map.GetNext(&pIter)->mKey);
    return keys;
}

TEST_F(XMapTest, WalkGoesThroughBucketsInOrderAndChainsNewestFirst)
{
    XMap<int, int> map;
    map.SetNumBuckets(4);
    std::vector<std::pair<int, int>> bucketAndAge;   // the order a walk must take
    for (int key = 0; key < 12; key++)
    {
        map.Set(key, 0);
        // The negated key makes later insertions sort first within a bucket. If 1 and 5 share one,
        // the pairs end in -1 and -5, and 5 comes before 1, as in the chain.
        bucketAndAge.push_back({map.GetBucketIndex(key), -key});
    }
    std::sort(bucketAndAge.begin(), bucketAndAge.end());
    std::vector<int> expected;
    for (const auto& [bucket, age] : bucketAndAge)
        expected.push_back(-age);
    EXPECT_EQ(WalkKeys(map), expected);
}

TEST_F(XMapTest, WalkThatRemovesEveryNodeVisitsEachOnce)
{
    XMap<int, int> map;
    map.SetNumBuckets(4);
    for (int key = 0; key < 20; key++)
        map.Set(key, key);
    std::vector<int> seen;
    XMapNode<int, int>* pIter = map.GetFirst();
    while (pIter != nullptr)
    {
        // The key is copied and the iterator already moved on before RemoveAt frees the node, so
        // neither is read from freed memory.
        int key = map.GetNext(&pIter)->mKey;
        seen.push_back(key);
        map.RemoveAt(key);
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetFirst(), nullptr);
}

TEST_F(XMapTest, FindAfterRemovalsKeepsTheOtherKeysOfTheChain)
{
    XMap<int, int> map;
    // One bucket holds all five keys in the chain 4, 3, 2, 1, 0. The removals then take a middle
    // node, the first and the last, so each way of unlinking is met.
    map.SetNumBuckets(1);
    for (int key = 0; key < 5; key++)
        map.Set(key, key + 100);
    map.RemoveAt(2);
    map.RemoveAt(4);
    map.RemoveAt(0);
    EXPECT_EQ(WalkKeys(map), (std::vector<int>{3, 1}));
    EXPECT_EQ(*map.Find(1), 101);
    EXPECT_EQ(*map.Find(3), 103);
    EXPECT_EQ(map.Find(2), nullptr);
}

// Keys and values are destroyed by RemoveAll and the destructor (the leak check watches).
TEST_F(XMapTest, RemoveAllKeepsTheTable)
{
    XMap<int, std::string> map;
    map.SetNumBuckets(8);
    for (int key = 0; key < 10; key++)
        map.Set(key, std::string(64, (char)('a' + key)));
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    // The table survives RemoveAll, which is why the next Set needs no new SetNumBuckets.
    EXPECT_NE(map.mNodeBuckets, nullptr);
    map.Set(3, std::string(64, 'x'));
    EXPECT_EQ(*map.Find(3), std::string(64, 'x'));
}

// The three spellings hash alike and share a bucket, since the hash ignores case and takes a
// backslash as a slash. They stay three separate entries because the comparison is exact, and
// removing "Res/A" must leave "res/a" in place.
TEST_F(XMapTest, StringKeysHashWithoutCaseButCompareExactly)
{
    XMap<XString, int> map;
    map.SetNumBuckets(1024);
    struct Case
    {
        const char* mLabel;
        const char* mKey;
    } cases[] = {{"lower", "res/a"}, {"capitals", "Res/A"}, {"backslash", "res\\a"}};
    for (int i = 0; i < 3; i++)
        map.Set(XString(cases[i].mKey), i);
    EXPECT_EQ(map.GetCount(), 3);
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(cases[i].mLabel);
        EXPECT_EQ(map.GetBucketIndex(XString(cases[i].mKey)), (int)(strcrc32("res/a") & 1023));
        ASSERT_NE(map.Find(XString(cases[i].mKey)), nullptr);
        EXPECT_EQ(*map.Find(XString(cases[i].mKey)), i);
    }
    map.RemoveAt(XString("Res/A"));
    EXPECT_EQ(map.Find(XString("Res/A")), nullptr);
    EXPECT_EQ(*map.Find(XString("res/a")), 0);
}

// Static maps are destroyed after the allocator is gone; their nodes and table went with it.
TEST_F(XMapTest, MapOutlivingTheAllocatorLeavesItsNodesAlone)
{
    XMap<int, int> map;
    map.SetNumBuckets(8);
    map.Set(1, 10);
    MemoryDisposeAll();
    // Dispose must clear the table pointer and the count without touching memory that went with
    // the allocator. The destructor then runs on a map that is already empty.
    map.Dispose();
    EXPECT_EQ(map.mNodeBuckets, nullptr);
    EXPECT_EQ(map.GetCount(), 0);
}

// The fields fill 4 + 2 + 2 = 8 bytes with no gap, so equal keys have equal bytes and can be
// hashed as raw memory.
struct CellKey
{
    int32_t mRoom;
    int16_t mX;
    int16_t mY;
};

// Five bytes of fields are padded to eight for alignment, and the three spare bytes have no
// defined value.
struct PaddedKey
{
    int32_t mRoom;
    int8_t mX;
};

// Holds when the traits offer a Hash that can be called for K, so the assertions below can test a
// refused type without failing to compile.
template <typename K>
concept MapKey = requires(const K& key) { XMapKeyTraits<K>::Hash(key); };

static_assert(MapKey<CellKey>);
static_assert(!MapKey<PaddedKey>, "padding bytes would make equal keys hash apart");
static_assert(!MapKey<float>);

TEST_F(XMapTest, RecordKeysHashAndCompareByTheirBytes)
{
    XMap<CellKey, int> map;
    map.SetNumBuckets(64);
    // The first two keys hold the same numbers with the coordinates swapped, so a hash or
    // comparison that ignored field order would mix them up.
    CellKey keys[] = {{1, 2, 3}, {1, 3, 2}, {-1, 0, 0}};
    for (int i = 0; i < 3; i++)
    {
        map.Set(keys[i], i);
        EXPECT_EQ(map.GetBucketIndex(keys[i]), (int)(memcrc32(&keys[i], sizeof(CellKey), 0) & 63));
    }
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(*map.Find(keys[i]), i);
    // Differs from the first key in mRoom alone and must not match it.
    EXPECT_EQ(map.Find(CellKey{2, 2, 3}), nullptr);
}

}   // namespace
