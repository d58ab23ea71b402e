// The program's music and sounds as a player hears them. The sound device is the DirectSound
// stand-in's manual one: its mixer moves only when the test asks, in step with the test clock, so
// every voice it reads and every mixed frame can be checked.
#include "RealGame.h"

#include "support/DebugOutputCapture.h"
#include "support/KidButtonDriver.h"
#include "support/Shots.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/GameAssets.h"
#include "code/objects/GameObject.h"
#include "code/screens/PickLeagueScreen.h"
#include "app/App.h"
#include "data/AssetCatalog.h"
#include "math/Mat3.h"
#include "sound/Sound.h"

#include "DirectSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr int STEPS_PER_FRAME = 8;
// Short slices, so a click's blip is still under way when its voice is looked at.
constexpr int MIX_SLICE_FRAMES = 256;
// Quieter than any shipped sound at the game's volumes: the mix of a frame above it is not silent.
constexpr float SILENCE_RMS = 0.002f;
constexpr float CANDY_REST_PIXELS = 3.0f;
const Vec2 kStartAdventureButton = {510.0f, 397.0f};
const Vec2 kLetsGoButton = {512.0f, 350.0f};

std::string NameOf(XAsset* pSound)
{
    return pSound != nullptr ? AssetGetPath(pSound).CStr() : "(none)";
}

class SoundPlay : public RealGameTest
{
protected:
    SoundPlay() : RealGameTest("sound-play", STEPS_PER_FRAME) {}

    void SetUp() override
    {
        PlatformSetManualSound(true);
        RealGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(RunToTheTitle());
    }

    void TearDown() override
    {
        RealGameTest::TearDown();
        PlatformSetManualSound(false);
    }

    // After each frame the mixer plays the frame's game time, slice by slice; a sound counts as
    // heard once the mixer has moved through its data at a volume above silence.
    void Frame() override
    {
        RealGameTest::Frame();
        int frames = mStepsPerFrame * APP_STEP_MS * SOUND_MIXER_RATE / 1000;
        std::vector<int16_t> slice((size_t)MIX_SLICE_FRAMES * SOUND_MIXER_CHANNELS);
        double sum = 0.0;
        for (int done = 0; done < frames; done += MIX_SLICE_FRAMES)
        {
            int count = std::min(MIX_SLICE_FRAMES, frames - done);
            ASSERT_TRUE(PlatformMixManualSound(slice.data(), count)) << "no manual sound device";
            for (int i = 0; i < count * SOUND_MIXER_CHANNELS; i++)
                sum += (double)slice[(size_t)i] * slice[(size_t)i];
            NoteVoices();
        }
        mLastRms = (float)(std::sqrt(sum / ((double)frames * SOUND_MIXER_CHANNELS)) / 32768.0);
    }

    void NoteVoices()
    {
        SoundInstance* pInstance = nullptr;
        while (IterateNext(&SoundGetAppData()->mInstances, &pInstance))
        {
            if (pInstance->mPlaying && pInstance->mVolume > 0.0f &&
                SoundInstanceGetPosition(DataArrayGetId(pInstance)) > 0)
                mHeard.insert(pInstance->mSound);
        }
    }

    bool Heard(XAsset* pSound) const { return mHeard.count(pSound) != 0; }

    // What is heard from here on.
    void ListenAfresh() { mHeard.clear(); }

    std::string HeardNames() const
    {
        std::string names;
        for (XAsset* pSound : mHeard)
            names += NameOf(pSound) + " ";
        return names;
    }

    // A candy the kid's knights knocked out of a monster, come to rest where the pointer can take
    // it: on screen within a few pixels of where the frame before showed it.
    GameObject* FindCandyToTake()
    {
        std::map<DataId, Vec2> points;
        GameObject* pResting = nullptr;
        GameObject* pObject = nullptr;
        while (gBoard->IterateNextObject(&pObject))
        {
            if (!pObject->IsGorb() || pObject->mItem.mGorbType != GORB_CANDY || !pObject->IsClickable())
                continue;
            DataId id = GameObjectGetId(pObject);
            points[id] = OnScreen(pObject);
            auto before = mCandyPoints.find(id);
            if (before != mCandyPoints.end() && Len(points[id] - before->second) < CANDY_REST_PIXELS)
                pResting = pObject;
        }
        mCandyPoints = points;
        return pResting;
    }

