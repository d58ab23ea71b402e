// The game's physics against Box2D on the same scenes reduced to the plane: bodies at z 0 with no
// z motion, spheres as circles, the ground a static edge along y = 0, gravity (0, 98). Both sides
// use our masses, centres and z inertias, friction 0.4, the smaller restitution of a pair, no
// sleeping and no continuous collision; a game step is one PhysicsStep against two Box2D steps of
// 0.01 with 2 velocity and 4 position iterations, Box2D with (arg 1) and without (arg 0) warm
// starting. Speed cases time a step of a falling pile; behaviour cases report counters.
#if GORB_HAVE_BOX2D

#include "code/objects/Physics.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{

constexpr float GRAVITY = 98.0f;
constexpr float FRICTION = 0.4f;
constexpr float DENSITY = 10.0f;
constexpr int STEPS_PER_SECOND = 50;            // physics seconds: a game step is 0.02 of them
constexpr float REST_SPEED = 2.0f;              // slower than this counts as resting

// What a scene needs of a body, whichever engine holds it.
struct BodyState
{
    Vec2 center;
    float angle;
    Vec2 velocity;
    float spin;
};

struct Launch
{
    Vec2 position;
    float angle;
    Vec2 velocity;
    float spin;
};

// Our physics, set up as the Board sets it up.
class OursWorld
{
public:
    explicit OursWorld(bool)
    {
        PhysicsInit(Vec3{0, GRAVITY, 0}, Vec3{0, 0, 1});
        RigidBodyCreatePlane(PlaneFromPointNormal(Vec3{}, Vec3{0, -1, 0}));
    }
    ~OursWorld() { PhysicsShutdown(); }

    int AddBall(Vec2 center, float r, float restitution)
    {
        RigidBody* pBody = RigidBodyCreate();
        Collider collider = MakeSphereCollider(Vec3{}, r, DENSITY);
        collider.restitution = restitution;
        RigidBodyAddCollider(pBody, collider);
        RigidBodySetTransform(pBody, Vec3{center.x, center.y, 0}, MAT3_IDENTITY);
        mBodies.push_back(pBody);
        return (int)mBodies.size() - 1;
    }

    int AddCandy(const Launch& launch, float a, float b)
    {
        RigidBody* pBody = RigidBodyCreateTripleSphere(a, b);
        Mat3 rotation;
        Mat3FromAxisAngle(&rotation, AXIS_Z, launch.angle);
        RigidBodySetTransform(pBody, Vec3{launch.position.x, launch.position.y, 0}, rotation);
        RigidBodySetVelocity(pBody, Vec3{launch.velocity.x, launch.velocity.y, 0}, Vec3{0, 0, launch.spin});
        mBodies.push_back(pBody);
        return (int)mBodies.size() - 1;
    }

    void SetFriction(float) {}              // ours is 0.4 in every manifold
    void GameStep() { PhysicsStep(); }

    BodyState State(int body) const
    {
        const RigidBody* pBody = mBodies[body];
        return BodyState{Vec2{pBody->mWorldCenter.x, pBody->mWorldCenter.y},
                         std::atan2(pBody->mRotation.m21, pBody->mRotation.m11),
                         Vec2{pBody->mLinearVelocity.x, pBody->mLinearVelocity.y}, pBody->mAngularVelocity.z};
    }

    float Mass(int body) const { return mBodies[body]->mMass; }
    float InertiaZ(int body) const { return 1.0f / mBodies[body]->mInverseInertia.m33; }

    // A game step as PhysicsStep takes it, counting the contact points each substep solves: those
    // of the manifolds stored when it starts.
    float CountedGameStep()
    {
        int solved = 0;
        for (int i = 0; i < PHYSICS_SUBSTEPS; i++)
        {
            for (int m = 0; m < gPhysics.manifolds.mCount; m++)
                solved += gPhysics.manifolds[m].numContacts;
            gPhysics.stepCounter++;
            SolveConstraints(PHYSICS_SUBSTEP_TIME);
            UpdateContacts();
        }
        return solved / (float)PHYSICS_SUBSTEPS;
    }

private:
    std::vector<RigidBody*> mBodies;
};

