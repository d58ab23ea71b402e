// The files of a folder that tests start the real program in: what they write into it beforehand
// and what they read back after. The names live in a namespace of their own, for files that use
// them throughout.
#pragma once

#include "support/ChildRun.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ProgramTree
{

void Write(const std::filesystem::path& path, const std::string& bytes);   // its folders made
std::string Read(const std::filesystem::path& path);                       // "" when missing

// The same numbers each time.
uint32_t NextNoise(uint32_t* pState);
// A PNG of the size, each pixel (0xAARRGGBB) as the function gives it.
void WritePicture(const std::filesystem::path& path, int size, const std::function<uint32_t(int x, int y)>& pixel);
// Opaque noise of the seed, which no PNG makes much smaller than its pixels.
void WriteNoisePicture(const std::filesystem::path& path, int size, uint32_t seed = 7);

// The program at programPath started with the arguments in the folder, as a user starts it from a
// shell without a display: its data folder ("data") and TMPDIR ("tmp") inside the folder; a
// file-size limit (RLIMIT_FSIZE) when one is given.
ChildProgram Program(const char* programPath, const std::filesystem::path& folder, std::vector<std::string> arguments,
                     long long fileSizeLimit = -1);

// Temporary files of replacements ("xfr<hex>.tmp") anywhere under the folder, and whatever is left
// in the run's temporary folder ("tmp", its TMPDIR).
std::vector<std::string> TemporaryFiles(const std::filesystem::path& folder);

} // namespace ProgramTree
