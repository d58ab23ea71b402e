/*
 * Evaluates curves by turning a time into a fraction t of its interval, then using a shape's value
 * at t to blend from start to end. The basic types share one table, and their interval evaluators
 * go through XCurveEvalClamped, which settles both ends itself and leaves only the inside to the
 * shape. The two parametric types bypass the table's shapes and compute their own falloff from k.
 */
#include "XCurve.h"

#include "Curve.h"
#include "core/XAssert.h"

struct XCurveShape
{
    float (*mShape)(float t);       // null: not a type of the basic evaluators
    bool mRoundTrip;                // ends at 0, so the clamped result after the end is the start value
};

const EnumTableEntry gXCurveTypeNames[] = {
    {XCURVE_CONSTANT, "Constant"}, {XCURVE_LINEAR, "Linear"},         {XCURVE_EASE_IN, "EaseIn"},
    {XCURVE_EASE_OUT, "EaseOut"},  {XCURVE_EASE_IN_OUT, "EaseInOut"}, {XCURVE_FAST_IN_OUT, "FastInOut"},
    {0, nullptr},
};

// Zero keeps the blend at start; the end value appears only through XCurveEvalClamped once t
// reaches 1.
static float sConstant(float) { return 0.0f; }
static float sLinear(float t) { return t; }
static float sSmoothStepTwice(float t) { return CurveSmoothStep(CurveSmoothStep(t)); }
static float sFastInOutTwice(float t) { return CurveFastInOut(CurveFastInOut(t)); }
static float sTriangleEaseOut(float t) { return CurveEaseOut(CurveTriangle(t)); }
static float sTriangleEaseIn(float t) { return CurveEaseIn(CurveTriangle(t)); }
// From 10 to 20 this gives 20 at t = 0.25, 10 at 0.5 and 0 at 0.75.
static float sSine(float t) { return std::sin(t * TWO_PI); }
static float sSmoothSine(float t) { return std::sin(CurveSmoothStep(t) * TWO_PI); }

// Indexed by type.
static const XCurveShape sXCurveShapes[XCURVE_TYPE_COUNT] = {
    {sConstant, false},             // 0
    {sLinear, false},
    {CurveEaseIn, false},
    {CurveEaseOut, false},
    {sSmoothStepTwice, false},      // 4
    {CurveSmoothStep, false},
    {sFastInOutTwice, false},
    {CurveFastInOut, false},
    {nullptr, false},               // 8
    {CurveTriangle, true},
    {sTriangleEaseOut, true},
    {sTriangleEaseIn, true},
    {sSine, true},                  // 12
    {sSmoothSine, true},
    {nullptr, false},
    {nullptr, false},
    {CurveParabola, true},          // 16
    {CurvePulse, true},
};

// Null for a type outside the table, so callers test the pointer before its fields.
static const XCurveShape* sXCurveShape(int type)
{
    return type >= 0 && type < XCURVE_TYPE_COUNT ? &sXCurveShapes[type] : nullptr;
}

bool XCurveTypeIsValid(int type)
{
    const XCurveShape* pShape = sXCurveShape(type);
    // Number 8, which names no type, and the two parametric types have table rows but no shape, so
    // they fail here.
    return pShape != nullptr && pShape->mShape != nullptr;
}

float XCurveEvalNormal(float t, float start, float end, int type)
{
    const XCurveShape* pShape = sXCurveShape(type);
    if (!pShape || !pShape->mShape)
    {
        XASSERTFAIL("");
        return start;
    }
    return start + (end - start) * pShape->mShape(t);
}

// At t = 1 a round trip returns start itself, free of the rounding a sine of a full turn would
// leave.
float XCurveEvalClamped(float t, float start, float end, int type)
{
    if (t <= 0.0f)
        return start;
    if (t >= 1.0f)
    {
        const XCurveShape* pShape = sXCurveShape(type);
        return pShape && pShape->mRoundTrip ? start : end;
    }
    return XCurveEvalNormal(t, start, end, type);
}

