/*
 * Checks the scalar helpers at the values where near-identical functions part ways: halves, signed
 * zeros, tolerance limits, integer wraparound and the ends of the power-of-two range. Most tests
 * walk a table of inputs and expected results. Exact comparison is used where the result is fully
 * determined, and a tolerance where trigonometry or a large angle costs precision.
 */
#include "math/Scalar.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{

TEST(Scalar, RoundingFamilies)
{
    struct Case
    {
        const char* mLabel;
        float mX;
        int mRoundToInt;
        float mRoundFloat;
        int mCeil;
        int mFloor;
        int mTrunc;
    } cases[] = {
        {"positive half rounds up", 2.5f, 3, 3.0f, 3, 2, 2},
        {"negative half rounds away from zero", -2.5f, -3, -2.0f, -2, -3, -2},
        {"small negative", -0.4f, 0, 0.0f, 0, -1, 0},
        {"minus a half", -0.5f, -1, 0.0f, 0, -1, 0},
        // x + 0.5 is exactly 1 - 2^-25: a float sum rounds to 1, the double sum does not.
        {"just below a half", 0.49999997f, 0, 1.0f, 1, 0, 0},
        {"whole number", 7.0f, 7, 7.0f, 7, 7, 7},
        {"large negative", -1234.75f, -1235, -1235.0f, -1234, -1235, -1234},
    };
    // The two rounders disagree on negative halves. RoundToInt goes away from zero, so -2.5 gives
    // -3; RoundFloat acts as the floor of x + 0.5, so -2.5 becomes the floor of -2.0, which is -2.
    // Do not swap one for the other.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(RoundToInt(c.mX), c.mRoundToInt);
        EXPECT_EQ(RoundFloat(c.mX), c.mRoundFloat);
        EXPECT_EQ(CeilToInt(c.mX), c.mCeil);
        EXPECT_EQ(FloorToInt(c.mX), c.mFloor);
        EXPECT_EQ(TruncToInt(c.mX), c.mTrunc);
    }
}

TEST(Scalar, ToleranceAndSign)
{
    struct Case
    {
        const char* mLabel;
        float mA;
        float mB;
        bool mApproxEqual;
    } approxCases[] = {
        {"within tolerance", 1.0f, 1.000009f, true},
        {"twice the tolerance apart", 0.0f, 0.00002f, false},
        {"exactly the tolerance apart is not equal", 0.0f, EPSILON, false},
        {"equal", -3.0f, -3.0f, true},
    };
    // The comparison is strict, so a difference of exactly EPSILON is already unequal. Both orders
    // are tried since the sign of the difference must not matter.
    for (const Case& c : approxCases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(FloatApproxEqual(c.mA, c.mB), c.mApproxEqual);
        EXPECT_EQ(FloatApproxEqual(c.mB, c.mA), c.mApproxEqual);
    }

    struct SignCase
    {
        float mX;
        float mSign;
    } signCases[] = {{0.0f, 1.0f}, {-0.5f, -1.0f}, {0.000009f, 1.0f}, {-0.000009f, 1.0f}, {3.0f, 1.0f}, {-7.0f, -1.0f}};
    // Values within the tolerance of zero count as positive, even negative ones: -0.000009 gives
    // 1, and -0.5 gives -1. The result is thus never 0 in these cases.
    for (const SignCase& c : signCases)
    {
        SCOPED_TRACE(c.mX);
        EXPECT_EQ(SignNonZero(c.mX), c.mSign);
    }
}

TEST(Scalar, InterpolationWrapsIntegers)
{
    EXPECT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // The step, not the final sum, is rounded: 10 * 0.25 = 2.5 becomes 3. Downward the step -2.5
    // becomes -3, so 10 goes to 7.
    EXPECT_EQ(LerpInt(0, 10, 0.25f), 3);        // 2.5 away from zero
    EXPECT_EQ(LerpInt(10, 0, 0.25f), 7);        // -2.5 away from zero
    EXPECT_EQ(InverseLerpInt(0, 4, 1), 0.25f);
    EXPECT_EQ(InverseLerpInt(-4, 4, 0), 0.5f);
    // The differences wrap as 32-bit two's complement instead of overflowing.
    EXPECT_EQ(LerpInt(INT_MIN, INT_MAX, 0.0f), INT_MIN);
    // INT_MIN - INT_MAX wraps to 1 in both the numerator and the denominator, and 1 / 1 is 1.
    EXPECT_EQ(InverseLerpInt(INT_MAX, INT_MIN, INT_MIN), 1.0f);
}

