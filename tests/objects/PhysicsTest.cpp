/*
 * Tests the physics one stage at a time, with whole PhysicsSteps only where a result over time
 * matters. Most contact tests start from BallInContact, which leaves one manifold in gPhysics; the
 * velocity and position stages are then called by hand and read or change that manifold.
 * InitializeVelocityConstraints has to come before the velocity solver, as it sets the bias from
 * the current speed. Positive y points down, so a positive y speed closes on the ground.
 */
#include "code/objects/Physics.h"

#include "PhysicsFixture.h"

#include "math/MathExpect.h"

#include <gtest/gtest.h>

namespace
{

class PhysicsTest : public PhysicsFixture
{
};

TEST_F(PhysicsTest, PlaneBodyNeverMoves)
{
    RigidBody* pGround = RigidBodyCreatePlane(TEST_GROUND);
    RigidBodySetVelocity(pGround, {3, -4, 5}, {0, 0, 2});
    MakeBall({0, -5, 0}, 1, 0.5f);
    // This ball starts 0.8 deep in the ground, so the plane is pushed against from the first step.
    MakeBall({0.5f, -0.2f, 0}, 1, 0.5f);
    for (int i = 0; i < 100; i++)
        PhysicsStep();
    EXPECT_EQ(pGround->mOrigin, (Vec3{}));
    EXPECT_EQ(pGround->mWorldCenter, (Vec3{}));
    EXPECT_TRUE(Near(pGround->mRotation, MAT3_IDENTITY, 0));
}

// 1000 units/s would move 10 units in a substep: the velocity is cut to 200, the spin to π/2 a step.
TEST_F(PhysicsTest, SubstepMovesAtMostTwoUnitsAndTurnsAtMostAQuarter)
{
    RigidBody* pBall = MakeBall({0, 0, 0}, 1, 0.5f);
    RigidBodySetVelocity(pBall, {0, 1000, 0}, {0, 0, 500});
    SolveConstraints(PHYSICS_SUBSTEP_TIME);
    EXPECT_NEAR(pBall->mWorldCenter.y, 2.0f, 1e-5f);
    EXPECT_NEAR(pBall->mLinearVelocity.y, 200.0f, 1e-3f);
    // A quarter turn within a substep of 0.01 s is HALF_PI * 100 radians per second.
    EXPECT_NEAR(pBall->mAngularVelocity.z, HALF_PI * 100, 1e-3f);
    // NormSafe leaves the axis a little short of unit length, and the turn with it.
    EXPECT_NEAR(pBall->mRotation.m11, 0.0f, 2e-5f);
    EXPECT_NEAR(pBall->mRotation.m21, 1.0f, 2e-5f);
}

TEST_F(PhysicsTest, MaskStopsSpinAboutXAndY)
{
    RigidBody* pBall = MakeBall({0, 0, 0}, 1, 0.5f);
    RigidBodySetVelocity(pBall, {}, {3, -2, 1});
    SolveConstraints(PHYSICS_SUBSTEP_TIME);
    EXPECT_EQ(pBall->mAngularVelocity, (Vec3{0, 0, 1}));
    EXPECT_NEAR(pBall->mRotation.m33, 1.0f, 1e-6f);
    // One radian per second over 0.01 s turns the ball by 0.01, and m12 is minus the sine of that.
    EXPECT_NEAR(pBall->mRotation.m12, -0.01f, 2e-5f);
}

// A ball resting 0.1 deep in the ground, with its manifold stored.
RigidBody* BallInContact(float restitution)
{
    RigidBodyCreatePlane(TEST_GROUND);
    RigidBody* pBall = MakeBall({0, -0.9f, 0}, 1, restitution);
    // Only the contacts are updated, without a step, so the ball stays exactly where it was put.
    UpdateContacts();
    EXPECT_EQ(gPhysics.manifolds.mCount, 1);
    return pBall;
}

TEST_F(PhysicsTest, RestitutionOnlyAboveOneUnitPerSecond)
{
    const struct
    {
        float closing;
        // Above the threshold the bias is the closing speed times the restitution of 0.5, so 30
        // gives 15. A speed of exactly 1 still gives none.
        float bias;
    } cases[] = {{0.9f, 0.0f}, {1.0f, 0.0f}, {1.1f, 1.1f * 0.5f}, {30.0f, 15.0f}};
    RigidBody* pBall = BallInContact(0.5f);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.closing);
        RigidBodySetVelocity(pBall, {0, test.closing, 0}, {});
        InitializeVelocityConstraints(PhysicsIsland());
        EXPECT_FLOAT_EQ(gPhysics.manifolds[0].contacts[0].velocityBias, test.bias);
    }
}

