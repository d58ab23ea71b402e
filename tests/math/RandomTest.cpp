/*
 * Runs the engine's random functions beside std::mt19937 generators seeded alike and demands equal
 * results draw for draw. Since both sides advance together, a helper that took one draw too many
 * or too few would upset the comparisons after it, so the tests pin down draw counts and order as
 * well as values. The shuffles draw from gRandom, which their fixture reseeds before a test. The
 * linear congruential generator has no such oracle and is checked against its own arithmetic.
 */
#include "math/Random.h"

#include "RandomOracle.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

TEST(Random, FreshGeneratorSeedsItselfWithTheDefault)
{
    // Left unseeded on purpose. The first draw seeds it as a default-constructed std::mt19937 is
    // seeded, which is why later tests can pair the two without seeding either.
    Random r;
    EXPECT_EQ(r.mIndex, RANDOM_INDEX_UNSEEDED);
    EXPECT_EQ(RandomNext(&r), 3499211612u);
    EXPECT_EQ(RandomNext(&r), 581869302u);
    EXPECT_EQ(RandomNext(&r), 3890346734u);
    EXPECT_EQ(r.mIndex, 3u);
}

TEST(Random, MatchesTheReferenceTwisterAcrossTwists)
{
    const uint32_t seeds[] = {5489, 0, 1, 12345, 0xFFFFFFFFu};
    for (uint32_t seed : seeds)
    {
        SCOPED_TRACE(seed);
        Random r;
        RandomSeed(&r, seed);
        EXPECT_EQ(r.mIndex, (uint32_t)RANDOM_STATE_WORDS);
        std::mt19937 oracle(seed);
        // Seeding leaves the index at the end of the state, so the state is refilled at draws 0,
        // N, 2N and 3N, and the last five draws read the fourth block.
        for (int i = 0; i < 3 * RANDOM_STATE_WORDS + 5; i++)
            ASSERT_EQ(RandomNext(&r), oracle()) << "draw " << i;
    }
}

TEST(Random, IntegersAreRemaindersOfOneDraw)
{
    const int bounds[] = {1, 2, 7, 100, INT_MAX};
    for (int bound : bounds)
    {
        SCOPED_TRACE(bound);
        Random r;
        std::mt19937 oracle;
        for (int i = 0; i < 200; i++)
            ASSERT_EQ(RandomInt(&r, bound), (int)(oracle() % (uint32_t)bound));
    }

    struct Range
    {
        int mMin, mMax;
    } ranges[] = {{5, 5}, {-10, 10}, {270, 430}, {INT_MIN, INT_MAX}, {-2000000000, 2000000000}, {INT_MAX - 1, INT_MAX}};
    for (const Range& range : ranges)
    {
        SCOPED_TRACE(testing::Message() << range.mMin << ".." << range.mMax);
        Random r;
        std::mt19937 oracle;
        // 64 bits are needed: INT_MIN..INT_MAX spans 2^32 values. For -10..10 the span is 21, so a
        // draw of 25 leaves 4 and gives -6.
        int64_t span = (int64_t)range.mMax - range.mMin + 1;
        for (int i = 0; i < 200; i++)
        {
            int value = RandomIntRange(&r, range.mMin, range.mMax);
            ASSERT_EQ(value, range.mMin + (int64_t)(oracle() % span));
        }
    }
}

TEST(Random, IntegerAssertions)
{
    Random r;
    EXPECT_XASSERT(RandomInt(&r, 0), "maxPlusOne > 0");
    EXPECT_XASSERT(RandomInt(&r, -5), "maxPlusOne > 0");
    EXPECT_XASSERT(RandomIntRange(&r, 3, 2), "min <= max");
}

TEST(Random, FloatsUseTheLow23Bits)
{
    // The default seed's first draw is 3499211612, whose low 23 bits are 1162076; divided by
    // 8388608 that is 0.13853.
    Random first;
    EXPECT_FLOAT_EQ(RandomFloat01(&first), 0.13853025f);

    Random r;
    std::mt19937 oracle;
    for (int i = 0; i < 2000; i++)
    {
        float f = RandomFloat01(&r);
        ASSERT_EQ(f, OracleFloat01(oracle));
        ASSERT_LT(f, 1.0f);
    }
    RandomSeed(&r, 99);
    oracle.seed(99);
    for (int i = 0; i < 50; i++)
    {
        float unit = OracleFloat01(oracle);
        ASSERT_EQ(RandomFloat(&r, 8.0f), unit * 8.0f);
        unit = OracleFloat01(oracle);
        ASSERT_EQ(RandomFloatRange(&r, -2.0f, 6.0f), -2.0f + unit * 8.0f);
    }
}

