// The game's start to its first title frame ("-quit_at_title"), from the pack and from the
// sources, against the floor of any SDL2 game: a program that opens the same GL window and
// presents one cleared frame. Each iteration starts a fresh process pinned to two cores, as a
// player's machine with little to spare would run it; wall time is measured, since the work is
// in the child. Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Runs PROGRAM with ARGUMENTS in FOLDER (output to a log there, saves under the scratch tree),
// pinned to cores 0 and 1; answers its wall time in seconds, or a negative number when it did
// not exit with 0.
double StartTimed(const fs::path& folder, const fs::path& dataHome, const std::vector<std::string>& arguments,
                  bool offscreen = false)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::string log = (folder / "bench-child.log").string();
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0)
    {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        CPU_SET(0, &cores);
        CPU_SET(1, &cores);
        sched_setaffinity(0, sizeof(cores), &cores);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder.c_str()) != 0 || out < 0)
            _exit(127);
        dup2(out, 1);
        dup2(out, 2);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        if (offscreen)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1.0;
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed.count() : -1.0;
}

struct StartTree
{
    fs::path sources; // a copy of the content, its compiled assets made by a first start
    fs::path packed;  // a folder holding only the pack made from that copy
    fs::path dataHome;
    std::string error;
};

const StartTree& StartTreeGet()
{
    static StartTree sTree;
    static bool sMade = false;
    if (sMade)
        return sTree;
    sMade = true;
    fs::path scratch = fs::temp_directory_path() / "gorb-bench-start";
    fs::remove_all(scratch);
    sTree.sources = scratch / "tree";
    sTree.packed = scratch / "packed";
    sTree.dataHome = scratch / "data";
    fs::create_directories(sTree.sources);
    fs::create_directories(sTree.packed);
    for (const char* folder : {"sys", "res"})
        fs::copy(fs::path(GORB_SOURCE_DIR) / folder, sTree.sources / folder, fs::copy_options::recursive);
    if (StartTimed(sTree.sources, sTree.dataHome, {GORB_PROGRAM, "-make_pack"}, true) < 0.0)
    {
        sTree.error = "-make_pack failed: see " + (sTree.sources / "bench-child.log").string();
        return sTree;
    }
    fs::rename(sTree.sources / "xbin" / "Gorb.xpack", sTree.packed / "Gorb.xpack");
    // Neither side is timed while it fills a cold cache of its own.
    if (StartTimed(sTree.sources, sTree.dataHome, {GORB_PROGRAM, "-quit_at_title"}) < 0.0)
        sTree.error = "the start from the sources failed: see " + (sTree.sources / "bench-child.log").string();
    return sTree;
}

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
