// The rigid-body physics: a sequential-impulse solver over the bodies' pool and the contact
// manifolds, stepped once per Board step in two substeps.
#pragma once

#include "code/objects/Contacts.h"

constexpr int PHYSICS_SUBSTEPS = 2;
constexpr float PHYSICS_SUBSTEP_TIME = 0.01f;
constexpr int PHYSICS_VELOCITY_ITERATIONS = 2;
constexpr int PHYSICS_POSITION_ITERATIONS = 4;
constexpr float PHYSICS_BAUMGARTE = 0.2f;
constexpr float PHYSICS_SLOP = 0.005f;                  // penetration left uncorrected
constexpr float PHYSICS_RESTITUTION_SPEED = 1.0f;       // closing faster than this bounces
constexpr float PHYSICS_MAX_MOVE = 2.0f;                // per substep
constexpr float PHYSICS_MAX_TURN = HALF_PI;             // per substep
constexpr int PHYSICS_OVERLAP_CAPACITY = 1024;
constexpr int PHYSICS_MANIFOLD_CAPACITY = 1024;

// Set up by PhysicsInit and torn down by PhysicsShutdown, both by the Board.
struct Physics
{
    DataArray<RigidBody> bodies;            // "rigid bodies"
    XVector<BroadphaseOverlap> overlaps;    // empty between steps
    XVector<Manifold> manifolds;
    Vec3 gravity;                           // acceleration
    Vec3 angularMask;                       // multiplied into spins and turns
    int32_t stepCounter;                    // +1 per substep; expires manifolds
};

extern Physics gPhysics;

// What one solve works on: every live body and every stored manifold, in their own order.
struct Island
{
    DataArray<RigidBody>* pBodies;
    XVector<Manifold>* pManifolds;
};

void PhysicsInit(Vec3 gravity, Vec3 angularMask);
void PhysicsShutdown();                     // destroys every body
void PhysicsStep();                         // once per Board step, after the objects' update

void SolveConstraints(float dt);
void IslandSolve(const Island& island, float dt);
void InitializeVelocityConstraints(const Island& island);
void SolveVelocityContraints(const Island& island);
void SolvePositionConstraints(const Island& island, float factor);
