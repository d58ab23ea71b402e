/*
 * Drives the world map screen through opening, key presses, clicks, updates and closing, then
 * checks the screen's fields, the player's quest records and the calls recorded by the doubles.
 * The fixture's set-up finds the board and its screen for the tests, and OpenQuiet clears the
 * record after opening, so later checks see the calls of the action under test. Selection is the
 * state that ties the tests together: 0 shows the whole world, where clicks pick places, and a
 * selected quest shows its minimap, where clicks start runs.
 */
#include "code/screens/WorldScreen.h"

#include "ScreenFixture.h"

#include "code/Board.h"
#include "code/GameAssets.h"
#include "code/Minimap.h"
#include "code/objects/GameObject.h"
#include "code/screens/GameDialog.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Player.h"
#include "render/Particle.h"
#include "support/DoubleRecorder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

class WorldScreenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mpBoard = MakeQuietBoard();
        mpScreen = mpBoard->mWorldScreen;
    }

    // Opening makes calls of its own, such as starting the music, so the doubles are reset
    // afterwards; exact counts and call lists in the tests rely on this.
    void OpenQuiet()
    {
        mpScreen->Open();
        DoubleReset();
    }

    // Gathers the three ways a run can start in one list, so comparing the whole list also shows
    // that neither of the other two was used, and an empty list means no run began.
    std::vector<std::string> RunStarts() const
    {
        return CallsOf({"Board::StartRunAtMapLocation", "Board::StartRunOfType", "Board::StartSkipToGorbRun"});
    }

    Board* mpBoard = nullptr;
    WorldScreen* mpScreen = nullptr;
};

TEST_F(WorldScreenTest, OpeningRefreshesTheQuestsPlaysTheMarketAndSelectsTheLastOpenQuest)
{
    mpScreen->Open();
    EXPECT_TRUE(mpScreen->mVisible);
    // The selection is taken before the refresh: a fresh profile has no quest to show yet.
    EXPECT_EQ(mpScreen->mSelectedQuestPlace, 0);
    EXPECT_NE(WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS), nullptr);
    EXPECT_EQ(CallsOf({"MusicPlay"}),
              (std::vector<std::string>{"MusicPlay(" + DoubleArgumentsText(gSnd_music_kings_market_at_noon, true, 0) +
                                        ")"}));
    mpScreen->Close();
    mpScreen->Open();
    EXPECT_EQ(mpScreen->mSelectedQuestPlace, PLAYER_MAP_PLACE_FIELDS);   // record 0 is the last run's
    mpScreen->Close();
    // A completed quest no longer counts as the last open one, so the next opening falls back to
    // selection 0 and the world page.
    mpPlayer->mWorldQuests[0].questState = QS_COMPLETED;
    mpPlayer->mHighestQuestLevel = 1;
    mpScreen->Open();
    EXPECT_EQ(mpScreen->mSelectedQuestPlace, 0);
    EXPECT_EQ(mpScreen->mPage, MAP_PLACE_PAGE_WORLD);
}

// The tower's map maker adds to the map it is given; the quest must start from an empty map each
// time or the developer key r grows it until the location pool asserts.
TEST_F(WorldScreenTest, RegeneratingKeepsTheTowerMapAtTwoLocations)
{
    // Adding instead of assigning makes a kept map visible: 20 presses on a map that was never
    // emptied would leave at least 40 locations, not 2.
    std::function<void(Minimap2*, int, int, int)> appendTwo = [](Minimap2* pMap, int, int, int) {
        pMap->numLocations += 2;
    };
    DoubleAnswerWith<void, Minimap2*, int, int, int>("Minimap2MakeSingleBossMap", appendTwo);
    mGameApp.debug = true;
    OpenQuiet();
    // Given again because OpenQuiet has reset the doubles since the first one, which served the
    // opening.
    DoubleAnswerWith<void, Minimap2*, int, int, int>("Minimap2MakeSingleBossMap", appendTwo);
    for (int press = 0; press < 20; press++)
        EXPECT_TRUE(mpScreen->HandleInput(TestChar('r')));
    // One press makes one tower map and generates one minimap; calls made while opening are not in
    // these counts.
    EXPECT_EQ(DoubleCount("Minimap2MakeSingleBossMap"), 20);
    EXPECT_EQ(DoubleCount("Minimap2Generate"), 20);
    EXPECT_EQ(WorldQuestAtMapPlace(MAP_PLACE_TOWER)->mMinimap.numLocations, 2);
    EXPECT_EQ(mpScreen->mNewQuest[MAP_PLACE_TOWER], 1);
}

