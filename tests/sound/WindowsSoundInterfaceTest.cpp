/*
 * Plays generated sounds through the DirectSound interface on a device the tests advance by hand,
 * and compares the mixed output, positions and buffer settings with the source samples. MakeSound
 * builds an asset, a play call returns the instance's id, Mix moves the play cursors forward, and
 * SoundUpdate then refills streaming rings and releases instances that have stopped. Sounds longer
 * than the ring are streamed through it, shorter ones get a buffer of their own size, and several
 * tests run both kinds. Positions and buffer sizes count bytes, while samples and mixing count
 * frames, hence the factors of two.
 */
#include "Windows/WindowsSoundInterface.h"

#include "OggPages.h"
#include "SoundFixture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefBinPack.h"
#include "data/SoundSchema.h"
#include "sound/Sound.h"
#include "sound/SoundOgg.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int RATE = SOUND_MIXER_RATE;                 // one source frame per mixed frame
constexpr int RING_FRAMES = SOUND_STREAM_SECONDS * RATE;
constexpr int RING_BYTES = RING_FRAMES * 2;            // 16-bit mono
// Lengths that are whole tenths of a second end exactly on an update, so the tests can demand an
// exact output size.
constexpr int CHUNK_FRAMES = RATE / 10;                // mixed between two updates

