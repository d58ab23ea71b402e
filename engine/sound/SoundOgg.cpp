#include "SoundOgg.h"

#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XCrc.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XString.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/SoundSchema.h"
#include "Sound.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

constexpr float OGG_QUALITY = 0.4f;
constexpr int OGG_ENCODE_FRAMES = 1024;       // frames handed to the encoder at a time
constexpr int OGG_OUTPUT_HEADROOM = 16384;    // the header pages and a short sound's overhead
constexpr int OGG_OUTPUT_MAX = 99999999;      // the heap's largest block

// ---- encoding

// The growing output of one conversion: every page is appended through the size check.
struct OggOutput
{
    uint8_t* mpBytes;
    int mUsed;
    int mCapacity;
};

static bool sOggOutputAppend(OggOutput* pOutput, const unsigned char* pBytes, long count)
{
    if (count > OGG_OUTPUT_MAX - pOutput->mUsed)
        return false;
    int needed = pOutput->mUsed + (int)count;
    if (needed > pOutput->mCapacity)
    {
        int64_t doubled = (int64_t)pOutput->mCapacity * 2;
        int capacity = (int)std::min<int64_t>(std::max<int64_t>(doubled, needed), OGG_OUTPUT_MAX);
        uint8_t* pGrown = (uint8_t*)XMalloc(capacity);
        memcpy(pGrown, pOutput->mpBytes, (size_t)pOutput->mUsed);
        XFree(pOutput->mpBytes);
        pOutput->mpBytes = pGrown;
        pOutput->mCapacity = capacity;
    }
    memcpy(pOutput->mpBytes + pOutput->mUsed, pBytes, (size_t)count);
    pOutput->mUsed = needed;
    return true;
}

static bool sOggOutputAppendPage(OggOutput* pOutput, const ogg_page& page)
{
    return sOggOutputAppend(pOutput, page.header, page.header_len) &&
           sOggOutputAppend(pOutput, page.body, page.body_len);
}

// The libvorbis and libogg state of one conversion.
struct OggEncoder
{
    vorbis_info mInfo;
    vorbis_comment mComment;
    vorbis_dsp_state mDsp;
    vorbis_block mBlock;
    ogg_stream_state mStream;
};

static bool sOggEncoderInit(OggEncoder* pEncoder, const DefSoundImportData& soundData, float quality, int serial)
{
    vorbis_info_init(&pEncoder->mInfo);
    if (vorbis_encode_init_vbr(&pEncoder->mInfo, soundData.numChannels, soundData.sampleRate, quality) != 0)
    {
        vorbis_info_clear(&pEncoder->mInfo);
        return false;
    }
    vorbis_comment_init(&pEncoder->mComment);
    vorbis_comment_add_tag(&pEncoder->mComment, "ENCODER", "x");
    vorbis_analysis_init(&pEncoder->mDsp, &pEncoder->mInfo);
    vorbis_block_init(&pEncoder->mDsp, &pEncoder->mBlock);
    ogg_stream_init(&pEncoder->mStream, serial);
    return true;
}

static void sOggEncoderClear(OggEncoder* pEncoder)
{
    ogg_stream_clear(&pEncoder->mStream);
    vorbis_block_clear(&pEncoder->mBlock);
    vorbis_dsp_clear(&pEncoder->mDsp);
    vorbis_comment_clear(&pEncoder->mComment);
    vorbis_info_clear(&pEncoder->mInfo);
}

// The three header packets, flushed so the audio starts on a page of its own.
static bool sOggEncoderWriteHeaders(OggEncoder* pEncoder, OggOutput* pOutput)
{
    ogg_packet identification, comment, codebooks;
    vorbis_analysis_headerout(&pEncoder->mDsp, &pEncoder->mComment, &identification, &comment, &codebooks);
    ogg_stream_packetin(&pEncoder->mStream, &identification);
    ogg_stream_packetin(&pEncoder->mStream, &comment);
    ogg_stream_packetin(&pEncoder->mStream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&pEncoder->mStream, &page) != 0)
    {
        if (!sOggOutputAppendPage(pOutput, page))
            return false;
    }
    return true;
}

// 8-bit PCM is unsigned around 128, 16-bit PCM signed little-endian.
static float sPcmSample(const uint8_t* pSample, int bitsPerSample)
{
    if (bitsPerSample == 8)
        return (float)((int)pSample[0] - 128) / 128.0f;
    return (float)(int16_t)(pSample[0] | pSample[1] << 8) / 32768.0f;
}

