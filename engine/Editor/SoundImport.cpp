#include "SoundImport.h"

#include "Windows/WindowsApp.h"

#include "core/XAscii.h"
#include "core/XCrc.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "core/XString.h"
#include "data/AssetUtil.h"
#include "data/DefHeader.h"
#include "data/DefLoad.h"
#include "data/DefParse.h"
#include "data/Definition.h"
#include "data/SoundSchema.h"
#include "sound/Sound.h"
#include "sound/SoundOgg.h"

#include "WinProcess.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

constexpr int WAV_RIFF_HEADER_SIZE = 12;
constexpr int WAV_CHUNK_HEADER_SIZE = 8;
constexpr uint16_t WAV_FORMAT_PCM = 1;

static uint32_t sReadLE(const uint8_t* pBytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = value << 8 | pBytes[i];
    return value;
}

static void sWriteLE(uint8_t* pBytes, uint32_t value, int count)
{
    for (int i = 0; i < count; i++, value >>= 8)
        pBytes[i] = (uint8_t)value;
}

// ---- WAVE reading

// Bytes from the current position to the end of the file.
static int64_t sBytesLeft(FILE* pFile)
{
    long here = ftell(pFile);
    if (here < 0 || fseek(pFile, 0, SEEK_END) != 0)
        return 0;
    long end = ftell(pFile);
    fseek(pFile, here, SEEK_SET);
    return end > here ? end - here : 0;
}

// The line naming what of the file is missing: a chunk that claims more bytes than follow it.
static void sReportCutChunk(const char* sourcePath, const uint8_t* pId, uint32_t size, int64_t left)
{
    char id[5] = {};
    for (int i = 0; i < 4; i++)
        id[i] = pId[i] >= ' ' && pId[i] < 0x7F ? (char)pId[i] : '?';
    for (int i = 3; i > 0 && id[i] == ' '; i--)
        id[i] = 0;
    XDebugLogPrintf("%s is cut short: its %s chunk holds %u bytes, the file %lld", sourcePath, id, size,
                    (long long)left);
}

// The "fmt " chunk; PCM of one or two channels of 8 or 16 bits at a rate the back ends play.
static bool sReadWavFormat(FILE* pFile, uint32_t size, const char* sourcePath, DefSoundImportData* pData)
{
    uint8_t format[SOUND_IMPORT_WAV_FORMAT_MAX];
    int64_t left = sBytesLeft(pFile);
    if (size <= SOUND_IMPORT_WAV_FORMAT_MAX && (int64_t)size > left)
        sReportCutChunk(sourcePath, (const uint8_t*)"fmt ", size, left);
    if (size < SOUND_IMPORT_WAV_FORMAT_MIN || size > SOUND_IMPORT_WAV_FORMAT_MAX || fread(format, 1, size, pFile) != size)
    {
        XDebugPrintf("failed to read wav format: %s", sourcePath);
        return false;
    }
    uint32_t channels = sReadLE(format + 2, 2);
    uint32_t rate = sReadLE(format + 4, 4);
    uint32_t bits = sReadLE(format + 14, 2);
    bool rateOk = rate >= SOUND_MIN_RATE && rate <= SOUND_MAX_RATE;
    if (sReadLE(format, 2) != WAV_FORMAT_PCM || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || !rateOk)
    {
        XDebugPrintf("unsupported wav format: %s", sourcePath);
        return false;
    }
    pData->numChannels = (int32_t)channels;
    pData->sampleRate = (int32_t)rate;
    pData->bitsPerSample = (int32_t)bits;
    return true;
}

