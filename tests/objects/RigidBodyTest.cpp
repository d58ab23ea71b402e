/*
 * Builds rigid bodies from colliders and checks their mass properties, their transforms and their
 * lifetime within the physics world. Bodies live in the shared gPhysics state next to the
 * manifolds and overlaps that refer to them, so destroying one has to clean up after itself and is
 * forbidden while overlaps are pending. The lifetime tests therefore run the contact or broadphase
 * stage first and destroy afterwards.
 */
#include "code/objects/RigidBody.h"

#include "PhysicsFixture.h"

#include "math/MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

class RigidBodyTest : public PhysicsFixture
{
};

Mat3 Diagonal(float x, float y, float z)
{
    return Mat3{x, 0, 0, 0, y, 0, 0, 0, z};
}

TEST_F(RigidBodyTest, SphereColliderMassAndInertia)
{
    Collider collider = MakeSphereCollider({1, 2, 3}, 2, 3);
    // Volume 4/3·π·2³ times density 3 gives about 100.5. A solid sphere's inertia is 2/5·m·r²,
    // hence the factor 0.4 · 4 = 1.6; it is taken about the sphere's own centre, so the offset {1,
    // 2, 3} adds nothing.
    float mass = 4.188790446185777f * 8 * 3;
    EXPECT_FLOAT_EQ(collider.mass, mass);
    EXPECT_TRUE(Near(collider.inertia, Diagonal(1.6f * mass, 1.6f * mass, 1.6f * mass), 1e-3f));
    EXPECT_EQ(collider.center, (Vec3{1, 2, 3}));
    EXPECT_EQ(collider.shape.kind, SHAPE_SPHERE);
    EXPECT_EQ(collider.shape.sphere.r, 2.0f);
    EXPECT_EQ(collider.shape.sphere.center, (Vec3{1, 2, 3}));
    EXPECT_EQ(collider.restitution, 0.0f);
}

TEST_F(RigidBodyTest, TripleSphereBalancesOnItsOrigin)
{
    const float a = 0.6f, b = 0.3f;
    RigidBody* pBody = RigidBodyCreateTripleSphere(a, b);
    // The term 10·b³ covers both small spheres together, 5·b³ each, against 10·a³ for the middle
    // one. With 0.6 and 0.3 the mass is about 4.189 · 2.43 ≈ 10.18.
    EXPECT_NEAR(pBody->mMass, 4.0f / 3.0f * PI * (10 * a * a * a + 10 * b * b * b), 1e-4f);
    EXPECT_TRUE(Near(pBody->mLocalCenter, Vec3{}));
    EXPECT_EQ(pBody->mOrigin, pBody->mWorldCenter);
    EXPECT_EQ(pBody->mAngularDamping, 0.1f);
    EXPECT_EQ(pBody->mLinearDamping, 0.1f);

    ASSERT_EQ(pBody->mColliders.mCount, 3);
    const float restitutions[3] = {0.5f, 0.1f, 0.1f};
    // The small spheres touch the middle one at x = ±0.9, and this symmetry is what keeps the
    // centre of mass on the origin.
    const float sides[3] = {0, a + b, -(a + b)};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(pBody->mColliders[i].restitution, restitutions[i]);
        EXPECT_EQ(pBody->mColliders[i].center.x, sides[i]);
    }

    Mat3 inertia;
    Mat3Inverse(&inertia, pBody->mInverseInertia);
    // The three centres lie on the x axis, so turning about it takes the least effort, and y and z
    // are equivalent.
    EXPECT_LT(inertia.m11, inertia.m22);
    EXPECT_NEAR(inertia.m22, inertia.m33, 1e-5f);
    EXPECT_EQ(inertia.m12, 0.0f);
}

TEST_F(RigidBodyTest, PlaneBodyIsStatic)
{
    RigidBody* pBody = RigidBodyCreatePlane(PlaneFromPointNormal({0, -3, 0}, {0, -1, 0}));
    EXPECT_EQ(pBody->mMass, 0.0f);
    // Zero inverse mass and inverse inertia mean that no impulse can move or turn the body.
    EXPECT_EQ(pBody->mInverseMass, 0.0f);
    EXPECT_TRUE(Near(pBody->mInverseInertia, Mat3{}, 0));
    ASSERT_EQ(pBody->mColliders.mCount, 1);
    const Collider& collider = pBody->mColliders[0];
    EXPECT_EQ(collider.restitution, 1.0f);
    EXPECT_EQ(collider.center, (Vec3{0, -3, 0}));
    EXPECT_EQ(collider.shape.kind, SHAPE_PLANE);
    // A shape plane stores d as normal · point, here (-1) · (-3) = 3.
    EXPECT_EQ(collider.shape.plane.d, 3.0f);
}

