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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

constexpr int WAV_RIFF_HEADER_SIZE = 12;
constexpr int WAV_CHUNK_HEADER_SIZE = 8;
constexpr uint16_t WAV_FORMAT_PCM = 1;
constexpr uint16_t WAV_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr uint32_t WAV_EXTENSIBLE_FORMAT_SIZE = 40;   // the plain fields, the extra size, then 22 bytes
constexpr int WAV_SUBFORMAT_OFFSET = 24;              // the sub-format GUID, last in an extensible chunk

// A sub-format GUID is a format tag in its first four bytes, then these.
static const uint8_t kWavSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The format tags sound tools write, by name, for the line that refuses one.
static const struct
{
    uint32_t mTag;
    const char* mName;
} kWavFormatNames[] = {
    {1, "PCM"},      {2, "Microsoft ADPCM"}, {3, "IEEE float"},   {6, "A-law"},
    {7, "mu-law"},   {0x11, "IMA ADPCM"},    {0x31, "GSM 6.10"}, {0x55, "MPEG layer 3"},
};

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

// The refusal's line: what failed, the file and why. False, for the caller to return.
static bool sWavRefuse(const char* what, const char* sourcePath, const XString& why)
{
    XDebugLogPrintf("%s: %s: %s", what, sourcePath, why.CStr());
    return false;
}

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

// A chunk's id as text: a byte no id holds shows as '?', trailing spaces go.
static void sChunkIdText(const uint8_t* pId, char* pOut)
{
    for (int i = 0; i < 4; i++)
        pOut[i] = pId[i] >= ' ' && pId[i] < 0x7F ? (char)pId[i] : '?';
    pOut[4] = 0;
    for (int i = 3; i > 0 && pOut[i] == ' '; i--)
        pOut[i] = 0;
}

// The line naming what of the file is missing: a chunk that claims more bytes than follow it.
static void sReportCutChunk(const char* sourcePath, const uint8_t* pId, uint32_t size, int64_t left)
{
    char id[5];
    sChunkIdText(pId, id);
    XDebugLogPrintf("%s is cut short: its %s chunk holds %u bytes, the file %lld", sourcePath, id, size,
                    (long long)left);
}

// "3 (IEEE float)"; a tag no tool is known to write by its number alone.
static XString sWavTagText(uint32_t tag)
{
    for (const auto& name : kWavFormatNames)
    {
        if (name.mTag == tag)
            return XStringFormat("%u (%s)", tag, name.mName);
    }
    return XStringFormat("%u", tag);
}

// Sound tools write an extensible chunk for 24-bit and multi-channel samples: its sub-format GUID
// names the samples' format tag. The tag, and the words that say where it was found; false, said,
// when the chunk is too short for its GUID or the GUID stands for no tag.
static bool sReadWavFormatTag(const uint8_t* pFormat, uint32_t size, const char* sourcePath, uint32_t* pTag,
                              XString* pWhere)
{
    *pTag = sReadLE(pFormat, 2);
    *pWhere = "its format tag is";
    if (*pTag != WAV_FORMAT_EXTENSIBLE)
        return true;
    if (size < WAV_EXTENSIBLE_FORMAT_SIZE)
        return sWavRefuse("failed to read wav format", sourcePath,
                          XStringFormat("its fmt chunk is extensible and holds %u bytes, not the %u that names "
                                        "its sub-format", size, WAV_EXTENSIBLE_FORMAT_SIZE));
    const uint8_t* pGuid = pFormat + WAV_SUBFORMAT_OFFSET;
    *pTag = sReadLE(pGuid, 4);
    *pWhere = "its extensible fmt chunk names the sub-format";
    if (memcmp(pGuid + 4, kWavSubFormatTail, sizeof(kWavSubFormatTail)) == 0)
        return true;
    XString guid = XStringFormat("{%08X-%04X-%04X-", *pTag, sReadLE(pGuid + 4, 2), sReadLE(pGuid + 6, 2));
    for (int i = 8; i < 16; i++)
        guid += XStringFormat(i == 10 ? "-%02X" : "%02X", pGuid[i]);
    return sWavRefuse("unsupported wav format", sourcePath,
                      XStringFormat("%s %s}, which is no format tag; the game plays PCM", pWhere->CStr(),
                                    guid.CStr()));
}

