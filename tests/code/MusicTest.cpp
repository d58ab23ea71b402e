/*
 * Tests which music track plays after requests to play, pause, resume and stop in the fade, cut
 * and deferred modes. Seven short generated tones take the place of the real tracks, and the mixer
 * is run by hand, so sound advances only when a test calls Play. Play mixes, moves the game clock,
 * then updates sound and music in that order, and Playing and Instances read the result from the
 * sound instances. A deferred track starts from MusicUpdate, so such tests need a step before it
 * can be heard.
 */
#include "code/Music.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "DirectSound.h"
#include "Windows/WindowsSoundInterface.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/SoundSchema.h"
#include "sound/Sound.h"
#include "sound/SoundInterface.h"

#include "support/AssertCapture.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int TONE_FRAMES = SOUND_MIXER_RATE / 10;   // a tenth of a second each

// Each track a short sine tone of its own pitch.
DefHeader* ToneSound(float hertz)
{
    // The sound gets its samples directly as uncompressed PCM, so no file has to be loaded or
    // decoded.
    DefHeader* pHeader = DefHeaderNew(gpSoundDefMap);
    Sound* pSound = (Sound*)pHeader->pDefinition;
    pSound->volume = 1.0f;
    DefSoundImportData* pData = (DefSoundImportData*)XMallocZero(sizeof(DefSoundImportData));
    pData->sampleRate = SOUND_MIXER_RATE;
    pData->numChannels = 1;
    pData->bitsPerSample = 16;
    pData->soundStorageFormat = SOUND_STORAGE_PCM;
    // A frame is one 16-bit mono sample, hence two bytes each. Both sizes are equal because PCM is
    // stored as it is played.
    pData->decodedSize = pData->bitsCount = TONE_FRAMES * 2;
    // The peak of 8000 out of 32767 leaves room for an old and a new track to sound together in a
    // fade without clipping.
    int16_t* pSamples = (int16_t*)XMallocZero(pData->bitsCount);
    for (int i = 0; i < TONE_FRAMES; i++)
        pSamples[i] = (int16_t)(8000.0f * sinf(2.0f * 3.14159265f * hertz * (float)i / SOUND_MIXER_RATE));
    pData->bits = (uint8_t*)pSamples;
    pSound->pSoundImportData = pData;
    return pHeader;
}

class MusicTest : public GameFixture
{
protected:
    // Manual sound must be switched on before the interface is created, so the sound layer is
    // taken down and built up again after the base set-up.
    void SetUp() override
    {
        GameFixture::SetUp();
        SoundDisposeForApp();
        PlatformSetManualSound(true);
        SoundInterfaceCreate();
        SoundInitForApp();
        gSoundInterface->SoundInterfaceAttach();
        XAsset** tracks[] = {&gSnd_music_abandoned_village_short, &gSnd_music_bard_in_the_valley,
                             &gSnd_music_fantasy_victory, &gSnd_music_hunt__fight_and_flee,
                             &gSnd_music_in_the_halls_of_the_dead_short, &gSnd_music_kings_market_at_noon,
                             &gSnd_music_victory_and_peace_short};
        float hertz = 220.0f;
        for (XAsset** ppTrack : tracks)
        {
            // Registers the tone under the track's own asset path, so the music code finds it
            // through the usual handle.
            AssetCatalogNewAsset((*ppTrack)->assetPath.CStr(), ASSET_TYPE_SOUND, ToneSound(hertz));
            // Gives each track its own pitch: 220, 275, 343.75 Hz and so on.
            hertz *= 1.25f;
        }
    }

    // The base class cleans up while manual mode is still on; switching it off last keeps it from
    // carrying over to later tests.
    void TearDown() override
    {
        GameFixture::TearDown();
        PlatformSetManualSound(false);
    }

    // Plays the frames through the mixer with the game's clock, then the front end's frame
    // update and a game step.
    void Play(int frames)
    {
        // The mixer writes stereo, two samples for each frame.
        std::vector<int16_t> out((size_t)frames * 2);
        PlatformMixManualSound(out.data(), frames);
        // Whole milliseconds only: a tone's length adds 100, while Play(1) mixes a frame but
        // leaves the clock where it is.
        mGameData.mTotalTimeMs += frames * 1000 / SOUND_MIXER_RATE;
        SoundUpdate();
        // Comes last so that it sees a track which ended in this mix and can start the queued one
        // in the same step.
        MusicUpdate();
    }

    // The music playing now, by asset; several when a fade overlaps.
    std::vector<XAsset*> Playing()
    {
        std::vector<XAsset*> playing;
        SoundInstance* pInstance = nullptr;
        while (IterateNext(&SoundGetAppData()->mInstances, &pInstance))
        {
            // Paused and fading instances are left out, so after a cross-fade just the new track
            // is listed.
            if (pInstance->mPlaying && pInstance->mMusic && !pInstance->mFading)
                playing.push_back(pInstance->mSound);
        }
        return playing;
    }