// A body whose centre of mass is off its origin keeps origin = centre − rotation · local centre.
TEST_F(RigidBodyTest, TransformKeepsOriginAndCentreApart)
{
    RigidBody* pBody = RigidBodyCreate();
    RigidBodyAddCollider(pBody, MakeSphereCollider({2, 0, 0}, 1, 1));
    EXPECT_EQ(pBody->mLocalCenter, (Vec3{2, 0, 0}));
    Mat3 quarterTurn;
    Mat3FromAxisAngle(&quarterTurn, AXIS_Z, HALF_PI);
    RigidBodySetTransform(pBody, {5, 0, 0}, quarterTurn);
    // The quarter turn carries the local centre {2, 0, 0} to {0, 2, 0}, which is added to the
    // origin {5, 0, 0}.
    EXPECT_TRUE(Near(pBody->mWorldCenter, Vec3{5, 2, 0}));

    // Moving the centre by hand leaves the stored origin stale until RigidBodyUpdateOrigin
    // recomputes it as {0, 0, 0} - {0, 2, 0}.
    pBody->mWorldCenter = {0, 0, 0};
    RigidBodyUpdateOrigin(pBody);
    Vec3 origin;
    Mat3 rotation;
    RigidBodyGetTransform(pBody, &origin, &rotation);
    EXPECT_TRUE(Near(origin, Vec3{0, -2, 0}));
    EXPECT_TRUE(Near(rotation, quarterTurn, 0));

    // Entries of a rotation matrix never exceed 1 in size, so a value of 2 marks a corrupted
    // rotation.
    pBody->mRotation.m11 = 2;
    EXPECT_XASSERT(RigidBodyGetTransform(pBody, &origin, &rotation), "Abs(r.m11) < 2");
}

TEST_F(RigidBodyTest, IdsGoStaleWithTheirBody)
{
    RigidBody* pBody = MakeBall({}, 1, 0.5f);
    DataId id = RigidBodyGetId(pBody);
    EXPECT_EQ(RigidBodyFromId(id), pBody);
    RigidBodyDestroy(pBody);
    EXPECT_EQ(RigidBodyFromId(id), nullptr);
    EXPECT_EQ(RigidBodyFromId(DATAID_NULL), nullptr);
}

TEST_F(RigidBodyTest, DestroyingABodyDropsItsManifolds)
{
    RigidBodyCreatePlane(TEST_GROUND);
    RigidBody* pLeft = MakeBall({0, -0.9f, 0}, 1, 0.5f);
    RigidBody* pRight = MakeBall({5, -0.9f, 0}, 1, 0.5f);
    UpdateContacts();
    // The balls are 5 apart and meet only the ground, so there is one manifold for each;
    // destroying the left ball must leave the right one's in place.
    ASSERT_EQ(gPhysics.manifolds.mCount, 2);
    RigidBodyDestroy(pLeft);
    ASSERT_EQ(gPhysics.manifolds.mCount, 1);
    EXPECT_EQ(gPhysics.manifolds[0].pBodyB, pRight);
}

TEST_F(RigidBodyTest, DestroyingABodyDuringTheStepAsserts)
{
    RigidBodyCreatePlane(TEST_GROUND);
    RigidBody* pBall = MakeBall({0, -0.9f, 0}, 1, 0.5f);
    BroadphaseOverlaps();
    ASSERT_EQ(gPhysics.overlaps.mCount, 1);
    EXPECT_XASSERT(RigidBodyDestroy(pBall), "gPhysics.overlaps.mCount == 0");
    // Nothing here consumes the overlaps, so they are cleared by hand; any later RigidBodyDestroy
    // would trip the same assertion.
    gPhysics.overlaps.mCount = 0;
}

TEST_F(RigidBodyTest, ShutdownDestroysEveryBody)
{
    RigidBodyCreatePlane(TEST_GROUND);
    // Each body spans 2.4 units along x but they are set only 0.5 apart, so there are plenty of
    // contacts for the shutdown to clear.
    for (int i = 0; i < 20; i++)
        RigidBodySetTransform(RigidBodyCreateTripleSphere(0.6f, 0.3f), {i * 0.5f, -0.5f, 0}, MAT3_IDENTITY);
    UpdateContacts();
    EXPECT_GT(gPhysics.manifolds.mCount, 0);
    DataId id = RigidBodyGetId(RigidBodyCreateTripleSphere(0.6f, 0.3f));
    PhysicsShutdown();
    EXPECT_EQ(gPhysics.manifolds.mCount, 0);
    EXPECT_EQ(gPhysics.bodies.mUsedCount, 0);
    PhysicsInit(TEST_GRAVITY, TEST_ANGULAR_MASK);
    // An id from before the shutdown must not resolve to anything in the newly initialised world.
    EXPECT_EQ(RigidBodyFromId(id), nullptr);
}

}   // namespace
