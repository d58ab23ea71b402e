#include "DirectSound.h"

#include "SoundMixer.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <vector>

class DirectSoundBuffer;

// Frames mixed in one pass; the callback's request is split into passes of this size.
constexpr int MIX_PASS_FRAMES = 512;
constexpr int SDL_DEVICE_FRAMES = 1024;

static bool gManualSound = false;             // set by tests before a device is made

class DirectSoundDevice final : public IDirectSound8
{
public:
    HRESULT Open();                           // starts the SDL output

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) override;
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

    void Lock();
    void Unlock();
    void AddBuffer(DirectSoundBuffer* pBuffer);
    void RemoveBuffer(DirectSoundBuffer* pBuffer);
    void Mix(int16_t* pOut, int frameCount);

private:
    ULONG mReferences = 1;
    SDL_AudioDeviceID mDeviceId = 0;          // 0 for the manual device
    std::vector<DirectSoundBuffer*> mBuffers; // every live buffer, playing or not
    float mPassFrames[MIX_PASS_FRAMES * SOUND_MIXER_CHANNELS];
};

static DirectSoundDevice* gpManualDevice = nullptr;   // the one device tests mix by hand

// Holds the device's lock for a control call.
class DeviceLock
{
public:
    explicit DeviceLock(DirectSoundDevice* pDevice) : mpDevice(pDevice) { mpDevice->Lock(); }
    ~DeviceLock() { mpDevice->Unlock(); }

private:
    DirectSoundDevice* mpDevice;
};

class DirectSoundBuffer final : public IDirectSoundBuffer
{
public:
    DirectSoundBuffer(DirectSoundDevice* pDevice, DWORD flags, const WAVEFORMATEX& format, SoundMixerSamples* pSamples);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCaps(DSBCAPS* caps) override;
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetFrequency(DWORD* frequency) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2) override;

    DirectSoundBuffer* Duplicate();
    void Mix(float* pFrames, int frameCount) { SoundMixerVoiceMix(&mVoice, pFrames, frameCount); }

private:
    DWORD PlayCursor() const;
    bool Owns(const void* p, DWORD bytes) const;

    ULONG mReferences = 1;
    DirectSoundDevice* mpDevice;              // held: the device outlives its buffers
    DWORD mFlags;
    WAVEFORMATEX mFormat;
    DWORD mFrequency;
    LONG mVolume = DSBVOLUME_MAX;
    LONG mPan = DSBPAN_CENTER;
    SoundMixerVoice mVoice = {};
};

// ---- device

static void sMixCallback(void* pUserData, Uint8* pStream, int length)
{
    int frameCount = length / (int)(sizeof(int16_t) * SOUND_MIXER_CHANNELS);
    ((DirectSoundDevice*)pUserData)->Mix((int16_t*)pStream, frameCount);
}

HRESULT DirectSoundDevice::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return DSERR_NODRIVER;
    SDL_AudioSpec wanted = {};
    wanted.freq = SOUND_MIXER_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = SOUND_MIXER_CHANNELS;
    wanted.samples = SDL_DEVICE_FRAMES;
    wanted.callback = sMixCallback;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes.
    mDeviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (mDeviceId == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return DSERR_NODRIVER;
    }
    SDL_PauseAudioDevice(mDeviceId, 0);
    return S_OK;
}

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** directSound, void* outer)
{
    bool defaultDevice = device == nullptr || memcmp(device, &GUID_NULL, sizeof(GUID)) == 0;
    if (directSound == nullptr || outer != nullptr || !defaultDevice)
        return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (gManualSound)
    {
        if (gpManualDevice != nullptr)
            return DSERR_INVALIDPARAM;
        gpManualDevice = new DirectSoundDevice();
        *directSound = gpManualDevice;
        return S_OK;
    }
    DirectSoundDevice* pDevice = new DirectSoundDevice();
    HRESULT result = pDevice->Open();
    if (result != S_OK)
    {
        delete pDevice;
        return result;
    }
    *directSound = pDevice;
    return S_OK;
}

