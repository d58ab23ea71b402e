// Hash throughput against zlib's crc32 (the same polynomial, with the usual inversions).
#include "core/XCrc.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cctype>
#include <random>
#include <vector>

namespace
{

// Printable bytes, so the same buffer serves the zero-terminated name hash.
std::vector<char> CrcInput(int length)
{
    // The fixed seed gives each benchmark the same bytes for a given length, on every run.
    std::mt19937 random(3);
    std::vector<char> data((size_t)length + 1);
    // The sum runs from 33 to 122, '!' to 'z': no zero that would end strcrc32 early, while
    // capitals and the backslash are in range for the folding to act on.
    for (int i = 0; i < length; i++)
        data[(size_t)i] = (char)('!' + random() % 90);
    data[(size_t)length] = 0;
    return data;
}

// zlib inverts before and after; ours does neither, so zlib started at ~0 gives the inverse of ours.
uint32_t ZlibOfBytes(const std::vector<char>& data, int length)
{
    // At length 0 zlib hands its start value back, so the result here is ~0xFFFFFFFF = 0, which is
    // also where memcrc32 starts below.
    return ~(uint32_t)crc32(0xFFFFFFFFu, (const Bytef*)data.data(), (uInt)length);
}

// Takes its own copy, so the caller's buffer keeps its mixed case for strcrc32. The terminator
// passes through as 0, and the cast keeps tolower's argument in the range it accepts.
std::vector<char> FoldedForNames(std::vector<char> data)
{
    for (char& c : data)
        c = c == '\\' ? '/' : (char)tolower((unsigned char)c);
    return data;
}

void CrcMemcrc32(benchmark::State& state)
{
    std::vector<char> data = CrcInput((int)state.range(0));
    // Checked once before the clock starts; after SkipWithError the timed loop runs no iterations.
    if (memcrc32(data.data(), (int)state.range(0), 0) != ZlibOfBytes(data, (int)state.range(0)))
        state.SkipWithError("memcrc32 differs from zlib");
    for (auto _ : state)
        benchmark::DoNotOptimize(memcrc32(data.data(), (int)state.range(0), 0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void CrcStrcrc32(benchmark::State& state)
{
    std::vector<char> data = CrcInput((int)state.range(0));
    if (strcrc32(data.data()) != ZlibOfBytes(FoldedForNames(data), (int)state.range(0)))
        state.SkipWithError("strcrc32 differs from zlib over the folded bytes");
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

// Multiplying by 16 gives the lengths 16, 256, 4096 and 65536, the same for the three benchmarks.
BENCHMARK(CrcMemcrc32)->Name("Crc/Memcrc32_vs_Zlib")->RangeMultiplier(16)->Range(16, 65536);
BENCHMARK(CrcStrcrc32)->Name("Crc/Strcrc32_vs_Zlib")->RangeMultiplier(16)->Range(16, 65536);
BENCHMARK(CrcZlibCrc32)->Name("Crc/Zlib")->RangeMultiplier(16)->Range(16, 65536);

} // namespace
