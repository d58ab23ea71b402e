// Broadphase and contact manifolds: the body pairs whose bounds overlap, their colliders tested
// pairwise, and the touching ones kept as one manifold per pair for the next substep's solver.
#pragma once

#include "code/objects/RigidBody.h"

#include "math/RigidTransform.h"

constexpr int MANIFOLD_MAX_CONTACTS = 4;
constexpr float MANIFOLD_FRICTION = 0.4f;
constexpr float MANIFOLD_MERGE_SQR_DIST = 0.00001f;    // closer contacts are one

// A is the body earlier in the pool.
struct BroadphaseOverlap
{
    RigidBody* pBodyA;
    RigidBody* pBodyB;
};

struct Contact
{
    Vec3 point;                     // world
    float normalMass;               // set by the solver
    float tangentMass1;
    float tangentMass2;
    float velocityBias;
    float normalImpulse;            // accumulated by the solver; zero in a new contact
    float tangentImpulse1;
    float tangentImpulse2;
};

// Every contact shares the manifold's normal (unit, from A towards B), tangents and depth: those of
// the collider test that created it.
struct Manifold
{
    RigidBody* pBodyA;
    RigidBody* pBodyB;
    Contact contacts[MANIFOLD_MAX_CONTACTS + 1];   // the fifth only until the reduction
    int32_t numContacts;
    float friction;
    float restitution;              // the smaller of the two colliders'
    Vec3 normal;
    Vec3 tangent1;
    Vec3 tangent2;
    float depth;
    int32_t stamp;                  // the physics step counter when stored
};

BBox RigidBodyComputeBounds(RigidBody* pBody);      // also stored in the body
void BroadphaseOverlaps();                          // refills gPhysics.overlaps
Shape3 TransformShape(const RigidTransform& transform, const Shape3& shape);   // spheres and planes
bool CollideColliders(const RigidTransform& transformA, const Shape3& shapeA, const RigidTransform& transformB,
                      const Shape3& shapeB, Manifold* pCandidate);
void AddOrUpdateManifold(const Manifold& candidate);
// The whole pass, at the end of every substep: also expires the manifolds it did not create.
void UpdateContacts();
