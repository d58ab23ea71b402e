// Hash throughput against zlib's crc32 (the same polynomial, with the usual inversions).
#include "core/XCrc.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace
{

// Printable bytes, so the same buffer serves the zero-terminated name hash.
std::vector<char> CrcInput(int length)
{
    std::mt19937 random(3);
    std::vector<char> data((size_t)length + 1);
    for (int i = 0; i < length; i++)
        data[(size_t)i] = (char)('!' + random() % 90);
    data[(size_t)length] = 0;
    return data;
}

void CrcMemcrc32(benchmark::State& state)
{
    std::vector<char> data = CrcInput((int)state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(memcrc32(data.data(), (int)state.range(0), 0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void CrcStrcrc32(benchmark::State& state)
{
    std::vector<char> data = CrcInput((int)state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(strcrc32(data.data()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void CrcZlibCrc32(benchmark::State& state)
{
    std::vector<char> data = CrcInput((int)state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, (const Bytef*)data.data(), (uInt)state.range(0)));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(CrcMemcrc32)->RangeMultiplier(16)->Range(16, 65536);
BENCHMARK(CrcStrcrc32)->RangeMultiplier(16)->Range(16, 65536);
BENCHMARK(CrcZlibCrc32)->RangeMultiplier(16)->Range(16, 65536);

} // namespace