// The samples: as many whole frames as the chunk claims and the file really holds. Read strictly,
// a chunk the file does not hold whole is refused.
static bool sReadWavData(FILE* pFile, uint32_t size, const char* sourcePath, DefSoundImportData* pData)
{
    int frameBytes = pData->numChannels * pData->bitsPerSample / 8;
    int64_t left = sBytesLeft(pFile);
    if ((int64_t)size > left && DefParseIsStrict())
    {
        sReportCutChunk(sourcePath, (const uint8_t*)"data", size, left);
        return false;
    }
    int64_t count = std::min<int64_t>(size, left);
    count -= count % frameBytes;
    if (count <= 0 || count > SOUND_IMPORT_MAX_BYTES)
    {
        XDebugPrintf("failed to read wav data: %s", sourcePath);
        return false;
    }
    pData->bits = (uint8_t*)XMalloc((int)count);
    if (fread(pData->bits, 1, (size_t)count, pFile) != (size_t)count)
    {
        XDebugPrintf("failed to read wav data: %s", sourcePath);
        XFree(pData->bits);
        pData->bits = nullptr;
        return false;
    }
    pData->soundStorageFormat = SOUND_STORAGE_PCM;
    pData->bitsCount = (int32_t)count;
    pData->decodedSize = (int32_t)count;
    return true;
}

// Skips the rest of a chunk of which `read` bytes were read, and the pad byte that follows an
// odd-sized one (absent at the file's end).
static bool sSkipWavChunk(FILE* pFile, uint32_t size, uint32_t read)
{
    int64_t left = sBytesLeft(pFile);
    int64_t rest = (int64_t)size - read;
    if (rest > left)
        return false;
    int64_t skip = std::min<int64_t>(rest + (size & 1), left);
    return fseek(pFile, (long)skip, SEEK_CUR) == 0;
}

static bool sReadWavChunks(FILE* pFile, const char* sourcePath, DefSoundImportData* pData)
{
    bool haveFormat = false;
    for (;;)
    {
        uint8_t header[WAV_CHUNK_HEADER_SIZE];
        if (fread(header, 1, sizeof(header), pFile) != sizeof(header))
        {
            XDebugPrintf("failed to read wav file (wave): %s", sourcePath);
            return false;
        }
        uint32_t size = sReadLE(header + 4, 4);
        if (memcmp(header, "data", 4) == 0)
        {
            if (haveFormat)
                return sReadWavData(pFile, size, sourcePath, pData);
            XDebugPrintf("failed to read wav format: %s", sourcePath);
            return false;
        }
        bool format = memcmp(header, "fmt ", 4) == 0;
        if (format)
        {
            if (!sReadWavFormat(pFile, size, sourcePath, pData))
                return false;
            haveFormat = true;
        }
        if (!sSkipWavChunk(pFile, size, format ? size : 0))
        {
            if (!format)
                sReportCutChunk(sourcePath, header, size, sBytesLeft(pFile));
            XDebugPrintf("failed to read unknown wav data: %s", sourcePath);
            return false;
        }
    }
}

// PCM is kept or encoded as the settings ask; a conversion that cannot be made keeps PCM. Ogg decodes
// to 16 bits whatever the source had, so the stream itself gives the decoded size.
static void sStoreWavData(DefSoundImportData* pData, const DefSoundImportSpec* pSpec, const char* sourcePath)
{
    if (pSpec->soundFormat == SOUND_STORAGE_PCM)
        return;
    if (pSpec->soundFormat == SOUND_STORAGE_OGG && SoundConvertPcmToOgg(*pData))
        SoundOggGetInfo(*pData);
    else
        XDebugPrintf("can't convert sound storage type %s", sourcePath);
}

// The RIFF chunk holds every chunk: one it claims past the file's end, after the samples, is cut.
// A file of odd length may lack its last pad byte.
static bool sRiffIsWhole(FILE* pFile, const uint8_t* pRiff, const char* sourcePath)
{
    uint32_t size = sReadLE(pRiff + 4, 4);
    if (fseek(pFile, WAV_RIFF_HEADER_SIZE - 4, SEEK_SET) != 0)
    {
        XDebugPrintf("failed to read wav file (riff): %s", sourcePath);
        return false;
    }
    int64_t left = sBytesLeft(pFile);
    if ((int64_t)size <= left + (left & 1))
        return true;
    sReportCutChunk(sourcePath, pRiff, size, left);
    return false;
}

