// DirectSound 8: the device, secondary PCM buffers, their cursors, volume, pan and frequency.
// Played by our own software mixer into one 16-bit stereo SDL2 audio device; every control
// call takes the device's lock, since SDL mixes on its own thread.
#pragma once

#include "SoundMixer.h"
#include "WinTypes.h"

struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
constexpr GUID GUID_NULL = {};
constexpr GUID DS3DALG_DEFAULT = GUID_NULL;

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;                     // 1 or 2
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;              // nBlockAlign × nSamplesPerSec
    WORD nBlockAlign;                   // nChannels × wBitsPerSample / 8
    WORD wBitsPerSample;                // 8 (unsigned) or 16 (signed)
    WORD cbSize;                        // 0: no extra bytes
};

constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC
{
    DWORD dwSize;                       // sizeof(DSBUFFERDESC)
    DWORD dwFlags;                      // DSBCAPS_* bits
    DWORD dwBufferBytes;                // DSBSIZE_MIN .. DSBSIZE_MAX
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

struct DSBCAPS
{
    DWORD dwSize;                       // sizeof(DSBCAPS)
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;   // back to the format's rate
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr LONG DSBVOLUME_MIN = -10000;       // silence
constexpr LONG DSBVOLUME_MAX = 0;

constexpr HRESULT DSERR_INVALIDPARAM = (HRESULT)0x80070057u;
constexpr HRESULT DSERR_OUTOFMEMORY = (HRESULT)0x8007000Eu;
constexpr HRESULT DSERR_CONTROLUNAVAIL = (HRESULT)0x8878001Eu;
constexpr HRESULT DSERR_BADFORMAT = (HRESULT)0x88780064u;
constexpr HRESULT DSERR_NODRIVER = (HRESULT)0x88780078u;

// A secondary buffer. Positions are bytes; the write cursor equals the play cursor, since the
// mixer reads nothing ahead of it. A one-shot buffer that plays to its end stops with its
// cursor back at 0. Duplicates share the sample memory and keep their own cursor and controls.
class IDirectSoundBuffer
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetCaps(DSBCAPS* caps) = 0;
    virtual HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) = 0;
    virtual HRESULT GetFrequency(DWORD* frequency) = 0;
    virtual HRESULT GetPan(LONG* pan) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    // A range that runs past the end comes back as two regions, the second from byte 0.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2, DWORD* bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;   // hundredths of a decibel
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(void* audio1, DWORD bytes1, void* audio2, DWORD bytes2) = 0;

protected:
    ~IDirectSoundBuffer() = default;
};

// A buffer keeps its device alive; the device mixes while anything holds it.
class IDirectSound8
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) = 0;
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) = 0;
    // There is one shared output: the level is checked, not enforced.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;

protected:
    ~IDirectSound8() = default;
};

// The default output (device null); DSERR_NODRIVER when SDL can open no audio device.
HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** directSound, void* outer);

// Tests: devices created while this is set open no audio device, and their mixer only moves
// when PlatformMixManualSound asks for frames. One such device lives at a time.
void PlatformSetManualSound(bool manual);
// Mixes the next frames (16-bit stereo at SOUND_MIXER_RATE) of the manual device into pOut;
// false when there is none.
bool PlatformMixManualSound(int16_t* pOut, int frameCount);
