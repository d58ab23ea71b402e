/*
 * Loads a pack record by record, or reads the same file straight through, so that the two costs
 * can be compared. The record side takes the catalog from the file first and then loads each
 * location it lists by offset and size. Both answer a total that a caller can check against what
 * the pack should hold.
 */
#include "BenchPackRead.h"

#include "core/XMemory.h"
#include "data/AssetType.h"
#include "data/DefBinPack.h"
#include "data/DefHeader.h"

#include <benchmark/benchmark.h>

#include <cstdio>

constexpr size_t BENCH_PACK_READ_CHUNK = 65536;

int BenchPackLoadEveryRecord(const char* path)
{
    XList<PackLocation> locations;
    DefBinReadPackCatalogFile(path, &locations, false);
    int loaded = 0;
    for (XListNode<PackLocation>* pNode = locations.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        const PackLocation& location = pNode->mValue;
        DefHeader* pDefHeader = nullptr;
        // A record that fails to load is passed over uncounted, so failure shows as a lower
        // answer.
        if (!DefBinLoadDefHeaderFromFile(&pDefHeader, AssetTypeGetDefMap(location.assetType), path,
                                         location.blobOffset, location.blobSize, location.blobSize))
            continue;
        benchmark::DoNotOptimize(pDefHeader->pDefinition);
        // Freed before the next load, so one definition at a time is held.
        DefHeaderFree(pDefHeader);
        loaded++;
    }
    return loaded;
}

int64_t BenchPackReadSequentially(const char* path)
{
    FILE* pFile = fopen(path, "rb");
    if (pFile == nullptr)
        return 0;
    uint8_t* pBuffer = (uint8_t*)XMalloc((int)BENCH_PACK_READ_CHUNK);
    int64_t total = 0;
    size_t read = 0;
    // fread answers 0 at the end and on an error alike; a failed read shows as a total below the
    // file's size.
    while ((read = fread(pBuffer, 1, BENCH_PACK_READ_CHUNK, pFile)) > 0)
    {
        benchmark::DoNotOptimize(pBuffer);
        total += (int64_t)read;
    }
    XFree(pBuffer);
    fclose(pFile);
    return total;
}