TEST_F(WorldScreenTest, DeveloperKeysActOnlyWithTheDeveloperFlag)
{
    OpenQuiet();
    // Without the flag the key is reported as not handled and changes nothing.
    EXPECT_FALSE(mpScreen->HandleInput(TestChar('c')));
    EXPECT_FALSE(mpScreen->mUnlockAll);
    mGameApp.debug = true;
    EXPECT_TRUE(mpScreen->HandleInput(TestChar('c')));
    EXPECT_TRUE(mpScreen->mUnlockAll);
    // Unlocking takes effect at once: the lake has a quest without the screen being reopened.
    EXPECT_NE(WorldQuestAtMapPlace(MAP_PLACE_LAKE), nullptr);
    EXPECT_TRUE(mpScreen->HandleInput(TestChar('m')));
    EXPECT_TRUE(mpBoard->mPaused);
    EXPECT_TRUE(mpScreen->HandleInput(TestChar('o')));
    EXPECT_TRUE(mpScreen->mShowCursorMarker);
    // A digit key sets the highest quest level to its own value, here 9.
    EXPECT_TRUE(mpScreen->HandleInput(TestChar('9')));
    EXPECT_EQ(mpPlayer->mHighestQuestLevel, 9);
    // Closing must lift the pause that the m key put on the board.
    mpScreen->Close();
    EXPECT_FALSE(mpBoard->mPaused);
}

TEST_F(WorldScreenTest, AClosedPlaceIsRefusedWithNotYet)
{
    OpenQuiet();
    mpScreen->mSelectedQuestPlace = 0;
    mpScreen->SelectMapPlace(MAP_PLACE_TOWER);
    GameDialog* pDialog = mpBoard->mGameDialog;
    EXPECT_TRUE(pDialog->mVisible);
    EXPECT_STREQ(pDialog->mTitle.CStr(), "Not Yet!");
    EXPECT_STREQ(pDialog->mText.CStr(), "You aren't high enough level to go there.");
    EXPECT_EQ(mpScreen->mSelectedQuestPlace, 0);
    // Closed first, so that the dialog seen after the next call can only come from that call:
    // selecting a place and starting at it are both refused.
    pDialog->GameDialogClose();
    mpScreen->StartAdventureAtMapPlace(GetMapPlace(MAP_PLACE_TOWER));
    EXPECT_TRUE(pDialog->mVisible);
    EXPECT_TRUE(mpScreen->mVisible);
    EXPECT_TRUE(RunStarts().empty());
    // While the dialog shows, keys go to it and the update only waits for its answer.
    EXPECT_FALSE(mpScreen->HandleInput(TestChar(' ')));
    EXPECT_TRUE(mpScreen->mVisible);
    pDialog->GameDialogAccept();
    mpScreen->Update();
    EXPECT_FALSE(pDialog->mVisible);
}

