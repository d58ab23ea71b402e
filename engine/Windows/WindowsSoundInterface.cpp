#include "WindowsSoundInterface.h"

#include "WindowsApp.h"

#include "core/Profiler.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/SoundSchema.h"
#include "math/Scalar.h"
#include "sound/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define DX_VERIFY(call)            \
    do                             \
    {                              \
        HRESULT hr = (call);       \
        XASSERT(hr == S_OK);       \
    } while (0)

constexpr DWORD SOUND_BUFFER_FLAGS = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                                     DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
constexpr int SHARED_BUFFER_BUCKETS = 64;

void SoundInterfaceCreate()
{
    gSoundInterface = new WindowsSoundInterface();
}

LONG DxSoundVolumeFromFloat(float volume)
{
    if (volume <= 0.0f)
        return DSBVOLUME_MIN;
    if (volume >= 1.0f)
        return DSBVOLUME_MAX;
    return ClampInt(RoundToInt(-2000.0f * log10f(1.0f / volume)), DSBVOLUME_MIN, DSBVOLUME_MAX);
}

static IDirectSoundBuffer* sBuffer(const SoundInstance& instance)
{
    return (IDirectSoundBuffer*)instance.mBuffer;
}

// ---- life cycle

void WindowsSoundInterface::SoundInterfaceInitForApp()
{
    mSharedBuffers.SetNumBuckets(SHARED_BUFFER_BUCKETS);
}

void WindowsSoundInterface::SoundInterfaceDisposeForApp()
{
    auto* pIter = mSharedBuffers.GetFirst();
    while (pIter != nullptr)
        mSharedBuffers.GetNext(&pIter)->mValue->Release();
    mSharedBuffers.Dispose();
    if (mpDirectSound != nullptr)
        mpDirectSound->Release();
    mpDirectSound = nullptr;
}

// Without an audio device the game runs silent: every play is refused.
void WindowsSoundInterface::SoundInterfaceAttach()
{
    if (DirectSoundCreate8(nullptr, &mpDirectSound, nullptr) != S_OK)
    {
        XDebugLogPrintf("No sound device: playing without sound");
        mpDirectSound = nullptr;
        return;
    }
    DX_VERIFY(mpDirectSound->SetCooperativeLevel(gMainWindow, DSSCL_PRIORITY));
}

// ---- filling

static uint8_t sSilenceByte(const DefSoundImportData* pSoundData)
{
    return pSoundData->bitsPerSample == 8 ? 0x80 : 0x00;
}

// Behind the first run, a looping sound starts over from its first byte; a one-shot gets silence
// and marks where its data ends on the ring (the ring's end rather than offset 0, which means
// "not yet").
static void DxSoundFillBuffer(SoundInstance& instance, const DefSoundImportData* pSoundData, void* pDestination,
                              int first, int second)
{
    if (first > 0)
    {
        SoundReadBits(instance, instance.mReadPos, pDestination, first);
        instance.mReadPos += first;
    }
    if (second < 1)
        return;
    uint8_t* pSecond = (uint8_t*)pDestination + first;
    if (instance.mLoop)
    {
        SoundReadBits(instance, 0, pSecond, second);
        instance.mReadPos = second;
        return;
    }
    memset(pSecond, sSilenceByte(pSoundData), (size_t)second);
    if (instance.mEndPos == 0)
        instance.mEndPos = first + instance.mWritePos > 0 ? first + instance.mWritePos : instance.mBufferSize;
}

static void* DxSoundLockBuffer(IDirectSoundBuffer* pBuffer)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD b1 = 0, b2 = 0;
    DX_VERIFY(pBuffer->Lock(0, 0, &p1, &b1, &p2, &b2, DSBLOCK_ENTIREBUFFER));
    XASSERT(b2 == 0);
    return p1;
}

static void DxSoundUnlockBuffer(IDirectSoundBuffer* pBuffer, void* p)
{
    DSBCAPS caps = {};
    caps.dwSize = sizeof(DSBCAPS);
    DX_VERIFY(pBuffer->GetCaps(&caps));
    DX_VERIFY(pBuffer->Unlock(p, caps.dwBufferBytes, nullptr, 0));
}

// ---- playing

static WAVEFORMATEX sWaveFormat(const DefSoundImportData* pSoundData)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = (WORD)pSoundData->numChannels;
    format.nSamplesPerSec = (DWORD)pSoundData->sampleRate;
    format.nBlockAlign = (WORD)(pSoundData->numChannels * pSoundData->bitsPerSample / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    format.wBitsPerSample = (WORD)pSoundData->bitsPerSample;
    return format;
}