    static Vec2 OnScreen(const GameObject* pObject)
    {
        Mat3 frame;
        pObject->GetObjectToScreenMatrix(&frame);
        return Mat3TransformPoint2D(frame, Vec2{0.0f, 0.0f});
    }

    std::set<XAsset*> mHeard;
    std::map<DataId, Vec2> mCandyPoints;   // where each candy showed at the last look
    float mLastRms = 0.0f;
};

// The title plays "kings market at noon"; its button clicks; the league's start plays "bard in the
// valley" and a run "hunt, fight and flee"; the knights' swings and hits sound, and a candy taken
// from the ground chimes. No sound fails to load on the way.
TEST_F(SoundPlay, TheTitleAndARunPlayTheirMusicAndClicksHitsAndPickupsSound)
{
    DebugOutputCapture output;
    Idle(40);
    EXPECT_TRUE(SoundIsPlaying(gSnd_music_kings_market_at_noon));
    EXPECT_TRUE(Heard(gSnd_music_kings_market_at_noon)) << "heard: " << HeardNames();
    EXPECT_GT(mLastRms, SILENCE_RMS) << "the title is silent";

    ListenAfresh();
    Click(kStartAdventureButton);
    ASSERT_TRUE(RunUntil(300, [] { return gBoard != nullptr && gBoard->mPickLeagueScreen->mVisible; }));
    EXPECT_TRUE(Heard(gSnd_sound_new_button_click)) << "heard: " << HeardNames();
    Idle(40);
    EXPECT_TRUE(SoundIsPlaying(gSnd_music_bard_in_the_valley));
    EXPECT_FALSE(SoundIsPlaying(gSnd_music_kings_market_at_noon));

    ListenAfresh();
    Click(kLetsGoButton);
    EXPECT_TRUE(Heard(gSnd_sound_new_button_click)) << "heard: " << HeardNames();
    KidButtonDriver driver({KID_SLOT_ATTACK, KID_SLOT_PASS});
    ASSERT_TRUE(RunUntil(2000, [&] { return driver.Choose() >= 0; })) << "no kid's turn; Board state " << gBoard->mState;
    EXPECT_TRUE(SoundIsPlaying(gSnd_music_hunt__fight_and_flee));
    EXPECT_TRUE(Heard(gSnd_music_hunt__fight_and_flee)) << "heard: " << HeardNames();
    EXPECT_FALSE(SoundIsPlaying(gSnd_music_bard_in_the_valley));
    EXPECT_FALSE(SoundIsPlaying(gSnd_music_kings_market_at_noon));
    EXPECT_GT(mLastRms, SILENCE_RMS) << "the run is silent";

    // The kid's knights swing until a hit knocks a candy out and it comes to rest.
    ListenAfresh();
    GameObject* pCandy = nullptr;
    RunUntil(2400, [&] {
        PlayKidTurn(&driver);
        pCandy = FindCandyToTake();
        return pCandy != nullptr;
    });
    EXPECT_TRUE(Heard(gSnd_sound_new_player_sword_swing)) << "heard: " << HeardNames();
    EXPECT_TRUE(Heard(gSnd_sound_new_enemy_got_hit_slash) || Heard(gSnd_sound_new_player_got_hit))
        << "no hit heard; heard: " << HeardNames();
    ASSERT_NE(pCandy, nullptr) << "no candy to take after " << driver.Presses().size() << " presses";
    TestSaveShot("sound_candy");
    ListenAfresh();
    const int runCandy = gBoard->mRunCandy;
    Click(OnScreen(pCandy));
    Idle(40);
    EXPECT_TRUE(Heard(gSnd_sound_new_gorb_coin_pickup)) << "heard: " << HeardNames();
    EXPECT_GT(gBoard->mRunCandy, runCandy);

    EXPECT_EQ(FailedLoads(output.Text(), {"res/sound_new/", "res/music/"}), "");
    EXPECT_EQ(output.Text().find("No sound device"), std::string::npos);
}

}   // namespace
