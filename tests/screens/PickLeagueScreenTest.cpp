/*
 * Tests the screen that sends the player on an adventure and the one shown when the game is over,
 * both reached through a Board. Calls that would start a run or play music are recorded by test
 * doubles, so the tests compare recorded call texts, the profile's fields and the requested mode.
 * A screen has to be opened before it takes input, and once it has closed, further keys of the
 * same step must have no effect.
 */
#include "code/screens/PickLeagueScreen.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/GameNew.h"
#include "code/screens/GameOverScreen.h"
#include "code/screens/Mission.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"
#include "code/screens/WorldQuest.h"
#include "math/Random.h"
#include "support/DoubleRecorder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

class PickLeagueScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Closing the screen draws new missions in place of finished ones; the seed makes those
        // draws repeatable.
        RandomSeed(&gRandom, 9);
        mpBoard = MakeQuietBoard();
        // The screen is reached through the board, so this pointer is only good while that board
        // exists.
        mpScreen = mpBoard->mPickLeagueScreen;
        // Starts at 2 so that the tests can tell an adventure that counted (3) from one that did
        // not (2).
        mpPlayer->mMissions[0] = Mission{MISSION_START_ADVENTURES, 2, MISSION_STATE_ACTIVE};
        mpPlayer->mMissions[1] = Mission{1, 0, MISSION_STATE_ACTIVE};
        mpPlayer->mMissions[2] = Mission{7, 0, MISSION_STATE_ACTIVE};
        // The doubled map lookup answers 4, the location that the start call must then receive.
        DoubleAnswer<int>("MinimapGetEntranceLocationIndex", 4);
    }

    // Collects just the three calls that begin an adventure, so music and other recorded calls do
    // not disturb the comparison. An empty list means that nothing was started.
    std::vector<std::string> Starts() const
    {
        return CallsOf({"Board::StartRunAtMapLocation", "Board::StartSkipToGorbRun", "StartLeagueQuestAdventure"});
    }

    Board* mpBoard = nullptr;
    PickLeagueScreen* mpScreen = nullptr;
};

TEST_F(PickLeagueScreenTest, OpeningPlaysTheBardAndRestsThePanel)
{
    PickLeagueScreenOpen(*mpScreen);
    EXPECT_EQ(mpScreen->mVisible, 1);
    EXPECT_EQ(mpScreen->mMissionPanel.mDelay, MISSION_PANEL_OPEN_DELAY);
    EXPECT_EQ(CallsOf({"MusicPlay"}),
              (std::vector<std::string>{"MusicPlay(" + DoubleArgumentsText(gSnd_music_bard_in_the_valley, true, 0) +
                                        ")"}));
    EXPECT_STREQ(mpScreen->mGoButton.mLabel.CStr(), "Let's Go!");
    EXPECT_EQ(mpScreen->mBackButton.mPos.y, 723.0f);
}

TEST_F(PickLeagueScreenTest, SpaceAndEnterStartTheFirstAdventureAtTheFieldsEntrance)
{
    for (int key : {32, 13})
    {
        SCOPED_TRACE(key);
        // The first key's pass sets both flags; they are put back so that the second key starts a
        // first adventure too.
        mpPlayer->mIntroDone = 0;
        mpPlayer->mAdventureStarted = 0;
        PickLeagueScreenOpen(*mpScreen);
        // Drops the calls recorded while opening and during the previous key. The entrance answer
        // is given again after the reset because the start depends on it.
        DoubleReset();
        DoubleAnswer<int>("MinimapGetEntranceLocationIndex", 4);
        EXPECT_TRUE(PickLeagueScreenHandleInput(*mpScreen, TestChar(key)));
        EXPECT_EQ(mpScreen->mVisible, 0);
        EXPECT_EQ(mpPlayer->mAdventureStarted, 1);
        EXPECT_EQ(mpPlayer->mIntroDone, 1);
        // Starting has to leave a quest at the Fields, and the profile must remember it as the
        // last run's quest.
        const WorldQuest* pFields = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS);
        ASSERT_NE(pFields, nullptr);
        EXPECT_EQ(mpPlayer->mLastRunQuestIndex, pFields->mIndex);
        EXPECT_EQ(Starts(), (std::vector<std::string>{"Board::StartRunAtMapLocation(" +
                                                      DoubleArgumentsText(mpBoard, 4) + ")"}));
        EXPECT_EQ(mGameApp.requestedMode, 0);
    }
    // Missions count only in league play.
    EXPECT_EQ(mpPlayer->mMissions[0].mProgress, 2);
}

TEST_F(PickLeagueScreenTest, InLeaguePlayTheLeagueAdventureStartsInstead)
{
    mpBoard->mLeagueMode = true;
    PickLeagueScreenOpen(*mpScreen);
    DoubleReset();
    EXPECT_TRUE(PickLeagueScreenHandleInput(*mpScreen, TestChar(32)));
    // No entrance is looked up and no map location is passed here. The intro also stays undone and
    // no quest appears at the Fields.
    EXPECT_EQ(Starts(), std::vector<std::string>{"StartLeagueQuestAdventure()"});
    EXPECT_EQ(mpPlayer->mAdventureStarted, 1);
    EXPECT_EQ(mpPlayer->mIntroDone, 0);
    EXPECT_EQ(mpPlayer->mMissions[0].mProgress, 3);
    EXPECT_EQ(WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS), nullptr);
}

