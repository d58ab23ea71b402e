// Vectors of floats and ints: plain values with free operators and overloaded functions.
#pragma once

#include "math/Scalar.h"

// Like the other structs here, an aggregate without default values: a local declared without
// braces holds indeterminate floats, while Vec2{} is all zero.
struct Vec2
{
    float x;
    float y;
};

struct Vec3
{
    float x;
    float y;
    float z;
};

struct Vec4
{
    float x;
    float y;
    float z;
    float w;
};

struct Vec2I
{
    int x;
    int y;
};

struct Vec3I
{
    int x;
    int y;
    int z;
};

// Value types of the definition schema that have no arithmetic of their own.
struct Vec4I
{
    int x;
    int y;
    int z;
    int w;
};

struct Vec6
{
    float v[6];
};

struct Vec8
{
    float v[8];
};

constexpr Vec3 AXIS_X = {1.0f, 0.0f, 0.0f};
constexpr Vec3 AXIS_Y = {0.0f, 1.0f, 0.0f};
constexpr Vec3 AXIS_Z = {0.0f, 0.0f, 1.0f};

// Vec2. Also a float range (x = minimum, y = maximum) and a rotation pair (sin, cos).

inline Vec2 Vec2Make(float x, float y) { return Vec2{x, y}; }
inline Vec2 MakeVec2(float x, float y) { return Vec2{x, y}; }
// Floats hold integers exactly only up to 2^24, so 16777217 becomes 16777216.
inline Vec2 Vec2FromVec2I(Vec2I v) { return Vec2{(float)v.x, (float)v.y}; }

// Exact comparison with no tolerance: 0 equals -0, and a vector with a NaN part is unequal even to
// itself.
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }
inline Vec2 operator+(Vec2 a, Vec2 b) { return Vec2{a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}; }
inline Vec2 operator-(Vec2 v) { return Vec2{-v.x, -v.y}; }
inline Vec2& operator+=(Vec2& a, Vec2 b) { return a = a + b; }
inline Vec2& operator-=(Vec2& a, Vec2 b) { return a = a - b; }
inline Vec2 operator*(Vec2 v, float s) { return Vec2{v.x * s, v.y * s}; }
inline Vec2 operator*(float s, Vec2 v) { return v * s; }
inline Vec2& operator*=(Vec2& v, float s) { return v = v * s; }
// Dividing by a scalar multiplies by its float reciprocal.
inline Vec2 operator/(Vec2 v, float s) { return v * (1.0f / s); }
// The divisor is passed by value, so v /= v.x divides both parts by the old x.
inline Vec2& operator/=(Vec2& v, float s) { return v = v / s; }
inline Vec2 operator*(Vec2 a, Vec2 b) { return Vec2{a.x * b.x, a.y * b.y}; }
// Divides each part directly, without the reciprocal of the scalar form, so the two can differ in
// the last bit. A zero part in b gives a non-finite result.
inline Vec2 operator/(Vec2 a, Vec2 b) { return Vec2{a.x / b.x, a.y / b.y}; }
inline Vec2 operator*(Vec2 a, Vec2I b) { return a * Vec2FromVec2I(b); }
inline Vec2 operator*(Vec2I a, Vec2 b) { return Vec2FromVec2I(a) * b; }

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// The z part of the 3-D cross product: positive when b lies counter-clockwise from a with y up, as
// (1, 0) and (0, 1) give 1, and zero when they are parallel.
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float SqrLen(Vec2 v) { return Dot(v, v); }
inline float Len(Vec2 v) { return std::sqrt(SqrLen(v)); }
inline float SqrDist(Vec2 a, Vec2 b) { return SqrLen(a - b); }
inline float Dist(Vec2 a, Vec2 b) { return Len(a - b); }
inline float DistXY(float x0, float y0, float x1, float y1) { return Dist(Vec2{x0, y0}, Vec2{x1, y1}); }
inline Vec2 Norm(Vec2 v) { return v / Len(v); }                          // unchecked: zero gives non-finite
// The added EPSILON leaves the result slightly shorter than one, most visibly for tiny vectors: a
// length equal to EPSILON comes out as about 0.5.
inline Vec2 NormSafe(Vec2 v) { return v / (Len(v) + EPSILON); }          // zero stays zero
// t is not clamped, so values outside 0 to 1 extrapolate: from 10 to 20, t = 1.5 gives 25. At t =
// 1 rounding can leave the result a little off b.
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec2 Perpendicular(Vec2 v) { return Vec2{v.y, -v.x}; }            // clockwise with y up
inline Vec2 Min(Vec2 a, Vec2 b) { return Vec2{MinFloat(a.x, b.x), MinFloat(a.y, b.y)}; }
inline Vec2 Max(Vec2 a, Vec2 b) { return Vec2{MaxFloat(a.x, b.x), MaxFloat(a.y, b.y)}; }
// Both ends count as inside; a range with x above y contains nothing.
inline bool RangeContains(Vec2 range, float value) { return range.x <= value && value <= range.y; }
// Needs x <= y on entry, because a value that lowers x is not tested against y. Start from the
// first value as both ends: {5, 5} extended by 3 becomes {3, 5}, then by 8 {3, 8}.
void RangeExtend(Vec2* pRange, float value);

