/*
 * Sets up the physics world after the memory fixture and shuts it down before it, so the leak
 * check comes last.
 */
#include "PhysicsFixture.h"

void PhysicsFixture::SetUp()
{
    MemoryFixture::SetUp();
    PhysicsInit(TEST_GRAVITY, TEST_ANGULAR_MASK);
}

void PhysicsFixture::TearDown()
{
    // A null block means the bodies have no storage, so there is no world to shut down.
    if (gPhysics.bodies.mpBlock != nullptr)
        PhysicsShutdown();
    MemoryFixture::TearDown();
}

RigidBody* MakeBall(Vec3 center, float r, float restitution)
{
    RigidBody* pBody = RigidBodyCreate();
    Collider collider = MakeSphereCollider(Vec3{}, r, 10.0f);
    collider.restitution = restitution;
    RigidBodyAddCollider(pBody, collider);
    RigidBodySetTransform(pBody, center, MAT3_IDENTITY);
    return pBody;
}

void PhysicsSubstep()
{
    gPhysics.stepCounter++;
    SolveConstraints(PHYSICS_SUBSTEP_TIME);
    UpdateContacts();
}

Island PhysicsIsland()
{
    return Island{&gPhysics.bodies, &gPhysics.manifolds};
}
