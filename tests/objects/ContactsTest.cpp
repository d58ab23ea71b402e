#include "code/objects/Contacts.h"

#include "PhysicsFixture.h"

#include "math/MathExpect.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

namespace
{

class ContactsTest : public PhysicsFixture
{
};

TEST_F(ContactsTest, BoundsOfATurnedCandy)
{
    RigidBody* pCandy = RigidBodyCreateTripleSphere(1, 0.5f);
    Mat3 quarterTurn;
    Mat3FromAxisAngle(&quarterTurn, AXIS_Z, HALF_PI);
    RigidBodySetTransform(pCandy, {10, -5, 0}, quarterTurn);
    BBox bounds = RigidBodyComputeBounds(pCandy);
    EXPECT_TRUE(Near(bounds.p0, Vec3{9, -7, -1}, 1e-4f));
    EXPECT_TRUE(Near(bounds.p1, Vec3{11, -3, 1}, 1e-4f));
    EXPECT_TRUE(Near(pCandy->mBounds.p1, bounds.p1, 0));
}

// The collider sits 2 along x from the origin, which is where the body was placed.
TEST_F(ContactsTest, BoundsFollowTheCollidersFromTheOrigin)
{
    RigidBody* pBody = RigidBodyCreate();
    RigidBodyAddCollider(pBody, MakeSphereCollider({2, 0, 0}, 1, 1));
    RigidBodySetTransform(pBody, {0, 0, 0}, MAT3_IDENTITY);
    BBox bounds = RigidBodyComputeBounds(pBody);
    EXPECT_TRUE(Near(bounds.p0, Vec3{1, -1, -1}, 1e-4f));
    EXPECT_TRUE(Near(bounds.p1, Vec3{3, 1, 1}, 1e-4f));
}

TEST_F(ContactsTest, GroundBoundsSpanItsSurface)
{
    RigidBody* pGround = RigidBodyCreatePlane(TEST_GROUND);
    BBox bounds = RigidBodyComputeBounds(pGround);
    EXPECT_LE(bounds.p0.x, -SHAPE_PLANE_EXTENT * 0.99f);
    EXPECT_GE(bounds.p1.z, SHAPE_PLANE_EXTENT * 0.99f);
    EXPECT_EQ(bounds.p0.y, 0.0f);
    EXPECT_EQ(bounds.p1.y, 0.0f);

    // Far along the ground a ball still pairs with it; two static planes pair too. A plane's box
    // also holds its body's centre, here the origin, 2 units off the second plane.
    RigidBody* pBall = MakeBall({200000, -0.9f, -30000}, 1, 0.5f);
    RigidBody* pLower = RigidBodyCreatePlane(PlaneFromPointNormal({0, -2, 0}, {0, -1, 0}));
    MakeBall({0, -50, 0}, 1, 0.5f);
    BroadphaseOverlaps();
    ASSERT_EQ(gPhysics.overlaps.mCount, 3);
    const RigidBody* expected[3][2] = {{pGround, pBall}, {pGround, pLower}, {pBall, pLower}};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(gPhysics.overlaps[i].pBodyA, expected[i][0]);
        EXPECT_EQ(gPhysics.overlaps[i].pBodyB, expected[i][1]);
    }
    gPhysics.overlaps.mCount = 0;
}

TEST_F(ContactsTest, OverlappingBoundsWithoutContactGiveNoManifold)
{
    MakeBall({0, 0, 0}, 1, 0.5f);
    MakeBall({1.5f, 1.5f, 0}, 1, 0.5f);
    BroadphaseOverlaps();
    EXPECT_EQ(gPhysics.overlaps.mCount, 1);
    gPhysics.overlaps.mCount = 0;
    UpdateContacts();
    EXPECT_EQ(gPhysics.manifolds.mCount, 0);
    EXPECT_EQ(gPhysics.overlaps.mCount, 0);
}

TEST_F(ContactsTest, ShapesMoveWithTheirBody)
{
    RigidTransform transform;
    Quat rotation;
    QuatFromAxisAngle(&rotation, AXIS_Z, HALF_PI);
    RigidTransformSet(&transform, 1, rotation, {1, 2, 3});
    Shape3 sphere = TransformShape(transform, Shape3MakeSphere({1, 0, 0}, 0.5f));
    EXPECT_TRUE(Near(sphere.sphere.center, Vec3{1, 3, 3}));
    EXPECT_EQ(sphere.sphere.r, 0.5f);
    Shape3 plane = TransformShape(transform, Shape3MakePlane({0, -1, 0}, 2));
    EXPECT_TRUE(Near(plane.plane.normal, Vec3{1, 0, 0}));
    EXPECT_NEAR(plane.plane.d, 3.0f, 1e-5f);
    EXPECT_XASSERT(TransformShape(transform, Shape3MakePoint({})), "");
}

