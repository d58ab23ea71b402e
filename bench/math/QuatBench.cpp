// Rotating vectors by quaternions, ours against glm on the same inputs.
#include "BenchItems.h"
#include "math/Quat.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace
{

// MakeInputs pairs a unit quaternion with a vector at each index, and both benchmarks rotate
// vector i by quaternion i into element i of the output. The glm side first copies the pairs into
// glm's own types, before BenchItems starts the timed loop. One iteration counts as 1024 items.
const int ROTATION_COUNT = 1024;

struct RotationInputs
{
    std::vector<Quat> mQuats;
    std::vector<Vec3> mVectors;
};

RotationInputs MakeInputs()
{
    Random r;
    RotationInputs inputs;
    for (int i = 0; i < ROTATION_COUNT; i++)
    {
        Quat q = {RandomFloatRange(&r, -1, 1), RandomFloatRange(&r, -1, 1), RandomFloatRange(&r, -1, 1),
                  RandomFloatRange(&r, -1, 1)};
        // The four draws give an arbitrary length, and glm's product of a quaternion and a vector
        // is a pure rotation only at unit length.
        inputs.mQuats.push_back(Norm(q));
        inputs.mVectors.push_back(Vec3{RandomFloatRange(&r, -10, 10), RandomFloatRange(&r, -10, 10), 1});
    }
    return inputs;
}

void QuatRotateVec3_Ours(benchmark::State& state)
{
    RotationInputs inputs = MakeInputs();
    std::vector<Vec3> out(ROTATION_COUNT);
    BenchItems(state, ROTATION_COUNT, out.data(),
               [&](int i) { QuatRotateVec3(&out[i], inputs.mQuats[i], inputs.mVectors[i]); });
}

void QuatRotateVec3_Glm(benchmark::State& state)
{
    RotationInputs inputs = MakeInputs();
    std::vector<glm::quat> quats;
    std::vector<glm::vec3> vectors, out(ROTATION_COUNT);
    for (int i = 0; i < ROTATION_COUNT; i++)
    {
        Quat q = inputs.mQuats[i];
        Vec3 v = inputs.mVectors[i];
        // glm's constructor takes w first; passing x, y, z, w in that order would give another
        // rotation.
        quats.push_back(glm::quat(q.w, q.x, q.y, q.z));
        vectors.push_back(glm::vec3(v.x, v.y, v.z));
    }
    BenchItems(state, ROTATION_COUNT, out.data(), [&](int i) { out[i] = quats[i] * vectors[i]; });
}

} // namespace

BENCHMARK(QuatRotateVec3_Ours)->Name("QuatRotateVec3/Quat_vs_Glm");
BENCHMARK(QuatRotateVec3_Glm)->Name("QuatRotateVec3/Glm");
