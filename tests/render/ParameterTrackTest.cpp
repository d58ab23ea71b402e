/*
 * Checks the scalar tracks that drive particle parameters, the hashed random input they take, and
 * the simplex noise helpers. The track tests share no state: keys sit in a local vector, a track
 * points at them, and EvalScalarTrack gets time, loop count and random input as arguments. The
 * noise tests do share gRandom, which fills the permutation table, so they seed it before each
 * build.
 */
#include "render/ParameterTrack.h"

#include "math/Random.h"
#include "math/XCurve.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

ParamRange Key(float min, float max, float t, int curve = XCURVE_LINEAR)
{
    return ParamRange{min, max, t, curve};
}

// The track borrows the vector's storage, so the keys must outlive it and must not grow while it
// is in use.
DefScalarTrack Track(std::vector<ParamRange>& keys, int distribution = TRACK_DISTRIBUTION_UNIFORM)
{
    return DefScalarTrack{keys.data(), (int32_t)keys.size(), distribution, 0.0f, true, false};
}

TEST(ParameterTrack, RandomUnitTakesTheLow23Bits)
{
    EXPECT_EQ(ParticleRandomUnit(0), 0.0f);
    EXPECT_LT(ParticleRandomUnit(0x7FFFFF), 1.0f);
    // 0x7FFFFF is 2^23 - 1, and divided by 2^23 it gives 1 - 2^-23, which a float holds exactly;
    // hence the exact comparison and a range that stops short of 1.
    EXPECT_EQ(ParticleRandomUnit(0x7FFFFF), 1.0f - std::ldexp(1.0f, -23));
    EXPECT_EQ(ParticleRandomUnit(0x400000), 0.5f);
    EXPECT_EQ(ParticleRandomUnit(0xFFC00000u | 0x400000), 0.5f) << "bits above 23 never matter";
}