// Every touching sphere adds its point, but the manifold keeps the first one's normal and depth.
TEST_F(ContactsTest, CandyOnTheGroundSharesOneManifold)
{
    RigidBodyCreatePlane(TEST_GROUND);
    RigidBody* pCandy = RigidBodyCreateTripleSphere(0.5f, 0.5f);
    Mat3 tilt;
    Mat3FromAxisAngle(&tilt, AXIS_Z, 0.02f);
    RigidBodySetTransform(pCandy, {0, -0.45f, 0}, tilt);
    UpdateContacts();
    ASSERT_EQ(gPhysics.manifolds.mCount, 1);
    const Manifold& manifold = gPhysics.manifolds[0];
    EXPECT_EQ(manifold.numContacts, 3);
    EXPECT_EQ(manifold.normal, (Vec3{0, -1, 0}));
    EXPECT_NEAR(manifold.depth, 0.05f, 1e-6f);
    EXPECT_EQ(manifold.restitution, 0.5f);
    EXPECT_GT(manifold.contacts[1].point.y, manifold.contacts[2].point.y);
}

struct ManifoldPair
{
    RigidBody* pA;
    RigidBody* pB;
};

ManifoldPair TwoBodies()
{
    return ManifoldPair{MakeBall({0, 0, 0}, 1, 0.5f), MakeBall({0, -10, 0}, 1, 0.5f)};
}

void AddPoint(const ManifoldPair& pair, Vec3 point, Vec3 normal = {0, -1, 0}, float depth = 0.1f)
{
    Manifold candidate = {};
    candidate.pBodyA = pair.pA;
    candidate.pBodyB = pair.pB;
    candidate.normal = normal;
    candidate.depth = depth;
    candidate.contacts[0].point = point;
    candidate.numContacts = 1;
    AddOrUpdateManifold(candidate);
}

// Leaving out the fourth corner leaves the smallest area (8 against 12 to 32), so a corner of the
// square goes rather than the point inside it.
TEST_F(ContactsTest, FifthPointDropsTheOneLeavingTheSmallestArea)
{
    ManifoldPair pair = TwoBodies();
    const Vec3 points[5] = {{0, 0, 0}, {4, 0, 0}, {2, 0, 1}, {4, 0, 4}, {0, 0, 4}};
    for (Vec3 p : points)
        AddPoint(pair, p);
    ASSERT_EQ(gPhysics.manifolds.mCount, 1);
    const Manifold& manifold = gPhysics.manifolds[0];
    ASSERT_EQ(manifold.numContacts, 4);
    const Vec3 kept[4] = {points[0], points[1], points[2], points[4]};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(manifold.contacts[i].point, kept[i]);
}

TEST_F(ContactsTest, NearbyPointsMergeIntoTheStoredContact)
{
    const struct
    {
        float offset;
        int contacts;
    } cases[] = {{0.003f, 1}, {0.0032f, 2}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.offset);
        ManifoldPair pair = TwoBodies();
        gPhysics.stepCounter = 7;
        AddPoint(pair, {1, 0, 0});
        AddPoint(pair, {1 + test.offset, 0, 0}, {1, 0, 0}, 0.5f);
        const Manifold& manifold = gPhysics.manifolds[0];
        ASSERT_EQ(manifold.numContacts, test.contacts);
        EXPECT_EQ(manifold.contacts[test.contacts - 1].point, (Vec3{1 + test.offset, 0, 0}));
        EXPECT_EQ(manifold.normal, (Vec3{0, -1, 0}));
        EXPECT_EQ(manifold.depth, 0.1f);
        EXPECT_EQ(manifold.stamp, 7);
        RigidBodyDestroy(pair.pA);
        RigidBodyDestroy(pair.pB);
    }
}

// The manifold stored at the end of one substep is solved in the next and expires at its end. The
// ball does not bounce: two substeps of gravity close at 1.96 units/s, which a restitution above 0
// would answer with a hop.
TEST_F(ContactsTest, SteadyContactHasAManifoldEverySecondSubstep)
{
    RigidBodyCreatePlane(TEST_GROUND);
    MakeBall({0, -1, 0}, 1, 0.0f);
    for (int i = 0; i < 200; i++)
        PhysicsStep();
    int first = gPhysics.manifolds.mCount;
    for (int i = 0; i < 20; i++)
    {
        PhysicsSubstep();
        EXPECT_EQ(gPhysics.manifolds.mCount, (first + 1 + i) % 2);
        if (gPhysics.manifolds.mCount == 1)
        {
            EXPECT_EQ(gPhysics.manifolds[0].stamp, gPhysics.stepCounter);
        }
    }
}

}   // namespace
