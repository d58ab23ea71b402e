/*
 * Checks the easing curves that carry a value from start to end over a time interval. Most tests
 * go through XCurveEvalFloat, which settles times at or beyond the ends itself and uses the
 * curve's shape only in between. One group of types ends on the end value, the other makes a round
 * trip and ends back on the start value. Two further types need a sharpness argument and are
 * reached through separate functions.
 */
#include "math/XCurve.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace
{

// The gaps are deliberate: 14 and 15 are the parametric curves, which the plain functions refuse,
// and 8 is no valid type.
const int VALID_TYPES[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 16, 17};
// Types that are back at the start value when the interval ends.
const int ROUND_TRIP_TYPES[] = {9, 10, 11, 12, 13, 16, 17};

bool IsRoundTrip(int type)
{
    for (int roundTrip : ROUND_TRIP_TYPES)
        if (type == roundTrip)
            return true;
    return false;
}

TEST(XCurve, TypeNames)
{
    // The list is shorter than the table, so the remaining entries are null and stand for types
    // whose name must come out empty.
    const char* expected[XCURVE_TYPE_COUNT] = {"Constant", "Linear", "EaseIn", "EaseOut", "EaseInOut", "", "FastInOut"};
    for (int type = 0; type < XCURVE_TYPE_COUNT; type++)
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(std::string(EnumTableGetName(gXCurveTypeNames, type)), expected[type] ? expected[type] : "");
    }
    // The lookup ignores case: the table spells this name "EaseInOut".
    const EnumTableEntry* pEntry = EnumTableFindName(gXCurveTypeNames, "easeinout");
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->mValue, XCURVE_EASE_IN_OUT);
    EXPECT_EQ(EnumTableFindName(gXCurveTypeNames, "Sine"), nullptr);
}

TEST(XCurve, MiddleValueOfEveryType)
{
    // Halfway, type 2 has covered 1 - 0.5 * 0.5 = 0.75 of the way and type 3 has covered 0.25. The
    // last row works out to 1 - 0.1975, or about 80.2.
    struct Case
    {
        int mType;
        float mExpected;
    } cases[] = {
        {0, 0},   {1, 50},  {2, 75},  {3, 25},  {4, 50}, {5, 50},
        {6, 50},  {7, 50},  {9, 100}, {10, 100}, {11, 100},
        {12, 0},  {13, 0},  {16, 100},
        {17, 100 * (1 - (0.4f / 0.9f) * (0.4f / 0.9f))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mType);
        EXPECT_NEAR(XCurveEvalFloat(0, 10, 5, 0, 100, c.mType), c.mExpected, 1e-4f);
    }
    // A quarter of the way: "EaseIn" is fast at the start, "EaseOut" slow.
    EXPECT_FLOAT_EQ(XCurveEvalFloat(0, 4, 1, 0, 16, XCURVE_EASE_IN), 7.0f);
    EXPECT_FLOAT_EQ(XCurveEvalFloat(0, 4, 1, 0, 16, XCURVE_EASE_OUT), 1.0f);
    EXPECT_FLOAT_EQ(XCurveEvalFloat(0, 4, 1, 0, 16, XCURVE_SMOOTH_STEP), 2.5f);
}

TEST(XCurve, EndsOfTheInterval)
{
    for (int type : VALID_TYPES)
    {
        SCOPED_TRACE(type);
        float atEnd = IsRoundTrip(type) ? 10.0f : 30.0f;
        EXPECT_EQ(XCurveEvalFloat(100, 200, 50, 10, 30, type), 10.0f);         // before the start
        EXPECT_EQ(XCurveEvalFloat(100, 200, 100, 10, 30, type), 10.0f);
        EXPECT_EQ(XCurveEvalFloat(100, 200, 200, 10, 30, type), atEnd);
        EXPECT_EQ(XCurveEvalFloat(100, 200, 250, 10, 30, type), atEnd);
        // A countdown from 30 steps to 0.
        EXPECT_EQ(XCurveEvalFloat(30, 0, 0, 10, 30, type), atEnd);
        // When time runs down from 30, a time of 40 lies before the start, so the test for the
        // ends has to follow the direction of the interval.
        EXPECT_EQ(XCurveEvalFloat(30, 0, 40, 10, 30, type), 10.0f);
    }
    // The constant curve holds the start value through the last step before the end and jumps to
    // the end value at the end itself.
    for (int time = 0; time < 10; time++)
        EXPECT_EQ(XCurveEvalFloat(0, 10, time, 1, 2, XCURVE_CONSTANT), 1.0f);
}

