/*
 * Steps a pool of rigid bodies under gravity, forces and contacts, all kept in the one global
 * gPhysics. Each substep turns forces into velocities, corrects those at the contacts, moves the
 * bodies and then pushes overlapping ones apart. Contacts are solved one after another, each
 * seeing the velocities left by the one before, and repeated passes bring them closer to
 * agreement. PhysicsInit has to come before any step, and PhysicsShutdown empties the pool before
 * disposing of it.
 */
#include "code/objects/Physics.h"

#include "core/Profiler.h"

Physics gPhysics;

void PhysicsInit(Vec3 gravity, Vec3 angularMask)
{
    gPhysics.gravity = gravity;
    gPhysics.angularMask = angularMask;
    gPhysics.stepCounter = 0;
    DataArrayInitialize(&gPhysics.bodies, RIGID_BODY_POOL_SIZE, "rigid bodies");
    gPhysics.overlaps.VectorInitialize(PHYSICS_OVERLAP_CAPACITY);
    gPhysics.manifolds.VectorInitialize(PHYSICS_MANIFOLD_CAPACITY);
}

void PhysicsShutdown()
{
    DataId id = DataArrayFirstId(&gPhysics.bodies);
    // The argument is evaluated first, so id has already moved on to the next body when the
    // current one is destroyed, and the walk does not depend on a destroyed entry.
    while (id != DATAID_NULL)
        RigidBodyDestroy(DataArrayNextItemById(&gPhysics.bodies, &id));
    DataArrayDispose(&gPhysics.bodies);
    gPhysics.overlaps.VectorDispose();
    gPhysics.manifolds.VectorDispose();
}

// The contacts a substep solves are those found at the end of the one before.
void PhysicsStep()
{
    for (int i = 0; i < PHYSICS_SUBSTEPS; i++)
    {
        gPhysics.stepCounter++;
        SolveConstraints(PHYSICS_SUBSTEP_TIME);
        UpdateContacts();
    }
}

void SolveConstraints(float dt)
{
    static int sPerfSlot = -1;
    PerfEvent perf("SolveConstraints", "", &sPerfSlot);
    IslandSolve(Island{&gPhysics.bodies, &gPhysics.manifolds}, dt);
}

static void sIntegrateForces(RigidBody* pBody, float dt)
{
    // Gravity is an acceleration and is not scaled by mass. Force and torque are cleared below, so
    // what has been gathered in them acts for a single substep, not for the whole PhysicsStep.
    pBody->mLinearVelocity += (gPhysics.gravity + pBody->mForce * pBody->mInverseMass) * dt;
    Mat3 angularStep;
    Mat3Scale(&angularStep, pBody->mInverseInertia, dt);
    pBody->mAngularVelocity += MulMat3Vec3(angularStep, pBody->mTorque);
    pBody->mForce = Vec3{};
    pBody->mTorque = Vec3{};
    // Dividing keeps the damping stable: the speed shrinks but cannot change sign, however large a
    // positive damping is. With dt times damping at 0.25, a speed of 10 becomes 8.
    pBody->mLinearVelocity = pBody->mLinearVelocity / (1.0f + dt * pBody->mLinearDamping);
    pBody->mAngularVelocity = pBody->mAngularVelocity / (1.0f + dt * pBody->mAngularDamping);
}

// Scaled down so that one substep moves the vector at most `limit`.
static Vec3 sClampStep(Vec3 velocity, float dt, float limit)
{
    Vec3 step = velocity * dt;
    // With dt 0.5 and limit 2, a speed of 10 would move 5, so it is multiplied by 2/5 to 4, which
    // moves exactly 2. The direction is kept, and a zero vector does not reach the division.
    if (SqrLen(step) > limit * limit)
        return velocity * (limit / Len(step));
    return velocity;
}

static void sIntegratePosition(RigidBody* pBody, float dt)
{
    pBody->mLinearVelocity = sClampStep(pBody->mLinearVelocity, dt, PHYSICS_MAX_MOVE);
    pBody->mAngularVelocity = sClampStep(pBody->mAngularVelocity, dt, PHYSICS_MAX_TURN);
    pBody->mWorldCenter += pBody->mLinearVelocity * dt;
    pBody->mAngularVelocity = pBody->mAngularVelocity * gPhysics.angularMask;
    IntegrateRotation(&pBody->mRotation, pBody->mAngularVelocity * dt);
    // Centre and rotation are what gets integrated; the origin follows from them, so it is
    // refreshed last.
    RigidBodyUpdateOrigin(pBody);
}

