// The league's first run played to its end through the program's window: every room and the boss
// fought at the kid's buttons, the boss's chest, the results, the hub, the Menu back to the title,
// and the profile file as the next start reads it.
#include "LeagueRunFixture.h"

#include "support/DebugOutputCapture.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/RunLayout.h"
#include "code/objects/GameObject.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr Vec2 HUB_MENU_BUTTON = {990.0f, 22.0f};
constexpr int FRAMES_BEFORE_A_SHOT = 30;

bool IsChest(const GameObject* pObject) { return pObject->mObjectType == GO_CHEST; }

// Found this run and kept where the results list finds: the backpack, the bench, the new-kid slot.
int CountFindsOfTheRun()
{
    int finds = 0;
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; slot++)
    {
        bool listed = (slot >= PLAYER_SLOT_BAG_FIRST && slot <= PLAYER_SLOT_BAG_LAST) ||
                      (slot >= PLAYER_SLOT_BENCH_FIRST && slot <= PLAYER_SLOT_BENCH_LAST) ||
                      slot == PLAYER_SLOT_WAITING;
        const GorbItem& item = gPlayer->mSlots[slot];
        finds += listed && item.mGorbType != GORB_NONE && item.mFoundThisRun ? 1 : 0;
    }
    return finds;
}

struct FightSeen
{
    int mRoom;              // rooms entered this run when the fight began
    int mKind;
    int mMonsters;          // standing when the fight began
};

