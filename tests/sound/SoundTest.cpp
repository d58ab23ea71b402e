/*
 * Plays memory-built sounds through the front end and checks the outcome at up to three depths:
 * the SoundInstance, the DirectSound buffer behind it, and the mixed samples. Time moves by
 * explicit steps of 10 ms and sound by explicitly mixed frames, so the expected volumes and
 * positions are exact numbers. Fades, focus changes and the release of halted instances take
 * effect in SoundUpdate, which is why tests advance the clock first, then update, then look. The
 * random choice of permutation and pitch is either checked statistically or captured in
 * SoundParams and compared.
 */
#include "sound/Sound.h"

#include "SoundFixture.h"

#include "Windows/WindowsSoundInterface.h"

#include "app/App.h"
#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/SoundSchema.h"
#include "sound/SoundInterface.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

class SoundTest : public SoundFixture
{
protected:
    XAsset* MakeShortSound(const char* path, TestSoundSpec spec = {})
    {
        // As many frames as the mixer plays in one second, so the sound doesn't run out by itself
        // during a test that mixes little or nothing.
        return MakeSound(path, CountingSamples(SOUND_MIXER_RATE), spec);
    }
};

TEST_F(SoundTest, StartsWithBothClassesAt085AndFullFocus)
{
    const SoundAppData* pData = SoundGetAppData();
    EXPECT_EQ(mStartEffectsVolume, 0.85f);
    EXPECT_EQ(mStartMusicVolume, 0.85f);
    // Puts the start-up volumes in force for the play below; the other tests expect class volumes
    // of 1 unless they set their own.
    SoundSetVolumes(SOUND_CLASS_VOLUME, SOUND_CLASS_VOLUME);
    EXPECT_EQ(pData->mInstances.mMaxSize, SOUND_MAX_INSTANCES);
    EXPECT_STREQ(pData->mInstances.mpName, "SoundInstances");
    EXPECT_EQ(pData->mFocusVolume, 1.0f);
    DataId id = SoundPlay(MakeShortSound("res/test/class.sound"));
    // DirectSound volumes are hundredths of a decibel: 2000 * log10(0.85) is -141.2, stored as
    // -141.
    EXPECT_EQ(BufferVolume(id), -141);
}

TEST_F(SoundTest, VolumeMultipliesClassSoundsAndPermutation)
{
    TestSoundSpec quiet;
    quiet.mVolume = 0.5f;
    XAsset* pPermutation = MakeShortSound("res/test/quiet.sound", quiet);
    TestSoundSpec requested;
    requested.mVolume = 0.5f;
    requested.mPermutations = {pPermutation};
    XAsset* pSound = MakeSound("res/test/requested.sound", {}, requested);
    SoundSetVolumes(0.4f, 1.0f);

    DataId effect = SoundPlay(pSound);
    // Class 0.4 * requested sound 0.5 * chosen permutation 0.5 = 0.1, which is -20 dB or -2000 on
    // the buffer. As music the same sound takes the other class volume, 1.0, and ends at 0.25.
    EXPECT_FLOAT_EQ(Instance(effect)->mVolume, 0.1f);
    EXPECT_EQ(BufferVolume(effect), -2000);
    DataId music = SoundPlayMusic(pSound, false);
    EXPECT_FLOAT_EQ(Instance(music)->mVolume, 0.25f);
    EXPECT_EQ(Instance(music)->mMusic, 1);
}