void IslandSolve(const Island& island, float dt)
{
    static int sPerfSlot = -1;
    PerfEvent perf("IslandSolve", "", &sPerfSlot);
    RigidBody* pBody = nullptr;
    while (IterateNext(island.pBodies, &pBody))
    {
        // Zero inverse mass marks an immovable body: neither gravity nor its own velocity moves
        // it, and the position loop below passes over it too.
        if (pBody->mInverseMass != 0.0f)
            sIntegrateForces(pBody, dt);
    }
    InitializeVelocityConstraints(island);
    for (int i = 0; i < PHYSICS_VELOCITY_ITERATIONS; i++)
        SolveVelocityContraints(island);
    pBody = nullptr;
    while (IterateNext(island.pBodies, &pBody))
    {
        if (pBody->mInverseMass != 0.0f)
            sIntegratePosition(pBody, dt);
    }
    for (int i = 0; i < PHYSICS_POSITION_ITERATIONS; i++)
        SolvePositionConstraints(island, PHYSICS_BAUMGARTE);
}

// The impulse along x that a unit change of relative velocity along x takes, inverted.
static float sEffectiveMass(const RigidBody* pA, const RigidBody* pB, Vec3 rA, Vec3 rB, Vec3 x)
{
    Vec3 angular = Cross(MulMat3Vec3(pA->mInverseInertia, Cross(rA, x)), rA) +
                   Cross(MulMat3Vec3(pB->mInverseInertia, Cross(rB, x)), rB);
    return pA->mInverseMass + pB->mInverseMass + Dot(angular, x);
}

static Vec3 sRelativeVelocity(const RigidBody* pA, const RigidBody* pB, Vec3 rA, Vec3 rB)
{
    return pB->mLinearVelocity + Cross(pB->mAngularVelocity, rB) - pA->mLinearVelocity -
           Cross(pA->mAngularVelocity, rA);
}

static void sInitializeContact(const Manifold& manifold, Contact* pContact)
{
    const RigidBody* pA = manifold.pBodyA;
    const RigidBody* pB = manifold.pBodyB;
    Vec3 rA = pContact->point - pA->mWorldCenter;
    Vec3 rB = pContact->point - pB->mWorldCenter;
    float kn = sEffectiveMass(pA, pB, rA, rB, manifold.normal);
    float kt1 = sEffectiveMass(pA, pB, rA, rB, manifold.tangent1);
    float kt2 = sEffectiveMass(pA, pB, rA, rB, manifold.tangent2);
    XASSERT_CHECK(kn > EPSILON, "Kn > EPSILON", "");
    XASSERT_CHECK(kt1 > EPSILON, "Kt1 > EPSILON", "");
    XASSERT_CHECK(kt2 > EPSILON, "Kt2 > EPSILON", "");
    pContact->normalMass = 1.0f / kn;
    pContact->tangentMass1 = 1.0f / kt1;
    pContact->tangentMass2 = 1.0f / kt2;
    pContact->velocityBias = 0.0f;
    float vn = Dot(manifold.normal, sRelativeVelocity(pA, pB, rA, rB));
    // The normal runs from A to B, so a negative vn means the bodies are closing. Past the
    // threshold speed the bias asks for a rebound: vn -10 with restitution 0.5 gives 5. Slower
    // contacts get none, which lets bodies settle. It is taken before the iterations because
    // solving wipes out the approach speed.
    if (vn < -PHYSICS_RESTITUTION_SPEED)
        pContact->velocityBias = -vn * manifold.restitution;
}

// Impulses are neither reset nor applied in advance: a manifold's contacts start from zero.
void InitializeVelocityConstraints(const Island& island)
{
    XVector<Manifold>& manifolds = *island.pManifolds;
    for (int m = 0; m < manifolds.mCount; m++)
    {
        for (int c = 0; c < manifolds[m].numContacts; c++)
            sInitializeContact(manifolds[m], &manifolds[m].contacts[c]);
    }
}

// The angular mask is not applied here, only when positions integrate.
static void sApplyImpulse(RigidBody* pA, RigidBody* pB, Vec3 rA, Vec3 rB, Vec3 impulse)
{
    pA->mLinearVelocity -= impulse * pA->mInverseMass;
    pA->mAngularVelocity -= MulMat3Vec3(pA->mInverseInertia, Cross(rA, impulse));
    pB->mLinearVelocity += impulse * pB->mInverseMass;
    pB->mAngularVelocity += MulMat3Vec3(pB->mInverseInertia, Cross(rB, impulse));
}

// Names the fields of one tangent direction by member pointer, so that sSolveFriction can serve
// both directions with the same code.
struct TangentSlot
{
    Vec3 Manifold::*direction;
    float Contact::*mass;
    float Contact::*impulse;
};

static const TangentSlot TANGENTS[2] = {
    {&Manifold::tangent1, &Contact::tangentMass1, &Contact::tangentImpulse1},
    {&Manifold::tangent2, &Contact::tangentMass2, &Contact::tangentImpulse2},
};