// PCM of one or two channels of 8 or 16 bits at a rate the back ends play, in a plain or an
// extensible chunk; false, said, for anything else.
static bool sCheckWavFormat(const uint8_t* pFormat, uint32_t size, const char* sourcePath, DefSoundImportData* pData)
{
    uint32_t tag = 0;
    XString where;
    if (!sReadWavFormatTag(pFormat, size, sourcePath, &tag, &where))
        return false;
    uint32_t channels = sReadLE(pFormat + 2, 2);
    uint32_t rate = sReadLE(pFormat + 4, 4);
    uint32_t bits = sReadLE(pFormat + 14, 2);
    XString why;
    if (tag != WAV_FORMAT_PCM)
        why = XStringFormat("%s %s; the game plays PCM", where.CStr(), sWavTagText(tag).CStr());
    else if (channels != 1 && channels != 2)
        why = XStringFormat("it has %u channels; the game plays 1 or 2", channels);
    else if (bits != 8 && bits != 16)
        why = XStringFormat("its samples have %u bits; the game plays 8 or 16", bits);
    else if (rate < SOUND_MIN_RATE || rate > SOUND_MAX_RATE)
        why = XStringFormat("its rate is %u Hz; the game plays %d to %d", rate, SOUND_MIN_RATE, SOUND_MAX_RATE);
    if (!why.IsEmpty())
        return sWavRefuse("unsupported wav format", sourcePath, why);
    pData->numChannels = (int32_t)channels;
    pData->sampleRate = (int32_t)rate;
    pData->bitsPerSample = (int32_t)bits;
    return true;
}

// The "fmt " chunk, read whole and checked.
static bool sReadWavFormat(FILE* pFile, uint32_t size, const char* sourcePath, DefSoundImportData* pData)
{
    uint8_t format[SOUND_IMPORT_WAV_FORMAT_MAX];
    if (size < SOUND_IMPORT_WAV_FORMAT_MIN || size > SOUND_IMPORT_WAV_FORMAT_MAX)
        return sWavRefuse("failed to read wav format", sourcePath,
                          XStringFormat("its fmt chunk holds %u bytes; the reader takes %d to %d", size,
                                        SOUND_IMPORT_WAV_FORMAT_MIN, SOUND_IMPORT_WAV_FORMAT_MAX));
    int64_t left = sBytesLeft(pFile);
    if ((int64_t)size > left || fread(format, 1, size, pFile) != size)
    {
        sReportCutChunk(sourcePath, (const uint8_t*)"fmt ", size, left);
        return sWavRefuse("failed to read wav format", sourcePath, "it is cut short");
    }
    return sCheckWavFormat(format, size, sourcePath, pData);
}