class WindowsSoundInterfaceTest : public SoundFixture
{
protected:
    // Mixes chunk by chunk with an update after each until the instance is gone; the left
    // channel of everything mixed.
    std::vector<int16_t> PlayOut(DataId id, int maxChunks)
    {
        std::vector<int16_t> out;
        // The limit keeps a sound that never stops from hanging the test. The instance is checked
        // before each chunk, so the output grows by whole chunks and includes the one during which
        // the sound ended.
        for (int i = 0; i < maxChunks && SoundInstanceIsPlaying(id); i++)
        {
            std::vector<int16_t> chunk = LeftOf(MixAndUpdate(CHUNK_FRAMES));
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
        return out;
    }
    // A mono Ogg sound in memory decoded in one read.
    static std::vector<int16_t> Decode(DefSoundImportData* pData, int frames)
    {
        std::vector<int16_t> decoded(frames);
        SoundOggReader* pReader = SoundOggReaderNew(nullptr, pData);
        SoundOggReaderRead(pReader, 0, decoded.data(), frames * 2);
        SoundOggReaderFree(pReader);
        return decoded;
    }
    DWORD BufferBytes(DataId id)
    {
        DSBCAPS caps = {};
        // DirectSound wants dwSize filled in before GetCaps and fails the call otherwise.
        caps.dwSize = sizeof(caps);
        EXPECT_EQ(Buffer(id)->GetCaps(&caps), S_OK);
        return caps.dwBufferBytes;
    }
};

TEST(WindowsSoundInterface, VolumeIsHundredthsOfADecibel)
{
    struct Case
    {
        float volume;
        LONG expected;
    };
    // Expected values follow 2000 * log10(volume): 0.5 gives -602.06, kept as -602, and 0.1 gives
    // -2000. Results are held to DirectSound's range of -10000 to 0, so 1e-9, which works out at
    // -18000, ends at -10000 and 2.0 at 0. Zero and negative volumes, which have no logarithm,
    // count as silence.
    const Case cases[] = {
        {0.85f, -141}, {0.5f, -602}, {0.1f, -2000}, {0.0001f, -8000}, {0.0f, -10000},
        {1.0f, 0},     {2.0f, 0},    {-1.0f, -10000}, {1e-9f, -10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(DxSoundVolumeFromFloat(c.volume), c.expected);
    }
}

TEST_F(WindowsSoundInterfaceTest, ExactlyFourSecondsIsNotStreamedAndLongerGetsAFourSecondRing)
{
    struct Case
    {
        const char* path;
        int frames;
        bool streamed;
        DWORD bufferBytes;
    };
    // The limit is inclusive: RING_FRAMES frames still fit one plain buffer, and a single frame
    // more turns on streaming while the buffer stays RING_BYTES long. The short sound's 1000
    // frames of 16-bit mono make 2000 bytes.
    const Case cases[] = {
        {"res/test/four.sound", RING_FRAMES, false, (DWORD)RING_BYTES},
        {"res/test/longer.sound", RING_FRAMES + 1, true, (DWORD)RING_BYTES},
        {"res/test/short.sound", 1000, false, 2000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        DataId id = SoundPlay(MakeSound(c.path, CountingSamples(c.frames)));
        ASSERT_NE(id, DATAID_NULL);
        EXPECT_EQ(Instance(id)->mStreaming, c.streamed);
        EXPECT_EQ(Instance(id)->mBufferSize, c.streamed ? RING_BYTES : 0);
        EXPECT_EQ(BufferBytes(id), c.bufferBytes);
    }
}

TEST_F(WindowsSoundInterfaceTest, StreamedOneShotShorterThanItsRingStopsAtTheEndOfItsData)
{
    std::vector<int16_t> samples = CountingSamples(5 * RATE);
    SoundParams params;
    SoundInitParams(MakeSound("res/test/five.sound", samples), params);
    // Skips two seconds, at RATE frames a second and two bytes a frame. The sound is streamed
    // because of its full five seconds, yet the three that are left don't fill the ring.
    params.mStartPosition = 2 * RATE * 2;
    DataId id = SoundPlayWithParams(params);
    ASSERT_NE(id, DATAID_NULL);
    EXPECT_EQ(Instance(id)->mEndPos, 3 * RATE * 2) << "three seconds of data, then silence";

    std::vector<int16_t> out = PlayOut(id, 100);
    EXPECT_FALSE(SoundInstanceIsPlaying(id));
    EXPECT_EQ(Instance(id), nullptr) << "released once its buffer stopped";
    ASSERT_EQ(out.size(), (size_t)3 * RATE) << "stopped at the first update past the data's end";
    EXPECT_TRUE(std::equal(out.begin(), out.end(), samples.begin() + 2 * RATE));
}

// Unsigned 8-bit samples are silent at 128: the ring behind the data must not play zeros.
TEST_F(WindowsSoundInterfaceTest, SilenceBehindAnEightBitStreamIsSilent)
{
    TestSoundSpec spec;
    spec.mEightBit = true;
    std::vector<int16_t> samples = CountingSamples(2 * RING_FRAMES);
    SoundParams params;
    SoundInitParams(MakeSound("res/test/bytes.sound", samples, spec), params);
    // Eight-bit mono has one byte a frame, so here the frame number is also the byte position.
    // RING_FRAMES - RATE frames are left, less than a ring.
    params.mStartPosition = RING_FRAMES + RATE;
    DataId id = SoundPlayWithParams(params);
    ASSERT_TRUE(Instance(id)->mStreaming);
    // Mixed in one go with no update, so nothing stops the buffer at the data's end and the last
    // 100 frames come from the fill behind it.
    std::vector<int16_t> out = LeftOf(Mix(RING_FRAMES - RATE + 100));
    EXPECT_EQ(out[0], (samples[RING_FRAMES + RATE] & 0x7F) * 256);
    EXPECT_EQ(std::vector<int16_t>(out.end() - 100, out.end()), std::vector<int16_t>(100, 0));
    SoundUpdate();
    EXPECT_FALSE(SoundInstanceIsPlaying(id));
}

TEST_F(WindowsSoundInterfaceTest, LoopingStreamWrapsItsSourceWithinOneRefill)
{
    // Half a second longer than the ring, so the source's end falls inside the ring and not at its
    // edge: one refill has to copy the tail and then go on from the start.
    const int frames = RING_FRAMES + RATE / 2;
    std::vector<int16_t> samples = CountingSamples(frames);
    DataId id = SoundPlayLooping(MakeSound("res/test/loop.sound", samples));
    ASSERT_NE(id, DATAID_NULL);
    ASSERT_TRUE(Instance(id)->mStreaming);

    // 120 chunks are twelve seconds, more than two passes of the 4.5-second source, so the join is
    // heard twice.
    std::vector<int16_t> out = PlayOut(id, 120);
    ASSERT_EQ(out.size(), (size_t)120 * CHUNK_FRAMES);
    int mismatches = 0;
    for (size_t i = 0; i < out.size(); i++)
        mismatches += out[i] != samples[i % frames];
    EXPECT_EQ(mismatches, 0) << "the loop joins without a gap or a repeat";
    EXPECT_TRUE(SoundInstanceIsPlaying(id));
}

// The data ends exactly where the ring wraps: the end is marked at the ring's end, so the
// stop comes as the cursor passes it rather than a refill later.
TEST_F(WindowsSoundInterfaceTest, OneShotOfExactlyTwoRingsStopsWhenItsDataEnds)
{
    std::vector<int16_t> samples = CountingSamples(2 * RING_FRAMES);
    DataId id = SoundPlay(MakeSound("res/test/eight.sound", samples));
    ASSERT_NE(id, DATAID_NULL);
    std::vector<int16_t> out = PlayOut(id, 200);
    EXPECT_FALSE(SoundInstanceIsPlaying(id));
    // An update that noticed the end one chunk late would add CHUNK_FRAMES of silence here.
    ASSERT_EQ(out.size(), samples.size());
    EXPECT_EQ(out, samples);
}

TEST_F(WindowsSoundInterfaceTest, PitchSetsTheBufferFrequency)
{
    struct Case
    {
        float semitones;
        DWORD frequency;
    };
    // The frequency is the sound's rate times 2^(semitones / 12): seven semitones give 22050 *
    // 1.4983 = 33037.7, rounded to 33038. A hundred semitones either way would leave DirectSound's
    // range, so those cases end at its limits.
    const Case cases[] = {
        {0.0f, 22050},  {12.0f, 44100},  {-12.0f, 11025},
        {7.0f, 33038},  {100.0f, DSBFREQUENCY_MAX},  {-100.0f, DSBFREQUENCY_MIN},
    };
    TestSoundSpec spec;
    spec.mRate = 22050;
    XAsset* pSound = MakeSound("res/test/pitch.sound", CountingSamples(100), spec);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.semitones);
        DataId id = SoundPlayWithPitch(pSound, c.semitones);
        ASSERT_NE(id, DATAID_NULL);
        EXPECT_EQ(BufferFrequency(id), c.frequency);
        SoundInstanceStop(id);
        SoundUpdate();
    }
}

TEST_F(WindowsSoundInterfaceTest, LaterPlaysOfAShortSoundDuplicateItsCachedBuffer)
{
    std::vector<int16_t> samples = CountingSamples(1000);
    XAsset* pSound = MakeSound("res/test/cached.sound", samples);
    DataId first = SoundPlay(pSound);
    // Puts the first instance 300 frames in, so the two cursors differ when the second starts from
    // the beginning.
    Mix(300);
    DataId second = SoundPlay(pSound);
    ASSERT_NE(second, DATAID_NULL);
    EXPECT_NE(Buffer(first), Buffer(second));
    // Both instances sound together, so each mixed frame is the sum of their samples: frame 0 is
    // samples[300] + samples[0].
    std::vector<int16_t> out = LeftOf(Mix(10));
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(out[i], samples[300 + i] + samples[i]) << "each copy keeps its own cursor";
}

// The detach (Ctrl+R) drops the cache's share only: the instance playing the cached buffer
// plays on, and the next play builds a new cache.
TEST_F(WindowsSoundInterfaceTest, DetachWhileTheFirstInstancePlaysKeepsItsBuffer)
{
    std::vector<int16_t> samples = CountingSamples(2000);
    XAsset* pSound = MakeSound("res/test/detach.sound", samples);
    DataId id = SoundPlay(pSound);
    std::vector<int16_t> before = LeftOf(Mix(500));
    AssetTypeGetInfo(ASSET_TYPE_SOUND)->detachFunc(pSound, SoundGetDef(pSound));
    // 500 + 1500 frames are exactly the sound's length, so the joined output must equal it with
    // nothing lost at the detach.
    std::vector<int16_t> after = LeftOf(MixAndUpdate(1500));
    before.insert(before.end(), after.begin(), after.end());
    EXPECT_EQ(before, samples);
    // One more frame carries the mix past the data's end, and by the update after it the instance
    // has to be gone.
    MixAndUpdate(1);
    EXPECT_FALSE(SoundInstanceIsPlaying(id));

    DataId again = SoundPlay(pSound);
    ASSERT_NE(again, DATAID_NULL);
    EXPECT_EQ(LeftOf(Mix(3)), std::vector<int16_t>(samples.begin(), samples.begin() + 3));
}

TEST_F(WindowsSoundInterfaceTest, ResumedSoundsStartAtTheirSavedPosition)
{
    struct Case
    {
        const char* path;
        int frames;
        int chunksBeforePause;
    };
    // One sound is played from a whole buffer and one through the ring. Pausing after 3 chunks is
    // 0.3 s in, after 25 chunks 2.5 s in, so the streamed one resumes with less than a ring of
    // data left.
    const Case cases[] = {
        {"res/test/resume-short.sound", RATE, 3},
        {"res/test/resume-streamed.sound", 5 * RATE, 25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::vector<int16_t> samples = CountingSamples(c.frames);
        DataId id = SoundPlay(MakeSound(c.path, samples));
        for (int i = 0; i < c.chunksBeforePause; i++)
            MixAndUpdate(CHUNK_FRAMES);
        int played = c.chunksBeforePause * CHUNK_FRAMES;
        EXPECT_EQ(SoundInstanceGetPosition(id), played * 2);
        SoundParams saved;
        SoundInstancePause(id, &saved);
        EXPECT_EQ(saved.mStartPosition, played * 2);
        // Time passes between pause and resume, and the resumed sound must still start from the
        // saved position rather than from where playing on would have led.
        MixAndUpdate(CHUNK_FRAMES);

        DataId resumed = SoundPlayWithParams(saved);
        ASSERT_NE(resumed, DATAID_NULL);
        EXPECT_EQ(SoundInstanceGetPosition(resumed), played * 2);
        std::vector<int16_t> out = LeftOf(Mix(100));
        EXPECT_TRUE(std::equal(out.begin(), out.end(), samples.begin() + played));
        SoundInstanceStop(resumed);
        SoundUpdate();
    }
}

TEST_F(WindowsSoundInterfaceTest, StartInsideAFrameStartsAtThatFrame)
{
    struct Case
    {
        const char* path;
        int frames;
    };
    const Case cases[] = {{"res/test/odd-short.sound", 1000}, {"res/test/odd-streamed.sound", RING_FRAMES + 1000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::vector<int16_t> samples = CountingSamples(c.frames);
        SoundParams params;
        SoundInitParams(MakeSound(c.path, samples), params);
        // Byte 201 is the second byte of frame 100 (bytes 200 and 201). The start is rounded down
        // to 200; from an odd byte each 16-bit sample would be put together from halves of two
        // neighbours.
        params.mStartPosition = 201;
        DataId id = SoundPlayWithParams(params);
        EXPECT_EQ(SoundInstanceGetPosition(id), 200);
        EXPECT_EQ(LeftOf(Mix(2)), std::vector<int16_t>(samples.begin() + 100, samples.begin() + 102));
        SoundInstanceStop(id);
        SoundUpdate();
    }
}

TEST_F(WindowsSoundInterfaceTest, OggSoundsPlayTheirDecodedSamples)
{
    struct Case
    {
        const char* path;
        int frames;
        bool streamed;
    };
    const Case cases[] = {
        {"res/test/ogg-short.sound", RATE / 2, false},
        {"res/test/ogg-long.sound", 5 * RATE, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        TestSoundSpec spec;
        spec.mOgg = true;
        XAsset* pSound = MakeSound(c.path, CountingSamples(c.frames), spec);
        DefSoundImportData* pData = SoundGetDef(pSound)->pSoundImportData;
        ASSERT_EQ(pData->soundStorageFormat, SOUND_STORAGE_OGG);
        // Vorbis is lossy, so the reference is the decoded stream and not the counting samples it
        // was encoded from.
        std::vector<int16_t> decoded = Decode(pData, c.frames);

        DataId id = SoundPlay(pSound);
        ASSERT_NE(id, DATAID_NULL);
        EXPECT_EQ(Instance(id)->mStreaming, c.streamed);
        std::vector<int16_t> out = PlayOut(id, 100);
        ASSERT_GE(out.size(), decoded.size());
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), out.begin()));
    }
}

// A looping Ogg sound whose first audio page and last page fail their check sums: the decoder skips
// them, so its stream claims other positions than its packets give, and vorbisfile, once asked for
// one the packets do not hold, fails every later seek. The loop's start is still heard, pass after pass.
TEST_F(WindowsSoundInterfaceTest, ALoopingOggWithSkippedPagesIsHeardAgainAfterItsFirstPass)
{
    TestSoundSpec spec;
    spec.mOgg = true;
    XAsset* pSound = MakeSound("res/test/ogg-skipped-pages.sound", CountingSamples(8 * RATE), spec);
    DefSoundImportData* pData = SoundGetDef(pSound)->pSoundImportData;
    std::string bytes((const char*)pData->bits, (size_t)pData->bitsCount);
    std::vector<size_t> pages = OggPageStarts(bytes);
    // Room for the header pages, the two pages to be damaged and at least one intact audio page
    // between them.
    ASSERT_GE(pages.size(), 5u);
    bytes = OggPageDamaged(OggPageDamaged(bytes, pages[2]), pages.back());
    // Written back over the same storage, so the damaged data must not be longer than what was
    // there.
    memcpy(pData->bits, bytes.data(), bytes.size());
    ASSERT_TRUE(SoundOggGetInfo(*pData));
    const int frames = pData->decodedSize / 2;
    std::vector<int16_t> pass = Decode(pData, frames);

    DataId id = SoundPlayLooping(pSound);
    ASSERT_TRUE(Instance(id)->mStreaming);
    std::vector<int16_t> out = PlayOut(id, 3 * frames / CHUNK_FRAMES);
    ASSERT_GE(out.size(), pass.size() * 2);
    for (int passes = 0; passes < 2; passes++)
    {
        SCOPED_TRACE(passes == 0 ? "the first pass" : "the second pass");
        EXPECT_TRUE(std::equal(pass.begin(), pass.end(), out.begin() + passes * frames));
    }
}

// The samples stay in the file: every read goes through the catalog's hardware-buffer read.
TEST_F(WindowsSoundInterfaceTest, SoundsFromAPackFileReadTheirSamplesFromIt)
{
    struct Case
    {
        const char* path;
        int frames;
        bool ogg;
    };
    const Case cases[] = {
        {"res/test/packed-short.sound", RATE / 2, false},
        {"res/test/packed-long.sound", RING_FRAMES + RATE, false},
        {"res/test/packed-ogg.sound", RING_FRAMES + RATE, true},
    };
    ScratchFolder folder("sound-pack");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        TestSoundSpec spec;
        spec.mOgg = c.ogg;
        std::vector<int16_t> samples = CountingSamples(c.frames);
        XAsset* pSound = MakeSound(c.path, samples, spec);
        // Decoded before the pack is written and the asset reset, while the sound's data is still
        // in memory.
        std::vector<int16_t> expected = c.ogg ? Decode(SoundGetDef(pSound)->pSoundImportData, c.frames) : samples;
        XList<XAsset*> assets;
        assets.AddTail(pSound);
        std::string packPath = folder.File("sounds.xpack");
        ASSERT_TRUE(DefBinWritePack(assets, packPath.c_str()));
        // The reset comes between writing the pack and registering it: the pack is written from
        // the asset in memory, and registering then places the same asset in the file.
        AssetCatalogResetAsset(pSound);
        ASSERT_TRUE(DefBinRegisterPackAssets(packPath.c_str()));
        ASSERT_EQ(pSound->assetLocation, ASSET_LOCATION_PACK);
        EXPECT_GT(pSound->sizeWithoutHWBuffers, 0u) << "the samples are left out of the loaded blob";

        DataId id = SoundPlay(pSound);
        ASSERT_NE(id, DATAID_NULL);
        std::vector<int16_t> out = PlayOut(id, 100);
        ASSERT_EQ(out.size(), expected.size());
        EXPECT_EQ(out, expected);
    }
}

