/*
 * Creates and destroys the rigid bodies in the pool of gPhysics and derives their mass, centre and
 * inverse inertia from their colliders. A body starts empty, and each collider added recomputes
 * those totals over the whole list. Its place is held twice, as an origin and as a centre of mass
 * in the world; setting the transform derives the second from the first, and updating the origin
 * does the reverse.
 */
#include "code/objects/RigidBody.h"

#include "code/objects/Physics.h"

// 4/3 π: a sphere's volume over its radius cubed.
constexpr float SPHERE_VOLUME_FACTOR = 4.188790446185777f;

RigidBody* RigidBodyCreate()
{
    // The pool must have been set up by PhysicsInit.
    RigidBody* pBody = DataArrayAlloc(&gPhysics.bodies);
    pBody->mColliders.VectorInitialize(RIGID_BODY_COLLIDER_CAPACITY);
    pBody->mRotation = MAT3_IDENTITY;
    return pBody;
}

// Each collider's inertia moved to the body's centre by the parallel-axis rule.
static Mat3 sInertiaAboutCenter(const RigidBody* pBody)
{
    Mat3 inertia = {};
    for (int i = 0; i < pBody->mColliders.mCount; i++)
    {
        const Collider& collider = pBody->mColliders[i];
        Vec3 r = pBody->mLocalCenter - collider.center;
        Mat3 outer, shift;
        Mat3OuterProduct(&outer, r, r);
        Mat3Scale(&shift, MAT3_IDENTITY, Dot(r, r));
        // A mass of 2 at r = (3, 0, 0) adds nothing about x and 2 * 9 = 18 about y and z.
        Mat3Scale(&shift, shift - outer, collider.mass);
        inertia = inertia + collider.inertia + shift;
    }
    return inertia;
}

void RigidBodyAddCollider(RigidBody* pBody, const Collider& collider)
{
    *pBody->mColliders.VectorAlloc() = collider;
    // Summed afresh each time, because mLocalCenter is left divided by the mass and cannot be
    // added to directly.
    pBody->mMass = 0.0f;
    pBody->mLocalCenter = Vec3{};
    for (int i = 0; i < pBody->mColliders.mCount; i++)
    {
        pBody->mMass += pBody->mColliders[i].mass;
        // A weighted sum until the division below: masses 1 at x = 0 and 3 at x = 4 give 12, then
        // 12 / 4 = 3.
        pBody->mLocalCenter += pBody->mColliders[i].center * pBody->mColliders[i].mass;
    }
    // Massless: static; the inverse inertia keeps what it had (zero for a fresh body).
    if (pBody->mMass == 0.0f)
    {
        pBody->mInverseMass = 0.0f;
        return;
    }
    pBody->mInverseMass = 1.0f / pBody->mMass;
    pBody->mLocalCenter = pBody->mLocalCenter * pBody->mInverseMass;
    // Comes after the division, since the inertia is taken about the finished mLocalCenter.
    Mat3Inverse(&pBody->mInverseInertia, sInertiaAboutCenter(pBody));
}

Collider MakeSphereCollider(Vec3 center, float r, float density)
{
    Collider collider = {};
    collider.mass = SPHERE_VOLUME_FACTOR * r * r * r * density;
    // A solid sphere's 2/5 m r², about its own centre; sInertiaAboutCenter shifts it to the
    // body's.
    Mat3Scale(&collider.inertia, MAT3_IDENTITY, 0.4f * collider.mass * r * r);
    collider.center = center;
    collider.shape = Shape3MakeSphere(center, r);
    return collider;
}

Collider MakePlaneCollider(const Plane& plane)
{
    Collider collider = {};
    // The shape stores the plane's distance along its normal, the opposite sign of Plane's d: a
    // plane with d = -5 gets 5. The mass stays zero, which makes the body static.
    collider.shape = Shape3MakePlane(plane.normal, -plane.d);
    collider.center = plane.normal * collider.shape.plane.d;
    return collider;
}

RigidBody* RigidBodyCreatePlane(const Plane& plane)
{
    RigidBody* pBody = RigidBodyCreate();
    Collider collider = MakePlaneCollider(plane);
    collider.restitution = 1.0f;
    RigidBodyAddCollider(pBody, collider);
    return pBody;
}