// Friction is bounded by the normal impulse gathered so far, which is zero in the first iteration.
static void sSolveFriction(Manifold* pManifold, Contact* pContact, const TangentSlot& slot)
{
    RigidBody* pA = pManifold->pBodyA;
    RigidBody* pB = pManifold->pBodyB;
    Vec3 rA = pContact->point - pA->mWorldCenter, rB = pContact->point - pB->mWorldCenter;
    Vec3 t = pManifold->*slot.direction;
    float lambda = -Dot(sRelativeVelocity(pA, pB, rA, rB), t) * (pContact->*slot.mass);
    float limit = pManifold->friction * pContact->normalImpulse;
    // The running total is clamped, not the single step, so later passes can take back earlier
    // friction. Friction 0.5 and normal impulse 10 give a limit of 5; a total of 4 plus a lambda
    // of 3 stops at 5, and only 1 is applied.
    float accumulated = Clamp(pContact->*slot.impulse + lambda, -limit, limit);
    lambda = accumulated - pContact->*slot.impulse;
    pContact->*slot.impulse = accumulated;
    sApplyImpulse(pA, pB, rA, rB, t * lambda);
}

static void sSolveNormal(Manifold* pManifold, Contact* pContact)
{
    RigidBody* pA = pManifold->pBodyA;
    RigidBody* pB = pManifold->pBodyB;
    Vec3 rA = pContact->point - pA->mWorldCenter, rB = pContact->point - pB->mWorldCenter;
    float vn = Dot(sRelativeVelocity(pA, pB, rA, rB), pManifold->normal);
    float lambda = -pContact->normalMass * (vn - pContact->velocityBias);
    // The total may not go below zero, since a contact pushes but does not pull, yet a single step
    // may be negative: a total of 3 with lambda -5 ends at 0 and applies -3.
    float accumulated = MaxFloat(pContact->normalImpulse + lambda, 0.0f);
    lambda = accumulated - pContact->normalImpulse;
    pContact->normalImpulse = accumulated;
    sApplyImpulse(pA, pB, rA, rB, pManifold->normal * lambda);
}

void SolveVelocityContraints(const Island& island)
{
    static int sPerfSlot = -1;
    PerfEvent perf("SolveVelocityContraints", "", &sPerfSlot);
    XVector<Manifold>& manifolds = *island.pManifolds;
    for (int m = 0; m < manifolds.mCount; m++)
    {
        Manifold* pManifold = &manifolds[m];
        for (const TangentSlot& slot : TANGENTS)
        {
            for (int c = 0; c < pManifold->numContacts; c++)
                sSolveFriction(pManifold, &pManifold->contacts[c], slot);
        }
        // Normals come after friction so that keeping the bodies apart has the last word for the
        // manifold in each pass.
        for (int c = 0; c < pManifold->numContacts; c++)
            sSolveNormal(pManifold, &pManifold->contacts[c]);
    }
}

static void sPushBody(RigidBody* pBody, Vec3 r, Vec3 impulse)
{
    // An impulse here moves the body directly, with no time step and no change to its velocity, so
    // pushing bodies apart adds no bounce.
    pBody->mWorldCenter += impulse * pBody->mInverseMass;
    IntegrateRotation(&pBody->mRotation, MulMat3Vec3(pBody->mInverseInertia, Cross(r, impulse)) * gPhysics.angularMask);
    RigidBodyUpdateOrigin(pBody);
}

// The depth is the one stored with the manifold: it is not measured again between iterations.
static void sCorrectContact(const Manifold& manifold, const Contact& contact, float factor)
{
    RigidBody* pA = manifold.pBodyA;
    RigidBody* pB = manifold.pBodyB;
    Vec3 rA = contact.point - pA->mWorldCenter, rB = contact.point - pB->mWorldCenter;
    float separation = -manifold.depth;
    // Overlap up to the slop gives zero and is left alone. With 0.6 beyond it, a factor of 0.2 and
    // a k of 2, c is -0.12 and the impulse 0.06 along the normal, for B forwards and for A
    // backwards.
    float c = MinFloat(0.0f, factor * (separation + PHYSICS_SLOP));
    float k = sEffectiveMass(pA, pB, rA, rB, manifold.normal);
    Vec3 impulse = manifold.normal * (-c / k);
    sPushBody(pA, rA, -impulse);
    sPushBody(pB, rB, impulse);
}

void SolvePositionConstraints(const Island& island, float factor)
{
    static int sPerfSlot = -1;
    PerfEvent perf("SolvePositionConstraints", "", &sPerfSlot);
    XVector<Manifold>& manifolds = *island.pManifolds;
    for (int m = 0; m < manifolds.mCount; m++)
    {
        for (int c = 0; c < manifolds[m].numContacts; c++)
            sCorrectContact(manifolds[m], manifolds[m].contacts[c], factor);
    }
}
