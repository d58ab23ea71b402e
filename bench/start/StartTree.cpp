/*
 * Builds the trees the benchmarks run in once per process, under one scratch folder, and runs
 * programs in them as timed child processes. StartTimed forks, executes one program and waits for
 * it to end. StartTreeGet goes through the same function, ignoring the times, to make the pack and
 * then to warm up the sources tree. A failed child turns into text in the tree's error, so callers
 * check that before they use the folders.
 */
#include "StartTree.h"

#include "BenchScratch.h"

#include <chrono>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

double StartTimed(const fs::path& folder, const fs::path& dataHome, const std::vector<std::string>& arguments,
                  bool offscreen)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null; the other entries borrow the strings of
    // the caller's vector.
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
        // Opened before chdir, so a relative folder still resolves against the parent's directory
        // here.
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and stdio buffers that fork copied from the benchmark
        // process.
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
    // Death by a signal counts as failure too, and so does the 127 of a failed execv.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed.count() : -1.0;
}

const StartTree& StartTreeGet()
{
    static StartTree sTree;
    static bool sMade = false;
    if (sMade)
        return sTree;
    // Set before the work, so a failure is kept and later calls return it without trying again.
    sMade = true;
    fs::path scratch = BenchScratchFolder("start");
    sTree.sources = scratch / "tree";
    sTree.packed = scratch / "packed";
    sTree.dataHome = scratch / "data";
    fs::create_directories(sTree.sources);
    fs::create_directories(sTree.packed);
    for (const char* folder : {"sys", "res"})
        fs::copy(fs::path(GORB_SOURCE_DIR) / folder, sTree.sources / folder, fs::copy_options::recursive);
    // As scripts/make-pack makes it, drawing from the atlas pages.
    if (StartTimed(sTree.sources, sTree.dataHome, {GORB_PROGRAM, "-make_atlas", "all", "-make_pack"}, true) < 0.0)
    {
        sTree.error = "-make_atlas all -make_pack failed: see " + (sTree.sources / "bench-child.log").string();
        return sTree;
    }
    // Moved, not copied, so no pack stays behind at that path in the sources tree.
    fs::rename(sTree.sources / "xbin" / "Gorb.xpack", sTree.packed / "Gorb.xpack");
    // Neither side is timed while it fills a cold cache of its own; unseen, so that the cases
    // that need no display run without one.
    if (StartTimed(sTree.sources, sTree.dataHome, {GORB_PROGRAM, "-offscreen", "-quit_at_title"}) < 0.0)
        sTree.error = "the start from the sources failed: see " + (sTree.sources / "bench-child.log").string();
    return sTree;
}