void PlatformSetManualSound(bool manual)
{
    gManualSound = manual;
}

bool PlatformMixManualSound(int16_t* pOut, int frameCount)
{
    if (gpManualDevice == nullptr)
        return false;
    gpManualDevice->Mix(pOut, frameCount);
    return true;
}

// References change on the calling thread only; the mixer never takes or drops one.
ULONG DirectSoundDevice::AddRef()
{
    return ++mReferences;
}

// The last reference closes the output; SDL waits for a running callback first.
ULONG DirectSoundDevice::Release()
{
    if (--mReferences > 0)
        return mReferences;
    if (mDeviceId != 0)
    {
        SDL_CloseAudioDevice(mDeviceId);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (gpManualDevice == this)
        gpManualDevice = nullptr;
    delete this;
    return 0;
}

void DirectSoundDevice::Lock()
{
    if (mDeviceId != 0)
        SDL_LockAudioDevice(mDeviceId);
}

void DirectSoundDevice::Unlock()
{
    if (mDeviceId != 0)
        SDL_UnlockAudioDevice(mDeviceId);
}

void DirectSoundDevice::AddBuffer(DirectSoundBuffer* pBuffer)
{
    DeviceLock lock(this);
    mBuffers.push_back(pBuffer);
    mReferences++;
}

void DirectSoundDevice::RemoveBuffer(DirectSoundBuffer* pBuffer)
{
    {
        DeviceLock lock(this);
        mBuffers.erase(std::find(mBuffers.begin(), mBuffers.end(), pBuffer));
    }
    Release();
}

// Runs on SDL's thread with the device locked, or on the test's thread for the manual device.
void DirectSoundDevice::Mix(int16_t* pOut, int frameCount)
{
    while (frameCount > 0)
    {
        int passFrames = std::min(frameCount, MIX_PASS_FRAMES);
        std::fill_n(mPassFrames, passFrames * SOUND_MIXER_CHANNELS, 0.0f);
        for (DirectSoundBuffer* pBuffer : mBuffers)
            pBuffer->Mix(mPassFrames, passFrames);
        SoundMixerWrite(mPassFrames, pOut, passFrames);
        pOut += passFrames * SOUND_MIXER_CHANNELS;
        frameCount -= passFrames;
    }
}

HRESULT DirectSoundDevice::SetCooperativeLevel(HWND, DWORD level)
{
    return level == DSSCL_NORMAL || level == DSSCL_PRIORITY ? S_OK : DSERR_INVALIDPARAM;
}

static bool sFormatIsPlayable(const WAVEFORMATEX* pFormat)
{
    if (pFormat == nullptr || pFormat->wFormatTag != WAVE_FORMAT_PCM || pFormat->cbSize != 0)
        return false;
    bool channelsOk = pFormat->nChannels == 1 || pFormat->nChannels == 2;
    bool bitsOk = pFormat->wBitsPerSample == 8 || pFormat->wBitsPerSample == 16;
    bool rateOk = pFormat->nSamplesPerSec >= DSBFREQUENCY_MIN && pFormat->nSamplesPerSec <= DSBFREQUENCY_MAX;
    return channelsOk && bitsOk && rateOk && pFormat->nBlockAlign == pFormat->nChannels * pFormat->wBitsPerSample / 8 &&
           pFormat->nAvgBytesPerSec == pFormat->nBlockAlign * pFormat->nSamplesPerSec;
}

HRESULT DirectSoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer)
{
    if (desc == nullptr || buffer == nullptr || outer != nullptr || desc->dwSize != sizeof(DSBUFFERDESC))
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    if (!sFormatIsPlayable(desc->lpwfxFormat))
        return DSERR_BADFORMAT;
    const WAVEFORMATEX& format = *desc->lpwfxFormat;
    SoundMixerSamples* pSamples = SoundMixerSamplesNew(desc->dwBufferBytes, format.nChannels, format.wBitsPerSample);
    *buffer = new DirectSoundBuffer(this, desc->dwFlags, format, pSamples);
    return S_OK;
}

