/*
 * Checks a DirectSound implementation by the exact samples that leave its mixer. Tests fill PCM
 * buffers through Lock and Unlock, start them with Play, then pull stereo 16-bit frames with Mix
 * and look at the status and play cursor that the mixing left behind. The fixture shares one
 * device between a test's buffers and holds a reference to each buffer in mBuffers. Manual mode
 * must be on before the device is created, and buffers are released before the device so that its
 * last reference count can be checked. The final test does without the fixture because it needs to
 * see no device at all, and then a second one.
 */
#include "DirectSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Buffers need the CTRL flags before SetVolume, SetPan or SetFrequency will work on them; without
// the flags those calls return DSERR_CONTROLUNAVAIL.
constexpr DWORD ALL_CONTROLS = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                               DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

WAVEFORMATEX PcmFormat(int channels, int bits, int rate)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = (WORD)channels;
    format.nSamplesPerSec = (DWORD)rate;
    format.wBitsPerSample = (WORD)bits;
    // Bytes per frame: 2 channels of 16 bits give 4. CreateSoundBuffer refuses a format whose
    // alignment disagrees with its channels and bits.
    format.nBlockAlign = (WORD)(channels * bits / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * (DWORD)rate;
    return format;
}

// A manual device per test: its mixer moves only when the test mixes.
class DirectSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        PlatformSetManualSound(true);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &mpDevice, nullptr), S_OK);
        ASSERT_EQ(mpDevice->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), S_OK);
    }
    void TearDown() override
    {
        for (IDirectSoundBuffer* pBuffer : mBuffers)
            pBuffer->Release();
        EXPECT_EQ(mpDevice->Release(), 0u);
        PlatformSetManualSound(false);
    }

    // Makes a buffer of `bytes` and fills it from pData, which must hold at least that much. The
    // reference goes into mBuffers for TearDown to release, so a test that releases a buffer
    // itself must first take it out of the list.
    IDirectSoundBuffer* Create(const WAVEFORMATEX& format, const void* pData, DWORD bytes, DWORD flags = ALL_CONTROLS)
    {
        // The description wants a pointer to a format it could change, which the const parameter
        // can't give.
        WAVEFORMATEX formatCopy = format;
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), flags, bytes, 0, &formatCopy, DS3DALG_DEFAULT};
        IDirectSoundBuffer* pBuffer = nullptr;
        EXPECT_EQ(mpDevice->CreateSoundBuffer(&desc, &pBuffer, nullptr), S_OK);
        void* p1 = nullptr;
        DWORD n1 = 0;
        // DSBLOCK_ENTIREBUFFER overrides the length of 0, and n1 comes back as the whole buffer's
        // size.
        EXPECT_EQ(pBuffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), S_OK);
        memcpy(p1, pData, n1);
        EXPECT_EQ(pBuffer->Unlock(p1, n1, nullptr, 0), S_OK);
        mBuffers.push_back(pBuffer);
        return pBuffer;
    }
    // The default rate is the mixer's own, so one stored sample becomes one output frame without
    // interpolation.
    IDirectSoundBuffer* CreateMono16(const std::vector<int16_t>& samples, int rate = SOUND_MIXER_RATE)
    {
        return Create(PcmFormat(1, 16, rate), samples.data(), (DWORD)(samples.size() * 2));
    }
    // Moves the device on by `frames` and returns them interleaved, left then right, so the result
    // has twice as many elements.
    std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out((size_t)frames * 2);
        EXPECT_TRUE(PlatformMixManualSound(out.data(), frames));
        return out;
    }
    // The cursor counts bytes, not frames: two frames of 16-bit mono put it at 4. Each reading
    // also checks that the write cursor equals the play cursor.
    DWORD PlayCursor(IDirectSoundBuffer* pBuffer)
    {
        DWORD play = 0, write = 0;
        EXPECT_EQ(pBuffer->GetCurrentPosition(&play, &write), S_OK);
        EXPECT_EQ(write, play);
        return play;
    }
    DWORD Status(IDirectSoundBuffer* pBuffer)
    {
        DWORD status = 0;
        EXPECT_EQ(pBuffer->GetStatus(&status), S_OK);
        return status;
    }

    IDirectSound8* mpDevice = nullptr;
    std::vector<IDirectSoundBuffer*> mBuffers;
};

// Keeps the even elements of interleaved stereo, enough where a centred mono buffer puts the same
// sample on both sides.
std::vector<int16_t> LeftChannel(const std::vector<int16_t>& frames)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < frames.size(); i += 2)
        left.push_back(frames[i]);
    return left;
}