TEST_F(LeagueRun, EveryRoomAndTheBossFoughtThroughToTheResultsTheHubAndTheMenu)
{
    DebugOutputCapture output;
    StartTheLeague("run_title");
    ASSERT_FALSE(HasFatalFailure());
    const int candyBefore = gPlayer->mCandy;
    const int penniesBefore = gPlayer->mPennies;
    const std::string name = gPlayer->mName;
    // Nothing drops yet that would heal the party between rooms, so the kid's party of a new
    // profile would fall on the way: the developer key keeps a knight at 0 health on 1.
    PressDeveloperKey('g');
    ASSERT_TRUE(gBoard->mKnightsCannotDie);
    mStepsPerFrame = LEAGUE_FIGHT_STEPS_PER_FRAME;

    std::vector<FightSeen> fights;
    bool roomShot = false, bossShot = false;
    int combatFrames = 0;
    bool chest = RunUntil(40000, [&] {
        if (gBoard->mState == BOARD_STATE_COMBAT)
        {
            if (fights.empty() || fights.back().mRoom != gBoard->mRoomsEnteredThisRun)
            {
                fights.push_back({gBoard->mRoomsEnteredThisRun, gBoard->GetCurrentRoomKind(),
                                  gBoard->CountRemainingMonsters()});
                combatFrames = 0;
            }
            // A later room than the first shows that the view follows the party on.
            if (++combatFrames == FRAMES_BEFORE_A_SHOT && fights.size() == 2 && !roomShot)
                roomShot = TestSaveShot("run_room");
            if (combatFrames == FRAMES_BEFORE_A_SHOT && fights.back().mKind == ROOM_KIND_BOSS && !bossShot)
                bossShot = TestSaveShot("run_boss");
        }
        if (gBoard->mState == BOARD_STATE_CLEARED)
            FollowTheArrow();
        else
            PlayKidTurn(&mDriver);
        return gBoard->mState == BOARD_STATE_BOSS_CHEST || gBoard->mRunResult != RUN_RESULT_RUNNING;
    });
    ASSERT_TRUE(chest) << "Board state " << gBoard->mState << " after " << mSteps << " steps, "
                       << fights.size() << " fights";
    ASSERT_EQ(gBoard->mRunResult, RUN_RESULT_RUNNING);
    EXPECT_TRUE(roomShot);
    EXPECT_TRUE(bossShot);
    // Every room was fought in turn, each with its monsters standing, the boss's last.
    ASSERT_GE(fights.size(), 2u);
    for (size_t fight = 0; fight < fights.size(); fight++)
    {
        EXPECT_EQ(fights[fight].mRoom, (int)fight);
        EXPECT_GT(fights[fight].mMonsters, 0) << "room " << fight << " was emptied before its fight";
        EXPECT_EQ(fights[fight].mKind == ROOM_KIND_BOSS, fight + 1 == fights.size()) << "room " << fight;
    }
    EXPECT_EQ(gBoard->CountRemainingMonsters(), 0);
    EXPECT_EQ(CountLiveObjects(IsChest), 1);
    EXPECT_GT(mDriver.CountPresses(KID_SLOT_ATTACK), 0);
    RunUntil(FRAMES_BEFORE_A_SHOT * mStepsPerFrame, [] { return false; });
    TestSaveShot("run_chest");

    // The chest does not open yet; the developer key ends the run as banking its reward does.
    PressDeveloperKey('k');
    ASSERT_TRUE(RunUntil(200, [] { return gBoard->mAdventureCompleteScreen->mVisible != 0; }))
        << "no results; Board state " << gBoard->mState;
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_COMPLETED);
    EXPECT_EQ(gBoard->mState, BOARD_STATE_TOWN);
    EXPECT_EQ(gPlayer->mLevel, 2);
    const int candyBanked = candyBefore + gBoard->mRunCandy;
    const int penniesBanked = penniesBefore + gBoard->mRunPennies;
    EXPECT_EQ(gPlayer->mCandy, candyBanked);
    EXPECT_EQ(gPlayer->mPennies, penniesBanked);
    ResultsLayout layout;
    ResultsLayoutRun(&layout);
    EXPECT_EQ(layout.mNumItems, CountFindsOfTheRun());
    RunUntil(FRAMES_BEFORE_A_SHOT * mStepsPerFrame, [] { return false; });
    TestSaveShot("run_results");

    Click(LEAGUE_CONTINUE_BUTTON);
    ASSERT_TRUE(RunUntil(100, [] { return gBoard->mInventoryScreen->mVisible != 0; }));
    EXPECT_FALSE(gBoard->mAdventureCompleteScreen->mVisible);
    RunUntil(FRAMES_BEFORE_A_SHOT * mStepsPerFrame, [] { return false; });
    TestSaveShot("run_hub");
    EXPECT_EQ(gPlayer->mCandy, candyBanked);

    Click(HUB_MENU_BUTTON);
    ASSERT_TRUE(RunUntil(300, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
    EXPECT_EQ(gPlayer->mCandy, candyBanked) << "banked again on the way out";
    EXPECT_TRUE(AssetsMissedOutsideTheManifest(output.Text()).empty())
        << AssetsMissedOutsideTheManifest(output.Text())[0];

    // The profile file as the next start reads it.
    PlayerManager reloaded;
    reloaded.LoadAllPlayers();
    const Player* pProfile = reloaded.FindPlayer(name.c_str());
    ASSERT_NE(pProfile, nullptr) << name;
    EXPECT_EQ(pProfile->mLevel, 2);
    EXPECT_EQ(pProfile->mCandy, candyBanked);
    EXPECT_EQ(pProfile->mPennies, penniesBanked);
    EXPECT_EQ(pProfile->mLeagueRunActive, 0);
}

// The developer's quick run from the title (jump 11) is fought by the same driver to its first
// cleared room.
TEST_F(LeagueRun, TheTitlesQuickRunJumpIsFoughtToItsFirstClearedRoom)
{
    DebugOutputCapture output;
    JumpFromTheTitle(11);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(gBoard->mRunType, RUN_TYPE_QUICK);
    EXPECT_FALSE(gBoard->mLeagueMode);
    EXPECT_GT(gBoard->CountRemainingMonsters(), 0);
    int knights = CountLiveObjects(IsStandingKnight);
    bool cleared = RunUntil(20000, [this] {
        PlayKidTurn(&mDriver);
        return gBoard->mState == BOARD_STATE_CLEARED;
    });
    ASSERT_TRUE(cleared) << gBoard->CountRemainingMonsters() << " monsters, Board state " << gBoard->mState;
    EXPECT_EQ(gBoard->CountRemainingMonsters(), 0);
    EXPECT_GT(mDriver.CountPresses(KID_SLOT_ATTACK) + mDriver.CountPresses(KID_SLOT_SPECIAL), 0);
    EXPECT_GT(CountLiveObjects(IsStandingKnight), 0);
    EXPECT_LE(CountLiveObjects(IsStandingKnight), knights);
    EXPECT_TRUE(AssetsMissedOutsideTheManifest(output.Text()).empty())
        << AssetsMissedOutsideTheManifest(output.Text())[0];
}

}   // namespace
