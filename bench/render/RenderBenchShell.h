// The program's shell with the OpenGL back end, shared by the render benchmarks: one program can
// start it only once, so every case that draws on the device takes the same one.
#pragma once

#include <filesystem>

// The scratch asset tree the shell runs in (made on first call, holding a copy of the engine's
// sys/ content and an empty res/); cases may add their own sources to it before the shell starts.
const std::filesystem::path& RenderBenchTree();
// Starts the shell in the tree on first call and keeps it until the program ends; false without
// a display or when it did not come up. The working folder is the tree from then on; every later
// call makes the shell's GL context current again and has the back end forget its cached state.
bool RenderBenchShell();
// For cases that only read assets: the data system and the asset sources started in the tree, the
// working folder from then on. False, changing nothing, when the shell or another case already
// started them.
bool RenderBenchStartData();
