// Curve shapes: functions of t in [0, 1], most going from 0 to 1; XCurve picks them by type.
#pragma once

float CurveEaseIn(float t);             // 2t − t²: fast start, slow end
float CurveEaseOut(float t);            // t²: slow start, fast end
float CurveSmoothStep(float t);         // 3t² − 2t³
float CurveFastInOut(float t);          // EaseIn then EaseOut, each over half of t and of the range
float CurveSlowInOut(float t);          // EaseOut then EaseIn, likewise
float CurveTriangle(float t);           // 0 up to 1 at the middle, back to 0
float CurveParabola(float t);           // 4(t − t²): the same round trip, smooth at the top
float CurvePulse(float t);              // quick rise to 1 at t = 0.1, slow fall back to 0
float CurveCubic(float t);              // t³
float CurveCubicReverse(float t);       // (t − 1)³ + 1
float CurveCubicSlowInOut(float t);
float CurvePower(float t, float p);     // t^p
float CurvePowerReverse(float t, float p);      // 1 − (1 − t)^p
float CurvePowerSlowInOut(float t, float p);
float CurveCircle(float t);             // 1 − sqrt(1 − t²)
float CurveCircleReverse(float t);      // sqrt(1 − (t − 1)²)