TEST(XCurve, RoundTripShapes)
{
    // The pulse reaches the end value after a tenth of the interval.
    EXPECT_NEAR(XCurveEvalFloat(0, 100, 10, 5, 9, XCURVE_PULSE), 9.0f, 1e-5f);
    EXPECT_NEAR(XCurveEvalFloat(0, 100, 25, 5, 9, XCURVE_SINE), 9.0f, 1e-5f);
    EXPECT_NEAR(XCurveEvalFloat(0, 100, 75, 5, 9, XCURVE_SINE), 1.0f, 1e-5f);    // 2·start − end
    // The parabola is 4t(1 - t), here 4 * 0.25 * 0.75. The triangle stands at 0.5 a quarter of the
    // way in: easing out squares it to 0.25, easing in gives 1 - 0.25.
    EXPECT_NEAR(XCurveEvalFloat(0, 100, 25, 0, 1, XCURVE_PARABOLA), 0.75f, 1e-6f);
    EXPECT_NEAR(XCurveEvalFloat(0, 100, 25, 0, 1, XCURVE_TRIANGLE_EASE_OUT), 0.25f, 1e-6f);
    EXPECT_NEAR(XCurveEvalFloat(0, 100, 25, 0, 1, XCURVE_TRIANGLE_EASE_IN), 0.75f, 1e-6f);
}

TEST(XCurve, OtherForms)
{
    EXPECT_EQ(XCurveEvalInt(0, 4, 1, 0, 10, XCURVE_LINEAR), 3);       // 2.5 away from zero
    EXPECT_EQ(XCurveEvalInt(0, 4, 3, 0, -10, XCURVE_LINEAR), -8);     // -7.5 away from zero
    EXPECT_EQ(XCurveEvalInt(150, 0, 75, 0, 255, XCURVE_LINEAR), 128);
    // Each component runs separately, also downwards: y is 10 + 0.75 * (10 - 20 - 10) = -5.
    Vec2 v2 = XCurveEvalVec2(0, 10, 5, Vec2{0, 10}, Vec2{100, -10}, XCURVE_EASE_IN);
    EXPECT_FLOAT_EQ(v2.x, 75.0f);
    EXPECT_FLOAT_EQ(v2.y, -5.0f);
    Vec3 v3;
    XCurveEvalVec3(&v3, 0, 10, 5, Vec3{0, 10, 1}, Vec3{100, -10, 1}, XCURVE_EASE_OUT);
    EXPECT_EQ(v3, Vec3Make(25, 5, 1));
    EXPECT_FLOAT_EQ(XCurveEvalFloatTimeF(0.0f, 2.0f, 0.5f, 0, 100, XCURVE_EASE_IN), 43.75f);
    // A time past the end gives the start value again, since the parabola is a round trip.
    EXPECT_EQ(XCurveEvalFloatTimeF(1.0f, 2.0f, 5.0f, 0, 100, XCURVE_PARABOLA), 0.0f);
    EXPECT_FLOAT_EQ(XCurveEvalClamped(0.5f, 0, 100, XCURVE_LINEAR), XCurveEvalNormal(0.5f, 0, 100, XCURVE_LINEAR));
    EXPECT_FLOAT_EQ(XCurveEvalNormal(1.5f, 0, 100, XCURVE_LINEAR), 150.0f);   // no clamping
}

