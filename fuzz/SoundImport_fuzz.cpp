// The WAVE reader over any file: what it takes is PCM of one or two channels of 8 or 16 bits, in
// whole frames, never more bytes than the file holds.
#include "FuzzSupport.h"

#include "Editor/SoundImport.h"
#include "data/Definition.h"
#include "data/SoundSchema.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    static const std::string path = FuzzScratchPath("input.wav");
    FuzzWriteFile(path, data, size);
    DefSoundImportData* pData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    DefSoundImportSpec spec = {SOUND_STORAGE_PCM};
    if (ReadWav(path.c_str(), pData, &spec))
    {
        if (pData->soundStorageFormat != SOUND_STORAGE_PCM || pData->bitsCount != pData->decodedSize)
            FuzzFail("PCM not kept as it was read");
        if ((pData->numChannels != 1 && pData->numChannels != 2) ||
            (pData->bitsPerSample != 8 && pData->bitsPerSample != 16))
            FuzzFail("a layout no back end plays was taken");
        int frameBytes = pData->numChannels * pData->bitsPerSample / 8;
        if (pData->bitsCount <= 0 || pData->bitsCount % frameBytes != 0 || (size_t)pData->bitsCount > size)
            FuzzFail("the samples are no whole frames of the file");
    }
    DefinitionDelete(pData, gpDefSoundImportDataDefMap);
    return 0;
}
