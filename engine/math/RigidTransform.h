// Rigid transforms: a uniform scale, a rotation and a translation, mapping p to rotation(p·scale) + translation.
// Also the bone pose record of skeletal animation.
#pragma once

#include "math/Ray.h"
#include "math/Quat.h"

struct Mat4;

struct RigidTransform
{
    float scale;
    Quat rotation;
    Vec3 translation;
};

struct BoneTransform
{
    Quat r;
    Vec3 t;
    Vec3 s;             // per-axis scale
};

RigidTransform* RigidTransformSet(RigidTransform* pOut, float scale, Quat rotation, Vec3 translation);
Vec3* RigidTransformPoint(Vec3* pOut, const RigidTransform& rt, Vec3 p);
Vec3* RigidTransformRotateVector(Vec3* pOut, const RigidTransform& rt, Vec3 v);          // no scale
Vec3* RigidTransformInverseRotateVector(Vec3* pOut, const RigidTransform& rt, Vec3 v);
Vec3* RigidTransformInversePoint(Vec3* pOut, const RigidTransform& rt, Vec3 p);
void RigidTransformInvert(RigidTransform* pRt);
RigidTransform* RigidTransformCompose(RigidTransform* pOut, const RigidTransform& a, const RigidTransform& b);   // a, then b
// Placed at eye with local +z toward target and local +y the up hint made perpendicular.
RigidTransform* RigidTransformLookAt(RigidTransform* pOut, Vec3 target, Vec3 eye, Vec3 up);
RigidTransform* RigidTransformFromMat4(RigidTransform* pOut, const Mat4& m);              // scale 1
Ray* RigidTransformRay(Ray* pOut, const RigidTransform& rt, const Ray& ray);
void RigidTransformTriangle(Vec3 pOut[3], const RigidTransform& rt, const Vec3 points[3]);
