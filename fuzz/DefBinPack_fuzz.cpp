// A pack file of any bytes: its catalog read strictly and leniently, every accepted record loaded
// (only the bytes before its hardware tail, as a shipped game does), its text form read back to
// itself, and released, and the file registered with the asset catalog, whose records are then
// reset for the next input.
#include "FuzzSupport.h"

#include "core/XPlatform.h"
#include "core/XString.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefBinPack.h"
#include "data/DefHeader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

static std::string gFuzzPackPath;   // one file per fuzzing process, rewritten for each input

static void sFuzzRemovePack()
{
    remove(gFuzzPackPath.c_str());
}

static const char* sFuzzPackPath()
{
    if (gFuzzPackPath.empty())
    {
        // A file in memory where there is such a folder: a disk write per input slows the run down.
        std::filesystem::path folder = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                  : std::filesystem::temp_directory_path();
        gFuzzPackPath = (folder / ("gorb-fuzz-" + std::to_string(getpid()) + ".xpack")).string();
        atexit(sFuzzRemovePack);
    }
    return gFuzzPackPath.c_str();
}

static bool sFuzzWriteFile(const char* path, const uint8_t* data, size_t size)
{
    FILE* pFile = fopen(path, "wb");
    if (pFile == nullptr)
        return false;
    bool ok = fwrite(data, 1, size, pFile) == size;
    return fclose(pFile) == 0 && ok;
}

static void sFuzzLoadEach(const char* path, const XList<PackLocation>& locations)
{
    for (XListNode<PackLocation>* pNode = locations.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
    {
        const PackLocation& location = pNode->mValue;
        uint32_t count = location.sizeWithoutHWBuffers != 0 ? location.sizeWithoutHWBuffers : location.blobSize;
        DefHeader* pDefHeader = nullptr;
        if (!DefBinLoadDefHeaderFromFile(&pDefHeader, AssetTypeGetDefMap(location.assetType), path,
                                         location.blobOffset, count, location.blobSize))
            continue;
        FuzzCheckTextRoundTrip(pDefHeader->pDefinition, pDefHeader->pDefMap);
        DefHeaderFree(pDefHeader);
    }
}

// Strict as in compiling mode or lenient as in a shipped game, by the input's length.
static void sFuzzRegister(const char* path, const XList<PackLocation>& locations, bool strict)
{
    gCompilingMode = strict;
    DefBinRegisterPackAssets(path);
    gCompilingMode = true;
    for (XListNode<PackLocation>* pNode = locations.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
        AssetCatalogResetAsset(AssetPtrFromPath(pNode->mValue.assetPath.CStr(), pNode->mValue.assetType));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    const char* path = sFuzzPackPath();
    if (!sFuzzWriteFile(path, data, size))
        FuzzFail("the pack file cannot be written");
    XList<PackLocation> locations;
    DefBinReadPackCatalogFile(path, &locations, true);
    locations.RemoveAll();
    if (DefBinReadPackCatalogFile(path, &locations, false))
    {
        sFuzzLoadEach(path, locations);
        sFuzzRegister(path, locations, size % 2 == 0);
    }
    return 0;
}