struct TripleSpherePart
{
    float side;             // centre along x in units of a + b; 0 for the middle sphere
    bool middle;
    float density;
    float restitution;
};

static const TripleSpherePart TRIPLE_SPHERE_PARTS[3] = {
    {0.0f, true, 10.0f, 0.5f},
    {1.0f, false, 5.0f, 0.1f},
    {-1.0f, false, 5.0f, 0.1f},
};

RigidBody* RigidBodyCreateTripleSphere(float a, float b)
{
    RigidBody* pBody = RigidBodyCreate();
    pBody->mAngularDamping = 0.1f;
    pBody->mLinearDamping = 0.1f;
    for (const TripleSpherePart& part : TRIPLE_SPHERE_PARTS)
    {
        // The side spheres just touch the middle one: a = 2 and b = 1 put them at x = 3 and -3.
        // Their equal masses balance, so the centre of mass stays in the middle.
        Collider collider = MakeSphereCollider(Vec3{part.side * (a + b), 0.0f, 0.0f}, part.middle ? a : b,
                                               part.density);
        collider.restitution = part.restitution;
        RigidBodyAddCollider(pBody, collider);
    }
    RigidBodyUpdateOrigin(pBody);
    return pBody;
}

// Manifolds hold bodies by pointer, so none may outlive its body.
static void sDropManifoldsOf(const RigidBody* pBody)
{
    XVector<Manifold>& manifolds = gPhysics.manifolds;
    // A removal moves another manifold into slot i, so i advances only when nothing was removed.
    for (int i = 0; i < manifolds.mCount;)
    {
        if (manifolds[i].pBodyA == pBody || manifolds[i].pBodyB == pBody)
            manifolds.VectorRemoveSwap(i);
        else
            i++;
    }
}

void RigidBodyDestroy(RigidBody* pBody)
{
    // Bodies may be destroyed only while no overlaps are pending, that is, between steps.
    XASSERT_CHECK(gPhysics.overlaps.mCount == 0, "gPhysics.overlaps.mCount == 0", "");
    pBody->mColliders.VectorDispose();
    DataArrayFree(&gPhysics.bodies, pBody);
    // The freed pointer is only compared here, not followed.
    sDropManifoldsOf(pBody);
}

DataId RigidBodyGetId(const RigidBody* pBody)
{
    return DataArrayGetId(pBody);
}

RigidBody* RigidBodyFromId(DataId id)
{
    return DataArrayTryToGet(&gPhysics.bodies, id);
}

void RigidBodySetTransform(RigidBody* pBody, Vec3 origin, const Mat3& rotation)
{
    pBody->mOrigin = origin;
    pBody->mRotation = rotation;
    // Keeps the world centre in step with the origin; setting mOrigin alone would leave it stale.
    pBody->mWorldCenter = MulMat3Vec3(rotation, pBody->mLocalCenter) + origin;
}

void RigidBodyGetTransform(const RigidBody* pBody, Vec3* pOrigin, Mat3* pRotation)
{
    *pOrigin = pBody->mOrigin;
    *pRotation = pBody->mRotation;
    // Entries of a rotation lie between -1 and 1, so a larger one shows a matrix that has blown
    // up.
    XASSERT_CHECK(Abs(pRotation->m11) < 2, "Abs(r.m11) < 2", "");
}

void RigidBodySetVelocity(RigidBody* pBody, Vec3 linear, Vec3 angular)
{
    pBody->mLinearVelocity = linear;
    pBody->mAngularVelocity = angular;
}

void RigidBodyUpdateOrigin(RigidBody* pBody)
{
    // For use after the world centre, rotation or local centre has changed.
    pBody->mOrigin = pBody->mWorldCenter - MulMat3Vec3(pBody->mRotation, pBody->mLocalCenter);
}

void IntegrateRotation(Mat3* pRotation, Vec3 theta)
{
    Mat3 turn;
    // The direction of theta is the axis and its length the angle in radians: (0, 0, 0.5) turns
    // half a radian about z. NormSafe covers a zero theta, which has no direction.
    Mat3FromAxisAngle(&turn, NormSafe(theta), Len(theta));
    Mat3Multiply(pRotation, turn, *pRotation);
}