TEST_F(PhysicsTest, RestitutionIsTheSmallerOfTheTwo)
{
    BallInContact(0.25f);
    // The ball's 0.25 comes through here and its 0.5 in the test above, so the ground's own value
    // is at least 0.5.
    EXPECT_EQ(gPhysics.manifolds[0].restitution, 0.25f);
    EXPECT_EQ(gPhysics.manifolds[0].friction, 0.4f);
}

TEST_F(PhysicsTest, FrictionWaitsForTheFirstNormalImpulse)
{
    RigidBody* pBall = BallInContact(0.5f);
    RigidBodySetVelocity(pBall, {50, 10, 0}, {});
    InitializeVelocityConstraints(PhysicsIsland());
    // A reference into the stored manifold, so it shows the impulses of each later solver pass.
    const Contact& contact = gPhysics.manifolds[0].contacts[0];
    // Friction is limited by the normal impulse gathered so far and is solved before it. In the
    // first pass that impulse is still zero, so x keeps its 50; in the second the limit is 0.4
    // times the first pass's impulse.
    SolveVelocityContraints(PhysicsIsland());
    EXPECT_EQ(contact.tangentImpulse1, 0.0f);
    EXPECT_EQ(contact.tangentImpulse2, 0.0f);
    float firstNormal = contact.normalImpulse;
    EXPECT_GT(firstNormal, 0.0f);
    EXPECT_EQ(pBall->mLinearVelocity.x, 50.0f);

    // Sliding along x, which is the second tangent of an upward normal: friction saturates.
    SolveVelocityContraints(PhysicsIsland());
    EXPECT_EQ(contact.tangentImpulse1, 0.0f);
    EXPECT_FLOAT_EQ(Abs(contact.tangentImpulse2), 0.4f * firstNormal);
    EXPECT_LT(pBall->mLinearVelocity.x, 50.0f);
}

TEST_F(PhysicsTest, PositionPassLeavesTheSlopAlone)
{
    const struct
    {
        float depth;
        // The push is 0.2 of the depth beyond 0.005: a depth of 0.1 gives 0.2 * 0.095 = 0.019.
        float push;     // per iteration
    } cases[] = {{0.004f, 0}, {0.005f, 0}, {0.006f, 0.2f * 0.001f}, {0.1f, 0.2f * 0.095f}};
    RigidBody* pBall = BallInContact(0.5f);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.depth);
        // The ball is put back each time because the case before may have moved it. The depth is
        // then written straight into the manifold, not measured.
        RigidBodySetTransform(pBall, {0, -0.9f, 0}, MAT3_IDENTITY);
        gPhysics.manifolds[0].depth = test.depth;
        SolvePositionConstraints(PhysicsIsland(), PHYSICS_BAUMGARTE);
        EXPECT_NEAR(pBall->mWorldCenter.y, -0.9f - test.push, 1e-6f);
        if (test.push == 0)
        {
            // Within the slop the ball must not move at all, so this is an exact comparison.
            EXPECT_EQ(pBall->mWorldCenter.y, -0.9f);
        }
    }
}

// The depth is not measured again: every iteration pushes by the same amount.
TEST_F(PhysicsTest, PositionPassReusesTheStoredDepth)
{
    RigidBody* pBall = BallInContact(0.5f);
    float depth = gPhysics.manifolds[0].depth;
    for (int i = 0; i < PHYSICS_POSITION_ITERATIONS; i++)
        SolvePositionConstraints(PhysicsIsland(), PHYSICS_BAUMGARTE);
    // With a depth of 0.1, four pushes of 0.019 add up to 0.076 and lift the centre to about
    // -0.976.
    EXPECT_NEAR(pBall->mWorldCenter.y, -0.9f - 4 * 0.2f * (depth - 0.005f), 1e-5f);
}

TEST_F(PhysicsTest, BallComesToRestOnTheGround)
{
    RigidBodyCreatePlane(TEST_GROUND);
    RigidBody* pBall = MakeBall({0, -20, 0}, 1, 0.5f);
    for (int i = 0; i < 500; i++)
        PhysicsStep();
    // At rest the centre lies one radius above the ground; the tolerance leaves room for the slop.
    EXPECT_NEAR(pBall->mWorldCenter.y, -1.0f, 0.05f);
    EXPECT_LT(Len(pBall->mLinearVelocity), 2.0f);
}

}   // namespace