    // Counts fading instances too, which Playing skips, so the two together show whether an old
    // track is still sounding.
    int Instances() { return SoundGetAppData()->mInstances.mUsedCount; }
};

using Tracks = std::vector<XAsset*>;

// A request for the track already playing must neither restart it nor touch the queue, whichever
// mode it comes with.
TEST_F(MusicTest, ThePlayingTrackRequestedAgainChangesNothing)
{
    MusicPlay(gSnd_music_kings_market_at_noon, true, MUSIC_MODE_FADE);
    // The first track loops, so this one waits in the queue until the cut further down.
    MusicPlay(gSnd_music_bard_in_the_valley, true, MUSIC_MODE_DEFERRED);
    Play(1000);
    for (int mode : {MUSIC_MODE_FADE, MUSIC_MODE_CUT, MUSIC_MODE_DEFERRED})
    {
        SCOPED_TRACE(mode);
        MusicPlay(gSnd_music_kings_market_at_noon, true, mode);
        EXPECT_EQ(Playing(), Tracks{gSnd_music_kings_market_at_noon});
        EXPECT_EQ(Instances(), 1) << "not restarted";
    }
    SoundInstance* pInstance = nullptr;
    IterateNext(&SoundGetAppData()->mInstances, &pInstance);
    EXPECT_GT(SoundInstanceGetPosition(DataArrayGetId(pInstance)), 0) << "played on from where it was";
    // The cut ends the loop, and the music update inside the following Play starts the queued
    // track.
    MusicStop(MUSIC_MODE_CUT);
    Play(10);
    EXPECT_EQ(Playing(), Tracks{gSnd_music_bard_in_the_valley}) << "the queued track kept its place";
}

TEST_F(MusicTest, PauseThenPlayOfTheSameTrackResumesAtThePosition)
{
    MusicPlay(gSnd_music_hunt__fight_and_flee, true, MUSIC_MODE_FADE);
    Play(2000);
    SoundInstance* pInstance = nullptr;
    IterateNext(&SoundGetAppData()->mInstances, &pInstance);
    // Remembered to prove that the ten frames mixed during the pause do not move the track on and
    // that it resumes from here, not from the start.
    int position = SoundInstanceGetPosition(DataArrayGetId(pInstance));
    ASSERT_GT(position, 0);
    MusicPause();
    Play(10);
    EXPECT_TRUE(Playing().empty());
    MusicPlay(gSnd_music_hunt__fight_and_flee, true, MUSIC_MODE_FADE);
    ASSERT_EQ(Playing(), Tracks{gSnd_music_hunt__fight_and_flee});
    pInstance = nullptr;
    // Skips instances that are not playing, so the position is read from the resumed one.
    while (IterateNext(&SoundGetAppData()->mInstances, &pInstance) && !pInstance->mPlaying)
    {
    }
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(SoundInstanceGetPosition(DataArrayGetId(pInstance)), position);
    EXPECT_TRUE(pInstance->mLoop);
}

// Starting a different track replaces the paused one for good, so the later MusicResume must
// change nothing.
TEST_F(MusicTest, AnotherTrackForgetsThePausedOneAndStartsAtOnce)
{
    for (int mode : {MUSIC_MODE_FADE, MUSIC_MODE_CUT})
    {
        SCOPED_TRACE(mode);
        MusicPlay(gSnd_music_hunt__fight_and_flee, true, MUSIC_MODE_FADE);
        Play(500);
        MusicPause();
        MusicPlay(gSnd_music_in_the_halls_of_the_dead_short, false, mode);
        EXPECT_EQ(Playing(), Tracks{gSnd_music_in_the_halls_of_the_dead_short});
        MusicResume();
        EXPECT_EQ(Playing(), Tracks{gSnd_music_in_the_halls_of_the_dead_short}) << "the paused track is forgotten";
        // Clears the sound before the second mode is tried.
        MusicStop(MUSIC_MODE_CUT);
        Play(10);
    }
}

TEST_F(MusicTest, ADeferredRequestWithNothingPlayingStartsAtTheNextStep)
{
    MusicPlay(gSnd_music_kings_market_at_noon, true, MUSIC_MODE_DEFERRED);
    EXPECT_TRUE(Playing().empty());
    // Called directly, without mixing: one game step is enough to start the queued track when
    // nothing is in its way.
    MusicUpdate();
    EXPECT_EQ(Playing(), Tracks{gSnd_music_kings_market_at_noon});
}

TEST_F(MusicTest, AFadeLetsTheNextTrackStartBesideIt)
{
    MusicPlay(gSnd_music_kings_market_at_noon, true, MUSIC_MODE_FADE);
    Play(100);
    MusicPlay(gSnd_music_bard_in_the_valley, true, MUSIC_MODE_FADE);
    EXPECT_EQ(Playing(), Tracks{gSnd_music_bard_in_the_valley});
    // The old instance lives on while it fades, so there are two instances although Playing lists
    // one.
    EXPECT_EQ(Instances(), 2) << "the old track fades out";
}

