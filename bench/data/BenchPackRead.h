// The two sides of the pack-load benchmarks, shared by the synthetic pack (bench/data) and the
// game's own pack (bench/start).
#pragma once

#include <cstdint>

// Every record of the pack loaded whole (hardware tails included), as a game loads an asset, and
// freed; answers the records loaded. Needs the data system started.
int BenchPackLoadEveryRecord(const char* path);
// The file read once from start to end in 64 KB pieces into one heap block; answers the bytes read.
int64_t BenchPackReadSequentially(const char* path);