TEST_F(SoundTest, LimitsRefusePlaysSilently)
{
    struct Case
    {
        const char* label;
        int maxSimultaneous;
        int minOverlapMs;
        int plays;
        int stepsBetween;     // 10 ms each
        int started;
    };
    // The overlap bound is inclusive: 5 steps make 50 ms and the second play starts, while 4 steps
    // make 40 ms and it is refused. A maximum of 0 means no limit, not no plays.
    const Case cases[] = {
        {"three at once, the fourth refused", 3, 0, 4, 0, 3},
        {"no limit below 1", 0, 0, 6, 0, 6},
        {"overlap refuses in the same step", 0, 50, 2, 0, 1},
        {"overlap allows 50 ms later", 0, 50, 2, 5, 2},
        {"overlap refuses 40 ms later", 0, 50, 2, 4, 1},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestSoundSpec spec;
        spec.mMaxSimultaneous = c.maxSimultaneous;
        spec.mMinOverlapMs = c.minOverlapMs;
        // Each case gets a path of its own, so it never meets the asset or the limits of an
        // earlier one.
        std::string path = "res/test/limit" + std::to_string(number++) + ".sound";
        XAsset* pSound = MakeShortSound(path.c_str(), spec);
        DebugOutputCapture capture;
        int started = 0;
        for (int i = 0; i < c.plays; i++)
        {
            started += SoundPlay(pSound) != DATAID_NULL;
            TestAppRunSteps(c.stepsBetween);
        }
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(capture.Text(), "") << "a limit refuses silently";
        // Stopping halts the instances and the update releases them, so the next case begins with
        // none.
        SoundStop(pSound);
        SoundUpdate();
    }
}

TEST_F(SoundTest, OverlapAlsoRefusesAnotherSoundPlayingTheSamePermutation)
{
    TestSoundSpec shared;
    shared.mMinOverlapMs = 50;
    XAsset* pShared = MakeShortSound("res/test/shared.sound", shared);
    TestSoundSpec wrapper;
    wrapper.mMinOverlapMs = 50;
    wrapper.mPermutations = {pShared};
    XAsset* pWrapper = MakeSound("res/test/wrapper.sound", {}, wrapper);
    EXPECT_NE(SoundPlay(pShared), DATAID_NULL);
    // The wrapper has no samples and must pick the shared sound, which started at this same
    // moment. The overlap test therefore has to look at the sound actually played, not only at the
    // one requested.
    EXPECT_EQ(SoundPlay(pWrapper), DATAID_NULL);
}

TEST_F(SoundTest, HaltedInstancesNoLongerCountAgainstTheLimit)
{
    TestSoundSpec spec;
    spec.mMaxSimultaneous = 1;
    XAsset* pSound = MakeShortSound("res/test/single.sound", spec);
    DataId first = SoundPlay(pSound);
    EXPECT_EQ(SoundPlay(pSound), DATAID_NULL);
    // No update runs between this stop and the next play, so the place under the limit must come
    // free with the halt itself, not with the later release.
    SoundInstanceStop(first);
    EXPECT_NE(SoundPlay(pSound), DATAID_NULL);
}

TEST_F(SoundTest, TheThirtyThirdPlayIsRefusedWithAMessage)
{
    XAsset* pSound = MakeShortSound("res/test/crowd.sound");
    for (int i = 0; i < SOUND_MAX_INSTANCES; i++)
        ASSERT_NE(SoundPlay(pSound), DATAID_NULL);
    DebugOutputCapture capture;
    EXPECT_EQ(SoundPlay(pSound), DATAID_NULL);
    // Unlike a sound's own limits, which refuse without a word, a full instance pool is reported
    // with the path of the sound that was dropped.
    EXPECT_EQ(capture.Text(), "Too many sounds, not playing res/test/crowd.sound\n");
}

TEST_F(SoundTest, LosingFocusFadesToSilenceIn25FramesAndBackWithoutStopping)
{
    DataId id = SoundPlayLooping(MakeShortSound("res/test/focus.sound"));
    AppSetActive(false);
    SoundUpdate();
    // Each update without focus takes off 1/25, so the first leaves 0.96. The loop below starts at
    // 1 because this update already counts as the first of the 25.
    EXPECT_FLOAT_EQ(Instance(id)->mVolume, 0.96f);
    for (int frame = 1; frame < 25; frame++)
        SoundUpdate();
    EXPECT_EQ(Instance(id)->mVolume, 0.0f);
    EXPECT_EQ(BufferVolume(id), DSBVOLUME_MIN);
    // Silent is not stopped: the instance must survive at volume 0, or the sound could not return
    // with the focus.
    EXPECT_TRUE(SoundInstanceIsPlaying(id));
    EXPECT_EQ(LeftOf(Mix(4)), std::vector<int16_t>(4, 0));

    AppSetActive(true);
    for (int frame = 0; frame < 24; frame++)
        SoundUpdate();
    // After 24 updates the volume is about 0.96. The 25th must land on exactly 1, as the
    // comparisons below allow no rounding remainder from adding up the steps.
    EXPECT_LT(Instance(id)->mVolume, 1.0f);
    SoundUpdate();
    EXPECT_EQ(Instance(id)->mVolume, 1.0f);
    EXPECT_EQ(BufferVolume(id), DSBVOLUME_MAX);
    EXPECT_TRUE(SoundInstanceIsPlaying(id));
}