// Both differences are negative in a countdown, so their signs cancel: from 100 to 0, time 75
// gives -25 / -100 = 0.25. Equal ends would divide by zero.
float XCurveEvalFloat(int timeStart, int timeEnd, int time, float start, float end, int type)
{
    XASSERT(timeEnd != timeStart);
    // Counters may wrap; the differences are taken modulo 2^32.
    float t = (float)WrapSubInt(time, timeStart) / (float)WrapSubInt(timeEnd, timeStart);
    return XCurveEvalClamped(t, start, end, type);
}

float XCurveEvalFloatTimeF(float timeStart, float timeEnd, float time, float start, float end, int type)
{
    return XCurveEvalClamped((time - timeStart) / (timeEnd - timeStart), start, end, type);
}

Vec2 XCurveEvalVec2(int timeStart, int timeEnd, int time, Vec2 start, Vec2 end, int type)
{
    // Each part is evaluated alone with the same t, so the parts move in step.
    return Vec2{XCurveEvalFloat(timeStart, timeEnd, time, start.x, end.x, type),
                XCurveEvalFloat(timeStart, timeEnd, time, start.y, end.y, type)};
}

Vec3* XCurveEvalVec3(Vec3* pOut, int timeStart, int timeEnd, int time, Vec3 start, Vec3 end, int type)
{
    *pOut = Vec3{XCurveEvalFloat(timeStart, timeEnd, time, start.x, end.x, type),
                 XCurveEvalFloat(timeStart, timeEnd, time, start.y, end.y, type),
                 XCurveEvalFloat(timeStart, timeEnd, time, start.z, end.z, type)};
    return pOut;
}

int XCurveEvalInt(int timeStart, int timeEnd, int time, int start, int end, int type)
{
    // The ends pass through float, so values beyond 2^24 can lose their low digits.
    return RoundToInt(XCurveEvalFloat(timeStart, timeEnd, time, (float)start, (float)end, type));
}

float XCurveEvalFloatParam(float timeStart, float timeEnd, float time, float start, float end, int type, float k)
{
    // Takes only the two parametric types; a basic one asserts and yields start.
    if (type == XCURVE_HYPERBOLIC)
        return XCurveEvalHyperbolic(timeStart, timeEnd, time, start, end, k);
    if (type == XCURVE_INVERSE_SQUARE)
        return XCurveEvalInverseSquare(timeStart, timeEnd, time, start, end, k);
    XASSERTFAIL("");
    return start;
}

// u falls from 1 at t = 0 to 0 at t = 1 along a hyperbola.
float XCurveEvalHyperbolic(float timeStart, float timeEnd, float time, float start, float end, float k)
{
    float t = Clamp01(InverseLerp(timeStart, timeEnd, time));
    // a and b are solved so that u meets both ends for any k > 0. With k = 1, a = -1 and b = 2: u
    // is 2 / 1 - 1 = 1 at t = 0, about 0.33 at 0.5 and 2 / 2 - 1 = 0 at t = 1.
    float a = -k;
    float b = (1.0f - a) * k;
    float u = b / (t + k) + a;
    return Lerp(start, end, 1.0f - u);
}

// u falls from 1 at t = 0 to 0 at t = 1 along an inverse square.
float XCurveEvalInverseSquare(float timeStart, float timeEnd, float time, float start, float end, float k)
{
    // Clamping keeps t + k at k or more, so a positive k never divides by zero.
    float t = Clamp01(InverseLerp(timeStart, timeEnd, time));
    float l = k * k;
    // m shifts the curve down to reach 0 at t = 1, and n scales it back to 1 at t = 0. With k = 1,
    // m = -1/3 and n = 4/3, so u at t = 0.5 is about 0.26 and the blend is already 74 percent
    // done.
    float m = -l / (2.0f * k + 1.0f);
    float n = (1.0f - m) * l;
    float u = n / ((t + k) * (t + k)) + m;
    return Lerp(start, end, 1.0f - u);
}