// Resuming after a stop must stay silent. MusicStop has no deferred form, so that mode asserts.
TEST_F(MusicTest, StopForgetsAPausedTrackAndAnUnknownModeAsserts)
{
    MusicPlay(gSnd_music_hunt__fight_and_flee, true, MUSIC_MODE_FADE);
    Play(100);
    MusicPause();
    MusicStop(MUSIC_MODE_FADE);
    MusicResume();
    EXPECT_TRUE(Playing().empty());
    MusicPlay(gSnd_music_hunt__fight_and_flee, true, MUSIC_MODE_FADE);
    EXPECT_XASSERT(MusicStop(MUSIC_MODE_DEFERRED), "");
}

// The requests of the game's screens and states, each as its callers make it, and what plays
// before and after the first track ends.
TEST_F(MusicTest, EachRequesterGetsItsTracks)
{
    struct Request
    {
        XAsset** ppTrack;
        bool loop;
        // Plain numbers, passed straight to MusicPlay. In the cases below, 2 queues a track behind
        // the one requested before it.
        int mode;
    };
    struct Case
    {
        const char* label;
        std::vector<Request> requests;
        XAsset** ppFirst;
        XAsset** ppAfter;   // once the first has ended; null: the first loops on
    } cases[] = {
        {"run start", {{&gSnd_music_hunt__fight_and_flee, true, 0}}, &gSnd_music_hunt__fight_and_flee, nullptr},
        {"defeat", {{&gSnd_music_in_the_halls_of_the_dead_short, false, 1}}, &gSnd_music_in_the_halls_of_the_dead_short,
         nullptr},
        {"boss beaten",
         {{&gSnd_music_victory_and_peace_short, false, 1}, {&gSnd_music_kings_market_at_noon, true, 2}},
         &gSnd_music_victory_and_peace_short, &gSnd_music_kings_market_at_noon},
        {"results after a defeat",
         {{&gSnd_music_in_the_halls_of_the_dead_short, false, 1}, {&gSnd_music_kings_market_at_noon, true, 2}},
         &gSnd_music_in_the_halls_of_the_dead_short, &gSnd_music_kings_market_at_noon},
        {"results of a run left",
         {{&gSnd_music_abandoned_village_short, false, 1}, {&gSnd_music_kings_market_at_noon, true, 2}},
         &gSnd_music_abandoned_village_short, &gSnd_music_kings_market_at_noon},
        {"title and world map", {{&gSnd_music_kings_market_at_noon, true, 0}}, &gSnd_music_kings_market_at_noon,
         nullptr},
        {"league pick", {{&gSnd_music_bard_in_the_valley, true, 0}}, &gSnd_music_bard_in_the_valley, nullptr},
        {"hub after a chest",
         {{&gSnd_music_fantasy_victory, false, 0}, {&gSnd_music_bard_in_the_valley, true, 2}},
         &gSnd_music_fantasy_victory, &gSnd_music_bard_in_the_valley},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Starting a track and cutting it brings each case to the same silent state, whatever the
        // one before left looping.
        MusicPlay(gSnd_music_bard_in_the_valley, true, MUSIC_MODE_FADE);
        MusicStop(MUSIC_MODE_CUT);
        Play(TONE_FRAMES);
        for (const Request& r : c.requests)
            MusicPlay(*r.ppTrack, r.loop, r.mode);
        // Checked before any mixing, so the first request must start at once and the second must
        // not displace it.
        EXPECT_EQ(Playing(), Tracks{*c.ppFirst});
        // Half a tone and then a whole one add up to one and a half, so a track that does not loop
        // ends during the second call, and its music update can start the next.
        Play(TONE_FRAMES / 2);
        Play(TONE_FRAMES);
        Play(1);
        XAsset* pAfter = c.ppAfter != nullptr ? *c.ppAfter : nullptr;
        bool once = !c.requests[0].loop;
        // Three outcomes: the queued track if there is one, silence if the first played once with
        // nothing behind it, or the first still looping.
        EXPECT_EQ(Playing(), pAfter != nullptr ? Tracks{pAfter} : once ? Tracks{} : Tracks{*c.ppFirst});
    }
}

// No step runs between StartDefeat and the check, so the looping track has to be replaced within
// that call.
TEST_F(MusicTest, TheBoardsDefeatCutsToTheHallsOfTheDead)
{
    MusicPlay(gSnd_music_hunt__fight_and_flee, true, MUSIC_MODE_FADE);
    Board* pBoard = MakeBoard();
    pBoard->StartDefeat();
    EXPECT_EQ(Playing(), Tracks{gSnd_music_in_the_halls_of_the_dead_short});
}

} // namespace
