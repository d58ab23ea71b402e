// The main of every benchmark program. Ours and the baselines share one setting of the C library's
// heap: it neither trims nor maps fresh pages per large block, so no side pays page faults on every
// iteration for memory it gave back on the one before.
#include "BenchFamily.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>

// The largest mapping threshold glibc accepts on 64-bit systems.
constexpr int BENCH_HEAP_THRESHOLD = 32 << 20;

int main(int argc, char** argv)
{
    if (mallopt(M_TRIM_THRESHOLD, BENCH_HEAP_THRESHOLD) == 0 || mallopt(M_MMAP_THRESHOLD, BENCH_HEAP_THRESHOLD) == 0)
    {
        fprintf(stderr, "the heap thresholds cannot be set\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    BenchFamilyLeave();
    benchmark::Shutdown();
    return 0;
}