TEST_F(DirectSoundTest, OneShotPlaysItsSamplesOnceThenStopsAtByteZero)
{
    IDirectSoundBuffer* pBuffer = CreateMono16({1000, 2000, 3000, 4000});
    EXPECT_EQ(Status(pBuffer), 0u);
    ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
    EXPECT_EQ(Status(pBuffer), DSBSTATUS_PLAYING);
    std::vector<int16_t> out = Mix(2);
    EXPECT_EQ(out, (std::vector<int16_t>{1000, 1000, 2000, 2000}));
    EXPECT_EQ(PlayCursor(pBuffer), 4u);
    out = Mix(4);
    // Only two of the four frames asked for are left, so the rest is silence, and reaching the end
    // is what stops the buffer and rewinds it.
    EXPECT_EQ(out, (std::vector<int16_t>{3000, 3000, 4000, 4000, 0, 0, 0, 0}));
    EXPECT_EQ(Status(pBuffer), 0u);
    EXPECT_EQ(PlayCursor(pBuffer), 0u);
}

TEST_F(DirectSoundTest, LoopingBufferWrapsToItsStart)
{
    IDirectSoundBuffer* pBuffer = CreateMono16({100, 200, 300});
    // Byte 4 is the third 16-bit sample, so playback begins at 300 and wraps after one frame.
    ASSERT_EQ(pBuffer->SetCurrentPosition(4), S_OK);
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    EXPECT_EQ(Status(pBuffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(LeftChannel(Mix(6)), (std::vector<int16_t>{300, 100, 200, 300, 100, 200}));
    // Six frames are two full turns of the three-sample loop, which brings the cursor back to
    // where it began.
    EXPECT_EQ(PlayCursor(pBuffer), 4u);
    ASSERT_EQ(pBuffer->Stop(), S_OK);
    EXPECT_EQ(LeftChannel(Mix(2)), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(PlayCursor(pBuffer), 4u) << "a stopped buffer keeps its cursor";
}

TEST_F(DirectSoundTest, HalfRateIsInterpolatedLinearlyAndDoubleRateSkips)
{
    IDirectSoundBuffer* pSlow = CreateMono16({0, 1000, 2000, 3000}, SOUND_MIXER_RATE / 2);
    ASSERT_EQ(pSlow->Play(0, 0, 0), S_OK);
    // Each output frame moves half a source sample: positions 0, 0.5, 1 and 1.5 read 0, 500, 1000
    // and 1500.
    EXPECT_EQ(LeftChannel(Mix(4)), (std::vector<int16_t>{0, 500, 1000, 1500}));
    // Four frames used only two of its source samples; left playing, it would add the rest to the
    // next buffer's output.
    ASSERT_EQ(pSlow->Stop(), S_OK);

    IDirectSoundBuffer* pFast = CreateMono16({0, 1000, 2000, 3000, 4000, 5000});
    ASSERT_EQ(pFast->SetFrequency(SOUND_MIXER_RATE * 2), S_OK);
    DWORD frequency = 0;
    ASSERT_EQ(pFast->GetFrequency(&frequency), S_OK);
    EXPECT_EQ(frequency, (DWORD)SOUND_MIXER_RATE * 2);
    ASSERT_EQ(pFast->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // Each output frame moves two source samples, so samples 0 and 2 are heard and the cursor ends
    // at sample 4, byte 8.
    EXPECT_EQ(LeftChannel(Mix(2)), (std::vector<int16_t>{0, 2000}));
    EXPECT_EQ(PlayCursor(pFast), 8u);
}

TEST_F(DirectSoundTest, VolumeAndPanAttenuateByHundredthsOfADecibel)
{
    struct Case
    {
        const char* label;
        LONG volume;
        LONG pan;
        int16_t left;
        int16_t right;
    };
    // The gain is 10^(value/2000), so -602 gives about 0.5 and -2000 gives 0.1. Positive pan
    // attenuates the left side and negative pan the right. In the last row the left gets 10000 *
    // 0.5 * 0.1 = 500, while the right gets only the volume's half.
    const Case cases[] = {
        {"full", 0, 0, 10000, 10000},
        {"-6.02 dB is half", -602, 0, 5000, 5000},
        {"-20 dB is a tenth", -2000, 0, 1000, 1000},
        {"minimum is silence", DSBVOLUME_MIN, 0, 0, 0},
        {"pan right cuts the left", 0, DSBPAN_RIGHT, 0, 10000},
        {"pan left by 20 dB", 0, -2000, 10000, 1000},
        {"volume and pan multiply", -602, 2000, 500, 5000},
    };
    // A constant signal makes the cursor's position irrelevant, so one playing buffer serves all
    // the cases.
    IDirectSoundBuffer* pBuffer = CreateMono16(std::vector<int16_t>(64, 10000));
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(pBuffer->SetVolume(c.volume), S_OK);
        ASSERT_EQ(pBuffer->SetPan(c.pan), S_OK);
        std::vector<int16_t> out = Mix(1);
        // The gains are not round: -602 is nearer 0.50003 than a half, hence the tolerance.
        EXPECT_NEAR(out[0], c.left, 2);
        EXPECT_NEAR(out[1], c.right, 2);
    }
}

TEST_F(DirectSoundTest, EveryPcmLayoutMixesToBothChannels)
{
    struct Case
    {
        const char* label;
        int channels;
        int bits;
        std::vector<uint8_t> bytes;
        int16_t left;
        int16_t right;
    };
    // 8-bit samples are centred on 128 and scaled by 256, so 0xC0 becomes (192 - 128) * 256 =
    // 16384. 16-bit samples are stored low byte first, so 0x10, 0x27 is 0x2710, or 10000.
    const Case cases[] = {
        {"8-bit mono is unsigned", 1, 8, {0xC0, 0xC0, 0xC0, 0xC0}, 16384, 16384},
        {"8-bit stereo", 2, 8, {0x00, 0x80, 0x00, 0x80}, -32768, 0},
        {"16-bit mono", 1, 16, {0x10, 0x27, 0x10, 0x27}, 10000, 10000},
        {"16-bit stereo", 2, 16, {0xF0, 0xD8, 0x10, 0x27}, -10000, 10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        IDirectSoundBuffer* pBuffer = Create(PcmFormat(c.channels, c.bits, SOUND_MIXER_RATE), c.bytes.data(),
                                             (DWORD)c.bytes.size());
        ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
        std::vector<int16_t> out = Mix(1);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
        // Frames remain after the single one mixed, and they would sum into the next case.
        ASSERT_EQ(pBuffer->Stop(), S_OK);
    }
}

TEST_F(DirectSoundTest, VoicesSumAndClampAtFullScale)
{
    IDirectSoundBuffer* pA = CreateMono16({20000, -20000});
    IDirectSoundBuffer* pB = CreateMono16({20000, -20000});
    ASSERT_EQ(pA->Play(0, 0, 0), S_OK);
    ASSERT_EQ(pB->Play(0, 0, 0), S_OK);
    // The sums are 40000 and -40000. Without the clamp, 40000 would wrap to -25536, a loud click
    // of the wrong sign.
    EXPECT_EQ(LeftChannel(Mix(2)), (std::vector<int16_t>{32767, -32768}));
}

TEST_F(DirectSoundTest, LockPastTheEndReturnsTwoRegions)
{
    IDirectSoundBuffer* pBuffer = CreateMono16(std::vector<int16_t>(8, 0));
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // The buffer is 16 bytes long, so 8 bytes from offset 12 give 4 up to the end and 4 more from
    // the start.
    ASSERT_EQ(pBuffer->Lock(12, 8, &p1, &n1, &p2, &n2, 0), S_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    EXPECT_EQ((uint8_t*)p1 - (uint8_t*)p2, 12);
    EXPECT_EQ(pBuffer->Unlock(p1, n1, p2, n2), S_OK);

    ASSERT_EQ(pBuffer->Lock(4, 8, &p1, &n1, &p2, &n2, 0), S_OK);
    EXPECT_EQ(n1, 8u);
    EXPECT_EQ(n2, 0u);
    // p2 still held the previous lock's pointer, so this shows that Lock clears it when the range
    // doesn't wrap.
    EXPECT_EQ(p2, nullptr);

    // Offset 16 is one past the last byte, and 17 bytes is more than the buffer holds.
    EXPECT_EQ(pBuffer->Lock(16, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->Lock(0, 17, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->Unlock((uint8_t*)p1 + 16, 4, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, DuplicateSharesSamplesAndOutlivesItsOriginal)
{
    IDirectSoundBuffer* pOriginal = CreateMono16({1000, 2000, 3000, 4000});
    ASSERT_EQ(pOriginal->SetVolume(-602), S_OK);
    ASSERT_EQ(pOriginal->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // Moves the original's cursor off 0, so the checks below can tell that a duplicate copies the
    // volume but not the position or the playing state.
    Mix(1);
    IDirectSoundBuffer* pDuplicate = nullptr;
    ASSERT_EQ(mpDevice->DuplicateSoundBuffer(pOriginal, &pDuplicate), S_OK);
    EXPECT_EQ(Status(pDuplicate), 0u);
    EXPECT_EQ(PlayCursor(pDuplicate), 0u);
    LONG volume = 0;
    ASSERT_EQ(pDuplicate->GetVolume(&volume), S_OK);
    EXPECT_EQ(volume, -602);

    // The test releases the original itself, so TearDown must not do it again. The duplicate was
    // not made by Create and has to be listed by hand.
    mBuffers.erase(mBuffers.begin());
    EXPECT_EQ(pOriginal->Release(), 0u);
    mBuffers.push_back(pDuplicate);
    ASSERT_EQ(pDuplicate->SetVolume(0), S_OK);
    ASSERT_EQ(pDuplicate->Play(0, 0, 0), S_OK);
    // The samples outlive the original's last reference. The original was looping, so the exact
    // values also show that it no longer sounds.
    EXPECT_EQ(LeftChannel(Mix(5)), (std::vector<int16_t>{1000, 2000, 3000, 4000, 0}));
}

TEST_F(DirectSoundTest, RefusesWhatDirectSoundRefuses)
{
    int16_t samples[4] = {};
    IDirectSoundBuffer* pNoControls = Create(PcmFormat(1, 16, 22050), samples, sizeof(samples), 0);
    // The values are valid in themselves; the missing control flags alone cause the refusal.
    EXPECT_EQ(pNoControls->SetPan(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(pNoControls->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(pNoControls->SetFrequency(22050), DSERR_CONTROLUNAVAIL);

    IDirectSoundBuffer* pBuffer = CreateMono16({0, 0});
    EXPECT_EQ(pBuffer->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
    // Two 16-bit samples fill 4 bytes, so the last valid position is below 4.
    EXPECT_EQ(pBuffer->SetCurrentPosition(4), DSERR_INVALIDPARAM);
    // The first argument is reserved and must be 0.
    EXPECT_EQ(pBuffer->Play(1, 0, 0), DSERR_INVALIDPARAM);

    struct Case
    {
        const char* label;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT expected;
    };
    WAVEFORMATEX badAlign = PcmFormat(2, 16, 22050);
    // A stereo 16-bit frame takes 4 bytes, so 2 contradicts the other fields.
    badAlign.nBlockAlign = 2;
    // Twelve bytes is a whole number of frames in each bad format, so the size can't be what gets
    // those rows refused.
    const Case cases[] = {
        {"24-bit", PcmFormat(1, 24, 22050), 12, DSERR_BADFORMAT},
        {"six channels", PcmFormat(6, 16, 22050), 12, DSERR_BADFORMAT},
        {"block alignment", badAlign, 12, DSERR_BADFORMAT},
        {"too small", PcmFormat(1, 8, 22050), DSBSIZE_MIN - 1, DSERR_INVALIDPARAM},
        {"too large", PcmFormat(1, 8, 22050), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        WAVEFORMATEX format = c.format;
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), ALL_CONTROLS, c.bytes, 0, &format, DS3DALG_DEFAULT};
        IDirectSoundBuffer* pRefused = nullptr;
        EXPECT_EQ(mpDevice->CreateSoundBuffer(&desc, &pRefused, nullptr), c.expected);
        EXPECT_EQ(pRefused, nullptr);
    }
}

TEST(DirectSoundManual, OneManualDeviceAtATimeAndNoneToMixWithout)
{
    int16_t frame[2];
    EXPECT_FALSE(PlatformMixManualSound(frame, 1));
    PlatformSetManualSound(true);
    IDirectSound8* pFirst = nullptr;
    IDirectSound8* pSecond = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &pFirst, nullptr), S_OK);
    EXPECT_EQ(DirectSoundCreate8(nullptr, &pSecond, nullptr), DSERR_INVALIDPARAM);
    EXPECT_TRUE(PlatformMixManualSound(frame, 1));
    pFirst->Release();
    // The device goes with its last reference, leaving nothing to mix; SoundFixture uses this to
    // notice buffers that were never released.
    EXPECT_FALSE(PlatformMixManualSound(frame, 1));
    PlatformSetManualSound(false);
}

} // namespace
