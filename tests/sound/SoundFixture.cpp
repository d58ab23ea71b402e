/*
 * Runs the game's sound code on a manually mixed device, so that tests can read the samples it
 * plays. SetUp switches manual mode on, creates the sound interface, starts the app and only then
 * attaches the interface. Tests register sounds in the asset catalog with MakeSound, pull frames
 * with Mix or MixAndUpdate, and reach the DirectSound buffer behind an instance id through the
 * app's instance array. TearDown stops the app first, then uses a failing mix as proof that the
 * device is gone.
 */
#include "SoundFixture.h"

#include "Windows/WindowsSoundInterface.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/SoundSchema.h"
#include "sound/Sound.h"
#include "sound/SoundInterface.h"
#include "sound/SoundOgg.h"

#include <cstring>

// Frame n holds n % 30000 + 1 on each channel, so a sample tells which frame it came from. The
// values run from 1 to 30000: never 0, which would pass for silence, and within 16 bits.
std::vector<int16_t> CountingSamples(int frames, int channels)
{
    std::vector<int16_t> samples((size_t)frames * channels);
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = (int16_t)((i / channels) % 30000 + 1);
    return samples;
}

std::vector<int16_t> LeftOf(const std::vector<int16_t>& frames)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < frames.size(); i += 2)
        left.push_back(frames[i]);
    return left;
}

// Attached after start-up, as the Windows entry attaches it once its window exists. Both
// classes play at full volume, so the mixer hands out the stored samples unchanged.
void SoundFixture::SetUp()
{
    PlatformSetManualSound(true);
    SoundInterfaceCreate();
    TestAppStart(&mApp);
    gSoundInterface->SoundInterfaceAttach();
    // Read before SoundSetVolumes replaces them, so the start-up volumes stay available.
    mStartEffectsVolume = SoundGetAppData()->mEffectsVolume;
    mStartMusicVolume = SoundGetAppData()->mMusicVolume;
    SoundSetVolumes(1.0f, 1.0f);
}

// The manual device goes with its last reference: one left means a buffer was never released.
void SoundFixture::TearDown()
{
    TestAppStop();
    int16_t frame[2];
    EXPECT_FALSE(PlatformMixManualSound(frame, 1)) << "a sound buffer outlived the back end";
    PlatformSetManualSound(false);
}

static DefSoundImportData* sNewSoundData(const std::vector<int16_t>& samples, const TestSoundSpec& spec)
{
    DefSoundImportData* pData = (DefSoundImportData*)XMallocZero(sizeof(DefSoundImportData));
    pData->sampleRate = spec.mRate;
    pData->numChannels = spec.mChannels;
    pData->bitsPerSample = spec.mEightBit ? 8 : 16;
    pData->soundStorageFormat = SOUND_STORAGE_PCM;
    // Bytes, not samples: 100 samples take 200 bytes at 16 bits and 100 at 8 bits.
    pData->decodedSize = (int32_t)samples.size() * pData->bitsPerSample / 8;
    pData->bitsCount = pData->decodedSize;
    pData->bits = (uint8_t*)XMallocOrNull(pData->bitsCount);
    // Keeps the low seven bits above the 8-bit midpoint: sample 1 becomes 129 and 127 becomes 255,
    // but 128 comes out as 128, which is silence.
    for (size_t i = 0; i < samples.size() && spec.mEightBit; i++)
        pData->bits[i] = (uint8_t)(128 + (samples[i] & 0x7F));
    if (!spec.mEightBit)
        memcpy(pData->bits, samples.data(), (size_t)pData->bitsCount);
    if (spec.mOgg)
    {
        // Conversion starts from the PCM, so the fields and samples above must be filled in first.
        EXPECT_TRUE(SoundConvertPcmToOgg(*pData));
        EXPECT_TRUE(SoundOggGetInfo(*pData));
    }
    return pData;
}

XAsset* SoundFixture::MakeSound(const char* path, const std::vector<int16_t>& samples, const TestSoundSpec& spec)
{
    DefHeader* pHeader = DefHeaderNew(gpSoundDefMap);
    Sound* pSound = (Sound*)pHeader->pDefinition;
    pSound->volume = spec.mVolume;
    pSound->pitchRange = spec.mPitchRange;
    pSound->maxSimulatanious = spec.mMaxSimultaneous;
    pSound->minOverlapTime = spec.mMinOverlapMs;
    // Empty samples attach no sound data, which suits a sound that only names permutations.
    if (!samples.empty())
        pSound->pSoundImportData = sNewSoundData(samples, spec);
    pSound->permutationCount = (int32_t)spec.mPermutations.size();
    if (pSound->permutationCount > 0)
    {
        int bytes = pSound->permutationCount * (int)sizeof(DefSoundPermutation);
        pSound->permutation = (DefSoundPermutation*)XMalloc(bytes);
        for (int i = 0; i < pSound->permutationCount; i++)
            pSound->permutation[i].soundasset = spec.mPermutations[i];
    }
    return AssetCatalogNewAsset(path, ASSET_TYPE_SOUND, pHeader);
}

std::vector<int16_t> SoundFixture::Mix(int frames)
{
    std::vector<int16_t> out((size_t)frames * 2);
    EXPECT_TRUE(PlatformMixManualSound(out.data(), frames));
    return out;
}

// Updating after the mix lets the sound code see the cursors and finished buffers that the mix
// left.
std::vector<int16_t> SoundFixture::MixAndUpdate(int frames)
{
    std::vector<int16_t> out = Mix(frames);
    SoundUpdate();
    return out;
}

SoundInstance* SoundFixture::Instance(DataId id)
{
    return DataArrayTryToGet(&SoundGetAppData()->mInstances, id);
}

// Null when the id finds no instance or the instance holds no buffer, so a test can check that a
// sound has ended.
IDirectSoundBuffer* SoundFixture::Buffer(DataId id)
{
    SoundInstance* pInstance = Instance(id);
    return pInstance != nullptr ? (IDirectSoundBuffer*)pInstance->mBuffer : nullptr;
}

// Needs an id whose instance still holds a buffer.
DWORD SoundFixture::BufferFrequency(DataId id)
{
    DWORD frequency = 0;
    EXPECT_EQ(Buffer(id)->GetFrequency(&frequency), S_OK);
    return frequency;
}

// In hundredths of a decibel: 0 is full volume and lower values are quieter. The instance must
// still hold its buffer.
LONG SoundFixture::BufferVolume(DataId id)
{
    LONG volume = 0;
    EXPECT_EQ(Buffer(id)->GetVolume(&volume), S_OK);
    return volume;
}