// Box2D mixes restitution as the larger of the pair; the game takes the smaller.
class SmallerRestitution : public b2ContactListener
{
    void PreSolve(b2Contact* pContact, const b2Manifold*) override
    {
        pContact->SetRestitution(
            std::min(pContact->GetFixtureA()->GetRestitution(), pContact->GetFixtureB()->GetRestitution()));
    }
};

class Box2dWorld
{
public:
    explicit Box2dWorld(bool warmStarting) : mWorld(b2Vec2(0, GRAVITY))
    {
        mWorld.SetAllowSleeping(false);
        mWorld.SetContinuousPhysics(false);
        mWorld.SetWarmStarting(warmStarting);
        mWorld.SetContactListener(&mListener);
        b2BodyDef def;
        b2Body* pGround = mWorld.CreateBody(&def);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-1000000, 0), b2Vec2(1000000, 0));
        AddFixture(pGround, &edge, 1.0f);
    }

    int AddBall(Vec2 center, float r, float restitution)
    {
        b2Body* pBody = NewBody(Launch{center, 0, {}, 0}, 0.0f);
        b2CircleShape circle;
        circle.m_radius = r;
        AddFixture(pBody, &circle, restitution);
        // Our sphere's mass and z inertia, not the disc's.
        float mass = 4.188790446185777f * r * r * r * DENSITY;
        SetMass(pBody, mass, 0.4f * mass * r * r);
        return (int)mBodies.size() - 1;
    }

    int AddCandy(const Launch& launch, float a, float b, float mass, float inertiaZ)
    {
        b2Body* pBody = NewBody(launch, 0.1f);
        const float centers[3] = {0.0f, a + b, -(a + b)};
        for (int i = 0; i < 3; i++)
        {
            b2CircleShape circle;
            circle.m_p.Set(centers[i], 0);
            circle.m_radius = i == 0 ? a : b;
            AddFixture(pBody, &circle, i == 0 ? 0.5f : 0.1f);
        }
        SetMass(pBody, mass, inertiaZ);
        return (int)mBodies.size() - 1;
    }

    void SetFriction(float friction) { mFriction = friction; }

    void GameStep()
    {
        mWorld.Step(PHYSICS_SUBSTEP_TIME, PHYSICS_VELOCITY_ITERATIONS, PHYSICS_POSITION_ITERATIONS);
        mWorld.Step(PHYSICS_SUBSTEP_TIME, PHYSICS_VELOCITY_ITERATIONS, PHYSICS_POSITION_ITERATIONS);
    }

    BodyState State(int body) const
    {
        const b2Body* pBody = mBodies[body];
        b2Vec2 c = pBody->GetWorldCenter(), v = pBody->GetLinearVelocity();
        return BodyState{Vec2{c.x, c.y}, pBody->GetAngle(), Vec2{v.x, v.y}, pBody->GetAngularVelocity()};
    }

    // Box2D finds its contacts at the start of a step, so those touching after it are the ones it
    // solved.
    float CountedGameStep()
    {
        int solved = 0;
        for (int i = 0; i < PHYSICS_SUBSTEPS; i++)
        {
            mWorld.Step(PHYSICS_SUBSTEP_TIME, PHYSICS_VELOCITY_ITERATIONS, PHYSICS_POSITION_ITERATIONS);
            for (b2Contact* pContact = mWorld.GetContactList(); pContact != nullptr; pContact = pContact->GetNext())
            {
                if (pContact->IsTouching())
                    solved += pContact->GetManifold()->pointCount;
            }
        }
        return solved / (float)PHYSICS_SUBSTEPS;
    }

private:
    b2Body* NewBody(const Launch& launch, float damping)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(launch.position.x, launch.position.y);
        def.angle = launch.angle;
        def.linearVelocity.Set(launch.velocity.x, launch.velocity.y);
        def.angularVelocity = launch.spin;
        def.linearDamping = damping;
        def.angularDamping = damping;
        mBodies.push_back(mWorld.CreateBody(&def));
        return mBodies.back();
    }

    void AddFixture(b2Body* pBody, const b2Shape* pShape, float restitution)
    {
        b2FixtureDef def;
        def.shape = pShape;
        def.friction = mFriction;
        def.restitution = restitution;
        def.restitutionThreshold = PHYSICS_RESTITUTION_SPEED;
        pBody->CreateFixture(&def);
    }

    static void SetMass(b2Body* pBody, float mass, float inertia)
    {
        b2MassData data;
        data.mass = mass;
        data.center.SetZero();
        data.I = inertia;
        pBody->SetMassData(&data);
    }

    b2World mWorld;
    SmallerRestitution mListener;
    std::vector<b2Body*> mBodies;
    float mFriction = FRICTION;
};