bool ReadWav(const char* sourcePath, DefSoundImportData* pData, const DefSoundImportSpec* pSpec)
{
    FILE* pFile = XFileOpenToRead(sourcePath);
    uint8_t riff[WAV_RIFF_HEADER_SIZE];
    if (pFile == nullptr || fread(riff, 1, sizeof(riff), pFile) != sizeof(riff) || memcmp(riff, "RIFF", 4) != 0 ||
        memcmp(riff + 8, "WAVE", 4) != 0)
    {
        XDebugPrintf("failed to read wav file (riff): %s", sourcePath);
        if (pFile != nullptr)
            fclose(pFile);
        return false;
    }
    bool read = sReadWavChunks(pFile, sourcePath, pData) &&
                (!DefParseIsStrict() || sRiffIsWhole(pFile, riff, sourcePath));
    fclose(pFile);
    if (read)
        sStoreWavData(pData, pSpec, sourcePath);
    return read;
}

// ---- Ogg Vorbis and MP3

// The whole file in a new block; false for a missing, empty or oversized file.
static bool sReadWholeFile(const char* path, uint8_t** ppBytes, int32_t* pCount)
{
    return AssetUtilReadFileBytes(path, ppBytes, pCount) && *pCount > 0;
}

bool SoundImportOgg(const char* sourcePath, DefSoundImportData* pData, const DefSoundImportSpec* pSpec)
{
    if (pSpec->soundFormat != SOUND_STORAGE_OGG)
        XDebugPrintf("unsupported ogg format conversion: %s", sourcePath);
    if (!sReadWholeFile(sourcePath, &pData->bits, &pData->bitsCount))
    {
        XDebugPrintf("failed to read ogg file: %s", sourcePath);
        return false;
    }
    XString cut;
    if (DefParseIsStrict() && !SoundOggIsWhole(pData->bits, pData->bitsCount, &cut))
    {
        XDebugLogPrintf("%s is cut short: %s", sourcePath, cut.CStr());
        return false;
    }
    pData->soundStorageFormat = SOUND_STORAGE_OGG;
    XString why;
    if (SoundOggGetInfo(*pData, &why))
        return true;
    if (!why.IsEmpty())
        XDebugLogPrintf("%s is refused: %s", sourcePath, why.CStr());
    return false;
}

bool RunProcess(const char* const* arguments)
{
    return RunProgramAndWait(arguments) == 0;
}

