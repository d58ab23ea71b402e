// MT19937 draws, ours against the standard library's, from the same seed.
#include "math/Random.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{

const int DRAW_COUNT = 4096;

void RandomNext_Ours(benchmark::State& state)
{
    Random r;
    RandomSeed(&r, RANDOM_DEFAULT_SEED);
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (int i = 0; i < DRAW_COUNT; i++)
            sum += RandomNext(&r);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * DRAW_COUNT);
}

void RandomNext_StdMt19937(benchmark::State& state)
{
    std::mt19937 r(RANDOM_DEFAULT_SEED);
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (int i = 0; i < DRAW_COUNT; i++)
            sum += r();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * DRAW_COUNT);
}

} // namespace

BENCHMARK(RandomNext_Ours);
BENCHMARK(RandomNext_StdMt19937);