// Hands the next frames to the encoder; 0 frames marks the end of the stream.
static int sOggEncoderFeed(OggEncoder* pEncoder, const DefSoundImportData& soundData, int* pInputPos)
{
    int sampleBytes = soundData.bitsPerSample / 8;
    int frameBytes = sampleBytes * soundData.numChannels;
    int frames = std::min((soundData.bitsCount - *pInputPos) / frameBytes, OGG_ENCODE_FRAMES);
    if (frames > 0)
    {
        float** ppChannels = vorbis_analysis_buffer(&pEncoder->mDsp, frames);
        const uint8_t* pFrame = soundData.bits + *pInputPos;
        for (int i = 0; i < frames; i++, pFrame += frameBytes)
        {
            for (int channel = 0; channel < soundData.numChannels; channel++)
                ppChannels[channel][i] = sPcmSample(pFrame + channel * sampleBytes, soundData.bitsPerSample);
        }
        *pInputPos += frames * frameBytes;
    }
    vorbis_analysis_wrote(&pEncoder->mDsp, frames);
    return frames;
}

// Encodes every finished block; *pEnded turns true with the stream's last page.
static bool sOggEncoderDrain(OggEncoder* pEncoder, OggOutput* pOutput, bool* pEnded)
{
    while (vorbis_analysis_blockout(&pEncoder->mDsp, &pEncoder->mBlock) == 1)
    {
        vorbis_analysis(&pEncoder->mBlock, nullptr);
        vorbis_bitrate_addblock(&pEncoder->mBlock);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&pEncoder->mDsp, &packet) != 0)
        {
            ogg_stream_packetin(&pEncoder->mStream, &packet);
            ogg_page page;
            while (!*pEnded && ogg_stream_pageout(&pEncoder->mStream, &page) != 0)
            {
                if (!sOggOutputAppendPage(pOutput, page))
                    return false;
                *pEnded = ogg_page_eos(&page) != 0;
            }
        }
    }
    return true;
}

static bool sOggEncode(OggEncoder* pEncoder, const DefSoundImportData& soundData, OggOutput* pOutput)
{
    if (!sOggEncoderWriteHeaders(pEncoder, pOutput))
        return false;
    int inputPos = 0;
    bool ended = false;
    // The drain after the end mark writes the last page; a stream that still has not ended
    // then never will.
    for (bool fed = true; !ended && fed;)
    {
        fed = sOggEncoderFeed(pEncoder, soundData, &inputPos) > 0;
        if (!sOggEncoderDrain(pEncoder, pOutput, &ended))
            return false;
    }
    return ended;
}

static bool sPcmIsEncodable(const DefSoundImportData& soundData)
{
    bool bitsOk = soundData.bitsPerSample == 8 || soundData.bitsPerSample == 16;
    bool channelsOk = soundData.numChannels >= 1 && soundData.numChannels <= 255;
    return soundData.soundStorageFormat == SOUND_STORAGE_PCM && bitsOk && channelsOk && soundData.sampleRate > 0 &&
           soundData.bitsCount >= 0 && (soundData.bitsCount == 0 || soundData.bits != nullptr);
}

// The serial is the samples' checksum, not the time: a sound compiled again from the same source
// keeps the same bytes.
bool SoundConvertPcmToOgg(DefSoundImportData& soundData)
{
    uint32_t serial = soundData.bits != nullptr ? memcrc32(soundData.bits, soundData.bitsCount, 0) : 0;
    return SoundEncodePcmToOgg(soundData, OGG_QUALITY, (int)serial);
}

bool SoundEncodePcmToOgg(DefSoundImportData& soundData, float quality, int serial)
{
    if (!sPcmIsEncodable(soundData))
    {
        XDebugPrintf("can't encode sound: %d-bit PCM, %d channels, %d Hz", soundData.bitsPerSample,
                     soundData.numChannels, soundData.sampleRate);
        return false;
    }
    OggEncoder encoder;
    if (!sOggEncoderInit(&encoder, soundData, quality, serial))
        return false;
    OggOutput output = {};
    output.mCapacity = (int)std::min<int64_t>((int64_t)soundData.bitsCount + OGG_OUTPUT_HEADROOM, OGG_OUTPUT_MAX);
    output.mpBytes = (uint8_t*)XMalloc(output.mCapacity);
    bool encoded = sOggEncode(&encoder, soundData, &output);
    sOggEncoderClear(&encoder);
    if (!encoded)
    {
        XDebugPrintf("can't encode sound: the stream outgrew %d bytes", OGG_OUTPUT_MAX);
        XFree(output.mpBytes);
        return false;
    }
    XFree(soundData.bits);
    soundData.bits = output.mpBytes;
    soundData.bitsCount = output.mUsed;
    soundData.soundStorageFormat = SOUND_STORAGE_OGG;
    return true;
}

