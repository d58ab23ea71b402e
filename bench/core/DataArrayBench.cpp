// Handle pool against a map from ids to heap records, on the same record and id pattern.
#include "core/DataArray.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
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

// The baseline names records by a counter and keeps them in a hash map.
struct MapPool
{
    MapPool() { mRecords.reserve(POOL_SIZE); }
    ~MapPool()
    {
        for (auto& entry : mRecords)
            delete entry.second;
    }

    uint32_t Alloc()
    {
        uint32_t id = ++mNextId;
        mRecords.emplace(id, new Record());
        return id;
    }

    void Free(uint32_t id)
    {
        auto found = mRecords.find(id);
        delete found->second;
        mRecords.erase(found);
    }

    Record* TryToGet(uint32_t id) const
    {
        auto found = mRecords.find(id);
        return found != mRecords.end() ? found->second : nullptr;
    }

    std::unordered_map<uint32_t, Record*> mRecords;
    uint32_t mNextId = 0;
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
BENCHMARK(PoolAllocFreeDataArray)->Name("PoolAllocFree/DataArray_vs_StdUnorderedMap");

void PoolAllocFreeStdUnorderedMap(benchmark::State& state)
{
    MapPool pool;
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
BENCHMARK(PoolAllocFreeStdUnorderedMap)->Name("PoolAllocFree/StdUnorderedMap");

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

void PoolLookupDataArray(benchmark::State& state)
{
    DataArray<Record> pool;
    DataArrayInitialize(&pool, POOL_SIZE, "BenchLookup");
    std::vector<uint32_t> ids = LookupIds([&] { return DataArrayGetId(DataArrayAlloc(&pool)); },
                                          [&](uint32_t id) { DataArrayFree(&pool, DataArrayGet(&pool, id)); });
    for (auto _ : state)
    {
        for (uint32_t id : ids)
            benchmark::DoNotOptimize(DataArrayTryToGet(&pool, id));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)ids.size());
}
BENCHMARK(PoolLookupDataArray)->Name("PoolLookup/DataArray_vs_StdUnorderedMap");

void PoolLookupStdUnorderedMap(benchmark::State& state)
{
    MapPool pool;
    std::vector<uint32_t> ids = LookupIds([&] { return pool.Alloc(); }, [&](uint32_t id) { pool.Free(id); });
    for (auto _ : state)
    {
        for (uint32_t id : ids)
            benchmark::DoNotOptimize(pool.TryToGet(id));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)ids.size());
}
BENCHMARK(PoolLookupStdUnorderedMap)->Name("PoolLookup/StdUnorderedMap");

}   // namespace
