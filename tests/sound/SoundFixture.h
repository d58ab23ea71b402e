// The application running on the test clock with the DirectSound back end on a manual mixer,
// and sound assets built in memory.
#pragma once

#include "DirectSound.h"
#include "core/DataArray.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct SoundInstance;
struct XAsset;

// How a test sound is made; zero fields take the schema's defaults where they have one.
struct TestSoundSpec
{
    int mRate = SOUND_MIXER_RATE;
    int mChannels = 1;
    int mMaxSimultaneous = 0;             // no limit unless a test sets one
    int mMinOverlapMs = 0;
    float mVolume = 1.0f;
    float mPitchRange = 0.0f;
    bool mOgg = false;                    // stored as an Ogg Vorbis stream of the samples
    bool mEightBit = false;               // stored as unsigned bytes: the low 7 bits of each sample above 128
    std::vector<XAsset*> mPermutations;
};

// Mono or interleaved 16-bit samples that name their own position: frame i holds i % 30000 + 1.
std::vector<int16_t> CountingSamples(int frames, int channels = 1);

class SoundFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A memory sound asset at the path; without samples it only stands for its permutations.
    XAsset* MakeSound(const char* path, const std::vector<int16_t>& samples, const TestSoundSpec& spec = {});
    // Mixes the frames, then runs the front end's per-frame update.
    std::vector<int16_t> MixAndUpdate(int frames);
    std::vector<int16_t> Mix(int frames);
    SoundInstance* Instance(DataId id);
    IDirectSoundBuffer* Buffer(DataId id);
    DWORD BufferFrequency(DataId id);
    LONG BufferVolume(DataId id);

    RecordingApp mApp;
    float mStartEffectsVolume = 0.0f;     // the class volumes as start-up left them
    float mStartMusicVolume = 0.0f;
};

// Every second sample: one channel of mixed stereo frames.
std::vector<int16_t> LeftOf(const std::vector<int16_t>& frames);
