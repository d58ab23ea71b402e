// The sound front end: plays sound assets as instances of a pool of 32, with permutations,
// random pitch, simultaneity and overlap limits, two volume classes, fades, pause and resume.
#pragma once

#include "core/DataArray.h"

#include <cstdint>

struct DefSoundImportData;
struct Sound;
struct SoundOggReader;
struct XAsset;

constexpr int SOUND_MAX_INSTANCES = 32;
constexpr int MAX_PERMUTATIONS = 32;
constexpr float SOUND_CLASS_VOLUME = 0.85f;   // both classes at start and in the game's settings
constexpr float SOUND_FOCUS_STEP = 0.04f;     // per frame: a full focus fade takes 25 frames
constexpr float SOUND_SEMITONE = 1.0594631f;  // pitch factor of one equal-tempered semitone
// What every back end plays: sample rates in Hz and the smallest decoded size in bytes.
constexpr int SOUND_MIN_RATE = 100;
constexpr int SOUND_MAX_RATE = 200000;
constexpr int SOUND_MIN_DECODED_SIZE = 4;

// One playing sound. Positions and sizes are bytes of the decoded data or of the ring; the
// ring members belong to the platform back end.
struct SoundInstance
{
    XAsset* mPlayedSound;           // whose data plays: the requested sound or a permutation
    XAsset* mSound;                 // the requested sound: its limits and volume apply
    void* mBuffer;                  // the platform's buffer
    int32_t mStartTime;             // game total time (ms) when the play started
    int32_t mBufferSize;            // ring size of a streamed instance
    int32_t mReadPos;               // next byte of the decoded data to copy into the ring
    int32_t mWritePos;              // ring offset where the next refill starts
    int32_t mEndPos;                // ring offset where a one-shot's data ends; 0 until known
    int32_t mFadeStartTime;         // game total time (ms); meaningful while mFading
    int32_t mFadeDuration;          // ms
    float mPitch;                   // semitones
    float mVolume;                  // last sent to the platform, 0..1
    SoundOggReader* mDecoderData;   // null until the first read of an Ogg sound
    uint8_t mLoop;
    uint8_t mStreaming;             // set by the platform for ring-buffered sounds
    uint8_t mPlaying;
    uint8_t mMusic;                 // music volume class
    uint8_t mFading;                // a fade-out runs (it may start at game time 0)
};

// A play request; callers keep one to resume a paused sound.
struct SoundParams
{
    XAsset* mPlayedSound;
    float mPitch;                   // semitones
    int32_t mStartPosition;         // byte offset in the decoded data
    XAsset* mSound;
    uint8_t mLoop;
    uint8_t mMusic;
};

struct SoundAppData
{
    DataArray<SoundInstance> mInstances;   // "SoundInstances"
    float mEffectsVolume;
    float mMusicVolume;
    float mFocusVolume;                    // 0..1, follows the window's focus
};

void SoundInitForApp();
void SoundDisposeForApp();                  // also deletes gSoundInterface
void SoundDisposeForGame();                 // stops and frees every sound instance
void SoundUpdate();                         // once per frame

// Each play returns the instance id, or 0 when nothing plays.
void SoundInitParams(XAsset* pSound, SoundParams& params);   // picks the permutation and pitch
DataId SoundPlayWithParams(const SoundParams& params);
DataId SoundPlay(XAsset* pSound);
DataId SoundPlayLooping(XAsset* pSound);
DataId SoundPlayMusic(XAsset* pSound, bool loop);
DataId SoundPlayWithPitch(XAsset* pSound, float semitones);

// Ids that name no instance are ignored; a pause then only clears the out record.
void SoundInstanceStop(DataId id);
void SoundStop(XAsset* pSound);
void SoundInstancePause(DataId id, SoundParams* pParams);   // pParams may be null
void SoundPause(XAsset* pSound, SoundParams* pParams);
void SoundInstanceFadeOut(DataId id, int durationMs);       // durationMs > 0
void SoundFadeOut(XAsset* pSound, int durationMs);

bool SoundInstanceIsPlaying(DataId id);
bool SoundIsPlaying(XAsset* pSound);
XAsset* SoundInstanceGetAsset(DataId id);   // the played sound; null when none
bool SoundInstanceIsLooping(DataId id);
int SoundInstanceGetPosition(DataId id);    // byte position in the decoded data; 0 when none

void SoundSetVolumes(float effectsVolume, float musicVolume);
SoundAppData* SoundGetAppData();

// For the platform back end and the asset system.
Sound* SoundGetDef(XAsset* pSound);         // loads on demand
// Stored sound data is outside input: back ends check it before they play it. PCM or OGG,
// one or two channels of 8 (PCM only) or 16 bits, a rate and a size a back end takes, whole
// frames, and for PCM as many stored bytes as decoded ones.
bool SoundDataIsPlayable(const DefSoundImportData* pSoundData);
// Copies size bytes of the played sound's decoded data from the byte offset.
void SoundReadBits(SoundInstance& instance, int offset, void* pDestination, int size);
void SoundInstanceFree(SoundInstance* pInstance);
void SoundAssetDetach(XAsset* pSound, void* pDefinition);   // the sound type's detach
XAsset* SoundAssetFromName(const char* name);
