// Scratch folders of one benchmark program. Each is this process's own, so programs run side by
// side (two engineers, or a run beside CI) never share a tree or delete each other's.
#pragma once

#include <filesystem>

// A new empty folder "gorb-bench-<name>-XXXXXX" under the system's temporary folder, removed with
// everything in it when the program ends; empty when it cannot be made.
std::filesystem::path BenchScratchFolder(const char* name);