TEST_F(SoundTest, PauseAndResumeKeepPermutationPitchLoopAndClass)
{
    TestSoundSpec variant;
    variant.mRate = 22050;
    XAsset* pVariants[] = {MakeShortSound("res/test/variant-a.sound", variant),
                           MakeShortSound("res/test/variant-b.sound", variant)};
    TestSoundSpec spec;
    spec.mPitchRange = 3.0f;
    spec.mPermutations = {pVariants[0], pVariants[1]};
    XAsset* pSound = MakeSound("res/test/paused.sound", {}, spec);

    DataId id = SoundPlayMusic(pSound, true);
    ASSERT_NE(id, DATAID_NULL);
    // Copied by value, since the instance is halted by the pause and its slot can't be relied on
    // afterwards.
    SoundInstance before = *Instance(id);
    DWORD frequency = BufferFrequency(id);
    // The buffer runs at the sample's own rate times SOUND_SEMITONE to the power of the pitch; a
    // pitch of 0 would give 22050 unchanged.
    EXPECT_EQ(frequency, (DWORD)lroundf(22050.0f * powf(SOUND_SEMITONE, before.mPitch)));
    // Moves the play position off the start, so that the saved position has something to prove.
    MixAndUpdate(1000);

    SoundParams saved;
    SoundInstancePause(id, &saved);
    EXPECT_FALSE(SoundInstanceIsPlaying(id));
    EXPECT_EQ(saved.mPlayedSound, before.mPlayedSound);
    EXPECT_EQ(saved.mSound, pSound);
    EXPECT_EQ(saved.mPitch, before.mPitch);
    EXPECT_EQ(saved.mLoop, 1);
    EXPECT_EQ(saved.mMusic, 1);
    EXPECT_GT(saved.mStartPosition, 0);

    // The saved parameters already name the permutation and the pitch. Resuming must use them as
    // they are: a fresh pick could change the variant or the frequency in mid-sound.
    DataId resumed = SoundPlayWithParams(saved);
    ASSERT_NE(resumed, DATAID_NULL);
    EXPECT_EQ(SoundInstanceGetAsset(resumed), before.mPlayedSound);
    EXPECT_EQ(SoundInstanceGetPosition(resumed), saved.mStartPosition);
    EXPECT_EQ(BufferFrequency(resumed), frequency);
    EXPECT_TRUE(SoundInstanceIsLooping(resumed));
    EXPECT_EQ(Instance(resumed)->mMusic, 1);
}

TEST_F(SoundTest, FadeStartedAtGameTimeZeroStillEnds)
{
    // The point of the test: a start time of 0 is a valid one and must not be taken for "no fade".
    // At 50 of 100 ms the volume is halved; at 100 ms the update halts the instance, and it takes
    // one more update to release it.
    ASSERT_EQ(GameGetTotalTime(), 0);
    DataId id = SoundPlayMusic(MakeShortSound("res/test/music.sound"), true);
    SoundInstanceFadeOut(id, 100);
    TestAppRunSteps(5);
    SoundUpdate();
    EXPECT_TRUE(SoundInstanceIsPlaying(id));
    EXPECT_FLOAT_EQ(Instance(id)->mVolume, 0.5f);
    TestAppRunSteps(5);
    SoundUpdate();
    EXPECT_FALSE(SoundInstanceIsPlaying(id)) << "halted once the fade is over";
    SoundUpdate();
    EXPECT_EQ(Instance(id), nullptr) << "released by the next update";
}