TEST_F(WorldScreenTest, TheHitTestFindsOpenPlacesWithinAHundredPixels)
{
    OpenQuiet();
    mpScreen->mSelectedQuestPlace = 0;
    struct Case
    {
        const char* mLabel;
        Vec2 mPoint;
        WorldHover mExpected;
    };
    // The limit is inclusive and measured from the fields at (850, 540): y 640 is exactly 100 away
    // and hits, x 749 is 101 away and misses. A closed place still has to be hit, or a click on it
    // could never bring up the refusal.
    const Case cases[] = {
        {"on the fields", {850.0f, 540.0f}, {WORLD_HOVER_PLACE, PLAYER_MAP_PLACE_FIELDS}},
        {"100 pixels off", {850.0f, 640.0f}, {WORLD_HOVER_PLACE, PLAYER_MAP_PLACE_FIELDS}},
        {"101 pixels off", {749.0f, 540.0f}, {WORLD_HOVER_NONE, 0}},
        {"the closed tower still answers", {530.0f, 340.0f}, {WORLD_HOVER_PLACE, MAP_PLACE_TOWER}},
        {"the woods are not shown", {170.0f, 550.0f}, {WORLD_HOVER_NONE, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        WorldHover hover = mpScreen->HitTest(c.mPoint);
        EXPECT_EQ(hover.mKind, c.mExpected.mKind);
        EXPECT_EQ(hover.mValue, c.mExpected.mValue);
    }
}

TEST_F(WorldScreenTest, ClicksSelectAQuestThenStartItsRunAtTheLocation)
{
    OpenQuiet();
    mpScreen->mSelectedQuestPlace = 0;
    // A click that hits no place is left unhandled.
    EXPECT_FALSE(mpScreen->HandleInput(TestLeftDown({400.0f, 700.0f})));
    EXPECT_TRUE(mpScreen->HandleInput(TestLeftDown({850.0f, 540.0f})));
    EXPECT_EQ(mpScreen->mSelectedQuestPlace, PLAYER_MAP_PLACE_FIELDS);
    WorldQuest* pFields = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS);
    WorldQuest* pTower = WorldQuestAtMapPlace(MAP_PLACE_TOWER);
    // Distinct ages show both effects of a start: the started quest drops from 3 to 0 while the
    // other goes from 1 to 2. The last run is set to the tower so that its change to the fields
    // can be seen.
    pFields->mAge = 3;
    pTower->mAge = 1;
    mpPlayer->mLastRunQuestIndex = pTower->mIndex;
    // With a quest's minimap shown, its locations are what the cursor hits.
    std::function<bool(const Minimap2*, Vec2, int*)> onLocation3 = [](const Minimap2*, Vec2, int* pLocation) {
        *pLocation = 3;
        return true;
    };
    DoubleAnswerWith<bool, const Minimap2*, Vec2, int*>("Minimap2HitTest", onLocation3);
    // The point itself does not matter, since the double answers location 3 for any point.
    EXPECT_TRUE(mpScreen->HandleInput(TestLeftDown({100.0f, 100.0f})));
    EXPECT_FALSE(mpScreen->mVisible);
    EXPECT_EQ(RunStarts(), (std::vector<std::string>{"Board::StartRunAtMapLocation(" +
                                                     DoubleArgumentsText(mpBoard, 3) + ")"}));
    EXPECT_EQ(mpPlayer->mLastRunQuestIndex, pFields->mIndex);
    EXPECT_EQ(pFields->mAge, 0);
    EXPECT_EQ(pTower->mAge, 2);
}

// The first quest waits at a place the map does not have, and a profile may name any place: the
// map of a last quest that no place offers is not shown, so no click can start from it.
TEST_F(WorldScreenTest, ALastQuestThatNoPlaceOffersLeavesTheWholeWorldShown)
{
    std::function<bool(const Minimap2*, Vec2, int*)> onLocation1 = [](const Minimap2*, Vec2, int* pLocation) {
        *pLocation = 1;
        return true;
    };
    for (int place : {PLAYER_MAP_PLACE_FIRST_QUEST, 3, NUM_MAP_PLACES - 1})
    {
        SCOPED_TRACE(place);
        WorldQuest& last = mpPlayer->mWorldQuests[MAX_WORLD_QUESTS - 1];
        // Cleared on each pass so nothing from the previous place remains; the record must be
        // complete before opening, which is when the selection is taken.
        last = WorldQuest{};
        last.questState = QS_OPEN;
        last.mLevel = 1;
        last.mBossType = GO_SKELETON_SHIELD;
        last.mMapPlace = place;
        last.mIndex = MAX_WORLD_QUESTS - 1;
        mpPlayer->mLastRunQuestIndex = last.mIndex;
        OpenQuiet();
        EXPECT_EQ(mpScreen->mSelectedQuestPlace, 0);
        // This double would report a hit anywhere, so an unhandled click shows that no quest
        // minimap was consulted.
        DoubleAnswerWith<bool, const Minimap2*, Vec2, int*>("Minimap2HitTest", onLocation1);
        EXPECT_FALSE(mpScreen->HandleInput(TestLeftDown({412.0f, 535.0f})));
        EXPECT_TRUE(mpScreen->mVisible);
        EXPECT_TRUE(RunStarts().empty());
        mpScreen->Close();
    }
}

TEST_F(WorldScreenTest, AStartByPlaceUsesTheQuestsRunTypeOrTheSkipToTreasureRun)
{
    for (bool skip : {false, true})
    {
        SCOPED_TRACE(skip ? "skip to treasure" : "normal");
        OpenQuiet();
        mpBoard->mSkipToGorbRun = skip;
        WorldQuest* pFields = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS);
        mpScreen->StartAdventureAtMapPlace(GetMapPlace(PLAYER_MAP_PLACE_FIELDS));
        EXPECT_FALSE(mpScreen->mVisible);
        // The skip run is handed the quest itself, the normal one only a run type, 14 for this
        // quest.
        std::string expected = skip ? "Board::StartSkipToGorbRun(" + DoubleArgumentsText(mpBoard, pFields) + ")"
                                    : "Board::StartRunOfType(" + DoubleArgumentsText(mpBoard, 14) + ")";
        EXPECT_EQ(RunStarts(), std::vector<std::string>{expected});
    }
}

