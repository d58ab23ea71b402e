// The sound import's readers over any file: a WAVE file gives PCM of one or two channels of 8 or 16
// bits, in whole frames, never more bytes than the file holds; an Ogg file (one that starts as a page
// does) is taken whole. Each is read as the game reads and as a tool run reads, which takes less:
// whatever the tool run takes, the game takes the same.
#include "FuzzSupport.h"

#include "Editor/SoundImport.h"
#include "data/DefParse.h"
#include "data/Definition.h"
#include "data/SoundSchema.h"

#include <cstring>

// vorbisfile itself loses a few bytes on some damaged headers (its own ov_fopen does too). A fast
// unwind stops in libvorbis, which keeps no frame pointers, so the stack may not show vorbisfile.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisfile.so\nleak:libvorbis.so\n";
}

// The record the reader fills, or null when it refuses the file.
static DefSoundImportData* sImport(const char* path, bool ogg, bool strict)
{
    DefParseSetStrict(strict);
    DefSoundImportData* pData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    DefSoundImportSpec spec = {ogg ? SOUND_STORAGE_OGG : SOUND_STORAGE_PCM};
    bool read = ogg ? SoundImportOgg(path, pData, &spec) : ReadWav(path, pData, &spec);
    DefParseSetStrict(false);
    if (read)
        return pData;
    DefinitionDelete(pData, gpDefSoundImportDataDefMap);
    return nullptr;
}

static void sCheckPcm(const DefSoundImportData* pData, size_t size)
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

static bool sSame(const DefSoundImportData* pA, const DefSoundImportData* pB)
{
    return pA->soundStorageFormat == pB->soundStorageFormat && pA->sampleRate == pB->sampleRate &&
           pA->numChannels == pB->numChannels && pA->bitsPerSample == pB->bitsPerSample &&
           pA->decodedSize == pB->decodedSize && pA->bitsCount == pB->bitsCount &&
           memcmp(pA->bits, pB->bits, (size_t)pA->bitsCount) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartDataSystem();
    static const std::string wavPath = FuzzScratchPath("input.wav");
    static const std::string oggPath = FuzzScratchPath("input.ogg");
    bool ogg = size >= 4 && memcmp(data, "OggS", 4) == 0;
    const std::string& path = ogg ? oggPath : wavPath;
    FuzzWriteFile(path, data, size);
    DefSoundImportData* pGame = sImport(path.c_str(), ogg, false);
    DefSoundImportData* pTool = sImport(path.c_str(), ogg, true);
    if (pGame != nullptr && !ogg)
        sCheckPcm(pGame, size);
    if (pTool != nullptr && (pGame == nullptr || !sSame(pGame, pTool)))
        FuzzFail("a tool run took the file otherwise than the game");
    for (DefSoundImportData* pData : {pGame, pTool})
    {
        if (pData != nullptr)
            DefinitionDelete(pData, gpDefSoundImportDataDefMap);
    }
    return 0;
}