// Step counters near the end of the int range: the differences wrap instead of overflowing.
TEST(XCurve, TimesAcrossTheIntWrap)
{
    // From INT_MAX - 4 it takes 4 steps to INT_MAX, one more to INT_MIN and 5 more to the end, 10
    // in all. At INT_MAX 4 of the 10 are done, hence 40.
    EXPECT_FLOAT_EQ(XCurveEvalFloat(INT_MAX - 4, INT_MIN + 5, INT_MAX, 0, 100, XCURVE_LINEAR), 40.0f);
    EXPECT_FLOAT_EQ(XCurveEvalFloat(INT_MAX - 4, INT_MIN + 5, INT_MIN + 5, 0, 100, XCURVE_LINEAR), 100.0f);
}

TEST(XCurve, Assertions)
{
    // An interval of no length would divide by zero, so it asserts even when the time equals both
    // ends.
    EXPECT_XASSERT(XCurveEvalFloat(5, 5, 5, 0, 1, XCURVE_LINEAR), "timeEnd != timeStart");
    const int invalidTypes[] = {-1, 8, 14, 15, 18};
    for (int type : invalidTypes)
    {
        SCOPED_TRACE(type);
        EXPECT_FALSE(XCurveTypeIsValid(type));
        EXPECT_XASSERT(XCurveEvalNormal(0.5f, 0, 1, type), "");
        EXPECT_XASSERT(XCurveEvalFloat(0, 10, 5, 0, 1, type), "");
        // At the ends the shape is never consulted.
        EXPECT_EQ(XCurveEvalFloat(0, 10, 0, 3, 4, type), 3.0f);
        EXPECT_EQ(XCurveEvalFloat(0, 10, 10, 3, 4, type), 4.0f);
    }
    // The parametric form accepts just the curves that use the sharpness, so an ordinary type
    // asserts there.
    EXPECT_XASSERT(XCurveEvalFloatParam(0, 10, 5, 0, 1, XCURVE_LINEAR, 1.0f), "");
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 16, 17})
        EXPECT_TRUE(XCurveTypeIsValid(type)) << type;
}

TEST(XCurve, ParametricCurves)
{
    EXPECT_FLOAT_EQ(XCurveEvalFloatParam(0, 10, 5, 10, 40, XCURVE_HYPERBOLIC, 1.0f), 10 + 30 * 2.0f / 3.0f);
    const float sharpness[] = {0.05f, 1.0f, 5.0f};
    for (float k : sharpness)
    {
        SCOPED_TRACE(k);
        for (int type : {XCURVE_HYPERBOLIC, XCURVE_INVERSE_SQUARE})
        {
            EXPECT_NEAR(XCurveEvalFloatParam(0, 10, -3, 10, 40, type, k), 10.0f, 1e-4f);
            EXPECT_NEAR(XCurveEvalFloatParam(0, 10, 0, 10, 40, type, k), 10.0f, 1e-4f);
            EXPECT_NEAR(XCurveEvalFloatParam(0, 10, 10, 10, 40, type, k), 40.0f, 1e-4f);
            EXPECT_NEAR(XCurveEvalFloatParam(0, 10, 12, 10, 40, type, k), 40.0f, 1e-4f);
            float middle = XCurveEvalFloatParam(0, 10, 5, 10, 40, type, k);
            // 25 is where a straight line from 10 to 40 would be halfway. The curves stay above it
            // even at the smallest sharpness tried.
            EXPECT_GT(middle, 25.0f);               // fast at the start
            EXPECT_LT(middle, 40.0f);
        }
    }
    EXPECT_EQ(XCurveEvalHyperbolic(0, 10, 5, 10, 40, 1.0f), XCurveEvalFloatParam(0, 10, 5, 10, 40, 14, 1.0f));
    EXPECT_EQ(XCurveEvalInverseSquare(0, 10, 5, 10, 40, 1.0f), XCurveEvalFloatParam(0, 10, 5, 10, 40, 15, 1.0f));
}

} // namespace
