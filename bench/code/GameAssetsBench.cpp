// The game's asset-handle table bound into a fresh catalog, as the program does before start-up:
// every row's path checked, normalised and given its permanent record. The baseline inserts the
// same (already normal) paths into a std::unordered_map sized for them. Both build and free their
// table in every iteration.
#include "code/GameAssets.h"

#include "data/AssetCatalog.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

namespace
{

void GameAssetsBindTable(benchmark::State& state)
{
    AssetCatalogDisposeForApp();
    GameAssetsBind();
    int found = 0;
    for (const GameAssetRow& row : gGameAssetRows)
        found += AssetCatalogFindAsset(XString(row.path)) == *row.ppHandle ? 1 : 0;
    if (found != GAME_ASSET_ROW_COUNT)
        state.SkipWithError("a row did not bind to its own record");
    for (auto _ : state)
    {
        AssetCatalogDisposeForApp();
        GameAssetsBind();
        benchmark::DoNotOptimize(*gGameAssetRows[GAME_ASSET_ROW_COUNT - 1].ppHandle);
    }
    state.SetItemsProcessed(state.iterations() * GAME_ASSET_ROW_COUNT);
}
BENCHMARK(GameAssetsBindTable)->Name("BindTable/GameAssets_vs_StdUnorderedMap");

void StdUnorderedMapBindTable(benchmark::State& state)
{
    {
        std::unordered_map<std::string, void*> map;
        map.reserve(GAME_ASSET_ROW_COUNT);
        for (const GameAssetRow& row : gGameAssetRows)
            map.emplace(row.path, row.ppHandle);
        if ((int)map.size() != GAME_ASSET_ROW_COUNT)
            state.SkipWithError("a path was lost");
    }
    for (auto _ : state)
    {
        std::unordered_map<std::string, void*> map;
        map.reserve(GAME_ASSET_ROW_COUNT);
        for (const GameAssetRow& row : gGameAssetRows)
            map.emplace(row.path, row.ppHandle);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * GAME_ASSET_ROW_COUNT);
}
BENCHMARK(StdUnorderedMapBindTable)->Name("BindTable/StdUnorderedMap");

} // namespace