// Candy sizes and launches as a thrown candy draws them, from one seeded generator for both sides.
struct CandyDraw
{
    float a, b;
    Launch launch;
};

CandyDraw DrawCandy(std::mt19937* pGenerator, Vec2 from)
{
    auto uniform = [pGenerator](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(*pGenerator);
    };
    CandyDraw draw;
    draw.a = uniform(0.5f, 0.75f) * 2.1f;
    draw.b = uniform(0.25f, 0.325f) * 2.1f;
    draw.launch.position = from;
    draw.launch.angle = uniform(-0.4f, 0.4f);
    // Up is −y; the game's z part of the throw has no place in the plane.
    draw.launch.velocity = Vec2{uniform(-30.0f, 20.0f), -uniform(60.0f, 100.0f)};
    draw.launch.spin = uniform(-5.0f, 5.0f);
    return draw;
}

// Our triple sphere's mass and z inertia, which Box2D is given.
void CandyMass(const CandyDraw& draw, float* pMass, float* pInertiaZ)
{
    PhysicsInit(Vec3{}, Vec3{});
    RigidBody* pBody = RigidBodyCreateTripleSphere(draw.a, draw.b);
    *pMass = pBody->mMass;
    *pInertiaZ = 1.0f / pBody->mInverseInertia.m33;
    PhysicsShutdown();
}

int AddCandy(OursWorld* pWorld, const CandyDraw& draw)
{
    return pWorld->AddCandy(draw.launch, draw.a, draw.b);
}

int AddCandy(Box2dWorld* pWorld, const CandyDraw& draw)
{
    float mass, inertia;
    CandyMass(draw, &mass, &inertia);
    return pWorld->AddCandy(draw.launch, draw.a, draw.b, mass, inertia);
}

float Speed(const BodyState& state)
{
    return std::sqrt(state.velocity.x * state.velocity.x + state.velocity.y * state.velocity.y);
}

// Game steps after which the body stayed slower than REST_SPEED to the end of the run.
template <typename World>
int StepsToRest(World* pWorld, int body, int steps)
{
    int rest = 0;
    for (int step = 1; step <= steps; step++)
    {
        pWorld->GameStep();
        if (Speed(pWorld->State(body)) >= REST_SPEED)
            rest = step;
    }
    return rest;
}

// ---- speed: a pile of balls falling and settling, rebuilt every PILE_STEPS game steps. Sixteen
// rows at most, so that no ball falls so fast that it passes through the one below in a substep.

constexpr int PILE_STEPS = 400;
constexpr int PILE_ROWS = 16;

template <typename World>
void BuildPile(World* pWorld, int count)
{
    int columns = std::max(16, (count + PILE_ROWS - 1) / PILE_ROWS);
    for (int i = 0; i < count; i++)
    {
        int row = i / columns, column = i % columns;
        // Rows alternate by half a ball so the pile settles into a heap.
        pWorld->AddBall(Vec2{column * 2.1f + (row % 2) * 1.05f, -1.5f - row * 2.2f}, 1.0f, 0.5f);
    }
}

// Balls that ended below the ground.
template <typename World>
int Sunk(const World& world, int count)
{
    int sunk = 0;
    for (int i = 0; i < count; i++)
        sunk += world.State(i).center.y > 0.0f;
    return sunk;
}

// The counters come from one untimed run of the pile: contact points solved per substep on
// average, and balls below the ground at its end.
template <typename World>
void StepPile(benchmark::State& state)
{
    int count = (int)state.range(0);
    bool warm = state.range(1) != 0;
    World* pWorld = new World(warm);
    BuildPile(pWorld, count);
    double contacts = 0;
    for (int step = 0; step < PILE_STEPS; step++)
    {
        contacts += pWorld->CountedGameStep();
    }
    state.counters["contacts"] = contacts / PILE_STEPS;
    state.counters["sunk"] = Sunk(*pWorld, count);
    int step = PILE_STEPS;
    for (auto _ : state)
    {
        if (step++ % PILE_STEPS == 0)
        {
            state.PauseTiming();
            delete pWorld;
            pWorld = new World(warm);
            BuildPile(pWorld, count);
            state.ResumeTiming();
        }
        pWorld->GameStep();
    }
    delete pWorld;
}