HRESULT DirectSoundDevice::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate)
{
    if (original == nullptr || duplicate == nullptr)
        return DSERR_INVALIDPARAM;
    *duplicate = ((DirectSoundBuffer*)original)->Duplicate();
    return S_OK;
}

// ---- buffers

DirectSoundBuffer::DirectSoundBuffer(DirectSoundDevice* pDevice, DWORD flags, const WAVEFORMATEX& format,
                                     SoundMixerSamples* pSamples)
    : mpDevice(pDevice), mFlags(flags), mFormat(format), mFrequency(format.nSamplesPerSec)
{
    mVoice.mpSamples = pSamples;
    SoundMixerVoiceSetRate(&mVoice, mFrequency);
    SoundMixerVoiceSetGains(&mVoice, mVolume, mPan);
    pDevice->AddBuffer(this);
}

// Stopped at byte 0 with the original's controls, over the same samples.
DirectSoundBuffer* DirectSoundBuffer::Duplicate()
{
    SoundMixerSamplesAddRef(mVoice.mpSamples);
    DirectSoundBuffer* pDuplicate = new DirectSoundBuffer(mpDevice, mFlags, mFormat, mVoice.mpSamples);
    pDuplicate->mFrequency = mFrequency;
    pDuplicate->mVolume = mVolume;
    pDuplicate->mPan = mPan;
    pDuplicate->mVoice.mStep = mVoice.mStep;
    SoundMixerVoiceSetGains(&pDuplicate->mVoice, mVolume, mPan);
    return pDuplicate;
}

ULONG DirectSoundBuffer::AddRef()
{
    return ++mReferences;
}

// Once off the device's list the mixer no longer sees the buffer, so its samples can go.
ULONG DirectSoundBuffer::Release()
{
    if (--mReferences > 0)
        return mReferences;
    mpDevice->RemoveBuffer(this);
    SoundMixerSamplesRelease(mVoice.mpSamples);
    delete this;
    return 0;
}

HRESULT DirectSoundBuffer::GetCaps(DSBCAPS* caps)
{
    if (caps == nullptr || caps->dwSize != sizeof(DSBCAPS))
        return DSERR_INVALIDPARAM;
    caps->dwFlags = mFlags;
    caps->dwBufferBytes = mVoice.mpSamples->mSize;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return S_OK;
}

DWORD DirectSoundBuffer::PlayCursor() const
{
    return (DWORD)(mVoice.mCursor >> 32) * mFormat.nBlockAlign;
}

HRESULT DirectSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor)
{
    DeviceLock lock(mpDevice);
    DWORD cursor = PlayCursor();
    if (playCursor != nullptr)
        *playCursor = cursor;
    if (writeCursor != nullptr)
        *writeCursor = cursor;
    return S_OK;
}

HRESULT DirectSoundBuffer::GetFrequency(DWORD* frequency)
{
    if (frequency == nullptr)
        return DSERR_INVALIDPARAM;
    if ((mFlags & DSBCAPS_CTRLFREQUENCY) == 0)
        return DSERR_CONTROLUNAVAIL;
    *frequency = mFrequency;
    return S_OK;
}

HRESULT DirectSoundBuffer::GetPan(LONG* pan)
{
    if (pan == nullptr)
        return DSERR_INVALIDPARAM;
    if ((mFlags & DSBCAPS_CTRLPAN) == 0)
        return DSERR_CONTROLUNAVAIL;
    *pan = mPan;
    return S_OK;
}

HRESULT DirectSoundBuffer::GetVolume(LONG* volume)
{
    if (volume == nullptr)
        return DSERR_INVALIDPARAM;
    if ((mFlags & DSBCAPS_CTRLVOLUME) == 0)
        return DSERR_CONTROLUNAVAIL;
    *volume = mVolume;
    return S_OK;
}