TEST_F(SoundTest, FadeLowersTheVolumeLinearly)
{
    XAsset* pSound = MakeShortSound("res/test/fade.sound");
    TestAppRunSteps(3);
    DataId id = SoundPlayLooping(pSound);
    SoundFadeOut(pSound, 200);
    // 200 ms fall in steps of 50, each costing a quarter. The list stops at 150 ms because the
    // instance would be halted at 200, leaving no volume to check.
    const float expected[] = {0.75f, 0.5f, 0.25f};
    for (float volume : expected)
    {
        TestAppRunSteps(5);
        SoundUpdate();
        EXPECT_FLOAT_EQ(Instance(id)->mVolume, volume);
        EXPECT_EQ(BufferVolume(id), DxSoundVolumeFromFloat(volume));
    }
}

TEST_F(SoundTest, GoneIdsAreIgnored)
{
    XAsset* pSound = MakeShortSound("res/test/gone.sound");
    DataId id = SoundPlay(pSound);
    SoundInstanceStop(id);
    SoundUpdate();
    ASSERT_EQ(Instance(id), nullptr);

    SoundInstanceStop(id);
    SoundInstanceFadeOut(id, 100);
    SoundParams params;
    // Filled in beforehand, so the checks show that pausing a gone id clears the request instead
    // of leaving an old one that could be resumed by mistake.
    params.mSound = pSound;
    params.mStartPosition = 7;
    SoundInstancePause(id, &params);
    EXPECT_EQ(params.mSound, nullptr);
    EXPECT_EQ(params.mStartPosition, 0);
    SoundInstancePause(id, nullptr);
    EXPECT_FALSE(SoundInstanceIsPlaying(id));
    EXPECT_EQ(SoundInstanceGetAsset(id), nullptr);
    EXPECT_EQ(SoundInstanceGetPosition(id), 0);
    EXPECT_FALSE(SoundInstanceIsLooping(id));
    EXPECT_FALSE(SoundInstanceIsPlaying(DATAID_NULL));
}

TEST_F(SoundTest, PermutationsArePickedWithEqualChance)
{
    XAsset* pA = MakeShortSound("res/test/pick-a.sound");
    XAsset* pB = MakeShortSound("res/test/pick-b.sound");
    TestSoundSpec withOwn;
    withOwn.mPermutations = {pA, pB};
    XAsset* pOwn = MakeShortSound("res/test/pick-own.sound", withOwn);
    TestSoundSpec withoutOwn;
    withoutOwn.mPermutations = {pA, pB};
    XAsset* pOnly = MakeSound("res/test/pick-only.sound", {}, withoutOwn);

    std::map<XAsset*, int> ownPicks, onlyPicks;
    for (int i = 0; i < 3000; i++)
    {
        SoundParams params;
        SoundInitParams(pOwn, params);
        ownPicks[params.mPlayedSound]++;
        SoundInitParams(pOnly, params);
        onlyPicks[params.mPlayedSound]++;
    }
    for (XAsset* pSound : {pOwn, pA, pB})
        EXPECT_NEAR(ownPicks[pSound], 1000, 100);
    EXPECT_EQ(onlyPicks.count(pOnly), 0u) << "a sound without samples never plays itself";
    EXPECT_NEAR(onlyPicks[pA], 1500, 120);
}

TEST_F(SoundTest, PickListTakesAtMost32Entries)
{
    XAsset* pTarget = MakeShortSound("res/test/many-target.sound");
    TestSoundSpec spec;
    spec.mPermutations = std::vector<XAsset*>(40, pTarget);
    // With its own samples the sound has 41 candidates for a list of 32. The empty entry must be
    // passed over, as a pick of null would fail the check in the loop.
    spec.mPermutations[3] = nullptr;
    XAsset* pMany = MakeShortSound("res/test/many.sound", spec);
    DebugOutputCapture capture;
    for (int i = 0; i < 50; i++)
    {
        SoundParams params;
        SoundInitParams(pMany, params);
        EXPECT_TRUE(params.mPlayedSound == pMany || params.mPlayedSound == pTarget);
    }
    EXPECT_NE(capture.Text().find("sound res/test/many.sound: permutations left out of the pick"), std::string::npos);
}