// Bodies, then Box2D's warm starting off or on.
BENCHMARK_TEMPLATE(StepPile, OursWorld)->Name("StepPile/Physics_vs_Box2d")->ArgsProduct({{16, 64, 256, 1023}, {0, 1}});
BENCHMARK_TEMPLATE(StepPile, Box2dWorld)->Name("StepPile/Box2d")->ArgsProduct({{16, 64, 256, 1023}, {0, 1}});

// ---- behaviour. Each iteration runs the whole scene; the counters are the last run's.

// A ball of restitution 0.5 dropped from 50 units: its first three bounce heights, when it
// rests, and how deep it lies on average over the last 10 s (below 0: above the ground).
template <typename World>
void BallDrop(benchmark::State& state)
{
    const int steps = 30 * STEPS_PER_SECOND, settled = 20 * STEPS_PER_SECOND;
    for (auto _ : state)
    {
        World world(state.range(0) != 0);
        int ball = world.AddBall(Vec2{0, -51}, 1.0f, 0.5f);
        float peaks[3] = {}, depth = 0;
        int bounce = -1, rest = 0;
        float lastVy = 0;
        for (int step = 1; step <= steps; step++)
        {
            world.GameStep();
            BodyState s = world.State(ball);
            // Rising turns to falling at the top of a bounce.
            if (lastVy < 0 && s.velocity.y >= 0 && ++bounce >= 0 && bounce < 3)
                peaks[bounce] = -s.center.y - 1.0f;
            lastVy = s.velocity.y;
            if (Speed(s) >= REST_SPEED)
                rest = step;
            if (step > settled)
                depth += s.center.y + 1.0f;
        }
        state.counters["bounce1"] = peaks[0];
        state.counters["bounce2"] = peaks[1];
        state.counters["bounce3"] = peaks[2];
        state.counters["rest_steps"] = rest;
        state.counters["rest_depth"] = depth / (steps - settled);
    }
}

BENCHMARK_TEMPLATE(BallDrop, OursWorld)->Name("BallDrop/Physics_vs_Box2d")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BallDrop, Box2dWorld)->Name("BallDrop/Box2d")->Arg(0)->Arg(1);

// Twenty candies thrown one at a time as the game throws them: mean steps to rest and mean
// resting tilt, beside the tilt of a candy leaning on its middle and one end, asin((a − b)/(a + b)).
template <typename World>
void CandyThrow(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::mt19937 generator(36);
        double steps = 0, tilt = 0, leaning = 0;
        const int throws = 20;
        for (int i = 0; i < throws; i++)
        {
            World world(state.range(0) != 0);
            CandyDraw draw = DrawCandy(&generator, Vec2{0, -10});
            leaning += std::asin((draw.a - draw.b) / (draw.a + draw.b));
            int candy = AddCandy(&world, draw);
            steps += StepsToRest(&world, candy, 10 * STEPS_PER_SECOND);
            tilt += std::fabs(std::remainder(world.State(candy).angle, PI));
        }
        state.counters["rest_steps"] = steps / throws;
        state.counters["rest_tilt"] = tilt / throws;
        state.counters["leaning_tilt"] = leaning / throws;
    }
}

BENCHMARK_TEMPLATE(CandyThrow, OursWorld)->Name("CandyThrow/Physics_vs_Box2d")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(CandyThrow, Box2dWorld)->Name("CandyThrow/Box2d")->Arg(0)->Arg(1);

// A stack of n balls, each set 0.02 further along x than the one below: how far the top one has
// moved along x after 10 s, and the deepest overlap of neighbours or of the ground on the way.
template <typename World>
void BallStack(benchmark::State& state)
{
    int count = (int)state.range(0);
    for (auto _ : state)
    {
        World world(state.range(1) != 0);
        for (int i = 0; i < count; i++)
            world.AddBall(Vec2{0.02f * i, -1.0f - 2.0f * i}, 1.0f, 0.1f);
        float deepest = 0;
        for (int step = 1; step <= 10 * STEPS_PER_SECOND; step++)
        {
            world.GameStep();
            deepest = std::max(deepest, world.State(0).center.y + 1.0f);
            for (int i = 1; i < count; i++)
            {
                Vec2 d = world.State(i).center - world.State(i - 1).center;
                deepest = std::max(deepest, 2.0f - std::sqrt(d.x * d.x + d.y * d.y));
            }
        }
        state.counters["top_drift"] = std::fabs(world.State(count - 1).center.x - 0.02f * (count - 1));
        state.counters["deepest"] = deepest;
    }
}