// The state whose next LCG value is `value`: the multiplier is odd, so it has an inverse modulo 2^32.
uint32_t LcgStateBefore(uint32_t value)
{
    // Newton's iteration in wrapping arithmetic. An odd number is its own inverse modulo 8, so 3
    // bits are right at the start and the count doubles per round, passing 32 bits by the fourth.
    uint32_t inverse = 1103515245u;
    for (int i = 0; i < 5; i++)
        inverse *= 2u - 1103515245u * inverse;
    return (value - 12345u) * inverse;
}

TEST(Random, LinearCongruential)
{
    RandomLcg lcg = RandomLcgSeed(1);
    EXPECT_EQ(lcg.mState, 1u);
    EXPECT_EQ(RandomLcgNext(&lcg), 1103527590u);
    EXPECT_EQ(lcg.mState, 1103527590u);
    lcg = RandomLcgSeed(0xFFFFFFFFu);
    EXPECT_EQ(RandomLcgNext(&lcg), (uint32_t)(0xFFFFFFFFull * 1103515245ull + 12345ull));

    // Low 23 bits all zero give exactly 0; all ones the largest float below 1.
    lcg = RandomLcgSeed(LcgStateBefore(0x12800000u));
    EXPECT_EQ(RandomLcgFloat01(&lcg), 0.0f);
    lcg = RandomLcgSeed(LcgStateBefore(0x007FFFFFu));
    EXPECT_EQ(RandomLcgFloat01(&lcg), 1.0f - 1.0f / 8388608.0f);
}

TEST(Random, GeometricDraws)
{
    // Both start from the default seed and must make the same calls for draws, so twin repeats the
    // disc point below just to stay in step.
    Random r, twin;
    Vec2 center = {10, -5};
    for (int i = 0; i < 500; i++)
    {
        Vec2 p = RandomPointInDisc(&r, center, 3.0f);
        ASSERT_LE(Dist(p, center), 3.0f * 1.000001f);
        RandomPointInDisc(&twin, center, 3.0f);
        // NormSafe's bias leaves points near the centre a little short of unit length.
        ASSERT_EQ(RandomUnitVec2(&r), NormSafe(RandomPointInDisc(&twin, Vec2{0, 0}, 1.0f)));
    }

    BBox box = {Vec3{-1, 2, 10}, Vec3{1, 6, 11}};
    RandomSeed(&r, 7);
    std::mt19937 oracle(7);
    Vec3 v = RandomVec3InBox(&r, box);
    // Separate statements fix the order x, y, z; as function arguments the draws could be
    // evaluated in any order.
    float fx = OracleFloat01(oracle);
    float fy = OracleFloat01(oracle);
    float fz = OracleFloat01(oracle);
    EXPECT_EQ(v, Vec3Make(-1 + fx * 2, 2 + fy * 4, 10 + fz));
}

class RandomShuffle : public GRandomOracleTest<2024>
{
};

TEST_F(RandomShuffle, ShortArraysDrawNothing)
{
    int values[] = {42};
    ShuffleInts(values, 0);
    ShuffleInts(values, 1);
    Vec2 items[] = {{1, 2}};
    ShuffleVec2s(items, 1);
    EXPECT_EQ(values[0], 42);
    // Equal first draws prove that the three calls above left the generator untouched.
    EXPECT_EQ(RandomNext(&gRandom), mOracle());
}

TEST_F(RandomShuffle, SwapsWithAnEntryAtOrAfterEach)
{
    std::vector<int> values(20), expected(20);
    for (int i = 0; i < 20; i++)
        values[i] = expected[i] = i * 3;
    ShuffleInts(values.data(), 20);
    // The last entry has no partner left, so 20 entries take 19 draws. The second shuffle
    // continues the same oracle and would fail if that count were off.
    for (int i = 0; i < 19; i++)
        std::swap(expected[i], expected[i + mOracle() % (uint32_t)(20 - i)]);
    EXPECT_EQ(values, expected);

    Vec2 items[5] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    Vec2 expectedItems[5] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    ShuffleVec2s(items, 5);
    for (int i = 0; i < 4; i++)
        std::swap(expectedItems[i], expectedItems[i + mOracle() % (uint32_t)(5 - i)]);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(items[i], expectedItems[i]);
}

} // namespace
