// The game's start to its first title frame ("-quit_at_title"), from the pack and from the
// sources, against the floor of any SDL2 game: a program that opens the same GL window and
// presents one cleared frame. Each iteration starts a fresh process pinned to two cores, as a
// player's machine with little to spare would run it; wall time is measured, since the work is
// in the child. Needs a display: run under xvfb-run.
#include "StartTree.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

void TimeStarts(benchmark::State& state, const fs::path& folder, const std::vector<std::string>& arguments)
{
    if (getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const StartTree& tree = StartTreeGet();
    if (!tree.error.empty())
    {
        state.SkipWithError(tree.error.c_str());
        return;
    }
    for (auto _ : state)
    {
        double seconds = StartTimed(folder, tree.dataHome, arguments);
        if (seconds < 0.0)
        {
            state.SkipWithError(("a start failed: see " + (folder / "bench-child.log").string()).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void StartToTitleFromPack(benchmark::State& state)
{
    TimeStarts(state, StartTreeGet().packed, {GORB_PROGRAM, "-quit_at_title"});
}

void StartToTitleFromSources(benchmark::State& state)
{
    TimeStarts(state, StartTreeGet().sources, {GORB_PROGRAM, "-quit_at_title"});
}

void SdlGlWindowFirstFrame(benchmark::State& state)
{
    TimeStarts(state, StartTreeGet().packed, {GORB_FIRST_FRAME});
}

} // namespace

BENCHMARK(StartToTitleFromPack)
    ->Name("StartToTitle/FromPack_vs_SdlGlWindowFirstFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(StartToTitleFromSources)
    ->Name("StartToTitle/FromSources_vs_SdlGlWindowFirstFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(SdlGlWindowFirstFrame)
    ->Name("StartToTitle/SdlGlWindowFirstFrame")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
