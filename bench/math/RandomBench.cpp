// MT19937 draws, ours against the standard library's, from the same seed.
#include "BenchItems.h"
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

// Each benchmark seeds its generator once before the timed loop and then stores 4096 draws per
// iteration without reseeding, so the sequence runs on and the periodic refill of the 624-word
// state is part of the measured time.
const int DRAW_COUNT = 4096;

void RandomNext_Ours(benchmark::State& state)
{
    Random r;
    RandomSeed(&r, RANDOM_DEFAULT_SEED);
    std::vector<uint32_t> out(DRAW_COUNT);
    BenchItems(state, DRAW_COUNT, out.data(), [&](int i) { out[i] = RandomNext(&r); });
}

void RandomNext_StdMt19937(benchmark::State& state)
{
    std::mt19937 r(RANDOM_DEFAULT_SEED);
    std::vector<uint32_t> out(DRAW_COUNT);
    BenchItems(state, DRAW_COUNT, out.data(), [&](int i) { out[i] = r(); });
}

} // namespace

BENCHMARK(RandomNext_Ours)->Name("RandomNext/Random_vs_StdMt19937");
BENCHMARK(RandomNext_StdMt19937)->Name("RandomNext/StdMt19937");
