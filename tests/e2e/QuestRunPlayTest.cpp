// A quest's run played through the program's window: the world map the title's treasure jump leads
// to, its quest started at one of its places, its rooms cleared, and the choice map it ends on, where
// the party waits for the next place. Under a dialog over the world map nothing of it is hovered.
#include "LeagueRunFixture.h"

#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/Minimap.h"
#include "code/MinimapDraw.h"
#include "code/screens/GameDialog.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"
#include "code/screens/WorldQuest.h"
#include "code/screens/WorldScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{

constexpr int GAME_MODE_SKIP_TO_TREASURE = 10;   // a test jump: the hub outside the league
constexpr int QUEST_RUN_STEPS = 20000;           // a few rooms, each cleared at once
const Vec2 kFieldsPlace = {850.0f, 540.0f};       // the fields on the world map
const Vec2 kTowerPlace = {530.0f, 340.0f};        // the boss tower, closed to a new player
constexpr int MAP_PLACE_TOWER = 8;

class QuestRunPlay : public LeagueRun
{
protected:
    // The hub outside the league, its "Go" (Space) to the world map.
    void OpenTheWorldMap()
    {
        ASSERT_NO_FATAL_FAILURE(JumpToTheBoard(GAME_MODE_SKIP_TO_TREASURE));
        ASSERT_TRUE(RunUntil(100, [] { return gBoard->mInventoryScreen->mVisible != 0; }));
        // The jump's shortcut to treasure would start no run: the quest's own run is played.
        gBoard->mSkipToGorbRun = false;
        TestShellPressKey(' ', ' ');
        ASSERT_TRUE(RunUntil(100, [] { return gBoard->mWorldScreen->mVisible != 0; }));
    }

    // The world map, the fields' quest picked on it; a click on its map's place with the fewest
    // rooms before a choice room starts the run there.
    void StartAQuestRun()
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheWorldMap());
        ASSERT_EQ(gBoard->mWorldScreen->mSelectedQuestPlace, 0);
        Click(kFieldsPlace);
        ASSERT_EQ(gBoard->mWorldScreen->mSelectedQuestPlace, PLAYER_MAP_PLACE_FIELDS);
        const WorldQuest* pQuest = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS);
        ASSERT_NE(pQuest, nullptr);
        const Minimap2& map = pQuest->mMinimap;
        int place = -1;
        for (int i = 0; i < map.numLocations; i++)
        {
            const MinimapLocation& location = map.locations[i];
            bool path = location.kind == MINIMAP_KIND_PATH || location.kind == MINIMAP_KIND_PATH_CHOICE;
            if (path && MinimapLocationIsClickable(&location) &&
                (place < 0 || location.roomCount < map.locations[place].roomCount))
                place = i;
        }
        ASSERT_GE(place, 0) << "no place on the quest's map leads to a choice";
        Click(map.locations[place].position);
        ASSERT_TRUE(RunUntil(100, [] { return gBoard->mWorldScreen->mVisible == 0; }));
        EXPECT_EQ(gBoard->mMapLocationIndex, place);
    }

    // Each fight cleared by the developer's key, each cleared room left by its arrow, until the
    // run's last room shows the quest's map.
    void PlayToTheChoiceMap()
    {
        ASSERT_TRUE(RunUntil(QUEST_RUN_STEPS, [this] {
            if (gBoard->mState == BOARD_STATE_COMBAT && gBoard->CountRemainingMonsters() > 0)
                PressDeveloperKey('k');
            else if (gBoard->mState == BOARD_STATE_CLEARED)
                FollowTheArrow();
            return gBoard->mState == BOARD_STATE_FULL_MAP;
        })) << "Board state " << gBoard->mState;
        ASSERT_TRUE(gBoard->IsFullMapShown());
        ASSERT_FALSE(gBoard->mEndAdventureButton.mHidden);
    }
};