TEST_F(SoundTest, NoPitchRangeMeansAPitchFactorOfExactlyOne)
{
    XAsset* pSound = MakeShortSound("res/test/steady.sound");
    for (int i = 0; i < 5; i++)
    {
        SoundParams params;
        SoundInitParams(pSound, params);
        EXPECT_EQ(params.mPitch, 0.0f);
        EXPECT_EQ(params.mStartPosition, 0);
        EXPECT_EQ(params.mLoop, 0);
        EXPECT_EQ(params.mMusic, 0);
    }
    DataId id = SoundPlay(pSound);
    EXPECT_EQ(BufferFrequency(id), (DWORD)SOUND_MIXER_RATE);
}

TEST_F(SoundTest, StopAndQueriesMatchTheRequestedOrThePlayedSound)
{
    XAsset* pInner = MakeShortSound("res/test/inner.sound");
    TestSoundSpec spec;
    spec.mPermutations = {pInner};
    XAsset* pOuter = MakeSound("res/test/outer.sound", {}, spec);
    DataId viaOuter = SoundPlay(pOuter);
    DataId direct = SoundPlay(pInner);
    EXPECT_TRUE(SoundIsPlaying(pOuter));
    // viaOuter plays pInner's samples but was requested as pOuter, so it matches here. The direct
    // play has pInner as both its requested and its played sound and must go on.
    SoundStop(pOuter);
    EXPECT_FALSE(SoundInstanceIsPlaying(viaOuter));
    EXPECT_TRUE(SoundInstanceIsPlaying(direct));
    EXPECT_FALSE(SoundIsPlaying(pOuter));
    SoundStop(pInner);
    EXPECT_FALSE(SoundIsPlaying(pInner));
}

TEST_F(SoundTest, PausingASoundHoldsOneRequest)
{
    XAsset* pSound = MakeShortSound("res/test/pause-one.sound");
    SoundPlay(pSound);
    SoundParams params;
    SoundPause(pSound, &params);
    EXPECT_EQ(params.mSound, pSound);
    EXPECT_FALSE(SoundIsPlaying(pSound));
    SoundUpdate();

    SoundPlay(pSound);
    SoundPlay(pSound);
    // A SoundParams holds one request, so two playing instances can't both be saved and the call
    // asserts. With a null pointer nothing is saved, and any number may be halted.
    EXPECT_XASSERT(SoundPause(pSound, &params), "");
    SoundPause(pSound, nullptr);
    EXPECT_FALSE(SoundIsPlaying(pSound));
}

TEST_F(SoundTest, EndOfGameFreesEveryInstance)
{
    XAsset* pSound = MakeShortSound("res/test/end.sound");
    SoundPlayLooping(pSound);
    SoundPlay(pSound);
    SoundDisposeForGame();
    // Both the looping and the one-shot instance must be gone from the array, and the mix below
    // shows that their buffers fell silent too.
    EXPECT_EQ(SoundGetAppData()->mInstances.mUsedCount, 0);
    EXPECT_EQ(LeftOf(Mix(2)), std::vector<int16_t>(2, 0));
}

TEST_F(SoundTest, OneShotIsReleasedWhenItsBufferEnds)
{
    std::vector<int16_t> samples = CountingSamples(500);
    DataId id = SoundPlay(MakeSound("res/test/once.sound", samples));
    // At the mixer's rate and full volume the samples pass through unchanged, so 499 frames give
    // the values 1 to 499. The sound still has one frame left; mixing it ends the buffer, and the
    // update in the same call releases the instance.
    EXPECT_EQ(LeftOf(MixAndUpdate(499)), std::vector<int16_t>(samples.begin(), samples.end() - 1));
    EXPECT_TRUE(SoundInstanceIsPlaying(id));
    MixAndUpdate(1);
    EXPECT_EQ(Instance(id), nullptr);
}

// Runs without the fixture, because it needs gSoundInterface to be null, before any start-up.
TEST(SoundLifeCycle, StartUpNeedsTheBackEnd)
{
    EXPECT_XASSERT(SoundInitForApp(), "gSoundInterface");
    // Ownership passes to the front end: SoundDisposeForApp deletes the object and clears the
    // pointer, so the test must not delete it.
    gSoundInterface = new SoundInterface();
    SoundDisposeForApp();
    EXPECT_EQ(gSoundInterface, nullptr) << "the front end deletes the back end";
}

} // namespace