// A 16-bit PCM WAVE file of a record's samples.
static bool sWriteWav(const char* path, const DefSoundImportData& data, const uint8_t* pSamples, int byteCount)
{
    uint8_t header[44];
    memcpy(header, "RIFF", 4);
    sWriteLE(header + 4, 36 + (uint32_t)byteCount, 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    sWriteLE(header + 16, 16, 4);
    sWriteLE(header + 20, WAV_FORMAT_PCM, 2);
    sWriteLE(header + 22, (uint32_t)data.numChannels, 2);
    sWriteLE(header + 24, (uint32_t)data.sampleRate, 4);
    int frameBytes = data.numChannels * data.bitsPerSample / 8;
    sWriteLE(header + 28, (uint32_t)(data.sampleRate * frameBytes), 4);
    sWriteLE(header + 32, (uint32_t)frameBytes, 2);
    sWriteLE(header + 34, (uint32_t)data.bitsPerSample, 2);
    memcpy(header + 36, "data", 4);
    sWriteLE(header + 40, (uint32_t)byteCount, 4);
    XFileReplace replace = {};
    if (!XFileReplaceBeginKeepingSame(&replace, path))
        return false;
    XFileReplaceWrite(&replace, header, sizeof(header));
    XFileReplaceWrite(&replace, pSamples, (size_t)byteCount);
    return XFileReplaceCommit(&replace);
}

// The encoder cannot read Ogg Vorbis: the stream is decoded into a WAVE file beside the MP3.
static bool sDecodeOggToWav(const char* sourcePath, const char* wavPath)
{
    DefSoundImportData* pOgg = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    DefSoundImportSpec spec = {SOUND_STORAGE_OGG};
    bool made = SoundImportOgg(sourcePath, pOgg, &spec);
    if (made)
    {
        uint8_t* pSamples = (uint8_t*)XMalloc(pOgg->decodedSize);
        SoundOggReader* pReader = SoundOggReaderNew(nullptr, pOgg);
        SoundOggReaderRead(pReader, 0, pSamples, pOgg->decodedSize);
        SoundOggReaderFree(pReader);
        made = sWriteWav(wavPath, *pOgg, pSamples, pOgg->decodedSize);
        XFree(pSamples);
    }
    DefinitionDelete(pOgg, gpDefSoundImportDataDefMap);
    return made;
}

// The source's kind: the storage format named by the text after its last '.'.
static int sSourceKind(const char* sourcePath)
{
    static const struct { const char* mName; int mFormat; } kKinds[] = {
        {"wav", SOUND_STORAGE_WAV}, {"ogg", SOUND_STORAGE_OGG}, {"xmlsound", SOUND_STORAGE_XMLSOUND},
        {"mp3", SOUND_STORAGE_MP3}, {"pcm", SOUND_STORAGE_PCM},
    };
    const char* pDot = strrchr(sourcePath, '.');
    for (const auto& kind : kKinds)
    {
        if (pDot != nullptr && XAsciiEqualNoCase(pDot + 1, kind.mName))
            return kind.mFormat;
    }
    return SOUND_STORAGE_UNKNOWN;
}

// The encoder opens its input itself: a source that is no regular file (a named pipe would hold it
// for ever) is refused before it starts, and so is a WAVE source the import does not read (read
// strictly, one cut short).
static bool sSourceIsReadableFile(const char* sourcePath)
{
    if (sSourceKind(sourcePath) == SOUND_STORAGE_WAV)
    {
        DefSoundImportData* pData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
        DefSoundImportSpec spec = {SOUND_STORAGE_PCM};
        bool read = ReadWav(sourcePath, pData, &spec);
        DefinitionDelete(pData, gpDefSoundImportDataDefMap);
        return read;
    }
    FILE* pFile = XFileOpenToRead(sourcePath);
    if (pFile != nullptr)
        fclose(pFile);
    return pFile != nullptr;
}

// Runs the encoder over the source (an Ogg source through a decoded copy); true when it exited
// with status 0 and left a file.
static bool sEncodeMp3(const char* sourcePath, const char* mp3Path)
{
    XString wavPath = XStringFormat("%s.wav", mp3Path);
    bool decode = sSourceKind(sourcePath) == SOUND_STORAGE_OGG;
    if (decode ? !sDecodeOggToWav(sourcePath, wavPath) : !sSourceIsReadableFile(sourcePath))
        return false;
    const char* input = decode ? wavPath.CStr() : sourcePath;
    const char* arguments[] = {"lame", "--quiet", input, mp3Path, nullptr};
    bool encoded = RunProcess(arguments);
    if (decode)
        remove(wavPath);
    return encoded;
}

bool SoundImportMp3(const char* assetPath, const char* sourcePath, DefSoundImportData* pData,
                    const DefSoundImportSpec*)
{
    XString mp3Path = XStringFormat("%s.mp3", DefLoadXbinPathFromAssetPath(assetPath).CStr());
    remove(mp3Path);
    MakeDirectoriesInFullPath(mp3Path);
    XDebugPrintf("converting to mp3: %s", sourcePath);
    bool encoded = sEncodeMp3(sourcePath, mp3Path);
    if (!encoded || !sReadWholeFile(mp3Path, &pData->bits, &pData->bitsCount))
    {
        XDebugPrintf("failed to convert to mp3: %s", sourcePath);
        remove(mp3Path);
        return false;
    }
    pData->soundStorageFormat = SOUND_STORAGE_MP3;
    pData->sampleRate = 0;
    pData->bitsPerSample = 0;
    pData->numChannels = 0;
    pData->decodedSize = 0;
    remove(mp3Path);
    return true;
}

// ---- The import operation

static bool sImportXmlSound(DefHeader* pDefHeader, const char* sourcePath)
{
    DefHeader* pLoaded = DefHeaderLoadFromXMLFile(gpSoundDefMap, sourcePath);
    if (pLoaded == nullptr)
    {
        XDebugPrintf("failed to read xmlsound %s", sourcePath);
        return false;
    }
    DefinitionDelete(pDefHeader->pDefinition, gpSoundDefMap);
    DefParseTreeDestroy(pDefHeader->pParseTree);
    pDefHeader->pDefinition = pLoaded->pDefinition;
    pDefHeader->pParseTree = pLoaded->pParseTree;
    // Built from the set's defaults, it is kept as no compiled file.
    pDefHeader->flags |= pLoaded->flags & DEF_HEADER_TOOK_DEFAULTS;
    pLoaded->pDefinition = nullptr;
    pLoaded->pParseTree = nullptr;
    XFree(pLoaded);
    return true;
}

static bool sImportSamples(const char* assetPath, const char* sourcePath, DefSoundImportData* pData,
                           const DefSoundImportSpec* pSpec)
{
    if (gTargetWeb)
        return SoundImportMp3(assetPath, sourcePath, pData, pSpec);
    int kind = sSourceKind(sourcePath);
    if (kind == SOUND_STORAGE_WAV)
        return ReadWav(sourcePath, pData, pSpec);
    if (kind == SOUND_STORAGE_OGG)
        return SoundImportOgg(sourcePath, pData, pSpec);
    XDebugPrintf("unknown sound file type %s", sourcePath);
    return false;
}

bool SoundImportFromSource(const char* assetPath, DefHeader* pDefHeader, const XString& sourcePath)
{
    if (sSourceKind(sourcePath) == SOUND_STORAGE_XMLSOUND)
        return sImportXmlSound(pDefHeader, sourcePath);
    // The settings are read from the sound's own text with their own schema; read strictly, a value
    // that does not convert leaves none (the reader named it).
    DefSoundImportSpec* pSpec = (DefSoundImportSpec*)DefHeaderNewSettings(pDefHeader, gpDefSoundImportSpecDefMap);
    if (pSpec == nullptr)
        return false;
    DefSoundImportData* pData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    bool imported = sImportSamples(assetPath, sourcePath, pData, pSpec);
    DefinitionDelete(pSpec, gpDefSoundImportSpecDefMap);
    if (!imported)
    {
        DefinitionDelete(pData, gpDefSoundImportDataDefMap);
        return false;
    }
    Sound* pSound = (Sound*)pDefHeader->pDefinition;
    if (pSound->pSoundImportData != nullptr)
        DefinitionDelete(pSound->pSoundImportData, gpDefSoundImportDataDefMap);
    pSound->pSoundImportData = pData;
    return true;
}

// ---- -encode_sound

bool SoundEncodeWavFile(const char* wavPath, const char* oggPath)
{
    DefSoundImportData* pData = (DefSoundImportData*)DefinitionNew(gpDefSoundImportDataDefMap);
    DefSoundImportSpec spec = {SOUND_STORAGE_PCM};
    const char* pSlash = strrchr(oggPath, '/');
    int serial = (int)strcrc32(pSlash != nullptr ? pSlash + 1 : oggPath);
    bool encoded = ReadWav(wavPath, pData, &spec) &&
                   SoundEncodePcmToOgg(*pData, SOUND_IMPORT_ENCODE_QUALITY, serial);
    if (encoded)
    {
        MakeDirectoriesInFullPath(oggPath);
        XFileReplace replace = {};
        encoded = XFileReplaceBeginKeepingSame(&replace, oggPath);
        if (encoded)
        {
            XFileReplaceWrite(&replace, pData->bits, (size_t)pData->bitsCount);
            encoded = XFileReplaceCommit(&replace);
        }
    }
    if (!encoded)
        XDebugPrintf("failed to encode %s as %s", wavPath, oggPath);
    DefinitionDelete(pData, gpDefSoundImportDataDefMap);
    return encoded;
}
