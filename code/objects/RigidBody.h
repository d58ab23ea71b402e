// Rigid bodies: colliders, mass properties and placement of one body of the physics. The bodies
// live in the physics' pool "rigid bodies"; outside the physics they are named by id.
#pragma once

#include "code/objects/Shape3.h"
#include "code/objects/XVector.h"

#include "core/DataArray.h"
#include "math/BBox.h"
#include "math/Mat3.h"
#include "math/Plane.h"

// Copied into the body; everything in body space.
struct Collider
{
    float mass;
    Mat3 inertia;           // about the collider's own centre
    Vec3 center;
    Shape3 shape;
    float restitution;
};

// Invariant: origin = world centre − rotation · local centre (RigidBodyUpdateOrigin).
struct RigidBody
{
    int32_t mIslandStamp;           // written only by an island builder, which nothing has
    XVector<Collider> mColliders;
    float mMass;
    float mInverseMass;             // 0: static, never moved
    Mat3 mInverseInertia;           // body axes, used unrotated by the solver; zero when static
    Vec3 mOrigin;                   // the body's reference point
    Vec3 mWorldCenter;              // of mass
    Vec3 mLocalCenter;              // of mass, from the origin in body axes
    Mat3 mRotation;
    Vec3 mLinearVelocity;
    Vec3 mAngularVelocity;
    Vec3 mForce;                    // cleared every substep
    Vec3 mTorque;
    float mAngularDamping;          // per second
    float mLinearDamping;
    BBox mBounds;                   // from the last broadphase
};

constexpr int RIGID_BODY_POOL_SIZE = 1024;              // the ground included
constexpr int RIGID_BODY_COLLIDER_CAPACITY = 4;

RigidBody* RigidBodyCreate();
// Appends a copy and recomputes the body's mass, centre and inverse inertia.
void RigidBodyAddCollider(RigidBody* pBody, const Collider& collider);
Collider MakeSphereCollider(Vec3 center, float r, float density);   // restitution left 0
// The plane reads Dot(normal, x) + d = 0, as everywhere in the math; the plane shape it becomes
// reads Dot(normal, x) = −d.
Collider MakePlaneCollider(const Plane& plane);
RigidBody* RigidBodyCreatePlane(const Plane& plane);              // static, restitution 1
// A candy: a sphere of radius a with two spheres of radius b on either side along x.
RigidBody* RigidBodyCreateTripleSphere(float a, float b);
// Only outside the step: drops every manifold of the body.
void RigidBodyDestroy(RigidBody* pBody);

DataId RigidBodyGetId(const RigidBody* pBody);
RigidBody* RigidBodyFromId(DataId id);                  // null for a stale or zero id

void RigidBodySetTransform(RigidBody* pBody, Vec3 origin, const Mat3& rotation);
void RigidBodyGetTransform(const RigidBody* pBody, Vec3* pOrigin, Mat3* pRotation);
void RigidBodySetVelocity(RigidBody* pBody, Vec3 linear, Vec3 angular);
void RigidBodyUpdateOrigin(RigidBody* pBody);
// m · v as a value, for the solver's many products.
inline Vec3 MulMat3Vec3(const Mat3& m, Vec3 v)
{
    Vec3 out;
    Mat3TransformVec3(&out, m, v);
    return out;
}

// Turns the rotation by the rotation vector theta (axis times angle).
void IntegrateRotation(Mat3* pRotation, Vec3 theta);
