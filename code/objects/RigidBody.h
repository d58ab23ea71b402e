// One body of the rigid-body physics, kept in the pool "rigid bodies" and named by its id outside it.
#pragma once

#include <cstdint>

struct Plane;

struct RigidBody
{
    int32_t mIslandStamp;   // written only by the island builder
    float mMass;
    float mInverseMass;     // 0: a static body, never moved
};

RigidBody* RigidBodyCreatePlane(const Plane& plane);   // static: mass 0
