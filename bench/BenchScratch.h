// Scratch folders of one benchmark program. Each is this process's own: benchmark programs running
// at the same time on one machine never share a tree, and one's clean-up never deletes another's.
#pragma once

#include <filesystem>

// A new empty folder "gorb-bench-<name>-XXXXXX" under the system's temporary folder, removed with
// everything in it when the program ends; empty when it cannot be made.
std::filesystem::path BenchScratchFolder(const char* name);
