/*
 * Compares the random helpers with a second generator that must stay in step with the engine's
 * own. A helper that took one draw too many or too few would shift the later comparisons, so the
 * number and order of draws are tested along with the values.
 */
#include "math/Rand.h"

#include "RandomOracle.h"

#include <gtest/gtest.h>

namespace
{

class Rand : public GRandomOracleTest<777>
{
};

TEST_F(Rand, PercentTakesOneDrawBelowTheThreshold)
{
    // Even 0 and 100, whose answers are certain, must use up a draw.
    const int percents[] = {-5, 0, 1, 50, 99, 100, 150};
    for (int percent : percents)
    {
        SCOPED_TRACE(percent);
        for (int i = 0; i < 300; i++)
            ASSERT_EQ(RandPercent(percent), (int)(mOracle() % 100) < percent);
    }
}

TEST_F(Rand, HelpersDrawFromTheEngineGenerator)
{
    for (int i = 0; i < 50; i++)
    {
        ASSERT_EQ(RandInt(7), (int)(mOracle() % 7));
        // Both ends count: −3 to 3 is seven values, hence the modulus 7.
        ASSERT_EQ(RandIntRange(-3, 3), -3 + (int)(mOracle() % 7));
        ASSERT_EQ(RandFloat01(), OracleFloat01());
        ASSERT_EQ(RandFloat(4.0f), OracleFloat01() * 4.0f);
        ASSERT_EQ(RandFloatRange(1.0f, 3.0f), 1.0f + OracleFloat01() * 2.0f);
    }
}

TEST_F(Rand, RangeReachesBothEnds)
{
    bool sawMin = false, sawMax = false;
    // There are 161 possible values, so missing one end in 5000 draws is practically impossible.
    for (int i = 0; i < 5000 && !(sawMin && sawMax); i++)
    {
        int value = RandIntRange(270, 430);
        ASSERT_GE(value, 270);
        ASSERT_LE(value, 430);
        sawMin |= value == 270;
        sawMax |= value == 430;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST_F(Rand, UnitVectors)
{
    for (int i = 0; i < 500; i++)
    {
        ASSERT_NEAR(Len(RandUnitVec2()), 1.0f, 1e-2f);
        Vec3 flat = RandUnitVec3XZ();
        ASSERT_EQ(flat.y, 0.0f);
        ASSERT_NEAR(Len(flat), 1.0f, 1e-6f);
        ASSERT_NEAR(Len(RandUnitVec3()), 1.0f, 1e-6f);
    }
    // The first accepted point is normalised: x from the first draw, z from the second.
    RandomSeed(&gRandom, 5);
    // The loop above drew without the oracle, so both generators restart from the same seed.
    mOracle.seed(5);
    Vec3 v = RandUnitVec3XZ();
    Vec3 expected;
    // Points outside the unit circle are rejected at a cost of two draws. Braces evaluate left to
    // right, which puts x first.
    do
        expected = Vec3{-1 + OracleFloat01() * 2, 0, -1 + OracleFloat01() * 2};
    while (SqrLen(expected) > 1.0f);
    EXPECT_EQ(v, Norm(expected));
}

} // namespace
