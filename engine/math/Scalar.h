// Scalars: constants, rounding, interpolation, angles, clamps, powers of two and float bits.
#pragma once

#include <cmath>
#include <cstdint>

constexpr float EPSILON = 0.00001f;                 // shared tolerance of comparisons and normalising
constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float THIRD_PI = 1.0471976f;
constexpr float QUARTER_PI = 0.7853982f;
constexpr float SQRT2 = 1.41421356f;
constexpr float INV_SQRT2 = 1.0f / SQRT2;

// 32-bit two's complement arithmetic: wraps instead of overflowing.
inline int WrapAddInt(int a, int b) { return (int)((uint32_t)a + (uint32_t)b); }
inline int WrapSubInt(int a, int b) { return (int)((uint32_t)a - (uint32_t)b); }
inline int WrapMulInt(int a, int b) { return (int)((uint32_t)a * (uint32_t)b); }

inline float Abs(float x) { return std::fabs(x); }
// The tolerance is absolute. From 128 upward neighbouring floats lie further apart than EPSILON,
// so there only equal values pass.
inline bool FloatApproxEqual(float a, float b) { return Abs(a - b) < EPSILON; }
// Values within EPSILON of zero count as positive, which also avoids dividing by 0.
inline float SignNonZero(float x) { return Abs(x) < EPSILON ? 1.0f : x / Abs(x); }
// t is not clamped, so values outside 0 to 1 extrapolate.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
int LerpInt(int a, int b, float t);
inline float InverseLerp(float a, float b, float v) { return (v - a) / (b - a); }     // a == b unguarded
// Subtracting as ints first keeps small differences exact even for values beyond 2^24, where
// floats skip integers.
inline float InverseLerpInt(int a, int b, int v) { return (float)WrapSubInt(v, a) / (float)WrapSubInt(b, a); }

inline float RoundFloat(float x) { return std::floor(x + 0.5f); }                    // -2.5 gives -2
// Halves go away from zero, 2.5 to 3 and -2.5 to -3, unlike RoundFloat. The sum is done in double
// because in float 0.49999997 + 0.5 would already round to 1.
inline int RoundToInt(float x) { return x < 0.0f ? (int)((double)x - 0.5) : (int)((double)x + 0.5); }
inline int CeilToInt(float x) { return RoundToInt(std::ceil(x)); }
inline int FloorToInt(float x) { return RoundToInt(std::floor(x)); }
// Drops the fraction: -2.7 gives -2 where FloorToInt gives -3.
inline int TruncToInt(float x) { return (int)x; }

// Radians throughout; WrapAngle answers in [0, TWO_PI).
inline void SinCos(float angle, float* pSin, float* pCos)
{
    *pSin = std::sin(angle);
    *pCos = std::cos(angle);
}
inline float DegToRad(float degrees) { return degrees * (float)((double)TWO_PI / 360.0); }
inline float RadToDeg(float radians) { return radians * (float)(360.0 / (double)TWO_PI); }
float WrapAngle(float a);

int LogBase2(uint32_t n);                           // index of the highest set bit; n > 0
// 0 is handled apart because LogBase2 asserts on it; 20 has its highest bit at 4 and gives 16.
inline uint32_t FloorPowerOf2(uint32_t n) { return n == 0 ? 0 : 1u << LogBase2(n); }
// n & (n - 1) clears the lowest set bit, so only a single-bit value leaves 0: 8 & 7 is 0, 12 & 11
// is 8.
inline bool IsPowerOf2(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }
int CeilingPowerOf2(int n);                         // 0 for 0; n at most 1 << 30
// The mask keeps the shift defined by wrapping n modulo 32: 33 gives 2.
inline uint32_t PowerOf2(int n) { return 1u << ((uint32_t)n & 31u); }
uint32_t FloatToDword(float f);
float DwordToFloat(uint32_t u);

float Clamp(float x, float min, float max);
inline float Clamp01(float x) { return Clamp(x, 0.0f, 1.0f); }
// Unlike Clamp this does not assert that the limits are in order.
inline int ClampInt(int x, int min, int max) { return x < min ? min : (max < x ? max : x); }
inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int MaxInt(int a, int b) { return a > b ? a : b; }
inline float MinFloat(float a, float b) { return a < b ? a : b; }                    // b on a tie
// Comparisons with NaN are false, so here and in MinFloat a NaN in either argument yields b.
inline float MaxFloat(float a, float b) { return a > b ? a : b; }
