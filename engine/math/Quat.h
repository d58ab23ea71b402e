// Quaternions (x, y, z, w) for 3-D orientation; rotations follow the right-hand rule.
// Nothing normalises implicitly. An output argument comes first and is also returned.
#pragma once

#include "math/Vector.h"

struct Mat3;

struct Quat
{
    float x;
    float y;
    float z;
    float w;
};

struct EulerRotation
{
    float yaw;          // about y, radians
    float pitch;        // about x
    float roll;         // about z
};

constexpr Quat QUAT_IDENTITY = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr Quat QUAT_ZERO = {0.0f, 0.0f, 0.0f, 0.0f};

Quat* QuatMultiply(Quat* pOut, Quat a, Quat b);                 // b·a: a applied first, then b
void QuatConjugate(Quat* pQ);
inline Vec3* QuatRotateVec3(Vec3* pOut, Quat q, Vec3 v);         // defined below
Vec3* QuatInverseRotateVec3(Vec3* pOut, Quat q, Vec3 v);
Vec3* QuatAxisX(Vec3* pOut, Quat q);                            // the images of the axes
Vec3* QuatAxisY(Vec3* pOut, Quat q);
Vec3* QuatAxisZ(Vec3* pOut, Quat q);
Quat* QuatFromAxisAngle(Quat* pOut, Vec3 axis, float angle);     // the axis is not normalised
Quat* QuatFromYawPitchRoll(Quat* pOut, float yaw, float pitch, float roll);   // pitch, roll, then yaw
Quat* QuatFromEulerRotation(Quat* pOut, EulerRotation e);
Quat* QuatFromMat3(Quat* pOut, const Mat3& m);                   // m a rotation
Quat* QuatFromFramePair(Quat* pOut, Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1);
// The shortest rotation taking unit a onto unit b; a half turn when they are opposite.
Quat* QuatFromTwoVectors(Quat* pOut, Vec3 a, Vec3 b);
// A rotation about one axis moving the unit vectors a0 to a1 and b0 to b1.
Quat* QuatFromVectorPairs(Quat* pOut, Vec3 a0, Vec3 b0, Vec3 a1, Vec3 b1);
inline Vec3 QuatVec3(Quat q) { return Vec3{q.x, q.y, q.z}; }

inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Len(Quat q) { return std::sqrt(Dot(q, q)); }
inline Quat operator/(Quat q, float s) { return Quat{q.x / s, q.y / s, q.z / s, q.w / s}; }
inline Quat Norm(Quat q) { return q / Len(q); }                 // unchecked: zero gives non-finite

// q·v·q* written as (w² − u·u)·v + 2(u·v)·u + 2w·(u × v) with u the vector part: the coefficients
// of the rotation block with ww + xx − yy − zz on its diagonal (not 1 − 2(yy + zz)), so a quaternion
// of length L also scales v by L². Inline: it is the hot path of animation and physics.
inline Vec3* QuatRotateVec3(Vec3* pOut, Quat q, Vec3 v)
{
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float diagonal = w * w - (x * x + y * y + z * z);
    float along = 2.0f * (x * v.x + y * v.y + z * v.z);
    float across = 2.0f * w;
    *pOut = Vec3{diagonal * v.x + along * x + across * (y * v.z - z * v.y),
                 diagonal * v.y + along * y + across * (z * v.x - x * v.z),
                 diagonal * v.z + along * z + across * (x * v.y - y * v.x)};
    return pOut;
}
