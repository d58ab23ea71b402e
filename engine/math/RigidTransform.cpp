/*
 * Applies, inverts and combines transforms that scale first, then rotate, then translate; the
 * inverse functions undo these steps in reverse order. Vectors and ray directions are only
 * rotated. Results that depend on several inputs are built in locals and stored last, so the
 * output may be one of the inputs. Rotations are taken to be unit quaternions, since the conjugate
 * serves as the inverse.
 */
#include "RigidTransform.h"

#include "Mat3.h"
#include "Mat4.h"

RigidTransform* RigidTransformSet(RigidTransform* pOut, float scale, Quat rotation, Vec3 translation)
{
    pOut->scale = scale;
    pOut->rotation = rotation;
    pOut->translation = translation;
    return pOut;
}

Vec3* RigidTransformPoint(Vec3* pOut, const RigidTransform& rt, Vec3 p)
{
    Vec3 rotated;
    QuatRotateVec3(&rotated, rt.rotation, p * rt.scale);
    *pOut = rotated + rt.translation;
    return pOut;
}

Vec3* RigidTransformRotateVector(Vec3* pOut, const RigidTransform& rt, Vec3 v)
{
    return QuatRotateVec3(pOut, rt.rotation, v);
}

Vec3* RigidTransformInverseRotateVector(Vec3* pOut, const RigidTransform& rt, Vec3 v)
{
    return QuatInverseRotateVec3(pOut, rt.rotation, v);
}

Vec3* RigidTransformInversePoint(Vec3* pOut, const RigidTransform& rt, Vec3 p)
{
    Vec3 unrotated;
    // The translation comes off before the rotation is undone, and the scale goes last; it must
    // not be 0.
    QuatInverseRotateVec3(&unrotated, rt.rotation, p - rt.translation);
    *pOut = unrotated / rt.scale;
    return pOut;
}

void RigidTransformInvert(RigidTransform* pRt)
{
    // The order matters, because the new translation is computed from the scale and rotation
    // already inverted. Without rotation, scale 2 and translation 6 become 0.5 and -3: the point 1
    // maps to 8, and 8 · 0.5 - 3 is 1 again.
    pRt->scale = 1.0f / pRt->scale;
    QuatConjugate(&pRt->rotation);
    Vec3 rotated;
    QuatRotateVec3(&rotated, pRt->rotation, pRt->translation);
    pRt->translation = -pRt->scale * rotated;
}

RigidTransform* RigidTransformCompose(RigidTransform* pOut, const RigidTransform& a, const RigidTransform& b)
{
    RigidTransform result;
    Vec3 rotated;
    QuatRotateVec3(&rotated, b.rotation, a.translation);
    // b acts on a's translation as on any point. Without rotation, a (scale 2, translation 1) then
    // b (scale 3, translation 4) gives scale 6 and translation 3 · 1 + 4 = 7.
    result.translation = b.translation + b.scale * rotated;
    QuatMultiply(&result.rotation, a.rotation, b.rotation);
    result.scale = a.scale * b.scale;
    *pOut = result;
    return pOut;
}

RigidTransform* RigidTransformLookAt(RigidTransform* pOut, Vec3 target, Vec3 eye, Vec3 up)
{
    // The target must differ from eye, and up must not be parallel to the view, or a zero vector
    // reaches Norm.
    Vec3 forward = Norm(target - eye);
    Vec3 right = Norm(Cross(up, forward));
    Quat rotation;
    QuatFromFramePair(&rotation, AXIS_Z, AXIS_X, forward, right);
    return RigidTransformSet(pOut, 1.0f, rotation, eye);
}

RigidTransform* RigidTransformFromMat4(RigidTransform* pOut, const Mat4& m)
{
    Mat3 rotationBlock;
    Quat rotation;
    // Only the rotation block and the fourth column are read; a scale held in m does not reach the
    // scale field.
    QuatFromMat3(&rotation, *Mat3FromMat4Rotation(&rotationBlock, m));
    return RigidTransformSet(pOut, 1.0f, rotation, Vec3{m.m14, m.m24, m.m34});
}

Ray* RigidTransformRay(Ray* pOut, const RigidTransform& rt, const Ray& ray)
{
    Ray result;
    RigidTransformPoint(&result.origin, rt, ray.origin);
    // The direction keeps its length, so hit distances on the new ray are in the destination's
    // units: with scale 2, a distance of 6 there was 3 before.
    RigidTransformRotateVector(&result.direction, rt, ray.direction);
    *pOut = result;
    return pOut;
}

void RigidTransformTriangle(Vec3 pOut[3], const RigidTransform& rt, const Vec3 points[3])
{
    // Each point is passed by value, so pOut may be the same array as points.
    for (int i = 0; i < 3; i++)
        RigidTransformPoint(&pOut[i], rt, points[i]);
}
