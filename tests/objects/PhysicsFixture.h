// A physics world set up as the Board sets it up, for each test, and shut down after it; the
// memory fixture then finds anything the physics leaked.
#pragma once

#include "code/objects/Physics.h"

#include "support/MemoryFixture.h"

constexpr Vec3 TEST_GRAVITY = {0, 98, 0};
constexpr Vec3 TEST_ANGULAR_MASK = {0, 0, 1};
constexpr Plane TEST_GROUND = {{0, -1, 0}, 0};

class PhysicsFixture : public MemoryFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// A single sphere of density 10 centred on its origin.
RigidBody* MakeBall(Vec3 center, float r, float restitution);
// One substep as PhysicsStep runs it.
void PhysicsSubstep();
Island PhysicsIsland();