// Why a data chunk of this many bytes (what the file holds of it) is no sound; empty when it is one.
static XString sWavDataProblem(int64_t count, int frameBytes)
{
    if (count == 0)
        return "its data chunk holds no frame";
    if (count < frameBytes)
        return XStringFormat("its data chunk holds %lld bytes, less than a frame of %d", (long long)count, frameBytes);
    if (count > SOUND_IMPORT_MAX_BYTES)
        return XStringFormat("its data chunk holds %lld bytes, more than the %d a sound may have", (long long)count,
                             SOUND_IMPORT_MAX_BYTES);
    return XString();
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
    XString problem = sWavDataProblem(count, frameBytes);
    if (!problem.IsEmpty())
        return sWavRefuse("failed to read wav data", sourcePath, problem);
    count -= count % frameBytes;
    pData->bits = (uint8_t*)XMalloc((int)count);
    if (fread(pData->bits, 1, (size_t)count, pFile) != (size_t)count)
    {
        XFree(pData->bits);
        pData->bits = nullptr;
        return sWavRefuse("failed to read wav data", sourcePath, XString(strerror(errno)));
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

// The next chunk's header; false, said, at the file's end (no data chunk came) or inside a header.
static bool sReadWavChunkHeader(FILE* pFile, const char* sourcePath, uint8_t* pHeader)
{
    size_t read = fread(pHeader, 1, WAV_CHUNK_HEADER_SIZE, pFile);
    if (read == WAV_CHUNK_HEADER_SIZE)
        return true;
    return sWavRefuse("failed to read wav file (wave)", sourcePath,
                      read == 0 ? XString("it has no data chunk")
                                : XStringFormat("it ends %zu bytes into a chunk's header of 8", read));
}

static bool sReadWavChunks(FILE* pFile, const char* sourcePath, DefSoundImportData* pData)
{
    bool haveFormat = false;
    for (;;)
    {
        uint8_t header[WAV_CHUNK_HEADER_SIZE];
        if (!sReadWavChunkHeader(pFile, sourcePath, header))
            return false;
        uint32_t size = sReadLE(header + 4, 4);
        if (memcmp(header, "data", 4) == 0)
        {
            if (haveFormat)
                return sReadWavData(pFile, size, sourcePath, pData);
            return sWavRefuse("failed to read wav format", sourcePath, "its data chunk comes before any fmt chunk");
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
            sReportCutChunk(sourcePath, header, size, sBytesLeft(pFile));
            char id[5];
            sChunkIdText(header, id);
            return sWavRefuse("failed to read unknown wav data", sourcePath,
                              XStringFormat("its %s chunk runs past the file's end", id));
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
        return sWavRefuse("failed to read wav file (riff)", sourcePath, XString(strerror(errno)));
    int64_t left = sBytesLeft(pFile);
    if ((int64_t)size <= left + (left & 1))
        return true;
    sReportCutChunk(sourcePath, pRiff, size, left);
    return false;
}

// The file opened at its first chunk, its RIFF header read into pRiff; null, said, when it does not
// open or is no RIFF WAVE file.
static FILE* sOpenWav(const char* sourcePath, uint8_t* pRiff)
{
    FILE* pFile = XFileOpenToRead(sourcePath);
    if (pFile == nullptr)
    {
        sWavRefuse("failed to read wav file (riff)", sourcePath, AssetUtilWhyNotOpened(sourcePath));
        return nullptr;
    }
    size_t read = fread(pRiff, 1, WAV_RIFF_HEADER_SIZE, pFile);
    XString why;
    if (read != WAV_RIFF_HEADER_SIZE)
        why = XStringFormat("it holds %zu bytes, less than a RIFF header's %d", read, WAV_RIFF_HEADER_SIZE);
    else if (memcmp(pRiff, "RIFF", 4) != 0 || memcmp(pRiff + 8, "WAVE", 4) != 0)
        why = "it is no RIFF WAVE file";
    if (why.IsEmpty())
        return pFile;
    fclose(pFile);
    sWavRefuse("failed to read wav file (riff)", sourcePath, why);
    return nullptr;
}

bool ReadWav(const char* sourcePath, DefSoundImportData* pData, const DefSoundImportSpec* pSpec)
{
    uint8_t riff[WAV_RIFF_HEADER_SIZE];
    FILE* pFile = sOpenWav(sourcePath, riff);
    if (pFile == nullptr)
        return false;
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

// Why an Ogg source read as a whole file (read) gives no stream: it is empty, or not there; the
// reader named any other reason (too large, does not open).
static XString sWhyOggUnread(const char* sourcePath, bool read)
{
    if (read)
        return "it is empty";
    return XFileExists(sourcePath) ? XString("it does not read whole") : AssetUtilWhyNotOpened(sourcePath);
}

bool SoundImportOgg(const char* sourcePath, DefSoundImportData* pData, const DefSoundImportSpec* pSpec)
{
    if (pSpec->soundFormat != SOUND_STORAGE_OGG)
        XDebugPrintf("unsupported ogg format conversion: %s", sourcePath);
    bool read = AssetUtilReadFileBytes(sourcePath, &pData->bits, &pData->bitsCount);
    if (!read || pData->bitsCount == 0)
    {
        XDebugLogPrintf("failed to read ogg file: %s: %s", sourcePath, sWhyOggUnread(sourcePath, read).CStr());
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
