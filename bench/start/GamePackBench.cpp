// Loading every record of the game's own pack (the Gorb.xpack that scripts/make-pack writes from
// the repository's content) as the game loads an asset, against one plain sequential read of the same
// file. Both read every byte of the file; the data system runs in the copy of the content.
#include "StartTree.h"

#include "BenchFamily.h"
#include "BenchPackRead.h"
#include "data/AssetSource.h"
#include "data/DataSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{

std::string gPackPath;   // while the family runs
int64_t gPackSize = 0;

bool StartGamePack()
{
    const StartTree& tree = StartTreeGet();
    if (!tree.error.empty())
        return false;
    gPackPath = (tree.packed / "Gorb.xpack").string();
    gPackSize = (int64_t)fs::file_size(gPackPath);
    fs::current_path(tree.sources);
    DataSystemInitForApp();
    AssetSourceInitForApp();
    return true;
}

void StopGamePack()
{
    AssetSourceDisposeForApp();
    DataSystemDisposeForApp();
    gPackPath.clear();
}

const BenchFamily kGamePackFamily = {StartGamePack, StopGamePack};

bool EnterGamePack(benchmark::State& state)
{
    if (BenchFamilyEnter(kGamePackFamily))
        return true;
    state.SkipWithError(StartTreeGet().error.c_str());
    return false;
}

void GamePackLoadEveryRecord(benchmark::State& state)
{
    if (!EnterGamePack(state))
        return;
    int records = BenchPackLoadEveryRecord(gPackPath.c_str());
    if (records == 0)
        state.SkipWithError("no record loads");
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchPackLoadEveryRecord(gPackPath.c_str()));
    state.counters["records"] = records;
    state.SetBytesProcessed(state.iterations() * gPackSize);
}

void GamePackReadSequentially(benchmark::State& state)
{
    if (!EnterGamePack(state))
        return;
    if (BenchPackReadSequentially(gPackPath.c_str()) != gPackSize)
        state.SkipWithError("the file does not read whole");
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchPackReadSequentially(gPackPath.c_str()));
    state.SetBytesProcessed(state.iterations() * gPackSize);
}

} // namespace

BENCHMARK(GamePackLoadEveryRecord)->Name("GamePackLoad/EveryRecord_vs_SequentialRead")->Unit(benchmark::kMillisecond);
BENCHMARK(GamePackReadSequentially)->Name("GamePackLoad/SequentialRead")->Unit(benchmark::kMillisecond);
