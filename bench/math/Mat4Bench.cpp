// Mat4 products and inverses, ours against glm on the same matrices.
#include "BenchItems.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <array>
#include <bit>
#include <vector>

namespace
{

// Each benchmark builds its operands before the timed loop, then lets BenchItems run one product
// or inverse per index into a preallocated array of the same length. Both sides start from
// MakeMatrices with the same seeds: 1 and 2 for the factors, 3 for the inverses. The glm side
// passes those matrices through ToGlm first, so the conversion stays out of the measured time.
const int MATRIX_COUNT = 256;

// Placements with a projection-like fourth row, so that every element takes part.
std::vector<Mat4> MakeMatrices(uint32_t seed)
{
    Random r;
    RandomSeed(&r, seed);
    std::vector<Mat4> matrices(MATRIX_COUNT);
    for (Mat4& m : matrices)
    {
        Quat q;
        // The fixed z of 1 keeps the axis from having zero length, whatever x and y are drawn.
        QuatFromAxisAngle(&q, NormSafe(Vec3{RandomFloatRange(&r, -1, 1), RandomFloatRange(&r, -1, 1), 1}),
                          RandomFloatRange(&r, -3, 3));
        Mat4FromPosQuatScale(&m, Vec3{RandomFloatRange(&r, -100, 100), RandomFloatRange(&r, -100, 100), 5},
                             q, Vec3{RandomFloatRange(&r, 0.5f, 2), RandomFloatRange(&r, 0.5f, 2), 1});
        // Set after the placement is built; m42 and m44 stay as that call left them.
        m.m41 = RandomFloatRange(&r, -0.01f, 0.01f);
        m.m43 = RandomFloatRange(&r, -0.01f, 0.01f);
    }
    return matrices;
}

// glm stores columns; the transpose of our row-major elements is the same matrix.
std::vector<glm::mat4> ToGlm(const std::vector<Mat4>& matrices)
{
    std::vector<glm::mat4> result;
    // The bit cast compiles only while Mat4 is trivially copyable and exactly 64 bytes, 16 floats.
    // The temporary array lives until the end of the statement, long enough for make_mat4 to copy
    // from its pointer.
    for (const Mat4& m : matrices)
        result.push_back(glm::transpose(glm::make_mat4(std::bit_cast<std::array<float, 16>>(m).data())));
    return result;
}

void Mat4Multiply_Ours(benchmark::State& state)
{
    std::vector<Mat4> a = MakeMatrices(1), b = MakeMatrices(2), out(MATRIX_COUNT);
    BenchItems(state, MATRIX_COUNT, out.data(), [&](int i) { Mat4Multiply(&out[i], a[i], b[i]); });
}

void Mat4Multiply_Glm(benchmark::State& state)
{
    std::vector<glm::mat4> a = ToGlm(MakeMatrices(1)), b = ToGlm(MakeMatrices(2)), out(MATRIX_COUNT);
    BenchItems(state, MATRIX_COUNT, out.data(), [&](int i) { out[i] = a[i] * b[i]; });
}

void Mat4Inverse_Ours(benchmark::State& state)
{
    std::vector<Mat4> a = MakeMatrices(3), out(MATRIX_COUNT);
    BenchItems(state, MATRIX_COUNT, out.data(), [&](int i) { Mat4Inverse(&out[i], a[i]); });
}

// glm does not check for a singular matrix.
void Mat4Inverse_Glm(benchmark::State& state)
{
    std::vector<glm::mat4> a = ToGlm(MakeMatrices(3)), out(MATRIX_COUNT);
    BenchItems(state, MATRIX_COUNT, out.data(), [&](int i) { out[i] = glm::inverse(a[i]); });
}

} // namespace

BENCHMARK(Mat4Multiply_Ours)->Name("Mat4Multiply/Mat4_vs_Glm");
BENCHMARK(Mat4Multiply_Glm)->Name("Mat4Multiply/Glm");
BENCHMARK(Mat4Inverse_Ours)->Name("Mat4Inverse/Mat4_vs_Glm");
BENCHMARK(Mat4Inverse_Glm)->Name("Mat4Inverse/Glm");
