// The loop of the math benchmarks: one step per item, results kept alive, items per second reported.
#pragma once

#include <benchmark/benchmark.h>

template <typename Step>
void BenchItems(benchmark::State& state, int count, void* pResults, Step step)
{
    for (auto _ : state)
    {
        for (int i = 0; i < count; i++)
            step(i);
        benchmark::DoNotOptimize(pResults);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
