// Curves: a time inside an interval turned into a value between a start and an end value through
// one of the shapes of Curve.h. Interval ends are any counter the caller keeps (steps, frames), and
// a countdown with timeStart above timeEnd is usual.
#pragma once

#include "core/EnumTable.h"
#include "math/Vector.h"

enum XCurveType : int
{
    XCURVE_CONSTANT = 0,            // the start value until the interval ends
    XCURVE_LINEAR = 1,
    XCURVE_EASE_IN = 2,
    XCURVE_EASE_OUT = 3,
    XCURVE_EASE_IN_OUT = 4,         // smooth step applied twice
    XCURVE_SMOOTH_STEP = 5,
    XCURVE_FAST_IN_OUT = 6,         // fast-in-out applied twice
    XCURVE_FAST_IN_OUT_ONCE = 7,
    XCURVE_TRIANGLE = 9,            // 9 to 13, 16 and 17 are round trips: they end at the start value
    XCURVE_TRIANGLE_EASE_OUT = 10,
    XCURVE_TRIANGLE_EASE_IN = 11,
    XCURVE_SINE = 12,               // one full period: up to end, down to 2·start − end, back
    XCURVE_SMOOTH_SINE = 13,
    XCURVE_HYPERBOLIC = 14,         // 14 and 15 only through XCurveEvalFloatParam
    XCURVE_INVERSE_SQUARE = 15,
    XCURVE_PARABOLA = 16,
    XCURVE_PULSE = 17,
};

constexpr int XCURVE_TYPE_COUNT = 18;

// The names definitions store a curve type by: the six named types, ended by a null name.
extern const EnumTableEntry gXCurveTypeNames[];

bool XCurveTypeIsValid(int type);                                       // one XCurveEvalNormal takes
float XCurveEvalNormal(float t, float start, float end, int type);      // t unclamped
float XCurveEvalClamped(float t, float start, float end, int type);     // start before t = 0; end or start from t = 1
float XCurveEvalFloat(int timeStart, int timeEnd, int time, float start, float end, int type);
float XCurveEvalFloatTimeF(float timeStart, float timeEnd, float time, float start, float end, int type);
Vec2 XCurveEvalVec2(int timeStart, int timeEnd, int time, Vec2 start, Vec2 end, int type);
Vec3* XCurveEvalVec3(Vec3* pOut, int timeStart, int timeEnd, int time, Vec3 start, Vec3 end, int type);
int XCurveEvalInt(int timeStart, int timeEnd, int time, int start, int end, int type);   // halves away from zero

// The parametric types 14 and 15 with sharpness k > 0 (smaller is sharper at the start).
float XCurveEvalFloatParam(float timeStart, float timeEnd, float time, float start, float end, int type, float k);
float XCurveEvalHyperbolic(float timeStart, float timeEnd, float time, float start, float end, float k);
float XCurveEvalInverseSquare(float timeStart, float timeEnd, float time, float start, float end, float k);