// ---- pages

constexpr int OGG_PAGE_HEADER_SIZE = 27;     // up to the segment count; the lacing values follow
constexpr int OGG_CHECK_PIECE = 65536;       // bytes handed to the page finder at a time

// The next piece of the bytes for the page finder; false once all were handed over.
static bool sOggFeed(ogg_sync_state* pSync, const uint8_t* pBytes, int byteCount, int* pFed)
{
    int piece = std::min(OGG_CHECK_PIECE, byteCount - *pFed);
    char* pBuffer = piece > 0 ? ogg_sync_buffer(pSync, piece) : nullptr;
    if (pBuffer == nullptr)
        return false;
    memcpy(pBuffer, pBytes + *pFed, (size_t)piece);
    ogg_sync_wrote(pSync, piece);
    *pFed += piece;
    return true;
}

// Each whole page of the bytes to visit(ogg_page*), in order; the bytes of the whole pages and of
// what lies between them.
template <typename Visit>
static long sOggWalkPages(const uint8_t* pBytes, int byteCount, Visit visit)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    long taken = 0;
    for (int fed = 0;;)
    {
        ogg_page page;
        long result = ogg_sync_pageseek(&sync, &page);
        taken += result < 0 ? -result : result;
        if (result > 0)
            visit(&page);
        else if (result == 0 && !sOggFeed(&sync, pBytes, byteCount, &fed))
            break;
    }
    ogg_sync_clear(&sync);
    return taken;
}

// The packets that end in the bytes' whole pages: a lacing value under 255 ends one.
static int64_t sOggPacketCount(const uint8_t* pBytes, int byteCount)
{
    int64_t packets = 0;
    sOggWalkPages(pBytes, byteCount, [&packets](ogg_page* pPage) {
        int segments = pPage->header[OGG_PAGE_HEADER_SIZE - 1];
        for (int i = 0; i < segments; i++)
            packets += pPage->header[OGG_PAGE_HEADER_SIZE + i] < 255;
    });
    return packets;
}

// ---- decoding

// An asset's bytes come from its pack or compiled file, or from memory.
static bool sReadStoredBytes(const SoundOggReader* pReader, const DefSoundImportData* pSoundData, void* pDestination,
                             size_t count)
{
    if (pReader->mAsset != nullptr)
        return AssetCatalogLoadHWBuffer(pReader->mAsset, pDestination, (uint32_t)pReader->mPosition, (uint32_t)count,
                                        (uintptr_t)pSoundData->bits);
    memcpy(pDestination, pSoundData->bits + pReader->mPosition, count);
    return true;
}

// A read the catalog refuses ends the stream.
static size_t sOggReadFunc(void* pDestination, size_t itemSize, size_t itemCount, void* pSource)
{
    SoundOggReader* pReader = (SoundOggReader*)pSource;
    const DefSoundImportData* pSoundData = SoundOggReaderGetSoundData(pReader);
    if (itemSize == 0 || pReader->mPosition >= pSoundData->bitsCount)
        return 0;
    size_t left = (size_t)(pSoundData->bitsCount - pReader->mPosition);
    size_t count = std::min(itemSize * itemCount, left);
    if (!sReadStoredBytes(pReader, pSoundData, pDestination, count))
        return 0;
    pReader->mPosition += (int32_t)count;
    return count / itemSize;
}

// A position outside the stream is refused; vorbisfile then reports the stream as damaged.
static int sOggSeekFunc(void* pSource, ogg_int64_t offset, int whence)
{
    SoundOggReader* pReader = (SoundOggReader*)pSource;
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = pReader->mPosition;
    else if (whence == SEEK_END)
        base = SoundOggReaderGetSoundData(pReader)->bitsCount;
    else
        XASSERT(whence == SEEK_SET);
    int64_t position = base + offset;
    if (position < 0 || position > INT32_MAX)
        return -1;
    pReader->mPosition = (int32_t)position;
    return 0;
}

