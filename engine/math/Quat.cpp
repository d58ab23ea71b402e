#include "Quat.h"

#include "Mat3.h"

Quat* QuatMultiply(Quat* pOut, Quat a, Quat b)
{
    *pOut = Quat{b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y + a.w * b.y + a.x * b.z - b.x * a.z,
                 b.w * a.z + a.w * b.z + b.x * a.y - a.x * b.y, b.w * a.w - a.x * b.x - a.y * b.y - a.z * b.z};
    return pOut;
}

void QuatConjugate(Quat* pQ)
{
    pQ->x = -pQ->x;
    pQ->y = -pQ->y;
    pQ->z = -pQ->z;
}

Vec3* QuatInverseRotateVec3(Vec3* pOut, Quat q, Vec3 v)
{
    // Reversing the w products is rotating by the conjugate.
    return QuatRotateVec3(pOut, Quat{q.x, q.y, q.z, -q.w}, v);
}

Vec3* QuatAxisX(Vec3* pOut, Quat q)
{
    Mat3 m;
    Mat3FromQuat(&m, q);
    *pOut = Vec3{m.m11, m.m21, m.m31};
    return pOut;
}

Vec3* QuatAxisY(Vec3* pOut, Quat q)
{
    Mat3 m;
    Mat3FromQuat(&m, q);
    *pOut = Vec3{m.m12, m.m22, m.m32};
    return pOut;
}

Vec3* QuatAxisZ(Vec3* pOut, Quat q)
{
    Mat3 m;
    Mat3FromQuat(&m, q);
    *pOut = Vec3{m.m13, m.m23, m.m33};
    return pOut;
}

Quat* QuatFromAxisAngle(Quat* pOut, Vec3 axis, float angle)
{
    float s, c;
    SinCos(angle * 0.5f, &s, &c);
    *pOut = Quat{axis.x * s, axis.y * s, axis.z * s, c};
    return pOut;
}

Quat* QuatFromYawPitchRoll(Quat* pOut, float yaw, float pitch, float roll)
{
    float sy, cy, sp, cp, sr, cr;
    SinCos(yaw * 0.5f, &sy, &cy);
    SinCos(pitch * 0.5f, &sp, &cp);
    SinCos(roll * 0.5f, &sr, &cr);
    *pOut = Quat{cy * cr * sp + sy * sr * cp, sy * cr * cp + cy * sr * sp, cy * sr * cp - sy * cr * sp,
                 cy * cr * cp - sy * sr * sp};
    return pOut;
}

Quat* QuatFromEulerRotation(Quat* pOut, EulerRotation e)
{
    return QuatFromYawPitchRoll(pOut, e.yaw, e.pitch, e.roll);
}

// One branch per largest diagonal element: `big` is the component it solves from its square
// root, `sumA`/`sumB` the two off-diagonal sums and `difference` the antisymmetric part.
static Quat sQuatFromMat3Branch(float diagonal, float others, float sumA, float sumB, float difference, int axis)
{
    float s = std::sqrt(diagonal - others + 1.0f);
    float f = s == 0.0f ? 0.0f : 0.5f / s;
    float big = 0.5f * s;
    float a = sumA * f, b = sumB * f, w = difference * f;
    if (axis == 0)
        return Quat{big, a, b, w};
    if (axis == 1)
        return Quat{a, big, b, w};
    return Quat{a, b, big, w};
}

Quat* QuatFromMat3(Quat* pOut, const Mat3& m)
{
    float t = m.m11 + m.m22 + m.m33;
    if (t > 0.0f)
    {
        float s = std::sqrt(t + 1.0f);
        float f = 0.5f / s;
        *pOut = Quat{(m.m32 - m.m23) * f, (m.m13 - m.m31) * f, (m.m21 - m.m12) * f, 0.5f * s};
    }
    else if (m.m11 >= m.m22 && m.m11 >= m.m33)
        *pOut = sQuatFromMat3Branch(m.m11, m.m22 + m.m33, m.m12 + m.m21, m.m13 + m.m31, m.m32 - m.m23, 0);
    else if (m.m11 < m.m22 && m.m22 >= m.m33)
        *pOut = sQuatFromMat3Branch(m.m22, m.m11 + m.m33, m.m21 + m.m12, m.m23 + m.m32, m.m13 - m.m31, 1);
    else
        *pOut = sQuatFromMat3Branch(m.m33, m.m11 + m.m22, m.m31 + m.m13, m.m32 + m.m23, m.m21 - m.m12, 2);
    return pOut;
}

Quat* QuatFromFramePair(Quat* pOut, Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1)
{
    Mat3 m;
    return QuatFromMat3(pOut, *Mat3FromFramePair(&m, a0, a1, b0, b1));
}

Quat* QuatFromTwoVectors(Quat* pOut, Vec3 a, Vec3 b)
{
    float w = 1.0f + Dot(a, b);
    // Opposite vectors: a half turn about any axis perpendicular to a, made unit like the rest.
    Vec3 axis = w >= EPSILON ? Cross(a, b) : Perpendicular(a);
    *pOut = Norm(Quat{axis.x, axis.y, axis.z, w});
    return pOut;
}

Quat* QuatFromVectorPairs(Quat* pOut, Vec3 a0, Vec3 b0, Vec3 a1, Vec3 b1)
{
    if (SqrDist(b1, b0) < EPSILON)
        return QuatFromTwoVectors(pOut, a0, a1);
    if (SqrDist(a1, a0) < EPSILON)
        return QuatFromTwoVectors(pOut, b0, b1);
    Vec3 n = Norm(Cross(b1 - b0, a1 - a0));
    float h = Dot(a1, n);
    float f = (Dot(a1, a0) - h * h) / (1.0f - h * h) * 0.5f;
    f = f <= -0.5f ? -0.5f : (f >= 0.5f ? 0.5f : f);
    // f is half the cosine of the turn: w = cos(θ/2) and the vector part n·sin(θ/2), with n pointed
    // so that the turn from a0 to a1 is positive about it (θ within a half turn, w never negative).
    float w = std::sqrt(f + 0.5f);
    Vec3 v = n * (SignNonZero(Dot(Cross(a0, a1), n)) * std::sqrt(0.5f - f));
    *pOut = Quat{v.x, v.y, v.z, w};
    return pOut;
}