// The whole sound, or the first four seconds from the start position of a longer one.
IDirectSoundBuffer* WindowsSoundInterface::DxSoundCreateBuffer(SoundInstance& instance,
                                                               const DefSoundImportData* pSoundData, int startPosition)
{
    WAVEFORMATEX format = sWaveFormat(pSoundData);
    int bufferSize = pSoundData->decodedSize;
    int ringSize = SOUND_STREAM_SECONDS * (int)format.nAvgBytesPerSec;
    if (pSoundData->decodedSize > ringSize)
    {
        bufferSize = ringSize;
        instance.mStreaming = 1;
        instance.mBufferSize = ringSize;
        instance.mWritePos = 0;
    }
    XASSERT(bufferSize >= (int)DSBSIZE_MIN && bufferSize <= (int)DSBSIZE_MAX);
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), SOUND_BUFFER_FLAGS, (DWORD)bufferSize, 0, &format, DS3DALG_DEFAULT};
    IDirectSoundBuffer* pBuffer = nullptr;
    DX_VERIFY(mpDirectSound->CreateSoundBuffer(&desc, &pBuffer, nullptr));
    void* p = DxSoundLockBuffer(pBuffer);
    if (instance.mStreaming)
    {
        instance.mReadPos = startPosition;
        int remaining = pSoundData->decodedSize - startPosition;
        int first = remaining < bufferSize ? remaining : bufferSize;
        DxSoundFillBuffer(instance, pSoundData, p, first, bufferSize - first);
    }
    else
    {
        SoundReadBits(instance, 0, p, pSoundData->decodedSize);
    }
    DxSoundUnlockBuffer(pBuffer, p);
    return pBuffer;
}

// Stored data is outside input: anything the device cannot take is refused here, not asserted.
static const DefSoundImportData* sPlayableData(XAsset* pSound, const Sound* pDef, int startPosition)
{
    const DefSoundImportData* pSoundData = pDef->pSoundImportData;
    if (pSoundData == nullptr)
        return nullptr;
    if (!SoundDataIsPlayable(pSoundData))
    {
        XDebugPrintf("sound data can't be played: %s", AssetGetPath(pSound).CStr());
        return nullptr;
    }
    if (startPosition < 0 || startPosition >= pSoundData->decodedSize)
    {
        XDebugPrintf("sound play position is passed end of data");
        return nullptr;
    }
    return pSoundData;
}

static void sStartBuffer(IDirectSoundBuffer* pBuffer, const SoundInstance& instance,
                         const DefSoundImportData* pSoundData, float pitch, float pan, float volume, int startPosition)
{
    DWORD frequency = (DWORD)ClampInt(RoundToInt((float)pSoundData->sampleRate * pitch), (int)DSBFREQUENCY_MIN,
                                      (int)DSBFREQUENCY_MAX);
    LONG panHundredths = ClampInt(RoundToInt(-10000.0f + 20000.0f * pan), DSBPAN_LEFT, DSBPAN_RIGHT);
    DWORD flags = instance.mLoop || instance.mStreaming ? DSBPLAY_LOOPING : 0;
    // A streamed instance's ring already begins at the start position.
    DWORD cursor = instance.mStreaming ? 0 : (DWORD)startPosition;
    DX_VERIFY(pBuffer->SetCurrentPosition(cursor));
    DX_VERIFY(pBuffer->SetFrequency(frequency));
    DX_VERIFY(pBuffer->SetPan(panHundredths));
    DX_VERIFY(pBuffer->SetVolume(DxSoundVolumeFromFloat(volume)));
    DX_VERIFY(pBuffer->Play(0, 0, flags));
}

bool WindowsSoundInterface::SoundInterfacePlay(SoundInstance& instance, float pitch, float pan, float volume, bool loop,
                                               int startPosition)
{
    static int sPerfSlot = -1;
    PerfEvent perfEvent("WindowsSoundInterface::SoundInterfacePlay", "", &sPerfSlot);
    Sound* pDef = nullptr;
    DefAutoLock lock(instance.mPlayedSound, ASSET_TYPE_SOUND, (void**)&pDef);
    instance.mLoop = loop;
    const DefSoundImportData* pSoundData = sPlayableData(instance.mPlayedSound, pDef, startPosition);
    if (mpDirectSound == nullptr || pSoundData == nullptr)
        return false;
    // As the play cursor does, a start inside a frame starts at that frame.
    startPosition -= startPosition % sWaveFormat(pSoundData).nBlockAlign;
    IDirectSoundBuffer* pBuffer = nullptr;
    SoundBufferKey key = {instance.mPlayedSound};
    if (IDirectSoundBuffer** ppShared = mSharedBuffers.Find(key))
    {
        DX_VERIFY(mpDirectSound->DuplicateSoundBuffer(*ppShared, &pBuffer));
    }
    else
    {
        pBuffer = DxSoundCreateBuffer(instance, pSoundData, startPosition);
        if (!instance.mStreaming)
        {
            pBuffer->AddRef();
            mSharedBuffers.Set(key, pBuffer);
        }
    }
    instance.mBuffer = pBuffer;
    sStartBuffer(pBuffer, instance, pSoundData, pitch, pan, volume, startPosition);
    return true;
}

// ---- while playing

bool WindowsSoundInterface::SoundInterfaceIsBufferDone(SoundInstance& instance)
{
    DWORD status = 0;
    DX_VERIFY(sBuffer(instance)->GetStatus(&status));
    return (status & DSBSTATUS_PLAYING) == 0;
}

