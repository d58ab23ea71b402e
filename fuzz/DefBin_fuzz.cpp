// Blob relocation over any bytes. The first byte picks the asset type whose schema reads the rest
// (its top bit: only the first three quarters are loaded, as a shipped game leaves a hardware tail
// in the file). A whole blob that relocates must write back to bytes that relocate and write back
// to themselves, and its text form must read back to itself.
#include "FuzzSupport.h"

#include "data/AssetType.h"
#include "data/DefBin.h"
#include "data/DefMap.h"

#include <cstdlib>
#include <cstring>

// An exact-size heap copy: a read past the blob's end is caught, and malloc's alignment is the
// relocation's.
static uint8_t* sFuzzCopy(const void* data, size_t size)
{
    uint8_t* pCopy = (uint8_t*)malloc(size > 0 ? size : 1);
    memcpy(pCopy, data, size);
    return pCopy;
}

static uint8_t* sFuzzSerialize(const void* pDefinition, const DefMap* pDefMap, int32_t* pSize)
{
    DefBinSerializeGetSize(pDefinition, pDefMap, pSize, nullptr);
    uint8_t* pBlob = (uint8_t*)malloc((size_t)*pSize);
    DefBinSerializeToBuffer(pDefinition, pDefMap, pBlob, *pSize);
    return pBlob;
}

static void sFuzzCheckRoundTrip(const void* pDefinition, const DefMap* pDefMap)
{
    int32_t size = 0;
    uint8_t* pWritten = sFuzzSerialize(pDefinition, pDefMap, &size);
    uint8_t* pRead = sFuzzCopy(pWritten, (size_t)size);
    if (!DefBinReadFixup(pRead, pDefMap, size, size))
        FuzzFail("a written blob does not relocate");
    int32_t againSize = 0;
    uint8_t* pAgain = sFuzzSerialize(pRead, pDefMap, &againSize);
    if (againSize != size || memcmp(pAgain, pWritten, (size_t)size) != 0)
        FuzzFail("a relocated blob writes other bytes");
    free(pAgain);
    free(pRead);
    free(pWritten);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    if (size < 1)
        return 0;
    DefMap* pDefMap = AssetTypeGetDefMap((data[0] & 0x7F) % ASSET_TYPE_COUNT);
    if (pDefMap == nullptr)
        return 0;
    int64_t blobSize = (int64_t)size - 1;
    int64_t loaded = (data[0] & 0x80) ? blobSize * 3 / 4 : blobSize;
    uint8_t* pBlob = sFuzzCopy(data + 1, (size_t)loaded);
    if (DefBinReadFixup(pBlob, pDefMap, loaded, blobSize) && loaded == blobSize)
    {
        sFuzzCheckRoundTrip(pBlob, pDefMap);
        FuzzCheckTextRoundTrip(pBlob, pDefMap);
    }
    free(pBlob);
    return 0;
}