// Back only requests the title, which comes at the next step: a Space of the same step must not
// start an adventure that never runs.
TEST_F(PickLeagueScreenTest, EscGoesBackAndALaterKeyOfTheSameStepDoesNothing)
{
    // In league play a started adventure would raise mission 0 from 2 to 3, which makes a wrongly
    // accepted key visible.
    mpBoard->mLeagueMode = true;
    PickLeagueScreenOpen(*mpScreen);
    EXPECT_TRUE(PickLeagueScreenHandleInput(*mpScreen, TestChar(27)));
    EXPECT_EQ(mGameApp.requestedMode, GAME_MODE_TITLE);
    EXPECT_EQ(mpScreen->mVisible, 0);
    EXPECT_FALSE(PickLeagueScreenHandleInput(*mpScreen, TestChar(32)));
    // Calls the start directly, past the input check: the start must itself refuse to run on a
    // closed screen.
    PickLeagueScreenStartAdventure(*mpScreen);
    EXPECT_EQ(mpPlayer->mAdventureStarted, 0);
    EXPECT_EQ(mpPlayer->mMissions[0].mProgress, 2);
    EXPECT_TRUE(Starts().empty());
}

TEST_F(PickLeagueScreenTest, TheDevelopersCCompletesTheMissionsUnconsumedAndCloseReplacesThem)
{
    PickLeagueScreenOpen(*mpScreen);
    // Without the debug flag the key changes nothing. With it the missions complete, yet the
    // result stays false and the event is left for others.
    EXPECT_FALSE(PickLeagueScreenHandleInput(*mpScreen, TestChar('c')));
    EXPECT_EQ(mpPlayer->mMissions[1].mState, MISSION_STATE_ACTIVE);
    mGameApp.debug = true;
    EXPECT_FALSE(PickLeagueScreenHandleInput(*mpScreen, TestChar('c')));
    for (const Mission& mission : mpPlayer->mMissions)
        EXPECT_EQ(mission.mState, MISSION_STATE_COMPLETED);
    // Going back closes the screen, and closing swaps the completed missions for active ones of
    // other types.
    PickLeagueScreenBack(*mpScreen);
    for (const Mission& mission : mpPlayer->mMissions)
        EXPECT_EQ(mission.mState, MISSION_STATE_ACTIVE);
    EXPECT_NE(mpPlayer->mMissions[1].mType, 1);
    EXPECT_NE(mpPlayer->mMissions[2].mType, 7);
}

TEST_F(PickLeagueScreenTest, ClickingLetsGoStartsTheAdventure)
{
    PickLeagueScreenOpen(*mpScreen);
    // This click is posted and picked up by the update, unlike the keys above, which go straight
    // to the input function.
    PostClick({500.0f, 350.0f});
    PickLeagueScreenUpdate(*mpScreen);
    EXPECT_EQ(mpScreen->mVisible, 0);
    EXPECT_EQ(mpPlayer->mAdventureStarted, 1);
    EXPECT_EQ(Starts().size(), 1u);
}

// Opens the game-over screen on a profile at the highest level with a completed mission, both of
// which a new game has to wipe out.
class GameOverScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mpBoard = MakeQuietBoard();
        mpScreen = mpBoard->mGameOverScreen;
        mpPlayer->Init();
        // Set after Init so that the save goes to player4.sav, the file the tests look for.
        mpPlayer->mFileNumber = 4;
        mpPlayer->mLevel = PLAYER_MAX_LEVEL;
        mpPlayer->mMissions[0].mState = MISSION_STATE_COMPLETED;
    }

    Board* mpBoard = nullptr;
    GameOverScreen* mpScreen = nullptr;
};

TEST_F(GameOverScreenTest, EveryGoKeyStartsANewGameSavesItAndRequestsTheTitleOnce)
{
    for (int key : {32, 13, 27})
    {
        SCOPED_TRACE(key);
        // With the old file gone, finding one after the key proves that this very pass saved it.
        std::filesystem::remove(mFolder.File("player4.sav"));
        mpPlayer->mLevel = PLAYER_MAX_LEVEL;
        mGameApp.requestedMode = 0;
        GameOverScreenOpen(*mpScreen);
        EXPECT_TRUE(GameOverScreenHandleInput(*mpScreen, TestChar(key)));
        EXPECT_EQ(mpScreen->mVisible, 0);
        EXPECT_EQ(mGameApp.requestedMode, GAME_MODE_TITLE);
        EXPECT_EQ(mpPlayer->mLevel, 1);
        EXPECT_EQ(mpPlayer->mMissions[0].mState, MISSION_STATE_ACTIVE);
        ASSERT_TRUE(std::filesystem::exists(mFolder.File("player4.sav")));
        // A second key of the same step finds the screen closed: no second new game or save.
        std::filesystem::remove(mFolder.File("player4.sav"));
        // Level 7 is a marker: a second new game would put it back to 1. Neither another key nor a
        // direct close may do that, or write the deleted file again.
        mpPlayer->mLevel = 7;
        EXPECT_FALSE(GameOverScreenHandleInput(*mpScreen, TestChar(32)));
        GameOverScreenClose(*mpScreen);
        EXPECT_EQ(mpPlayer->mLevel, 7);
        EXPECT_FALSE(std::filesystem::exists(mFolder.File("player4.sav")));
    }
    EXPECT_FALSE(GameOverScreenHandleInput(*mpScreen, TestChar('x')));
}

TEST_F(GameOverScreenTest, TheSavedFileHoldsTheNewGame)
{
    GameOverScreenOpen(*mpScreen);
    GameOverScreenClose(*mpScreen);
    // A separate list reads the file, so the values come from disk and not from the profile still
    // in memory.
    PlayerManager reader;
    reader.LoadPlayerFile("player4.sav");
    ASSERT_EQ(reader.mNumPlayers, 1);
    EXPECT_EQ(reader.mPlayers[0]->mLevel, 1);
    EXPECT_EQ(reader.mPlayers[0]->mHeartContainers, PLAYER_NEW_GAME_HEART_CONTAINERS);
}

} // namespace