TEST_F(WindowsSoundInterfaceTest, UnplayableSoundsAreRefusedWithAMessage)
{
    XAsset* pPlain = MakeSound("res/test/plain.sound", CountingSamples(100));
    // Played once, so the start positions below meet its cached buffer.
    SoundInstanceStop(SoundPlay(pPlain));
    // Lets the stopped instance go, since the loop below expects no instance in use.
    SoundUpdate();
    XAsset* pWave = MakeSound("res/test/wave.sound", CountingSamples(100));
    SoundGetDef(pWave)->pSoundImportData->soundStorageFormat = SOUND_STORAGE_WAV;
    // One 16-bit frame is 2 bytes, below DirectSound's minimum buffer size of 4.
    XAsset* pShort = MakeSound("res/test/tiny.sound", CountingSamples(1));
    XAsset* pNoData = MakeSound("res/test/nodata.sound", {});
    XAsset* pLying = MakeSound("res/test/lying.sound", CountingSamples(100));
    // The 100 frames are 200 bytes, so this claims twice what is stored.
    SoundGetDef(pLying)->pSoundImportData->decodedSize = 400;

    struct Case
    {
        const char* label;
        XAsset* pSound;
        int startPosition;
        const char* message;
    };
    // The plain sound holds 200 bytes, so position 200 is the first one past its data.
    const Case cases[] = {
        {"start at the end", pPlain, 200, "sound play position is passed end of data"},
        {"negative start", pPlain, -2, "sound play position is passed end of data"},
        {"stored as wave", pWave, 0, "sound data can't be played: res/test/wave.sound"},
        {"below the smallest buffer", pShort, 0, "sound data can't be played: res/test/tiny.sound"},
        {"more decoded than stored", pLying, 0, "sound data can't be played: res/test/lying.sound"},
        {"no samples", pNoData, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SoundParams params;
        SoundInitParams(c.pSound, params);
        params.mStartPosition = c.startPosition;
        DebugOutputCapture capture;
        EXPECT_EQ(SoundPlayWithParams(params), DATAID_NULL);
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << capture.Text();
        EXPECT_EQ(SoundGetAppData()->mInstances.mUsedCount, 0);
    }
}

// The fixture's interface holds the one manual device, so a second finds none.
TEST_F(WindowsSoundInterfaceTest, WithoutADeviceEveryPlayIsRefused)
{
    XAsset* pSound = MakeSound("res/test/silent.sound", CountingSamples(100));
    // Called directly instead of through SoundPlay, which would reach the fixture's interface.
    WindowsSoundInterface deviceless;
    deviceless.SoundInterfaceInitForApp();
    DebugOutputCapture capture;
    deviceless.SoundInterfaceAttach();
    EXPECT_NE(capture.Text().find("No sound device"), std::string::npos);
    // Zeroed, so mBuffer starts null and the check after the refused play shows that none was
    // made.
    SoundInstance instance = {};
    instance.mPlayedSound = pSound;
    instance.mSound = pSound;
    EXPECT_FALSE(deviceless.SoundInterfacePlay(instance, 1.0f, 0.5f, 1.0f, false, 0));
    EXPECT_EQ(instance.mBuffer, nullptr);
    deviceless.SoundInterfaceDisposeForApp();
}

} // namespace
