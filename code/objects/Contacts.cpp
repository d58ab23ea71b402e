/*
 * Finds the touching body pairs and keeps their contact points in gPhysics.manifolds for the
 * solver. UpdateContacts drives the pass: bounds are refreshed, overlapping pairs are listed in
 * gPhysics.overlaps, their colliders are tested in world space, hits are merged into the pair's
 * manifold, and old manifolds are dropped last. Pairs come out in pool order, and the manifold
 * lookup relies on that order staying the same from pass to pass.
 */
#include "code/objects/Contacts.h"

#include "code/objects/Physics.h"

#include "core/Profiler.h"
#include "math/Quat.h"

static const Vec3 BOUNDS_DIRECTIONS[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// A plane's support lies a million units out along it, so its bounds span the world.
BBox RigidBodyComputeBounds(RigidBody* pBody)
{
    static int sPerfSlot = -1;
    PerfEvent perf("RigidBodyComputeBounds", "", &sPerfSlot);
    BBox bounds = {pBody->mWorldCenter, pBody->mWorldCenter};
    Mat3 toBody;
    Mat3Transpose(&toBody, pBody->mRotation);
    for (Vec3 d : BOUNDS_DIRECTIONS)
    {
        // Shapes are stored in body space, so the direction is turned back by the transposed
        // rotation, which is its inverse; the support point found is then turned forward again.
        Vec3 local = MulMat3Vec3(toBody, d);
        for (int i = 0; i < pBody->mColliders.mCount; i++)
        {
            Vec3 s = Shape3Support(pBody->mColliders[i].shape, local);
            // Collider shapes are placed from the origin, not from the centre of mass.
            BBoxAddPoint(&bounds, MulMat3Vec3(pBody->mRotation, s) + pBody->mOrigin);
        }
    }
    pBody->mBounds = bounds;
    return bounds;
}

void BroadphaseOverlaps()
{
    static int sPerfSlot = -1;
    PerfEvent perf("BroadphaseOverlaps", "", &sPerfSlot);
    gPhysics.overlaps.mCount = 0;
    RigidBody* pBody = nullptr;
    while (IterateNext(&gPhysics.bodies, &pBody))
        RigidBodyComputeBounds(pBody);
    // Every later body of the pool against each; two static bodies pair too.
    RigidBody* pA = nullptr;
    while (IterateNext(&gPhysics.bodies, &pA))
    {
        // Starting from pA gives each pair once and no body with itself: three bodies that all
        // overlap give AB, AC and BC.
        RigidBody* pB = pA;
        while (IterateNext(&gPhysics.bodies, &pB))
        {
            if (BBoxOverlaps(pA->mBounds, pB->mBounds))
                *gPhysics.overlaps.VectorAlloc() = BroadphaseOverlap{pA, pB};
        }
    }
}

Shape3 TransformShape(const RigidTransform& transform, const Shape3& shape)
{
    Shape3 out = shape;
    if (shape.kind == SHAPE_SPHERE)
    {
        RigidTransformPoint(&out.sphere.center, transform, shape.sphere.center);
        return out;
    }
    if (shape.kind == SHAPE_PLANE)
    {
        Vec3 p;
        // normal * d is a point on the plane, and d is measured anew after the move. Normal (0, 1,
        // 0) with d 2, raised by 3 without turning, takes (0, 2, 0) to (0, 5, 0), so d becomes 5.
        RigidTransformPoint(&p, transform, shape.plane.normal * shape.plane.d);
        RigidTransformRotateVector(&out.plane.normal, transform, shape.plane.normal);
        out.plane.d = Dot(p, out.plane.normal);
        return out;
    }
    XASSERTFAIL("TransformShape: only spheres and planes move with bodies");
    return out;
}

// Fills the normal, depth, tangents and a single contact, and only a true result makes them
// usable. The bodies and the restitution are left to the caller.
bool CollideColliders(const RigidTransform& transformA, const Shape3& shapeA, const RigidTransform& transformB,
                      const Shape3& shapeB, Manifold* pCandidate)
{
    Shape3 a = TransformShape(transformA, shapeA);
    Shape3 b = TransformShape(transformB, shapeB);
    Vec3 point;
    if (!IntersectShape3Shape3(a, b, &pCandidate->normal, &pCandidate->depth, &point))
        return false;
    OrthonormalBasis(pCandidate->normal, &pCandidate->tangent1, &pCandidate->tangent2);
    pCandidate->contacts[0].point = point;
    pCandidate->numContacts = 1;
    return true;
}

static Manifold* sFindManifold(const RigidBody* pBodyA, const RigidBody* pBodyB)
{
    XVector<Manifold>& manifolds = gPhysics.manifolds;
    for (int i = 0; i < manifolds.mCount; i++)
    {
        // The order matters: a manifold stored as A, B is not found as B, A, for which its normal
        // would point the wrong way.
        if (manifolds[i].pBodyA == pBodyA && manifolds[i].pBodyB == pBodyB)
            return &manifolds[i];
    }
    return nullptr;
}

static float sQuadArea(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3)
{
    // Two triangles share the edge from p1 to p2, and each cross product is twice a triangle's
    // area, so a unit square with p0 and p3 at opposite corners gives 2. The factor does not
    // matter for comparing.
    return Len(Cross(p1 - p0, p2 - p0)) + Len(Cross(p1 - p3, p2 - p3));
}

// Drops the contact whose loss leaves the smallest area: the smallest, not the largest, as stored
// manifolds have always done.
static void sReduceContacts(Manifold* pManifold)
{
    XASSERT_CHECK(pManifold->numContacts == 5, "manifold.numContacts == 5", "");
    int drop = 0;
    float smallest = 0.0f;
    for (int k = 0; k < 5; k++)
    {
        Vec3 p[4];
        for (int i = 0, n = 0; i < 5; i++)
        {
            if (i != k)
                p[n++] = pManifold->contacts[i].point;
        }
        float area = sQuadArea(p[0], p[1], p[2], p[3]);
        if (k == 0 || area < smallest)
        {
            drop = k;
            smallest = area;
        }
    }
    pManifold->numContacts = 4;
    // The last contact fills the gap. When the last is itself the one dropped, the lowered count
    // alone removes it.
    pManifold->contacts[drop] = pManifold->contacts[4];
}

// Only the points change: the stored normal, tangents, depth, stamp, friction and restitution stay.
static void sMergeContacts(Manifold* pStored, const Manifold& candidate)
{
    for (int c = 0; c < candidate.numContacts; c++)
    {
        const Contact& contact = candidate.contacts[c];
        int match = 0;
        while (match < pStored->numContacts &&
               !(SqrDist(pStored->contacts[match].point, contact.point) < MANIFOLD_MERGE_SQR_DIST))
            match++;
        // A matched contact keeps its accumulated impulses and takes only the new position; an
        // added one brings the candidate's zero impulses. The merge distance is about 0.003 units,
        // the root of 0.00001.
        if (match < pStored->numContacts)
            pStored->contacts[match].point = contact.point;
        else
            pStored->contacts[pStored->numContacts++] = contact;
        // Reducing inside the loop leaves at most 4 contacts before each append, so the array of
        // five cannot overflow.
        if (pStored->numContacts > MANIFOLD_MAX_CONTACTS)
            sReduceContacts(pStored);
    }
}

void AddOrUpdateManifold(const Manifold& candidate)
{
    Manifold* pStored = sFindManifold(candidate.pBodyA, candidate.pBodyB);
    if (pStored != nullptr)
    {
        // The stamp is not renewed, so merging does not prolong the manifold's life. Bodies with
        // several colliders also come here within one pass: the first hit creates the manifold and
        // later ones add points to it.
        sMergeContacts(pStored, candidate);
        return;
    }
    Manifold* pNew = gPhysics.manifolds.VectorAlloc();
    *pNew = candidate;
    pNew->stamp = gPhysics.stepCounter;
    pNew->friction = MANIFOLD_FRICTION;
}

static RigidTransform sBodyTransform(const RigidBody* pBody)
{
    RigidTransform transform;
    Quat rotation;
    QuatFromMat3(&rotation, pBody->mRotation);
    RigidTransformSet(&transform, 1.0f, rotation, pBody->mOrigin);
    return transform;
}

static void sCollideBodies(RigidBody* pA, RigidBody* pB)
{
    RigidTransform transformA = sBodyTransform(pA), transformB = sBodyTransform(pB);
    for (int i = 0; i < pA->mColliders.mCount; i++)
    {
        const Collider& colliderA = pA->mColliders[i];
        for (int j = 0; j < pB->mColliders.mCount; j++)
        {
            const Collider& colliderB = pB->mColliders[j];
            Manifold candidate = {};
            candidate.pBodyA = pA;
            candidate.pBodyB = pB;
            if (!CollideColliders(transformA, colliderA.shape, transformB, colliderB.shape, &candidate))
                continue;
            candidate.restitution = MinFloat(colliderA.restitution, colliderB.restitution);
            AddOrUpdateManifold(candidate);
        }
    }
}

// A manifold lives through the substep after the one that stored it: a pair in steady contact is
// solved every second substep, each time afresh.
static void sExpireManifolds()
{
    XVector<Manifold>& manifolds = gPhysics.manifolds;
    for (int i = 0; i < manifolds.mCount;)
    {
        // A manifold stored at counter 10 survives that pass, since 10 < 10 is false, and goes at
        // 11. Removal moves the last entry to i, so i stays put to test that one next.
        if (manifolds[i].stamp < gPhysics.stepCounter)
            manifolds.VectorRemoveSwap(i);
        else
            i++;
    }
}

void UpdateContacts()
{
    static int sPerfSlot = -1;
    PerfEvent perf("UpdateContacts", "", &sPerfSlot);
    BroadphaseOverlaps();
    for (int i = 0; i < gPhysics.overlaps.mCount; i++)
        sCollideBodies(gPhysics.overlaps[i].pBodyA, gPhysics.overlaps[i].pBodyB);
    gPhysics.overlaps.mCount = 0;
    // Must follow the collisions: expiring first would drop the old manifold before the pair is
    // tested, and a steady contact would be stored anew in each pass.
    sExpireManifolds();
}