inline Vec2I Vec2IRound(Vec2 v) { return Vec2I{(int)RoundFloat(v.x), (int)RoundFloat(v.y)}; }
// Goes toward negative infinity where a bare cast would go toward zero: -1.5 gives -2, not -1. As
// in the round and ceil forms, the result must fit in an int before the cast.
inline Vec2I Vec2IFloor(Vec2 v) { return Vec2I{(int)std::floor(v.x), (int)std::floor(v.y)}; }
inline Vec2I Vec2ICeil(Vec2 v) { return Vec2I{(int)std::ceil(v.x), (int)std::ceil(v.y)}; }

// Vec3. The cross product is right-handed.

inline Vec3 Vec3Make(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 MakeVec3(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 Vec3FromVec2(Vec2 v) { return Vec3{v.x, v.y, 0.0f}; }
inline Vec3 Vec3FromVec3I(Vec3I v) { return Vec3{(float)v.x, (float)v.y, (float)v.z}; }

inline bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }
inline Vec3 operator+(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 v) { return Vec3{-v.x, -v.y, -v.z}; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
inline Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }
inline Vec3 operator*(Vec3 v, float s) { return Vec3{v.x * s, v.y * s, v.z * s}; }
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline Vec3& operator*=(Vec3& v, float s) { return v = v * s; }
// Uses the float reciprocal, as the Vec2 form does.
inline Vec3 operator/(Vec3 v, float s) { return v * (1.0f / s); }
inline Vec3& operator/=(Vec3& v, float s) { return v = v / s; }
inline Vec3 operator*(Vec3 a, Vec3 b) { return Vec3{a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 operator/(Vec3 a, Vec3 b) { return Vec3{a.x / b.x, a.y / b.y, a.z / b.z}; }

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, since swapping the arguments negates the result: AXIS_X with AXIS_Y gives AXIS_Z.
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float SqrLen(Vec3 v) { return Dot(v, v); }
inline float Len(Vec3 v) { return std::sqrt(SqrLen(v)); }
inline float SqrDist(Vec3 a, Vec3 b) { return SqrLen(a - b); }
inline float Dist(Vec3 a, Vec3 b) { return Len(a - b); }
Vec3 Norm(Vec3 v);                                                        // asserts a length above EPSILON
inline Vec3 NormSafe(Vec3 v) { return v / (Len(v) + EPSILON); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// This and the next two are Cross(v, axis) with the zero terms left out. The vector comes first,
// so CrossAxisX(AXIS_Y) is -AXIS_Z.
inline Vec3 CrossAxisX(Vec3 v) { return Vec3{0.0f, v.z, -v.y}; }
inline Vec3 CrossAxisY(Vec3 v) { return Vec3{-v.z, 0.0f, v.x}; }
inline Vec3 CrossAxisZ(Vec3 v) { return Vec3{v.y, -v.x, 0.0f}; }
// Picks the axis that cannot be parallel to v: when x outweighs y the result keeps x, otherwise it
// keeps y and z, so only a zero vector gives zero. The length is not normalized: (0, 0, 2) gives
// (0, 2, 0).
inline Vec3 Perpendicular(Vec3 v) { return Abs(v.y) < Abs(v.x) ? CrossAxisY(v) : CrossAxisX(v); }
// V is Cross(n, U), so U, V and n form a right-handed set. For n = (0, 0, 1), U is (0, 1, 0) and V
// is (-1, 0, 0).
void OrthonormalBasis(Vec3 n, Vec3* pU, Vec3* pV);                        // n of unit length

// With w = 1 the vector stands for a point in homogeneous coordinates, so a 4x4 matrix's
// translation applies to it.
inline Vec4 Vec4FromVec3(Vec3 v) { return Vec4{v.x, v.y, v.z, 1.0f}; }

// Vec2I: wraps as 32-bit two's complement; division truncates toward zero.

inline Vec2I Vec2IMake(int x, int y) { return Vec2I{x, y}; }
inline Vec2I MakeVec2I(int x, int y) { return Vec2I{x, y}; }

inline bool operator==(Vec2I a, Vec2I b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Vec2I a, Vec2I b) { return !(a == b); }
inline Vec2I operator+(Vec2I a, Vec2I b) { return Vec2I{WrapAddInt(a.x, b.x), WrapAddInt(a.y, b.y)}; }
inline Vec2I operator-(Vec2I a, Vec2I b) { return Vec2I{WrapSubInt(a.x, b.x), WrapSubInt(a.y, b.y)}; }
// Subtracting from zero with wrapping keeps the lowest int defined: it negates to itself.
inline Vec2I operator-(Vec2I v) { return Vec2I{WrapSubInt(0, v.x), WrapSubInt(0, v.y)}; }
inline Vec2I& operator+=(Vec2I& a, Vec2I b) { return a = a + b; }
inline Vec2I& operator-=(Vec2I& a, Vec2I b) { return a = a - b; }
inline Vec2I operator*(Vec2I v, int s) { return Vec2I{WrapMulInt(v.x, s), WrapMulInt(v.y, s)}; }
inline Vec2I operator*(int s, Vec2I v) { return v * s; }
inline Vec2I& operator*=(Vec2I& v, int s) { return v = v * s; }
inline Vec2I operator/(Vec2I v, int s) { return Vec2I{v.x / s, v.y / s}; }   // s == 0 unguarded
inline Vec2I& operator/=(Vec2I& v, int s) { return v = v / s; }

// Both products and their sum wrap, so the result is the true dot product only while that fits in
// an int.
inline int Dot(Vec2I a, Vec2I b) { return WrapAddInt(WrapMulInt(a.x, b.x), WrapMulInt(a.y, b.y)); }
inline int SqrLen(Vec2I v) { return Dot(v, v); }
// The squares are summed as ints before the conversion, so the true sum must fit in an int. Along
// one axis the largest such length is 46340, whose square is 2147395600.
inline float Len(Vec2I v) { return std::sqrt((float)SqrLen(v)); }
// The difference is taken in ints too, so it must fit as well as its squared length.
inline float Dist(Vec2I a, Vec2I b) { return Len(a - b); }

// Vec3I: the game's grid vectors; wraps like Vec2I.

inline Vec3I MakeVec3I(int x, int y, int z) { return Vec3I{x, y, z}; }

inline bool operator==(Vec3I a, Vec3I b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline Vec3I operator+(Vec3I a, Vec3I b)
{
    return Vec3I{WrapAddInt(a.x, b.x), WrapAddInt(a.y, b.y), WrapAddInt(a.z, b.z)};
}
inline Vec3I operator-(Vec3I a, Vec3I b)
{
    return Vec3I{WrapSubInt(a.x, b.x), WrapSubInt(a.y, b.y), WrapSubInt(a.z, b.z)};
}
// Goes through the wrapping subtraction, so the lowest int stays as it is here too.
inline Vec3I operator-(Vec3I v) { return Vec3I{0, 0, 0} - v; }
inline Vec3I& operator+=(Vec3I& a, Vec3I b) { return a = a + b; }
// Part by part, not a dot product; the scalar form below reuses it by repeating s in all three
// parts.
inline Vec3I operator*(Vec3I a, Vec3I b)
{
    return Vec3I{WrapMulInt(a.x, b.x), WrapMulInt(a.y, b.y), WrapMulInt(a.z, b.z)};
}
inline Vec3I operator*(Vec3I v, int s) { return v * Vec3I{s, s, s}; }
inline Vec3I operator*(int s, Vec3I v) { return v * s; }
