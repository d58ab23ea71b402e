// Whole scenes stepped as the Board steps them, traced and held against the traces they gave when
// they were last judged right. GORB_WRITE_GOLDEN=1 writes the traces afresh.
#include "code/objects/Physics.h"

#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The traces are printed with six decimals, so their rounding is far below this tolerance.
constexpr float TRACE_TOLERANCE = 1e-4f;
constexpr int TRACE_EVERY = 5;                  // Board steps between trace lines

class PhysicsSceneTest : public PhysicsFixture
{
};

RigidBody* Candy(Vec3 origin, float angle, Vec3 velocity, float spin)
{
    RigidBody* pCandy = RigidBodyCreateTripleSphere(1.3f, 0.6f);
    Mat3 rotation;
    Mat3FromAxisAngle(&rotation, AXIS_Z, angle);
    RigidBodySetTransform(pCandy, origin, rotation);
    // Spin is given about z only, the one axis that TEST_ANGULAR_MASK lets through.
    RigidBodySetVelocity(pCandy, velocity, {0, 0, spin});
    return pCandy;
}

void BallDrop()
{
    MakeBall({0, -50, 0}, 1, 0.5f);
}

void CandyThrow()
{
    Candy({0, -10, -25}, 0.3f, {-15, -80, 2}, 3);
}

void BallStack()
{
    // The lowest ball just touches the ground, and centres 2.05 apart leave gaps of 0.05 between
    // balls of radius 1, so the stack first has to settle.
    for (int i = 0; i < 3; i++)
        MakeBall({0, -1.0f - 2.05f * i, 0}, 1, 0.1f);
}

void CandyHeap()
{
    // Candies fall in three columns at x = -1.5, 0 and 1.5, each with its own height, angle and
    // spin. For i = 4 that is x = 0, y = -24, an angle of 0.6 and a spin of 1.5.
    for (int i = 0; i < 6; i++)
        Candy({(i % 3) * 1.5f - 1.5f, -8.0f - 4.0f * i, 0}, 0.4f * i - 1.0f, {0, 0, 0}, i - 2.5f);
}

struct Scene
{
    const char* name;
    void (*build)();
    int steps;
};

const Scene SCENES[] = {
    {"ball_drop", BallDrop, 300},
    {"candy_throw", CandyThrow, 400},
    {"ball_stack", BallStack, 400},
    {"candy_heap", CandyHeap, 500},
};

std::string TraceScene(const Scene& scene)
{
    RigidBodyCreatePlane(TEST_GROUND);
    scene.build();
    std::ostringstream trace;
    char line[160];
    for (int step = 1; step <= scene.steps; step++)
    {
        PhysicsStep();
        if (step % TRACE_EVERY != 0)
            continue;
        RigidBody* pBody = nullptr;
        while (IterateNext(&gPhysics.bodies, &pBody))
        {
            // An inverse mass of zero marks a body that cannot move, such as the ground, whose
            // lines would tell nothing.
            if (pBody->mInverseMass == 0.0f)
                continue;
            const Vec3& c = pBody->mWorldCenter;
            const Mat3& r = pBody->mRotation;
            // With turning about z only, m11 and m21 are the cosine and sine of the angle and
            // describe the whole rotation.
            snprintf(line, sizeof(line), "%d %.6f %.6f %.6f %.6f %.6f\n", step, c.x, c.y, c.z, r.m11, r.m21);
            trace << line;
        }
    }
    // Starting the world afresh removes the scene's bodies and manifolds, so the next run does not
    // depend on this one, and leaves a live world for TearDown.
    PhysicsShutdown();
    PhysicsInit(TEST_GRAVITY, TEST_ANGULAR_MASK);
    return trace.str();
}

std::vector<float> Numbers(const std::string& text)
{
    std::vector<float> numbers;
    std::istringstream in(text);
    float value;
    while (in >> value)
        numbers.push_back(value);
    return numbers;
}

std::string GoldenPath(const Scene& scene)
{
    return std::string(TEST_DATA_DIR) + "/" + scene.name + ".trace";
}

TEST_F(PhysicsSceneTest, ScenesRepeatAndMatchTheirTraces)
{
    bool write = getenv("GORB_WRITE_GOLDEN") != nullptr;
    for (const Scene& scene : SCENES)
    {
        SCOPED_TRACE(scene.name);
        std::string trace = TraceScene(scene);
        // The second run is compared as text, with no tolerance: the same scene must repeat to the
        // last printed digit. This is checked even when the traces are being written.
        EXPECT_EQ(TraceScene(scene), trace);
        if (write)
        {
            std::ofstream(GoldenPath(scene)) << trace;
            continue;
        }
        std::ifstream file(GoldenPath(scene));
        // A missing trace ends the whole test, so the scenes after it are not run.
        ASSERT_TRUE(file.good());
        std::stringstream golden;
        golden << file.rdbuf();
        std::vector<float> expected = Numbers(golden.str()), actual = Numbers(trace);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); i++)
            ASSERT_NEAR(actual[i], expected[i], TRACE_TOLERANCE) << "number " << i;
    }
}

}   // namespace