// Thomas Wang's hash, computed apart from the engine.
TEST(ParameterTrack, HashVectors)
{
    struct Case
    {
        uint32_t mIn;
        uint32_t mOut;
    } cases[] = {
        {0x00000000u, 0xCAA3CAA3u}, {0x00000001u, 0x12D60BF6u}, {0x7FFFFFFFu, 0x7827B96Au},
        {0xFFFFFFFFu, 0xBD55FC18u}, {0x12345678u, 0xC7E424BAu}, {0xDEADBEEFu, 0x92DA7565u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParticleRandomHash(c.mIn), c.mOut) << std::hex << c.mIn;
}

TEST(ParameterTrack, OneKeyAnswersItsValueAtEveryTime)
{
    std::vector<ParamRange> keys = {Key(100.0f, 100.0f, 0.0f)};
    DefScalarTrack track = Track(keys);
    for (float time : {0.0f, 0.3f, 0.99f, 1.5f})
        EXPECT_EQ(EvalScalarTrack(&track, time, 0, 0.7f), 100.0f) << time;
}

// Keys at 0.2 and 0.6: before, between and after them.
TEST(ParameterTrack, KeysJoinedByTheLaterKeysCurveAndClampedOutside)
{
    std::vector<ParamRange> keys = {Key(10.0f, 10.0f, 0.2f), Key(30.0f, 30.0f, 0.6f, XCURVE_LINEAR),
                                    Key(0.0f, 0.0f, 1.0f, XCURVE_CONSTANT)};
    // Time 0.3 lies (0.3 - 0.2) / 0.4 = 0.25 into the first segment, so the value is 10 + 0.25 ×
    // 20 = 15. From 0.6 on the third key's constant curve holds 30, even at exactly 1.0; only past
    // that key does its own 0 appear.
    DefScalarTrack track = Track(keys);
    struct Case
    {
        float mTime;
        float mValue;
    } cases[] = {{0.0f, 10.0f}, {0.2f, 10.0f}, {0.3f, 15.0f}, {0.5f, 25.0f}, {0.6f, 30.0f},
                 {0.8f, 30.0f}, {1.0f, 30.0f}, {1.2f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(EvalScalarTrack(&track, c.mTime, 0, 0.0f), c.mValue, 1e-5f) << c.mTime;

    std::vector<ParamRange> two = {Key(4.0f, 4.0f, 0.0f), Key(8.0f, 8.0f, 1.0f)};
    DefScalarTrack linear = Track(two);
    EXPECT_FLOAT_EQ(EvalScalarTrack(&linear, 0.25f, 0, 0.5f), 5.0f) << "a quarter of the way";
}

// One random input picks the same relative place in every key's range.
TEST(ParameterTrack, OneRandomInputForEveryKey)
{
    std::vector<ParamRange> keys = {Key(0.0f, 10.0f, 0.0f), Key(100.0f, 200.0f, 1.0f)};
    // An input of 0.25 picks 0 + 0.25 × 10 = 2.5 in the first range and 100 + 0.25 × 100 = 125 in
    // the second, and the halfway time blends those two picks to 63.75.
    DefScalarTrack track = Track(keys);
    EXPECT_FLOAT_EQ(EvalScalarTrack(&track, 0.0f, 0, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(EvalScalarTrack(&track, 1.0f, 0, 0.25f), 125.0f);
    EXPECT_FLOAT_EQ(EvalScalarTrack(&track, 0.5f, 0, 0.25f), (2.5f + 125.0f) / 2.0f);
}

TEST(ParameterTrack, DistributionsShapeTheRandomInput)
{
    // Over the range 0 to 1 the answer is the shaped input itself, so each distribution can be
    // compared directly with its curve.
    ParamRange range = Key(0.0f, 1.0f, 0.0f);
    struct Case
    {
        int mDistribution;
        int mCurve;
    } cases[] = {
        {TRACK_DISTRIBUTION_UNIFORM, XCURVE_LINEAR},       {TRACK_DISTRIBUTION_LOW, XCURVE_EASE_OUT},
        {TRACK_DISTRIBUTION_MID, XCURVE_FAST_IN_OUT},      {TRACK_DISTRIBUTION_HIGH, XCURVE_EASE_IN},
        {TRACK_DISTRIBUTION_LOW_AND_HIGH, XCURVE_EASE_IN_OUT},
    };
    for (const Case& c : cases)
    {
        for (float x : {0.1f, 0.3f, 0.8f})
            EXPECT_EQ(TrackScalarRangeValue(&range, x, c.mDistribution), XCurveEvalNormal(x, 0.0f, 1.0f, c.mCurve))
                << c.mDistribution << " at " << x;
    }
    EXPECT_XASSERT(TrackScalarRangeValue(&range, 0.5f, 5), "TrackDistributionIsValid");
    EXPECT_FALSE(TrackDistributionIsValid(-1));
}

TEST(ParameterTrack, PlayOnceAndHoldAnswersTheLastKeyFromTheFirstLoop)
{
    std::vector<ParamRange> keys = {Key(0.0f, 0.0f, 0.0f), Key(50.0f, 50.0f, 1.0f)};
    DefScalarTrack track = Track(keys);
    track.playOnceAndHold = true;
    EXPECT_FLOAT_EQ(EvalScalarTrack(&track, 0.5f, 0, 0.0f), 25.0f) << "the first life runs normally";
    // The third argument counts loops: from 1 on the time no longer matters and the last key's 50
    // is given, where the same call without hold gives 5.
    EXPECT_FLOAT_EQ(EvalScalarTrack(&track, 0.1f, 1, 0.0f), 50.0f);
    EXPECT_FLOAT_EQ(EvalScalarTrack(&track, 0.9f, 7, 0.0f), 50.0f);
    track.playOnceAndHold = false;
    EXPECT_FLOAT_EQ(EvalScalarTrack(&track, 0.1f, 1, 0.0f), 5.0f);
}

TEST(ParameterTrack, ATrackWithoutKeysIsRefused)
{
    DefScalarTrack track = {nullptr, 0, 0, 0.0f, true, false};
    EXPECT_XASSERT(EvalScalarTrack(&track, 0.5f, 0, 0.5f), "pCount > 0");
}

TEST(ParameterTrack, FastFloorRoundsDown)
{
    // The negative inputs tell a floor from a cast: -0.5 must go to -1, where truncation would
    // give 0, while the whole number -1.0 stays put.
    struct Case
    {
        float mIn;
        int mOut;
    } cases[] = {{0.0f, 0}, {0.5f, 0}, {1.0f, 1}, {-0.5f, -1}, {-1.0f, -1}, {-1.5f, -2}, {7.99f, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(FastFloor(c.mIn), c.mOut) << c.mIn;
    EXPECT_EQ(SimplexGradDot(Vec3{-1.0f, 1.0f, 5.0f}, 2.0f, 3.0f), 1.0f) << "z is not read";
}

// The table from a fixed seed is the engine shuffle of 0..255, written twice.
TEST(ParameterTrack, SimplexTableIsTheShuffleOfAFixedSeed)
{
    RandomSeed(&gRandom, 1234);
    SimplexNoiseTable table;
    SimplexNoiseInit(&table);
    // Seeding again rewinds the generator, so ShuffleInts draws what the table's build drew; an
    // extra draw in either would part them.
    RandomSeed(&gRandom, 1234);
    int shuffled[256];
    for (int i = 0; i < 256; i++)
        shuffled[i] = i;
    ShuffleInts(shuffled, 256);
    for (int i = 0; i < 512; i++)
    {
        ASSERT_EQ(table.perm[i], shuffled[i & 255]) << i;
        ASSERT_EQ(table.permMod12[i], shuffled[i & 255] % 12) << i;
    }
    // Matching the shuffle would not show a value lost or doubled in both; the sorted copy must be
    // exactly 0 to 255.
    std::vector<int> sorted(shuffled, shuffled + 256);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(sorted[i], i);
    EXPECT_EQ(table.perm[0], 47) << "MT19937 from seed 1234, as a separate implementation draws it";
    EXPECT_EQ(table.perm[7], 5);
}

// Values computed apart from the engine (double precision) over the same table.
TEST(ParameterTrack, SimplexValuesOverATableFromAFixedSeed)
{
    RandomSeed(&gRandom, 1234);
    SimplexNoiseTable table;
    SimplexNoiseInit(&table);
    struct Case
    {
        Vec2 mPoint;
        float mValue;
    } cases[] = {
        {{0.5f, 0.25f}, 0.087145f},  {{1.75f, -3.5f}, 0.060802f},  {{10.1f, 20.7f}, 0.227493f},
        {{-7.3f, 2.2f}, -0.022510f}, {{100.5f, 0.01f}, 0.458075f}, {{3.0f, 3.0f}, 0.801211f},
        {{0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SimplexNoise2D(&table, c.mPoint), c.mValue, 2e-5f) << c.mPoint.x << ", " << c.mPoint.y;

    // Smooth and bounded: neighbours a hundredth apart differ little, and nothing leaves [-1, 1].
    for (int i = 0; i < 2000; i++)
    {
        // x runs from -30 to about 44 and y from -5 to 5.56, so points on both sides of zero are
        // sampled.
        Vec2 p = {(float)i * 0.037f - 30.0f, (float)(i % 97) * 0.11f - 5.0f};
        float value = SimplexNoise2D(&table, p);
        ASSERT_LE(std::fabs(value), 1.0f) << i;
        ASSERT_LT(std::fabs(SimplexNoise2D(&table, Vec2{p.x + 0.01f, p.y}) - value), 0.1f) << i;
    }
}

} // namespace