static int sOggCloseFunc(void*)
{
    return 0;
}

static long sOggTellFunc(void* pSource)
{
    return ((SoundOggReader*)pSource)->mPosition;
}

static const ov_callbacks kOggCallbacks = {sOggReadFunc, sOggSeekFunc, sOggCloseFunc, sOggTellFunc};

// vorbisfile's reasons a stream does not open, in a content maker's words.
static const struct
{
    int mError;
    const char* mWhy;
} kOggOpenErrors[] = {
    {OV_ENOTVORBIS, "it is no Ogg Vorbis stream"},
    {OV_EBADHEADER, "its Vorbis headers are damaged"},
    {OV_EVERSION, "its Vorbis version is not one the decoder reads"},
    {OV_EREAD, "its bytes could not be read"},
};

static XString sOggOpenFailure(int error)
{
    for (const auto& row : kOggOpenErrors)
    {
        if (row.mError == error)
            return row.mWhy;
    }
    return XStringFormat("the decoder does not open it (vorbisfile error %d)", error);
}

// An asset's data is taken under a short lock; a purge in between reloads it.
const DefSoundImportData* SoundOggReaderGetSoundData(const SoundOggReader* pReader)
{
    const DefSoundImportData* pSoundData = pReader->mSoundData;
    if (pReader->mAsset != nullptr)
    {
        Sound* pDef = nullptr;
        DefAutoLock lock(pReader->mAsset, ASSET_TYPE_SOUND, (void**)&pDef);
        pSoundData = pDef->pSoundImportData;
    }
    XASSERT_CHECK(pSoundData != nullptr, "pSoundData", "");
    return pSoundData;
}

// Frames of the stream as decoded bytes; -1 when the count does not fit the record.
static int64_t sDecodedBytes(OggVorbis_File* pFile, int channels)
{
    ogg_int64_t frames = ov_pcm_total(pFile, -1);
    if (frames < 0)
        return -1;
    int64_t bytes = frames * 2 * channels;
    return bytes <= INT32_MAX ? bytes : -1;
}

// A chained stream whose links change their layout cannot be one sound.
static bool sOggLinksAre(OggVorbis_File* pFile, int channels, long rate)
{
    for (long link = 0; link < ov_streams(pFile); link++)
    {
        vorbis_info* pInfo = ov_info(pFile, (int)link);
        if (pInfo->channels != channels || (rate != 0 && pInfo->rate != rate))
            return false;
    }
    return true;
}

// The length a stream claims is its last page's granule position: every packet decodes to at most
// half a long block, so a stream claiming more frames than its packets hold is refused, where a
// small file claiming hours of sound kept the tools reading silence for minutes.
static bool sOggPacketsHoldTheLength(OggVorbis_File* pFile, const DefSoundImportData& soundData, XString* pWhy)
{
    long framesPerPacket = 0;
    for (long link = 0; link < ov_streams(pFile); link++)
        framesPerPacket = std::max<long>(framesPerPacket, vorbis_info_blocksize(ov_info(pFile, (int)link), 1) / 2);
    int64_t packets = sOggPacketCount(soundData.bits, soundData.bitsCount);
    ogg_int64_t frames = ov_pcm_total(pFile, -1);
    if (frames <= packets * framesPerPacket)
        return true;
    *pWhy = XStringFormat("its stream claims %lld frames, more than its %lld packets hold (%ld frames each at most)",
                          (long long)frames, (long long)packets, framesPerPacket);
    return false;
}

bool SoundOggGetInfo(DefSoundImportData& soundData, XString* pWhy)
{
    SoundOggReader reader = {};
    OggVorbis_File file;
    reader.mSoundData = &soundData;
    XString why;
    int opened = ov_open_callbacks(&reader, &file, nullptr, 0, kOggCallbacks);
    if (opened < 0)
    {
        if (pWhy != nullptr)
            *pWhy = sOggOpenFailure(opened);
        return false;
    }
    vorbis_info* pInfo = ov_info(&file, 0);
    int64_t decodedSize = -1;
    if (!sOggLinksAre(&file, pInfo->channels, pInfo->rate))
        why = "its chained streams differ in their channels or rate";
    else if (sOggPacketsHoldTheLength(&file, soundData, &why))
        decodedSize = sDecodedBytes(&file, pInfo->channels);
    if (decodedSize < 0 && why.IsEmpty())
        why = "its length is unknown or decodes to more than 2 GB";
    if (pWhy != nullptr)
        *pWhy = why;
    if (decodedSize >= 0)
    {
        soundData.sampleRate = (int32_t)pInfo->rate;
        soundData.numChannels = pInfo->channels;
        soundData.bitsPerSample = 16;
        soundData.decodedSize = (int32_t)decodedSize;
    }
    ov_clear(&file);
    return decodedSize >= 0;
}

