// Handle pool against a pool of the same shape written over the standard library: a std::vector
// of slots holding the records in place, a generation per slot in the id's top half and a free
// list of slot numbers; on the same record and id pattern.
#include "core/DataArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

constexpr int POOL_SIZE = 1024;

struct Record
{
    float mPosition[3];
    int mState;
    int mTimer;
    uint32_t mOwnerId;
    char mPad[40];
};

// Slot index in the low 16 bits of an id, the slot's generation (never 0) above, as DataArray's.
struct SlotMap
{
    struct Slot
    {
        Record mRecord;
        uint32_t mId = 0;           // the live record's id; 0 while the slot is free
        uint16_t mGeneration = 1;
    };

    SlotMap()
    {
        mSlots.resize(POOL_SIZE);
        for (int i = POOL_SIZE - 1; i >= 0; i--)
            mFree.push_back((uint16_t)i);
    }

    uint32_t Alloc()
    {
        uint16_t index = mFree.back();
        mFree.pop_back();
        Slot& slot = mSlots[index];
        slot.mRecord = Record{};
        slot.mId = (uint32_t)index | (uint32_t)slot.mGeneration << 16;
        return slot.mId;
    }

    void Free(uint32_t id)
    {
        Slot& slot = mSlots[id & 0xFFFF];
        slot.mId = 0;
        slot.mGeneration = slot.mGeneration == 0xFFFF ? 1 : (uint16_t)(slot.mGeneration + 1);
        mFree.push_back((uint16_t)(id & 0xFFFF));
    }

    Record* TryToGet(uint32_t id)
    {
        size_t index = id & 0xFFFF;
        return index < mSlots.size() && mSlots[index].mId == id ? &mSlots[index].mRecord : nullptr;
    }

    std::vector<Slot> mSlots;
    std::vector<uint16_t> mFree;
};

// Ids are freed in a shuffled order, as objects die out of order in play.
std::vector<int> ShuffledOrder()
{
    std::vector<int> order(POOL_SIZE);
    for (int i = 0; i < POOL_SIZE; i++)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5489));
    return order;
}

void PoolAllocFreeDataArray(benchmark::State& state)
{
    DataArray<Record> pool;
    DataArrayInitialize(&pool, POOL_SIZE, "BenchAllocFree");
    std::vector<int> order = ShuffledOrder();
    std::vector<DataId> ids(POOL_SIZE);
    for (auto _ : state)
    {
        for (int i = 0; i < POOL_SIZE; i++)
            ids[i] = DataArrayGetId(DataArrayAlloc(&pool));
        for (int i : order)
            DataArrayFree(&pool, DataArrayGet(&pool, ids[i]));
    }
    state.SetItemsProcessed(state.iterations() * POOL_SIZE * 2);
}
BENCHMARK(PoolAllocFreeDataArray)->Name("PoolAllocFree/DataArray_vs_StdVectorSlotMap");

void PoolAllocFreeStdVectorSlotMap(benchmark::State& state)
{
    SlotMap pool;
    std::vector<int> order = ShuffledOrder();
    std::vector<uint32_t> ids(POOL_SIZE);
    for (auto _ : state)
    {
        for (int i = 0; i < POOL_SIZE; i++)
            ids[i] = pool.Alloc();
        for (int i : order)
            pool.Free(ids[i]);
    }
    state.SetItemsProcessed(state.iterations() * POOL_SIZE * 2);
}
BENCHMARK(PoolAllocFreeStdVectorSlotMap)->Name("PoolAllocFree/StdVectorSlotMap");

// Half the ids looked up are stale: their records were freed and their slots reused.
template <typename AllocFn, typename FreeFn>
std::vector<uint32_t> LookupIds(AllocFn alloc, FreeFn free)
{
    std::vector<uint32_t> ids;
    std::vector<uint32_t> stale;
    for (int i = 0; i < POOL_SIZE / 2; i++)
        stale.push_back(alloc());
    for (uint32_t id : stale)
        free(id);
    for (int i = 0; i < POOL_SIZE; i++)
        ids.push_back(alloc());
    ids.resize(POOL_SIZE / 2);
    ids.insert(ids.end(), stale.begin(), stale.end());
    std::shuffle(ids.begin(), ids.end(), std::mt19937(5489));
    return ids;
}

// Both pools must find exactly the live half.
template <typename GetFn>
bool FindsLiveHalf(const std::vector<uint32_t>& ids, GetFn get)
{
    int found = 0;
    for (uint32_t id : ids)
        found += get(id) != nullptr ? 1 : 0;
    return found == POOL_SIZE / 2;
}

void PoolLookupDataArray(benchmark::State& state)
{
    DataArray<Record> pool;
    DataArrayInitialize(&pool, POOL_SIZE, "BenchLookup");
    std::vector<uint32_t> ids = LookupIds([&] { return DataArrayGetId(DataArrayAlloc(&pool)); },
                                          [&](uint32_t id) { DataArrayFree(&pool, DataArrayGet(&pool, id)); });
    if (!FindsLiveHalf(ids, [&](uint32_t id) { return DataArrayTryToGet(&pool, id); }))
        state.SkipWithError("stale ids resolve");
    for (auto _ : state)
    {
        for (uint32_t id : ids)
            benchmark::DoNotOptimize(DataArrayTryToGet(&pool, id));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)ids.size());
}
BENCHMARK(PoolLookupDataArray)->Name("PoolLookup/DataArray_vs_StdVectorSlotMap");

void PoolLookupStdVectorSlotMap(benchmark::State& state)
{
    SlotMap pool;
    std::vector<uint32_t> ids = LookupIds([&] { return pool.Alloc(); }, [&](uint32_t id) { pool.Free(id); });
    if (!FindsLiveHalf(ids, [&](uint32_t id) { return pool.TryToGet(id); }))
        state.SkipWithError("stale ids resolve");
    for (auto _ : state)
    {
        for (uint32_t id : ids)
            benchmark::DoNotOptimize(pool.TryToGet(id));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)ids.size());
}
BENCHMARK(PoolLookupStdVectorSlotMap)->Name("PoolLookup/StdVectorSlotMap");

}   // namespace