TEST_F(WorldScreenTest, GoKeysAndHomeReturnToTheHub)
{
    // The character codes of space, escape and enter.
    for (int key : {32, 27, 13})
    {
        SCOPED_TRACE(key);
        OpenQuiet();
        // Hidden again on each pass, since the previous key has already shown it.
        mpBoard->mInventoryScreen->mVisible = 0;
        EXPECT_TRUE(mpScreen->HandleInput(TestChar(key)));
        EXPECT_FALSE(mpScreen->mVisible);
        EXPECT_TRUE(mpBoard->mInventoryScreen->mVisible);
    }
}

TEST_F(WorldScreenTest, OpenPlacesKeepAGlowTheMapStepsAndDropsOnClose)
{
    OpenQuiet();
    // The glows are looked for only after an update, which creates missing ones and steps those
    // that exist.
    mpScreen->Update();
    ParticleSystem* pFields = ParticleTryToGet(mpScreen->mPlaceParticles[PLAYER_MAP_PLACE_FIELDS]);
    ASSERT_NE(pFields, nullptr);
    EXPECT_EQ(pFields->mAsset, gPrt_world_particle_open2);
    // The glow sits 16 pixels above its place: 540 - 16 = 524.
    EXPECT_EQ(ParticleGetPosition(pFields).y, 540.0f - 16.0f);
    EXPECT_EQ(mpScreen->mPlaceParticles[MAP_PLACE_TOWER], DATAID_NULL);   // shut below level 6
    int ticks = pFields->mTickCount;
    mpScreen->Update();
    EXPECT_EQ(pFields->mTickCount, ticks + 1);
    // One destroyed elsewhere is made anew.
    ParticleDestroy(pFields);
    mpScreen->Update();
    EXPECT_NE(ParticleTryToGet(mpScreen->mPlaceParticles[PLAYER_MAP_PLACE_FIELDS]), nullptr);
    // Read again because the glow was remade; the id is kept to check that closing destroys the
    // particle as well as clearing the screen's handle.
    DataId id = mpScreen->mPlaceParticles[PLAYER_MAP_PLACE_FIELDS];
    mpScreen->Close();
    EXPECT_EQ(ParticleTryToGet(id), nullptr);
    EXPECT_EQ(mpScreen->mPlaceParticles[PLAYER_MAP_PLACE_FIELDS], DATAID_NULL);
}

} // namespace
