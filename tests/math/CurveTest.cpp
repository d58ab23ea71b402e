/*
 * Checks the easing curves, which map a time t in 0 to 1 to a value, against hand-worked points
 * and then against their end points. The first test takes one to three samples from a shape,
 * choosing both halves where the formula changes midway. The second runs over the shapes that
 * climb from 0 to 1 and need no extra argument.
 */
#include "math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(Curve, ShapeValues)
{
    struct Case
    {
        const char* mLabel;
        // A plain function pointer, so the power shapes come in as lambdas without captures, each
        // with its exponent written inside.
        float (*mShape)(float t);
        float mT;
        float mExpected;
    } cases[] = {
        {"EaseIn", CurveEaseIn, 0.5f, 0.75f},
        {"EaseOut", CurveEaseOut, 0.5f, 0.25f},
        {"SmoothStep", CurveSmoothStep, 0.25f, 0.15625f},
        {"FastInOut first half", CurveFastInOut, 0.25f, 0.375f},
        {"FastInOut second half", CurveFastInOut, 0.75f, 0.625f},
        {"SlowInOut first half", CurveSlowInOut, 0.25f, 0.125f},
        {"SlowInOut second half", CurveSlowInOut, 0.75f, 0.875f},
        {"Triangle rising", CurveTriangle, 0.25f, 0.5f},
        {"Triangle top", CurveTriangle, 0.5f, 1.0f},
        {"Triangle falling", CurveTriangle, 0.75f, 0.5f},
        {"Parabola top", CurveParabola, 0.5f, 1.0f},
        {"Parabola quarter", CurveParabola, 0.25f, 0.75f},
        {"Pulse rising", CurvePulse, 0.05f, 0.75f},
        {"Pulse top", CurvePulse, 0.1f, 1.0f},
        {"Pulse back down", CurvePulse, 1.0f, 0.0f},
        {"Cubic", CurveCubic, 0.5f, 0.125f},
        {"CubicReverse", CurveCubicReverse, 0.5f, 0.875f},
        {"CubicSlowInOut", CurveCubicSlowInOut, 0.25f, 0.0625f},
        {"Power 2", [](float t) { return CurvePower(t, 2.0f); }, 0.5f, 0.25f},
        {"PowerReverse 3 is CubicReverse", [](float t) { return CurvePowerReverse(t, 3.0f); }, 0.5f, 0.875f},
        // (t - 1)^p + 1 would give 1.25 for an even power and NaN for a fractional one.
        {"PowerReverse 2 mirrors Power 2", [](float t) { return CurvePowerReverse(t, 2.0f); }, 0.5f, 0.75f},
        {"PowerReverse 2.5", [](float t) { return CurvePowerReverse(t, 2.5f); }, 0.75f, 1.0f - std::pow(0.25f, 2.5f)},
        {"PowerSlowInOut 2", [](float t) { return CurvePowerSlowInOut(t, 2.0f); }, 0.75f, 0.875f},
        {"Circle", CurveCircle, 0.6f, 0.2f},
        {"Circle end snaps to 1", CurveCircle, 0.9999995f, 1.0f},
        {"CircleReverse", CurveCircleReverse, 0.4f, 0.8f},
        {"CircleReverse start snaps to 0", CurveCircleReverse, 0.0000005f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The tolerance is tight enough to show the snaps: at t = 0.9999995 the circle formula 1 -
        // sqrt(1 - t * t) gives about 0.999, which would miss the expected 1 by a thousand times
        // the tolerance.
        EXPECT_NEAR(c.mShape(c.mT), c.mExpected, 1e-6f);
    }
}

TEST(Curve, OneWayShapesRunFromZeroToOne)
{
    float (*shapes[])(float) = {CurveEaseIn,    CurveEaseOut,        CurveSmoothStep, CurveFastInOut,
                                CurveSlowInOut, CurveCubic,          CurveCubicReverse, CurveCubicSlowInOut,
                                CurveCircle,    CurveCircleReverse};
    for (float (*shape)(float) : shapes)
    {
        EXPECT_NEAR(shape(0.0f), 0.0f, 1e-7f);
        EXPECT_NEAR(shape(1.0f), 1.0f, 1e-7f);
        // A loose bound of 0.1 to 0.9 that rules out a shape stuck at either end; CurveCubic, at
        // 0.125, comes close to the limit.
        EXPECT_NEAR(shape(0.5f), 0.5f, 0.4f);
    }
}

} // namespace
