// The trees the start-up benchmarks run the game in: a copy of the repository's content, its
// compiled assets made by a first start, and a folder holding only the pack made from that copy.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct StartTree
{
    std::filesystem::path sources;   // a copy of the content, its compiled assets made by a first start
    std::filesystem::path packed;    // a folder holding only the pack made from that copy
    std::filesystem::path dataHome;
    std::string error;               // empty when both were made
};

// Made on first call (the pack by "-make_pack"), then kept for the program's life.
const StartTree& StartTreeGet();
// Runs PROGRAM with ARGUMENTS in FOLDER (output to a log there, saves under dataHome), pinned to
// cores 0 and 1; answers its wall time in seconds, or a negative number when it did not exit with 0.
double StartTimed(const std::filesystem::path& folder, const std::filesystem::path& dataHome,
                  const std::vector<std::string>& arguments, bool offscreen = false);
