/*
 * Mixes PCM voices into float stereo frames and converts the sum to 16 bits. A voice needs its
 * samples, rate and gains set before SoundMixerVoiceMix adds it to the caller's buffer, which must
 * start out zeroed; SoundMixerWrite comes after the last voice, so clipping applies to the sum and
 * not to single voices. Nothing here locks: the reference count and the voice fields are plain,
 * and callers must keep threads apart.
 */
#include "SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

constexpr uint64_t FIXED_ONE = (uint64_t)1 << 32;
constexpr int32_t SILENT_VOLUME = -10000;

SoundMixerSamples* SoundMixerSamplesNew(uint32_t size, int channels, int bitsPerSample)
{
    SoundMixerSamples* pSamples = (SoundMixerSamples*)calloc(1, sizeof(SoundMixerSamples));
    pSamples->mpBytes = (uint8_t*)malloc(size);
    // Unsigned 8-bit samples are silent at their midpoint.
    memset(pSamples->mpBytes, bitsPerSample == 8 ? 0x80 : 0, size);
    pSamples->mSize = size;
    // A trailing partial frame is left out: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, and
    // the last 2 bytes are not played.
    pSamples->mFrames = size / (uint32_t)(channels * bitsPerSample / 8);
    pSamples->mChannels = channels;
    pSamples->mBitsPerSample = bitsPerSample;
    pSamples->mReferences = 1;
    return pSamples;
}

void SoundMixerSamplesAddRef(SoundMixerSamples* pSamples)
{
    pSamples->mReferences++;
}

void SoundMixerSamplesRelease(SoundMixerSamples* pSamples)
{
    // The creator's reference counts as the first, so a block that was never shared is freed here
    // at once.
    if (--pSamples->mReferences > 0)
        return;
    free(pSamples->mpBytes);
    free(pSamples);
}

void SoundMixerVoiceSetRate(SoundMixerVoice* pVoice, uint32_t samplesPerSecond)
{
    // Widened before the shift, which would otherwise lose the whole rate. 22050 gives 0x80000000,
    // half a source frame per output frame.
    pVoice->mStep = ((uint64_t)samplesPerSecond << 32) / SOUND_MIXER_RATE;
}

static float sGainFromHundredthsDb(int32_t hundredthsDb)
{
    if (hundredthsDb <= SILENT_VOLUME)
        return 0.0f;
    // A factor of ten in amplitude is 20 dB, or 2000 hundredths: −600 gives 10^−0.3, about 0.5.
    return powf(10.0f, (float)hundredthsDb / 2000.0f);
}

void SoundMixerVoiceSetGains(SoundMixerVoice* pVoice, int32_t volume, int32_t pan)
{
    float gain = sGainFromHundredthsDb(volume);
    // Only the far side gets a negative value here. Pan 1000 gives the left −1000, a gain of about
    // 0.32, and the right 0, a gain of 1.
    pVoice->mGainLeft = gain * sGainFromHundredthsDb(std::min(-pan, 0));
    pVoice->mGainRight = gain * sGainFromHundredthsDb(std::min(pan, 0));
}

template <int BITS>
static float sSampleAt(const uint8_t* pBytes, uint32_t index)
{
    if constexpr (BITS == 8)
        return (float)((int)pBytes[index] - 128) / 128.0f;
    int16_t value;
    // Copied rather than read through a cast pointer, which would break the aliasing rules.
    memcpy(&value, pBytes + index * 2, sizeof(value));
    return (float)value / 32768.0f;
}

// The frame after the last is the first for a looping voice; otherwise the last frame holds.
static uint32_t sNextFrame(const SoundMixerVoice* pVoice, uint32_t frame)
{
    uint32_t next = frame + 1;
    if (next < pVoice->mpSamples->mFrames)
        return next;
    return pVoice->mLooping ? 0 : frame;
}

// Moves the cursor on by one output frame; a one-shot voice that runs off its end stops.
static void sAdvance(SoundMixerVoice* pVoice)
{
    uint64_t end = (uint64_t)pVoice->mpSamples->mFrames << 32;
    pVoice->mCursor += pVoice->mStep;
    if (pVoice->mCursor < end)
        return;
    if (pVoice->mLooping)
    {
        // The remainder keeps the overshoot, so a loop stays in pitch across the seam, and it also
        // covers a step longer than the whole buffer.
        pVoice->mCursor %= end;
        return;
    }
    pVoice->mCursor = 0;
    pVoice->mPlaying = false;
}

// The cursor must lie inside the samples on entry, since each frame is read before the cursor is
// advanced and checked.
template <int BITS, int CHANNELS>
static void sMixVoice(SoundMixerVoice* pVoice, float* pFrames, int frameCount)
{
    const uint8_t* pBytes = pVoice->mpSamples->mpBytes;
    for (int i = 0; i < frameCount && pVoice->mPlaying; i++)
    {
        uint32_t frame = (uint32_t)(pVoice->mCursor >> 32);
        uint32_t next = sNextFrame(pVoice, frame);
        // The low 32 bits are the position between the two frames: a cursor at 2.25 reads frames 2
        // and 3 and takes a quarter of the difference.
        float t = (float)(pVoice->mCursor & (FIXED_ONE - 1)) / (float)FIXED_ONE;
        float left = sSampleAt<BITS>(pBytes, frame * CHANNELS);
        left += (sSampleAt<BITS>(pBytes, next * CHANNELS) - left) * t;
        float right = left;
        if constexpr (CHANNELS == 2)
        {
            right = sSampleAt<BITS>(pBytes, frame * 2 + 1);
            right += (sSampleAt<BITS>(pBytes, next * 2 + 1) - right) * t;
        }
        pFrames[i * 2] += left * pVoice->mGainLeft;
        pFrames[i * 2 + 1] += right * pVoice->mGainRight;
        sAdvance(pVoice);
    }
}

typedef void (*MixFunction)(SoundMixerVoice* pVoice, float* pFrames, int frameCount);

// Indexed by [bits is 16][channels − 1].
static const MixFunction kMixFunctions[2][2] = {
    {sMixVoice<8, 1>, sMixVoice<8, 2>},
    {sMixVoice<16, 1>, sMixVoice<16, 2>},
};

void SoundMixerVoiceMix(SoundMixerVoice* pVoice, float* pFrames, int frameCount)
{
    const SoundMixerSamples* pSamples = pVoice->mpSamples;
    // The empty check also protects sAdvance, whose remainder would divide by zero for a looping
    // voice without frames.
    if (!pVoice->mPlaying || pSamples->mFrames == 0)
        return;
    kMixFunctions[pSamples->mBitsPerSample == 16][pSamples->mChannels - 1](pVoice, pFrames, frameCount);
}

void SoundMixerWrite(const float* pFrames, int16_t* pOut, int frameCount)
{
    for (int i = 0; i < frameCount * SOUND_MIXER_CHANNELS; i++)
    {
        // Full scale 1.0 would become 32768, one more than 16 bits hold, so the clamp must come
        // before the conversion.
        float scaled = std::clamp(pFrames[i] * 32768.0f, -32768.0f, 32767.0f);
        pOut[i] = (int16_t)lrintf(scaled);
    }
}