HRESULT DirectSoundBuffer::GetStatus(DWORD* status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    DeviceLock lock(mpDevice);
    *status = 0;
    if (mVoice.mPlaying)
        *status = DSBSTATUS_PLAYING | (mVoice.mLooping ? DSBSTATUS_LOOPING : 0);
    return S_OK;
}

// Without a second pointer the lock ends at the buffer's end.
HRESULT DirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2,
                                DWORD* bytes2, DWORD flags)
{
    DWORD size = mVoice.mpSamples->mSize;
    if ((flags & DSBLOCK_ENTIREBUFFER) != 0)
    {
        offset = 0;
        bytes = size;
    }
    else if ((flags & DSBLOCK_FROMWRITECURSOR) != 0)
    {
        DeviceLock lock(mpDevice);
        offset = PlayCursor();
    }
    if (audio1 == nullptr || bytes1 == nullptr || offset >= size || bytes == 0 || bytes > size)
        return DSERR_INVALIDPARAM;
    uint8_t* pBytes = mVoice.mpSamples->mpBytes;
    *audio1 = pBytes + offset;
    *bytes1 = std::min(bytes, size - offset);
    if (audio2 != nullptr && bytes2 != nullptr)
    {
        *bytes2 = bytes - *bytes1;
        *audio2 = *bytes2 > 0 ? pBytes : nullptr;
    }
    return S_OK;
}

bool DirectSoundBuffer::Owns(const void* p, DWORD bytes) const
{
    const uint8_t* pStart = mVoice.mpSamples->mpBytes;
    const uint8_t* pEnd = pStart + mVoice.mpSamples->mSize;
    return (const uint8_t*)p >= pStart && (const uint8_t*)p + bytes <= pEnd;
}

HRESULT DirectSoundBuffer::Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2)
{
    bool firstOk = audio1 != nullptr && Owns(audio1, bytes1);
    bool secondOk = audio2 == nullptr ? bytes2 == 0 : Owns(audio2, bytes2);
    return firstOk && secondOk ? S_OK : DSERR_INVALIDPARAM;
}

HRESULT DirectSoundBuffer::Play(DWORD reserved, DWORD, DWORD flags)
{
    if (reserved != 0)
        return DSERR_INVALIDPARAM;
    DeviceLock lock(mpDevice);
    mVoice.mPlaying = true;
    mVoice.mLooping = (flags & DSBPLAY_LOOPING) != 0;
    return S_OK;
}

HRESULT DirectSoundBuffer::Stop()
{
    DeviceLock lock(mpDevice);
    mVoice.mPlaying = false;
    return S_OK;
}

HRESULT DirectSoundBuffer::SetCurrentPosition(DWORD position)
{
    if (position >= mVoice.mpSamples->mSize)
        return DSERR_INVALIDPARAM;
    DeviceLock lock(mpDevice);
    mVoice.mCursor = (uint64_t)(position / mFormat.nBlockAlign) << 32;
    return S_OK;
}

HRESULT DirectSoundBuffer::SetFrequency(DWORD frequency)
{
    if ((mFlags & DSBCAPS_CTRLFREQUENCY) == 0)
        return DSERR_CONTROLUNAVAIL;
    if (frequency == DSBFREQUENCY_ORIGINAL)
        frequency = mFormat.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
        return DSERR_INVALIDPARAM;
    DeviceLock lock(mpDevice);
    mFrequency = frequency;
    SoundMixerVoiceSetRate(&mVoice, frequency);
    return S_OK;
}

HRESULT DirectSoundBuffer::SetPan(LONG pan)
{
    if ((mFlags & DSBCAPS_CTRLPAN) == 0)
        return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    DeviceLock lock(mpDevice);
    mPan = pan;
    SoundMixerVoiceSetGains(&mVoice, mVolume, mPan);
    return S_OK;
}

HRESULT DirectSoundBuffer::SetVolume(LONG volume)
{
    if ((mFlags & DSBCAPS_CTRLVOLUME) == 0)
        return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    DeviceLock lock(mpDevice);
    mVolume = volume;
    SoundMixerVoiceSetGains(&mVoice, mVolume, mPan);
    return S_OK;
}