// The jump starts a new profile past its first quest, which no place of the map offers: the world
// map opens on the whole world, where that quest's map had its places a click finds nothing, and
// the fields' quest is picked as ever.
TEST_F(QuestRunPlay, AfterTheTreasureJumpTheWorldMapOpensOnTheWholeWorld)
{
    ASSERT_NO_FATAL_FAILURE(JumpToTheBoard(GAME_MODE_SKIP_TO_TREASURE));
    ASSERT_TRUE(RunUntil(100, [] { return gBoard->mInventoryScreen->mVisible != 0; }));
    TestShellPressKey(' ', ' ');
    ASSERT_TRUE(RunUntil(100, [] { return gBoard->mWorldScreen->mVisible != 0; }));
    EXPECT_EQ(gBoard->mWorldScreen->mSelectedQuestPlace, 0);
    Minimap2 first = {};
    Minimap2MakeStarterMap(&first, 1);
    for (int i = 0; i < first.numLocations; i++)
    {
        if (!MinimapLocationIsClickable(&first.locations[i]))
            continue;
        SCOPED_TRACE(i);
        Click(first.locations[i].position);
        Idle(4);
        EXPECT_NE(gBoard->mWorldScreen->mVisible, 0);
        EXPECT_EQ(gBoard->mWorldScreen->mSelectedQuestPlace, 0);
    }
    Click(kFieldsPlace);
    EXPECT_EQ(gBoard->mWorldScreen->mSelectedQuestPlace, PLAYER_MAP_PLACE_FIELDS);
}

// The clearing key has nothing to clear on the choice map: the map keeps waiting for a place, in
// the same room, and a place picked on it afterwards still takes the party there.
TEST_F(QuestRunPlay, TheClearingKeyOnTheChoiceMapLeavesTheMapWaitingForAPlace)
{
    ASSERT_NO_FATAL_FAILURE(StartAQuestRun());
    ASSERT_NO_FATAL_FAILURE(PlayToTheChoiceMap());
    const uint32_t room = gBoard->mCurrentRoomID;
    const int roomsPassed = gBoard->mRoomsPassed;
    for (int press = 0; press < 3; press++)
    {
        SCOPED_TRACE(press);
        PressDeveloperKey('k');
        Idle(20);
        EXPECT_EQ(gBoard->mState, BOARD_STATE_FULL_MAP);
        EXPECT_TRUE(gBoard->IsFullMapShown());
        EXPECT_EQ(gBoard->mCurrentRoomID, room);
        EXPECT_EQ(gBoard->mRoomsPassed, roomsPassed);
        EXPECT_EQ(gBoard->mQueuedRoomInstanceIDToSpawn, ROOMINSTANCEID_NONE);
    }

    // Any other place than the town and this one travels there.
    const Minimap2* pMap = GetCurrentMinimap2();
    int next = -1;
    for (int i = 1; i < pMap->numLocations && next < 0; i++)
    {
        if (i != gBoard->mMapLocationIndex && MinimapLocationIsClickable(&pMap->locations[i]))
            next = i;
    }
    ASSERT_GE(next, 0);
    Click(pMap->locations[next].position);
    EXPECT_EQ(gBoard->mMapLocationIndex, next);
    EXPECT_FALSE(gBoard->IsFullMapShown());
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_RUNNING);
}

// The pointer stays on the boss tower as its click brings up "Not Yet!": under the dialog nothing
// of the map is hovered.
TEST_F(QuestRunPlay, ThePlaceWhoseClickBroughtUpTheDialogIsNotHoveredUnderIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheWorldMap());
    WorldScreen* pMap = gBoard->mWorldScreen;
    ASSERT_FALSE(pMap->IsMapPlaceOpen(MAP_PLACE_TOWER));
    ASSERT_TRUE(TestShellWarpTo((int)kTowerPlace.x, (int)kTowerPlace.y));
    Idle(4);
    ASSERT_EQ(pMap->mHover.mKind, WORLD_HOVER_PLACE);
    ASSERT_EQ(pMap->mHover.mValue, MAP_PLACE_TOWER);
    Click(kTowerPlace);
    GameDialog* pDialog = gBoard->mGameDialog;
    ASSERT_TRUE(RunUntil(100, [&] { return pDialog->mVisible; }));
    ASSERT_STREQ(pDialog->mTitle.CStr(), "Not Yet!");
    EXPECT_EQ(pMap->mHover.mKind, WORLD_HOVER_NONE);
    Idle(20);
    TestSaveShot("world_not_yet");
    EXPECT_EQ(pMap->mHover.mKind, WORLD_HOVER_NONE);
}