TEST(Scalar, WrapAngleStaysInOneTurn)
{
    struct Case
    {
        const char* mLabel;
        float mAngle;
        float mExpected;
    } cases[] = {
        {"minus a quarter turn", -HALF_PI, 4.712389f},
        {"a full turn", TWO_PI, 0.0f},
        {"zero", 0.0f, 0.0f},
        {"past one turn", 7.0f, 7.0f - TWO_PI},
        {"several turns back", -3.0f * TWO_PI - 1.0f, TWO_PI - 1.0f},
        // r + TWO_PI rounds to TWO_PI itself here; that is the angle 0.
        {"tiny negative", -1e-8f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        float wrapped = WrapAngle(c.mAngle);
        // The tolerance covers the input itself: near -19.85 neighbouring floats are about 2e-6
        // apart, so the angle is already rounded before it is wrapped.
        EXPECT_NEAR(wrapped, c.mExpected, 2e-6f);
        EXPECT_GE(wrapped, 0.0f);
        // A full turn is excluded, so one angle has one representation and 0 and TWO_PI cannot
        // both come back.
        EXPECT_LT(wrapped, TWO_PI);
    }
}

TEST(Scalar, DegreesAndRadians)
{
    EXPECT_FLOAT_EQ(DegToRad(180.0f), PI);
    EXPECT_FLOAT_EQ(RadToDeg(HALF_PI), 90.0f);
    EXPECT_FLOAT_EQ(RadToDeg(DegToRad(37.0f)), 37.0f);
    float s, c;
    SinCos(HALF_PI, &s, &c);
    EXPECT_FLOAT_EQ(s, 1.0f);
    // HALF_PI as a float is not exactly a quarter turn, so the cosine is a tiny nonzero number. A
    // comparison in units of last place would fail against 0, hence the absolute bound.
    EXPECT_NEAR(c, 0.0f, 1e-7f);
}

TEST(Scalar, ComputedConstantsAreTheNearestFloats)
{
    EXPECT_EQ(SQRT2, std::sqrt(2.0f));
    EXPECT_EQ(INV_SQRT2, 1.0f / std::sqrt(2.0f));
    EXPECT_EQ(TWO_PI, (float)(2.0 * M_PI));
    EXPECT_EQ(HALF_PI, (float)(M_PI / 2.0));
}

TEST(Scalar, PowersOfTwo)
{
    struct Case
    {
        uint32_t mN;
        int mLog;
        uint32_t mFloor;
        bool mIsPower;
    } cases[] = {
        {1, 0, 1, true},         {2, 1, 2, true},         {3, 1, 2, false},
        {1024, 10, 1024, true},  {1025, 10, 1024, false}, {0x80000000u, 31, 0x80000000u, true},
        {0xFFFFFFFFu, 31, 0x80000000u, false},
    };
    // The three answers must agree: for 1025 the highest set bit is 10, the floor is 2^10 = 1024,
    // and 1025 differs from it, so it is no power of two.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mN);
        EXPECT_EQ(LogBase2(c.mN), c.mLog);
        EXPECT_EQ(FloorPowerOf2(c.mN), c.mFloor);
        EXPECT_EQ(IsPowerOf2(c.mN), c.mIsPower);
    }
    // Zero has no highest bit, so it needs its own answer here; LogBase2 asserts on it instead.
    EXPECT_EQ(FloorPowerOf2(0), 0u);
    EXPECT_FALSE(IsPowerOf2(0));

    struct CeilingCase
    {
        int mN;
        int mCeiling;
    } ceilingCases[] = {{0, 0}, {1, 1}, {3, 4}, {1024, 1024}, {1025, 2048}, {0x40000000, 0x40000000}};
    // This one takes and returns int, so 0x40000000 is the largest power it can answer.
    for (const CeilingCase& c : ceilingCases)
    {
        SCOPED_TRACE(c.mN);
        EXPECT_EQ(CeilingPowerOf2(c.mN), c.mCeiling);
    }

    EXPECT_EQ(PowerOf2(0), 1u);
    EXPECT_EQ(PowerOf2(31), 0x80000000u);
    // The exponent counts modulo 32: 33 acts as 1, and -1 acts as 31.
    EXPECT_EQ(PowerOf2(33), 2u);
    EXPECT_EQ(PowerOf2(-1), 0x80000000u);
}

TEST(Scalar, PowerOfTwoAssertions)
{
    EXPECT_XASSERT(LogBase2(0), "n > 0");
    EXPECT_XASSERT(CeilingPowerOf2(-1), "(n & 0x80000000) == 0");
    // 2^31 is no int: the answer used to wrap to INT_MIN.
    EXPECT_XASSERT(CeilingPowerOf2(0x40000001), "n <= 0x40000000");
}

TEST(Scalar, FloatBitsRoundTrip)
{
    EXPECT_EQ(FloatToDword(1.0f), 0x3F800000u);
    EXPECT_EQ(DwordToFloat(0xBF800000u), -1.0f);
    EXPECT_EQ(FloatToDword(-0.0f), 0x80000000u);
    // Compared as bits because a NaN is unequal to itself as a float.
    EXPECT_EQ(FloatToDword(DwordToFloat(0x7FC00001u)), 0x7FC00001u);    // a NaN keeps its payload
}

TEST(Scalar, ClampsAndExtremes)
{
    struct Case
    {
        const char* mLabel;
        float mX, mMin, mMax, mExpected;
    } cases[] = {
        {"above", 5.0f, 0.0f, 1.0f, 1.0f},
        {"below", -1.0f, 0.0f, 1.0f, 0.0f},
        {"inside", 0.5f, 0.0f, 1.0f, 0.5f},
        {"empty range", 3.0f, 2.0f, 2.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(Clamp(c.mX, c.mMin, c.mMax), c.mExpected);
    }
    EXPECT_EQ(Clamp01(2.0f), 1.0f);
    // Reversed bounds assert here, while ClampInt accepts them silently.
    EXPECT_XASSERT(Clamp(0.5f, 1.0f, 0.0f), "min <= max");

    EXPECT_EQ(ClampInt(5, 0, 3), 3);
    EXPECT_EQ(ClampInt(-1, 0, 3), 0);
    EXPECT_EQ(ClampInt(2, 3, 0), 3);            // reversed bounds: no assertion, min wins
    EXPECT_EQ(MinInt(-2, 4), -2);
    EXPECT_EQ(MaxInt(-2, 4), 4);
    // On a tie both answer b, which tells 0 from -0.
    EXPECT_TRUE(std::signbit(MinFloat(0.0f, -0.0f)));
    EXPECT_TRUE(std::signbit(MaxFloat(0.0f, -0.0f)));
    // -0 and 0 compare equal, so neither is smaller and the second argument, plain 0, is returned.
    EXPECT_FALSE(std::signbit(MinFloat(-0.0f, 0.0f)));
    EXPECT_EQ(MinFloat(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(MaxFloat(1.0f, 2.0f), 2.0f);
}

} // namespace
