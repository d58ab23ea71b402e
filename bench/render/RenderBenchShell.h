// What the render benchmarks start: the data system alone, for cases that only read assets, or
// the program's shell with the OpenGL back end, for cases that draw on the device. Each file's
// case family (BenchFamily) starts one of them with what else it makes, and stops them again.
#pragma once

#include <filesystem>

// The scratch asset tree both run in (made on first call, holding a copy of the engine's sys/
// content and an empty res/); families may add their own sources to it.
const std::filesystem::path& RenderBenchTree();

// The data system and the asset sources started in the tree, the working folder from then on.
bool RenderBenchDataStart();
void RenderBenchDataStop();

// The shell started in the tree; false without a display or when it did not come up, with nothing
// left started.
bool RenderBenchShellStart();
void RenderBenchShellStop();
// Cases also draw through GL contexts of their own (SDL_Renderer's): makes the shell's current
// again and has the back end forget its cached state, which may no longer hold.
void RenderBenchShellCurrent();