// ---- whole streams

// How a logical stream met in the bytes has ended so far.
struct OggStreamEnd
{
    int mSerial;
    bool mEnded;                              // its end-of-stream page came
    bool mPacketOpen;                         // its last page ends inside a packet
};

static void sOggNotePage(std::vector<OggStreamEnd>* pStreams, ogg_page* pPage)
{
    int serial = ogg_page_serialno(pPage);
    auto found = std::find_if(pStreams->begin(), pStreams->end(),
                              [serial](const OggStreamEnd& stream) { return stream.mSerial == serial; });
    if (found == pStreams->end())
        found = pStreams->insert(pStreams->end(), OggStreamEnd{serial, false, false});
    int segments = pPage->header[OGG_PAGE_HEADER_SIZE - 1];
    // A lacing value of 255 last means the packet goes on in the next page.
    found->mPacketOpen = segments > 0 && pPage->header[OGG_PAGE_HEADER_SIZE + segments - 1] == 255;
    found->mEnded = ogg_page_eos(pPage) != 0;
}

// The bytes a page's header promises, or 0 while its header and lacing values are cut as well.
static long sOggPagePromised(const uint8_t* pPage, long count)
{
    if (count < OGG_PAGE_HEADER_SIZE || count < OGG_PAGE_HEADER_SIZE + pPage[OGG_PAGE_HEADER_SIZE - 1])
        return 0;
    int segments = pPage[OGG_PAGE_HEADER_SIZE - 1];
    long size = OGG_PAGE_HEADER_SIZE + segments;
    for (int i = 0; i < segments; i++)
        size += pPage[OGG_PAGE_HEADER_SIZE + i];
    return size;
}

// Bytes left after the last whole page that begin as a page does: a page cut off.
static bool sOggTailIsCutPage(const uint8_t* pTail, long count, XString* pWhat)
{
    if (count <= 0 || memcmp(pTail, "OggS", (size_t)std::min(count, 4L)) != 0)
        return false;
    long promised = sOggPagePromised(pTail, count);
    *pWhat = promised > 0 ? XStringFormat("its last page holds %ld of its %ld bytes", count, promised)
                          : XStringFormat("its last page stops inside its header");
    return true;
}

bool SoundOggIsWhole(const uint8_t* pBytes, int byteCount, XString* pWhat)
{
    std::vector<OggStreamEnd> streams;
    long taken = sOggWalkPages(pBytes, byteCount, [&streams](ogg_page* pPage) { sOggNotePage(&streams, pPage); });
    if (sOggTailIsCutPage(pBytes + taken, byteCount - taken, pWhat))
        return false;
    for (const OggStreamEnd& stream : streams)
    {
        if (stream.mPacketOpen || !stream.mEnded)
        {
            *pWhat = stream.mPacketOpen ? "its stream ends inside a packet"
                                        : "its stream ends without its end-of-stream page";
            return false;
        }
    }
    return true;
}

// The reader and its decoder share one block.
constexpr int OGG_READER_BLOCK_SIZE = (int)(sizeof(SoundOggReader) + sizeof(OggVorbis_File));

// The reader's asset for its lines; a record has none.
static XString sOggReaderName(const SoundOggReader* pReader)
{
    return pReader->mAsset != nullptr ? AssetGetPath(pReader->mAsset) : XString("(a stream in memory)");
}

// Opens the decoder at the stream's first frame; false, said once, when the stream does not open.
static bool sOggReaderOpenDecoder(SoundOggReader* pReader)
{
    OggVorbis_File* pFile = (OggVorbis_File*)(pReader + 1);
    XString path = sOggReaderName(pReader);
    pReader->mPosition = 0;
    int result = ov_open_callbacks(pReader, pFile, nullptr, 0, kOggCallbacks);
    if (result < 0)
    {
        XDebugPrintf("failed to read ogg %s: %s", path.CStr(), sOggOpenFailure(result).CStr());
        return false;
    }
    // Reads are laid out by the record's channels, so every link must have as many.
    if (!sOggLinksAre(pFile, SoundOggReaderGetSoundData(pReader)->numChannels, 0))
    {
        XDebugPrintf("ogg stream doesn't match its sound %s", path.CStr());
        ov_clear(pFile);
        return false;
    }
    pReader->mVorbisFile = pFile;
    pReader->mNextFrame = 0;
    return true;
}

