/*
 * Shapes a parameter t, with no clamping, so callers keep t in [0, 1]. The in-out curves are made
 * by sCurveHalves from two simpler curves, and CurvePulse joins two in the same spirit at an
 * uneven split. A joined curve is continuous because its first part ends at the value where its
 * second begins.
 */
#include "Curve.h"

#include <cmath>

// Joins two 0-to-1 shapes, each squeezed into one half of t and of the range.
template <typename First, typename Second>
static float sCurveHalves(float t, First first, Second second)
{
    // CurveSlowInOut at 0.25 squares 0.5 and halves it, giving 0.125. At t = 0.5 both branches
    // meet at 0.5, given first(1) = 1 and second(0) = 0.
    if (t <= 0.5f)
        return first(t * 2.0f) * 0.5f;
    return second((t - 0.5f) * 2.0f) * 0.5f + 0.5f;
}

float CurveEaseIn(float t)
{
    return 2.0f * t - t * t;
}

float CurveEaseOut(float t)
{
    return t * t;
}

float CurveSmoothStep(float t)
{
    return 3.0f * t * t - 2.0f * t * t * t;
}

float CurveFastInOut(float t)
{
    return sCurveHalves(t, CurveEaseIn, CurveEaseOut);
}

float CurveSlowInOut(float t)
{
    return sCurveHalves(t, CurveEaseOut, CurveEaseIn);
}

float CurveTriangle(float t)
{
    return 1.0f - std::fabs(1.0f - 2.0f * t);
}

float CurveParabola(float t)
{
    return 4.0f * (t - t * t);
}

float CurvePulse(float t)
{
    const float rise = 0.1f;
    // Each part is rescaled to its own 0-to-1 range, so both reach 1 at t = 0.1.
    if (t < rise)
        return CurveEaseIn(t * (1.0f / rise));
    return 1.0f - CurveEaseOut((t - rise) * (1.0f / (1.0f - rise)));
}

float CurveCubic(float t)
{
    return t * t * t;
}

float CurveCubicReverse(float t)
{
    float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float CurveCubicSlowInOut(float t)
{
    return sCurveHalves(t, CurveCubic, CurveCubicReverse);
}

float CurvePower(float t, float p)
{
    return std::pow(t, p);
}

// Mirrors CurvePower for any exponent; (t − 1)^p + 1 only does so for odd integers.
float CurvePowerReverse(float t, float p)
{
    return 1.0f - std::pow(1.0f - t, p);
}

float CurvePowerSlowInOut(float t, float p)
{
    return sCurveHalves(t, [p](float u) { return CurvePower(u, p); }, [p](float u) { return CurvePowerReverse(u, p); });
}

float CurveCircle(float t)
{
    // Returning early also keeps a t slightly above 1 from giving the square root a negative
    // argument.
    if (t > 0.999999f)
        return 1.0f;
    return 1.0f - std::sqrt(1.0f - t * t);
}

float CurveCircleReverse(float t)
{
    if (t < 0.000001f)
        return 0.0f;
    float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}
