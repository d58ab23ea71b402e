// Sound assets: playback settings, permutations and the imported samples (binary only).
#pragma once

#include <cstdint>

struct DefMap;
struct XAsset;

// How a sound's bits are stored; only PCM and OGG play.
enum SoundStorageFormat
{
    SOUND_STORAGE_UNKNOWN = 0,
    SOUND_STORAGE_PCM = 1,
    SOUND_STORAGE_OGG = 2,
    SOUND_STORAGE_WAV = 3,
    SOUND_STORAGE_XMLSOUND = 4,
    SOUND_STORAGE_MP3 = 5
};

struct DefSoundPermutation
{
    XAsset* soundasset;
};

struct DefSoundImportData
{
    int32_t sampleRate;
    int32_t bitsPerSample;
    int32_t numChannels;
    int32_t decodedSize;
    int32_t soundStorageFormat;              // SoundStorageFormat
    int32_t bitsCount;
    uint8_t* bits;                           // hardware buffer: the encoded samples
};

struct Sound
{
    float pitchRange;
    float volume;
    int32_t maxSimulatanious;
    int32_t minOverlapTime;                  // ms
    DefSoundPermutation* permutation;
    int32_t permutationCount;
    DefSoundImportData* pSoundImportData;
};

// A sound's import settings (the side-car file of its source).
struct DefSoundImportSpec
{
    int32_t soundFormat;                     // sound-format table; OGG by default
};

extern DefMap* gpDefSoundImportDataDefMap;
extern DefMap* gpDefSoundPermutationDefMap;
extern DefMap* gpDefSoundImportSpecDefMap;
extern DefMap* gpSoundDefMap;
