// The software mixer behind the DirectSound stand-in: PCM voices resampled linearly and summed
// into 16-bit stereo frames.
#pragma once

#include <cstdint>

constexpr int SOUND_MIXER_RATE = 44100;              // output frames per second
constexpr int SOUND_MIXER_CHANNELS = 2;

// Sample memory; duplicated voices share one block, freed with its last reference.
struct SoundMixerSamples
{
    uint8_t* mpBytes;
    uint32_t mSize;                                  // bytes
    uint32_t mFrames;
    int mChannels;                                   // 1 or 2
    int mBitsPerSample;                              // 8 (unsigned) or 16 (signed)
    int mReferences;
};

SoundMixerSamples* SoundMixerSamplesNew(uint32_t size, int channels, int bitsPerSample);   // silence
void SoundMixerSamplesAddRef(SoundMixerSamples* pSamples);
void SoundMixerSamplesRelease(SoundMixerSamples* pSamples);

// The cursor counts source frames in 32.32 fixed point, so resampling keeps its fraction.
struct SoundMixerVoice
{
    SoundMixerSamples* mpSamples;
    uint64_t mCursor;
    uint64_t mStep;                                  // source frames per output frame, 32.32
    float mGainLeft;
    float mGainRight;
    bool mPlaying;
    bool mLooping;
};

void SoundMixerVoiceSetRate(SoundMixerVoice* pVoice, uint32_t samplesPerSecond);
// Volume and pan in hundredths of a decibel: volume −10000 (silence) .. 0, pan −10000 (left)
// .. 10000 (right); the far side of a pan is attenuated, the near side keeps full gain.
void SoundMixerVoiceSetGains(SoundMixerVoice* pVoice, int32_t volume, int32_t pan);
// Adds the voice to the float frames; a voice that is not looping stops at its end with its
// cursor back at 0, as a finished one-shot buffer does.
void SoundMixerVoiceMix(SoundMixerVoice* pVoice, float* pFrames, int frameCount);
// Float frames to 16-bit frames, clamped.
void SoundMixerWrite(const float* pFrames, int16_t* pOut, int frameCount);