static void sRefill(SoundInstance& instance, IDirectSoundBuffer* pBuffer, int run)
{
    Sound* pDef = nullptr;
    DefAutoLock lock(instance.mPlayedSound, ASSET_TYPE_SOUND, (void**)&pDef);
    const DefSoundImportData* pSoundData = pDef->pSoundImportData;
    int sourceWrapSize = std::max(instance.mReadPos + run - pSoundData->decodedSize, 0);
    XASSERT_CHECK(sourceWrapSize < instance.mBufferSize, "sourceWrapSize < pSoundInstance->mBufferSize", "");
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD lockedSize = 0, lockedSize2 = 0;
    DX_VERIFY(pBuffer->Lock((DWORD)instance.mWritePos, (DWORD)run, &p1, &lockedSize, &p2, &lockedSize2, 0));
    XASSERT_CHECK((int)lockedSize == run, "(int)lockedSize == writeLen", "");
    XASSERT_CHECK(p2 == NULL, "pLockedPtr2 == NULL", "");
    XASSERT_CHECK(lockedSize2 == 0, "lockedSize2 == 0", "");
    DxSoundFillBuffer(instance, pSoundData, p1, run - sourceWrapSize, sourceWrapSize);
    DX_VERIFY(pBuffer->Unlock(p1, lockedSize, p2, lockedSize2));
}

// Refills the played part of the ring behind the cursor: up to the ring's end once the cursor
// has wrapped, else in runs of at least 8192 bytes.
void WindowsSoundInterface::SoundInterfaceUpdate(SoundInstance& instance)
{
    if (!instance.mStreaming || !instance.mPlaying)
        return;
    IDirectSoundBuffer* pBuffer = sBuffer(instance);
    DWORD playCursor = 0, writeCursor = 0;
    DX_VERIFY(pBuffer->GetCurrentPosition(&playCursor, &writeCursor));
    bool wrapped = (int)playCursor < instance.mWritePos;
    int run = wrapped ? instance.mBufferSize - instance.mWritePos : (int)playCursor - instance.mWritePos;
    if (instance.mEndPos >= 1 && instance.mWritePos < instance.mEndPos && instance.mWritePos + run >= instance.mEndPos)
    {
        DX_VERIFY(pBuffer->Stop());
        return;
    }
    if (run < SOUND_REFILL_MIN_BYTES && !wrapped)
        return;
    run &= ~3;
    sRefill(instance, pBuffer, run);
    instance.mWritePos = wrapped ? 0 : instance.mWritePos + run;
}

void WindowsSoundInterface::SoundSetVolume(SoundInstance& instance, float volume)
{
    DX_VERIFY(sBuffer(instance)->SetVolume(DxSoundVolumeFromFloat(volume)));
}

void WindowsSoundInterface::SoundInterfaceStop(SoundInstance& instance)
{
    DX_VERIFY(sBuffer(instance)->Stop());
}

// Decoded bytes the ring still holds ahead of the cursor: everything queued, except the
// silence behind a one-shot's end once that end is on the ring (none when the cursor has
// passed it).
static int sDataAhead(const SoundInstance& instance, int cursor)
{
    int ringSize = instance.mBufferSize;
    int queued = cursor < instance.mWritePos ? instance.mWritePos - cursor : ringSize + instance.mWritePos - cursor;
    if (instance.mEndPos < 1)
        return queued;
    int played = ringSize - queued;   // from the write position on to the cursor
    int endFromWrite = (instance.mEndPos - instance.mWritePos + ringSize) % ringSize;
    return endFromWrite > played ? endFromWrite - played : 0;
}

// A streamed instance's position is its read position less the data still ahead of the
// cursor, wrapped back into the data for a looping sound.
int WindowsSoundInterface::SoundInterfaceGetCurrentPosition(SoundInstance& instance)
{
    DWORD playCursor = 0;
    DX_VERIFY(sBuffer(instance)->GetCurrentPosition(&playCursor, nullptr));
    if (!instance.mStreaming)
        return (int)playCursor;
    Sound* pDef = nullptr;
    DefAutoLock lock(instance.mPlayedSound, ASSET_TYPE_SOUND, (void**)&pDef);
    XASSERT_CHECK(pDef->pSoundImportData != nullptr, "pSoundData", "");
    int position = instance.mReadPos - sDataAhead(instance, (int)playCursor);
    return position < 0 ? position + pDef->pSoundImportData->decodedSize : position;
}

// ---- releasing

// The cached buffer is reference-counted, so the instance playing it lets go of its own share
// like any other.
void WindowsSoundInterface::SoundInterfaceFreeInstanceBuffer(SoundInstance& instance)
{
    if (instance.mBuffer == nullptr)
        return;
    sBuffer(instance)->Release();
    instance.mBuffer = nullptr;
}

// Instances still playing the cached buffer keep it alive until they are freed.
void WindowsSoundInterface::SoundInterfaceFreeSoundBuffer(XAsset* pSound)
{
    SoundBufferKey key = {pSound};
    IDirectSoundBuffer** ppShared = mSharedBuffers.Find(key);
    if (ppShared == nullptr)
        return;
    (*ppShared)->Release();
    mSharedBuffers.RemoveAt(key);
}