// A save that fails while the pointer rests on "HOME" brings up "Not Saved" over the map: "HOME"
// is dimmed with the rest and not hovered.
TEST_F(QuestRunPlay, UnderAFailedSavesDialogTheHomeButtonIsDimmedAndNotHovered)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheWorldMap());
    WorldScreen* pMap = gBoard->mWorldScreen;
    const Vec2 home = {125.0f, 716.0f};
    ASSERT_TRUE(TestShellWarpTo((int)home.x, (int)home.y));
    Idle(4);
    ASSERT_TRUE(pMap->mHomeButton.mHover);
    std::filesystem::path file = gPlayerManager->GetPlayerFilePath(gPlayer->mFileNumber).CStr();
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    SaveCurrentPlayer();
    GameDialog* pDialog = gBoard->mGameDialog;
    ASSERT_TRUE(RunUntil(100, [&] { return pDialog->mVisible; }));
    ASSERT_STREQ(pDialog->mTitle.CStr(), "Not Saved");
    EXPECT_FALSE(pMap->mHomeButton.mHover);
    std::vector<uint8_t> under = ReadWindow();
    TestSaveShot("world_not_saved");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Off every place and button.
    ASSERT_TRUE(TestShellWarpTo(700, 600));
    Key(13);
    ASSERT_TRUE(RunUntil(100, [&] { return !pDialog->mVisible; }));
    EXPECT_TRUE(pMap->mVisible);
    std::vector<uint8_t> plain = ReadWindow();
    ASSERT_FALSE(under.empty() || plain.empty());
    const RectF button = {50.0f, 686.0f, 200.0f, 746.0f};
    int pixels = (int)(RectWidth(button) * RectHeight(button));
    EXPECT_GE(PixelsDimmedFrom(under, plain, button, GAME_DIALOG_DIM_ALPHA), pixels * 99 / 100);
}

// The map opens on the last run's quest as the hub's save fails: "Not Saved" comes up at once, and
// under it the quest's map shows "MAP" with "HOME", dimmed, as it shows them once the dialog is
// gone, even after an earlier visit that ended on the whole world without it.
TEST_F(QuestRunPlay, UnderAFailedSavesDialogTheLastQuestsMapKeepsItsMapButtonDimmed)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheWorldMap());
    WorldScreen* pMap = gBoard->mWorldScreen;
    ASSERT_EQ(pMap->mSelectedQuestPlace, 0);
    ASSERT_TRUE(pMap->mMapButton.mHidden);
    Key(' ');
    ASSERT_TRUE(RunUntil(100, [] { return gBoard->mInventoryScreen->mVisible != 0; }));
    // As a run the party left leaves it: the fields' quest is the last run's, so the map opens on it.
    const WorldQuest* pQuest = WorldQuestAtMapPlace(PLAYER_MAP_PLACE_FIELDS);
    ASSERT_NE(pQuest, nullptr);
    gPlayer->mLastRunQuestIndex = pQuest->mIndex;
    // Off every button of the map, and off the quest's map's places.
    ASSERT_TRUE(TestShellWarpTo(600, 20));
    std::filesystem::path file = gPlayerManager->GetPlayerFilePath(gPlayer->mFileNumber).CStr();
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    Key(' ');
    GameDialog* pDialog = gBoard->mGameDialog;
    ASSERT_TRUE(RunUntil(100, [&] { return pMap->mVisible && pDialog->mVisible; }));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_STREQ(pDialog->mTitle.CStr(), "Not Saved");
    ASSERT_EQ(pMap->mSelectedQuestPlace, PLAYER_MAP_PLACE_FIELDS);
    EXPECT_FALSE(pMap->mMapButton.mHidden);
    std::vector<uint8_t> under = ReadWindow();
    TestSaveShot("world_quest_not_saved");

    Key(13);
    ASSERT_TRUE(RunUntil(100, [&] { return !pDialog->mVisible; }));
    EXPECT_FALSE(pMap->mMapButton.mHidden);
    std::vector<uint8_t> plain = ReadWindow();
    ASSERT_FALSE(under.empty() || plain.empty());
    ExpectDimmedFrom(under, plain, "MAP", RectF{824.0f, 686.0f, 974.0f, 746.0f}, GAME_DIALOG_DIM_ALPHA);
    ExpectDimmedFrom(under, plain, "HOME", RectF{50.0f, 686.0f, 200.0f, 746.0f}, GAME_DIALOG_DIM_ALPHA);
}

}   // namespace
