// Allocation churn: a table of live blocks where each step releases one slot and refills it.
// XMalloc and XAlloc against glibc malloc on the same slot order and sizes.
#include "core/XAlloc.h"
#include "core/XMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace
{

constexpr int CHURN_ORDER = 4096;

// Argument 0: the size, where 0 mixes sizes from 16 to 1024 bytes. Argument 1: the live blocks; at
// 8192 blocks of 1024 bytes a pool holds 128 storage blocks, and a release can be in any of them.
struct ChurnPlan
{
    std::vector<int> mSizes;   // per slot
    std::vector<int> mOrder;   // slot touched by each step

    ChurnPlan(int size, int slots)
    {
        std::mt19937 random(1);
        for (int i = 0; i < slots; i++)
            mSizes.push_back(size != 0 ? size : 16 + (int)(random() % (1024 - 16 + 1)));
        for (int i = 0; i < CHURN_ORDER; i++)
            mOrder.push_back((int)(random() % (uint32_t)slots));
    }
};

template <typename Alloc, typename Release>
void Churn(benchmark::State& state, Alloc alloc, Release release)
{
    const int slotCount = (int)state.range(1);
    ChurnPlan plan((int)state.range(0), slotCount);
    std::vector<char*> slots((size_t)slotCount, nullptr);
    for (int i = 0; i < slotCount; i++)
        slots[i] = (char*)alloc(plan.mSizes[i]);
    size_t step = 0;
    for (auto _ : state)
    {
        int slot = plan.mOrder[step++ % CHURN_ORDER];
        release(slots[slot], plan.mSizes[slot]);
        slots[slot] = (char*)alloc(plan.mSizes[slot]);
        slots[slot][0] = 1;
        benchmark::DoNotOptimize(slots[slot]);
    }
    for (int i = 0; i < slotCount; i++)
        release(slots[i], plan.mSizes[i]);
    state.SetItemsProcessed(state.iterations());
}

void ChurnMalloc(benchmark::State& state)
{
    Churn(state, [](int size) { return malloc((size_t)size); }, [](void* p, int) { free(p); });
}

void ChurnXAlloc(benchmark::State& state)
{
    Churn(state, [](int size) { return XAlloc(size); }, [](void* p, int size) { XAllocFree(p, size); });
}

void ChurnXMalloc(benchmark::State& state)
{
    Churn(state, [](int size) { return XMalloc(size); }, [](void* p, int) { XFree(p); });
}

#define CHURN_SIZES Args({16, 512})->Args({64, 512})->Args({256, 512})->Args({1024, 512})->Args({0, 512})->Args({1024, 8192})
BENCHMARK(ChurnMalloc)->Name("Churn/Malloc")->CHURN_SIZES;
BENCHMARK(ChurnXAlloc)->Name("Churn/XAlloc_vs_Malloc")->CHURN_SIZES;
BENCHMARK(ChurnXMalloc)->Name("Churn/XMalloc_vs_Malloc")->CHURN_SIZES;

} // namespace