SoundOggReader* SoundOggReaderNew(XAsset* pAsset, DefSoundImportData* pSoundData)
{
    SoundOggReader* pReader = (SoundOggReader*)XAllocZero(OGG_READER_BLOCK_SIZE);
    pReader->mAsset = pAsset;
    pReader->mSoundData = pSoundData;
    sOggReaderOpenDecoder(pReader);
    return pReader;
}

void SoundOggReaderFree(SoundOggReader* pReader)
{
    if (pReader->mVorbisFile != nullptr)
        ov_clear(pReader->mVorbisFile);
    XAllocFree(pReader, OGG_READER_BLOCK_SIZE);
}

// The reader counts the frames it gave itself: ov_pcm_tell follows the pages' granule positions,
// which a damaged stream puts anywhere. A loop's start is read as the first pass was, by the decoder
// opened afresh: vorbisfile's seek to the first frame may give other samples than its first read,
// and after a seek that failed (into a tail the packets do not hold, or over skipped pages) it may
// fail every later one. So a seek that fails is tried once more on a fresh decoder.
static bool sOggReaderSeek(SoundOggReader* pReader, int64_t frame)
{
    if (pReader->mNextFrame == frame || (frame != 0 && ov_pcm_seek(pReader->mVorbisFile, frame) == 0))
        return true;
    ov_clear(pReader->mVorbisFile);
    pReader->mVorbisFile = nullptr;
    return sOggReaderOpenDecoder(pReader) && (frame == 0 || ov_pcm_seek(pReader->mVorbisFile, frame) == 0);
}

// A hole in the stream is skipped; the end or damage leaves the rest silent.
static int sOggDecode(OggVorbis_File* pFile, char* pDestination, int size)
{
    int written = 0;
    while (written < size)
    {
        int section = 0;
        long result = ov_read(pFile, pDestination + written, size - written, 0, 2, 1, &section);
        if (result == OV_HOLE)
            continue;
        if (result <= 0)
            break;
        written += (int)result;
    }
    return written;
}

void SoundOggReaderRead(SoundOggReader* pReader, int offset, void* pDestination, int size)
{
    int written = 0;
    if (pReader->mVorbisFile != nullptr)
    {
        int frameBytes = 2 * ov_info(pReader->mVorbisFile, -1)->channels;
        XASSERT_CHECK(offset % frameBytes == 0, "offsetFromStart % (2 * vi->channels) == 0", "");
        XASSERT_CHECK(size % frameBytes == 0, "readSize % (2 * vi->channels) == 0", "");
        bool placed = sOggReaderSeek(pReader, offset / frameBytes);
        if (placed)
            written = sOggDecode(pReader->mVorbisFile, (char*)pDestination, size);
        // The silence past the real end counts as read, so the next piece follows on without a seek.
        pReader->mNextFrame = placed ? (offset + size) / frameBytes : -1;
    }
    if (written < size)
    {
        XDebugPrintf("ogg stream %s ends %d bytes early", sOggReaderName(pReader).CStr(), size - written);
        memset((char*)pDestination + written, 0, (size_t)(size - written));
    }
}

void SoundOggReaderOpen(SoundInstance& instance)
{
    XASSERT_CHECK(instance.mDecoderData == nullptr, "!pSoundInstance->mDecoderData", "");
    instance.mDecoderData = SoundOggReaderNew(instance.mPlayedSound, nullptr);
}

void SoundOggReaderClose(SoundInstance& instance)
{
    if (instance.mDecoderData == nullptr)
        return;
    SoundOggReaderFree(instance.mDecoderData);
    instance.mDecoderData = nullptr;
}

void SoundOggReadBits(SoundInstance& instance, int offset, void* pDestination, int size)
{
    if (instance.mDecoderData == nullptr)
        SoundOggReaderOpen(instance);
    SoundOggReaderRead(instance.mDecoderData, offset, pDestination, size);
}
