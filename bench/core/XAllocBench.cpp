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

constexpr int CHURN_SLOTS = 512;
constexpr int CHURN_ORDER = 4096;

// Argument 0 mixes sizes from 16 to 1024 bytes; any other argument is the one size used.
struct ChurnPlan
{
    std::vector<int> mSizes;   // per slot
    std::vector<int> mOrder;   // slot touched by each step

    explicit ChurnPlan(int size)
    {
        std::mt19937 random(1);
        for (int i = 0; i < CHURN_SLOTS; i++)
            mSizes.push_back(size != 0 ? size : 16 + (int)(random() % (1024 - 16 + 1)));
        for (int i = 0; i < CHURN_ORDER; i++)
            mOrder.push_back((int)(random() % CHURN_SLOTS));
    }
};

template <typename Alloc, typename Release>
void Churn(benchmark::State& state, Alloc alloc, Release release)
{
    ChurnPlan plan((int)state.range(0));
    std::vector<char*> slots(CHURN_SLOTS, nullptr);
    for (int i = 0; i < CHURN_SLOTS; i++)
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
    for (int i = 0; i < CHURN_SLOTS; i++)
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

#define CHURN_SIZES Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Arg(0)
BENCHMARK(ChurnMalloc)->Name("Churn/Malloc")->CHURN_SIZES;
BENCHMARK(ChurnXAlloc)->Name("Churn/XAlloc_vs_Malloc")->CHURN_SIZES;
BENCHMARK(ChurnXMalloc)->Name("Churn/XMalloc_vs_Malloc")->CHURN_SIZES;

} // namespace
