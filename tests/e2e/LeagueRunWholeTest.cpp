// The league's first run played to its end through the program's window: every room and the boss
// fought at the kid's buttons, each room's drops tapped and banked, the boss's chest opened by a
// click onto its reward, the results, the hub, the Menu back to the title, and the profile file as
// the next start reads it.
#include "LeagueRunFixture.h"

#include "support/DebugOutputCapture.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/RunLayout.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Player.h"
#include "code/screens/PlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr Vec2 HUB_MENU_BUTTON = {990.0f, 22.0f};
constexpr int FRAMES_BEFORE_A_SHOT = 30;
constexpr float BOSS_REWARD_RISE = 200.0f;
constexpr uint32_t WINNING_SEED = 12;   // a clock value at the league start, as a player's start takes

bool IsBossReward(const GameObject* pObject) { return pObject->mObjectType == GO_GORB && pObject->mIsBossReward; }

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
    int mTapsBefore;        // items the driver had tapped when the fight began
    int mTapsAfter;         // and when the room's drops were banked
};

TEST_F(LeagueRun, EveryRoomAndTheBossFoughtThroughToTheResultsTheHubAndTheMenu)
{
    DebugOutputCapture output;
    // The party stands without developer help: a new profile's party wins about one start in ten
    // (no heart tokens drop before the shop sells them), and this seed is one of those.
    StartTheLeague("run_title", WINNING_SEED);
    ASSERT_FALSE(HasFatalFailure());
    const int candyBefore = gPlayer->mCandy;
    const int penniesBefore = gPlayer->mPennies;
    const std::string name = gPlayer->mName;
    ASSERT_FALSE(gBoard->mKnightsCannotDie);
    mStepsPerFrame = LEAGUE_FIGHT_STEPS_PER_FRAME;

    std::vector<FightSeen> fights;
    bool roomShot = false, bossShot = false;
    int combatFrames = 0;
    bool chest = PlayTheRun(
        40000,
        [&] {
            if (gBoard->mState != BOARD_STATE_COMBAT)
                return;
            if (fights.empty() || fights.back().mRoom != gBoard->mRoomsEnteredThisRun)
            {
                fights.push_back({gBoard->mRoomsEnteredThisRun, gBoard->GetCurrentRoomKind(),
                                  gBoard->CountRemainingMonsters(), mTappedItems, 0});
                combatFrames = 0;
            }
            // A later room than the first shows that the view follows the party on.
            if (++combatFrames == FRAMES_BEFORE_A_SHOT && fights.size() >= 2 && !roomShot)
                roomShot = TestSaveShot("run_room");
            if (combatFrames == FRAMES_BEFORE_A_SHOT && fights.back().mKind == ROOM_KIND_BOSS && !bossShot)
                bossShot = TestSaveShot("run_boss");
        },
        [&] { fights.back().mTapsAfter = mTappedItems; });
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
        if (fight + 1 < fights.size())
        {
            EXPECT_GT(fights[fight].mTapsAfter, fights[fight].mTapsBefore) << "no drop tapped in room " << fight;
        }
    }
    EXPECT_EQ(gBoard->CountRemainingMonsters(), 0);
    EXPECT_EQ(CountLiveObjects(IsChest), 1);
    EXPECT_GT(mDriver.CountPresses(KID_SLOT_ATTACK), 0);
    // The boss's drops too; every candy of the run came to the bank by a tap, once.
    EXPECT_TRUE(BankTheDrops(LEAGUE_DROPS_STEPS));
    EXPECT_EQ(CountLiveObjects(IsLyingItem), 0);
    EXPECT_GT(mTappedCandy, 0);
    EXPECT_EQ(gBoard->mRunCandy, mTappedCandy);
    Idle(FRAMES_BEFORE_A_SHOT * mStepsPerFrame);
    TestSaveShot("run_chest");

    // A click opens the chest onto the run's reward, which rises and sparkles, then banks and ends
    // the run.
    GameObject* pChest = FirstLiveObject(IsChest);
    ASSERT_NE(pChest, nullptr);
    const int clicked = mSteps;
    ASSERT_TRUE(TapObject(pChest)) << "the chest cannot be clicked";
    EXPECT_TRUE(pChest->mChestOpened);
    GameObject* pReward = FirstLiveObject(IsBossReward);
    ASSERT_NE(pReward, nullptr) << "no reward out of the chest";
    EXPECT_EQ(pReward->mState, GORB_STATE_BOSS_REWARD);
    const DataId rewardId = GameObjectGetId(pReward);
    const int rewardType = pReward->mItem.mGorbType;
    const float rewardStart = pReward->mStateStartPos.y;
    float rewardTop = pReward->mPosition.y;
    int rewardSeen = mSteps;
    bool rewardShot = false;
    ASSERT_TRUE(RunUntil(GORB_BOSS_REWARD_STEPS + 100, [&] {
        if (const GameObject* pRising = GameObjectTryToGet(rewardId))
        {
            if (!rewardShot && mSteps - clicked >= GORB_BOSS_REWARD_STEPS / 2)
                rewardShot = TestSaveShot("run_reward");
            EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_RUNNING) << "ended before the reward banked";
            rewardTop = std::min(rewardTop, pRising->mPosition.y);
            rewardSeen = mSteps;
        }
        return gBoard->mAdventureCompleteScreen->mVisible != 0;
    })) << "no results; Board state " << gBoard->mState;
    EXPECT_GE(mSteps - clicked, GORB_BOSS_REWARD_STEPS);
    EXPECT_LT(mSteps - clicked, GORB_BOSS_REWARD_STEPS + mStepsPerFrame);
    EXPECT_GE(rewardSeen - clicked, GORB_BOSS_REWARD_STEPS - mStepsPerFrame) << "the reward left early";
    EXPECT_FLOAT_EQ(rewardTop, rewardStart - BOSS_REWARD_RISE) << "the reward rises over the chest";
    EXPECT_TRUE(rewardShot);
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_COMPLETED);
    EXPECT_EQ(gBoard->mState, BOARD_STATE_TOWN);
    EXPECT_EQ(gPlayer->mLevel, 2);
    const int candyBanked = candyBefore + gBoard->mRunCandy;
    const int penniesBanked = penniesBefore + gBoard->mRunPennies;
    EXPECT_EQ(gPlayer->mCandy, candyBanked);
    EXPECT_EQ(gPlayer->mPennies, penniesBanked);
    // The results list the run's finds, the reward among them, and the candy the taps banked.
    ResultsLayout layout;
    ResultsLayoutRun(&layout);
    EXPECT_GT(layout.mNumItems, 0);
    EXPECT_EQ(layout.mNumItems, CountFindsOfTheRun());
    std::vector<std::pair<int, int>> finds;     // slot, item type
    for (int i = 0; i < layout.mNumItems; i++)
        finds.push_back({layout.mItems[i].mSlot, gPlayer->mSlots[layout.mItems[i].mSlot].mGorbType});
    EXPECT_TRUE(std::find_if(finds.begin(), finds.end(), [&](auto find) { return find.second == rewardType; }) !=
                finds.end())
        << "the reward (item type " << rewardType << ") is not listed";
    char candyLine[32];
    snprintf(candyLine, sizeof(candyLine), " +%d{coin}", mTappedCandy);
    bool candyShown = false;
    for (int i = 0; i < layout.mNumTexts; i++)
        candyShown = candyShown || std::string(layout.mTexts[i].mText) == candyLine;
    EXPECT_TRUE(candyShown) << "no candy line \"" << candyLine << "\"";
    Idle(FRAMES_BEFORE_A_SHOT * mStepsPerFrame);
    TestSaveShot("run_results");

    Click(LEAGUE_CONTINUE_BUTTON);
    ASSERT_TRUE(RunUntil(100, [] { return gBoard->mInventoryScreen->mVisible != 0; }));
    EXPECT_FALSE(gBoard->mAdventureCompleteScreen->mVisible);
    Idle(FRAMES_BEFORE_A_SHOT * mStepsPerFrame);
    TestSaveShot("run_hub");
    EXPECT_EQ(gPlayer->mCandy, candyBanked);

    // What waits in the hub's chest dialog (a new kid) is taken first: Menu takes no click under
    // it. It then lies where the hub put it, as the profile keeps it.
    InventoryScreen* pHub = gBoard->mInventoryScreen;
    if (pHub->mChestState != 0)
    {
        Key(' ');
        ASSERT_TRUE(RunUntil(300, [pHub] {
            return pHub->mChestState == 0 && gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType == GORB_NONE;
        }));
        for (auto& [slot, type] : finds)
        {
            for (int landed = 0; slot == PLAYER_SLOT_WAITING && landed < NUM_CHARACTER_SLOTS; landed++)
            {
                const GorbItem& item = gPlayer->mSlots[landed];
                if (landed != PLAYER_SLOT_WAITING && item.mGorbType == type && item.mFoundThisRun)
                    slot = landed;
            }
            EXPECT_NE(slot, PLAYER_SLOT_WAITING) << "item type " << type << " landed nowhere";
        }
    }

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
    for (auto [slot, type] : finds)
        EXPECT_EQ(pProfile->mSlots[slot].mGorbType, type) << "slot " << slot;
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