BENCHMARK_TEMPLATE(BallStack, OursWorld)
    ->Name("BallStack/Physics_vs_Box2d")
    ->ArgsProduct({benchmark::CreateDenseRange(2, 10, 1), {0, 1}});
BENCHMARK_TEMPLATE(BallStack, Box2dWorld)->Name("BallStack/Box2d")->ArgsProduct({benchmark::CreateDenseRange(2, 10, 1), {0, 1}});

// Thirty candies thrown at once from a chest: how many still move after 5 s.
template <typename World>
void ChestCandies(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::mt19937 generator(3630);
        World world(state.range(0) != 0);
        std::vector<int> candies;
        for (int i = 0; i < 30; i++)
            candies.push_back(AddCandy(&world, DrawCandy(&generator, Vec2{0, -3})));
        for (int step = 1; step <= 5 * STEPS_PER_SECOND; step++)
            world.GameStep();
        int moving = 0;
        for (int candy : candies)
            moving += Speed(world.State(candy)) >= REST_SPEED;
        state.counters["moving"] = moving;
    }
}

BENCHMARK_TEMPLATE(ChestCandies, OursWorld)->Name("ChestCandies/Physics_vs_Box2d")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(ChestCandies, Box2dWorld)->Name("ChestCandies/Box2d")->Arg(0)->Arg(1);

// A ball dropped straight down, so friction has nothing to act on (Box2D's is also set to 0):
// with restitution 1 the energy's drift after 10 s, with 0 the most energy ever gained, both as
// fractions of the energy at the start (height above the ground's contact height).
template <typename World>
void Energy(benchmark::State& state)
{
    float restitution = (float)state.range(0);
    for (auto _ : state)
    {
        World world(state.range(1) != 0);
        world.SetFriction(0.0f);
        int ball = world.AddBall(Vec2{0, -21}, 1.0f, restitution);
        auto energy = [&world, ball]() {
            BodyState s = world.State(ball);
            return 0.5f * (s.velocity.x * s.velocity.x + s.velocity.y * s.velocity.y) + GRAVITY * (-s.center.y - 1);
        };
        float start = energy(), gained = 0;
        for (int step = 1; step <= 10 * STEPS_PER_SECOND; step++)
        {
            world.GameStep();
            gained = std::max(gained, energy() - start);
        }
        state.counters["drift"] = (energy() - start) / start;
        state.counters["gained"] = gained / start;
    }
}

BENCHMARK_TEMPLATE(Energy, OursWorld)->Name("Energy/Physics_vs_Box2d")->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK_TEMPLATE(Energy, Box2dWorld)->Name("Energy/Box2d")->ArgsProduct({{0, 1}, {0, 1}});

// A ball started 0.5 into the ground: steps until it is out to within 0.01, and how fast it left.
template <typename World>
void Recovery(benchmark::State& state)
{
    for (auto _ : state)
    {
        World world(state.range(0) != 0);
        int ball = world.AddBall(Vec2{0, -0.5f}, 1.0f, 0.5f);
        int recovered = 0;
        float fastest = 0;
        for (int step = 1; step <= 2 * STEPS_PER_SECOND; step++)
        {
            world.GameStep();
            BodyState s = world.State(ball);
            fastest = std::max(fastest, -s.velocity.y);
            if (recovered == 0 && s.center.y <= -0.99f)
                recovered = step;
        }
        state.counters["recover_steps"] = recovered;
        state.counters["launch_speed"] = fastest;
    }
}

BENCHMARK_TEMPLATE(Recovery, OursWorld)->Name("Recovery/Physics_vs_Box2d")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(Recovery, Box2dWorld)->Name("Recovery/Box2d")->Arg(0)->Arg(1);

}   // namespace

#endif
