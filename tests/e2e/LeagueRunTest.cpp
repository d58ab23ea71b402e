// The league's first room played through the program's window: the party's walk in and its fight
// at the kid's buttons, and a party that falls while the kid only passes.
#include "LeagueRunFixture.h"

#include "support/DebugOutputCapture.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "code/Board.h"
#include "code/Gorb.h"
#include "code/KidButtons.h"
#include "code/objects/EffectObjects.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/screens/AdventureCompleteScreen.h"
#include "code/screens/InventoryScreen.h"
#include "code/screens/Player.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST_F(LeagueRun, ThePartyWalksInAndClearsTheFirstRoomAtTheKidsButtons)
{
    DebugOutputCapture output;
    StartTheLeague();
    ASSERT_FALSE(HasFatalFailure());
    int knights = CountLiveObjects(IsStandingKnight);
    EXPECT_GT(knights, 0);
    EXPECT_GT(gBoard->CountRemainingMonsters(), 0);
    EXPECT_EQ(gBoard->mState, BOARD_STATE_COMBAT);
    EXPECT_TRUE(IsKnight(KidGet()));

    bool cleared = RunUntil(20000, [this] {
        PlayKidTurn(&mDriver);
        return gBoard->CountRemainingMonsters() == 0;
    });
    ASSERT_TRUE(cleared) << gBoard->CountRemainingMonsters() << " monsters still stand after " << mSteps << " steps";
    EXPECT_TRUE(RunUntil(600, [] { return gBoard->mState == BOARD_STATE_CLEARED; })) << gBoard->mState;
    TestSaveShot("knights_board");
    EXPECT_GT(mDriver.CountPresses(KID_SLOT_ATTACK), 0);
    EXPECT_EQ(CountLiveObjects(IsStandingKnight), knights);
    // The arrow leads on: the party walks on towards the next room.
    FollowTheArrow();
    EXPECT_EQ(gBoard->mRoomsEnteredThisRun, 1);
    EXPECT_NE(gBoard->mState, BOARD_STATE_CLEARED);
    // Every picture of the interface the run drew loads from its source.
    EXPECT_EQ(output.Text().find("Can't load asset: 'res/ui/"), std::string::npos) << output.Text();
}

// The kid only passes: the monsters come on and hit the party (a knight's "Ouch!" over the fight)
// until it falls; the results show the lost run and "Continue" opens the hub, the level unraised.
TEST_F(LeagueRun, WhileTheKidPassesTheMonstersWinAndContinueOpensTheHub)
{
    StartTheLeague();
    ASSERT_FALSE(HasFatalFailure());
    KidButtonDriver passing({KID_SLOT_PASS});
    bool hit = RunUntil(6000, [&] {
        PlayKidTurn(&passing);
        return CountLiveObjects(IsPopup) > 0;
    });
    ASSERT_TRUE(hit) << "no pop-up after " << mSteps << " steps";
    Idle(20);
    TestSaveShot("combat_board");

    bool lost = RunUntil(60000, [&] {
        PlayKidTurn(&passing);
        return gBoard->mAdventureCompleteScreen->mVisible != 0;
    });
    ASSERT_TRUE(lost) << "Board state " << gBoard->mState << " after " << mSteps << " steps";
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_DEFEAT);
    Idle(60);
    TestSaveShot("play_results");
    Click(LEAGUE_CONTINUE_BUTTON);
    EXPECT_TRUE(RunUntil(100, [] { return gBoard->mInventoryScreen->mVisible != 0; }));
    EXPECT_FALSE(gBoard->mAdventureCompleteScreen->mVisible);
    Idle(20);
    TestSaveShot("play_hub");
    EXPECT_EQ(gPlayer->mLevel, 1);
}

// A mana berry spilled in the fight and tapped by hand the moment it lands, the pointer and the
// button arriving as the X server's own events: the mana counter rises by the berry's value and
// its "+N" shows at the bank.
TEST_F(LeagueRun, AManaBerryTappedAsItLandsBanksItsMana)
{
    StartTheLeague();
    ASSERT_FALSE(HasFatalFailure());
    GameObject* pKnight = FirstLiveObject(IsStandingKnight);
    ASSERT_NE(pKnight, nullptr);
    GameObject* pBerry = gBoard->CreateObject(GO_GORB, GORB_MANA_BERRIES, 0);
    GorbItemInitOfType(GORB_MANA_BERRIES, &pBerry->mItem);
    GorbLaunchFromObject(pBerry, pKnight);
    const DataId id = GameObjectGetId(pBerry);
    const int value = GorbGetManaValue(&pBerry->mItem);
    ASSERT_GT(value, 0);
    ASSERT_TRUE(RunUntil(400, [&] {
        const GameObject* pObject = GameObjectTryToGet(id);
        return pObject != nullptr && pObject->mState == GORB_STATE_WAITING;
    }));
    const int mana = gBoard->mMana;
    Vec2 point;
    ASSERT_TRUE(TapPointOf(pBerry, &point));
    ASSERT_TRUE(TestShellXMove((int)point.x, (int)point.y));
    ASSERT_TRUE(TestShellXButton(true));
    ASSERT_TRUE(TestShellXButton(false));
    Frame();
    EXPECT_NE(GameObjectTryToGet(id) != nullptr ? GameObjectTryToGet(id)->mState : -1, GORB_STATE_WAITING)
        << "the tap took the berry";
    const std::string gain = "+" + std::to_string(value);
    bool shown = false;
    ASSERT_TRUE(RunUntil(300, [&] {
        GameObject* pObject = nullptr;
        while (gBoard->IterateNextObject(&pObject))
        {
            shown |= pObject->mObjectType == GO_FLOATING_TEXT && pObject->mSubtype == FLOATING_TEXT_MANA &&
                     gain == pObject->mText.CStr();
        }
        return gBoard->mMana != mana;
    })) << "no mana banked";
    EXPECT_EQ(gBoard->mMana, mana + value);
    EXPECT_TRUE(shown) << "no " << gain << " at the bank";
}

// The player keeps clicking where Swing was as the party falls: a click that reaches the program
// in the frame after a screen appeared may have been made before it showed, so neither the
// results' "Continue" nor the hub's "Continue Adventure!" under the pointer acts on it; a click
// made once the screen was seen does.
TEST_F(LeagueRun, AClickMadeBeforeAScreenShowedFallsOnNothing)
{
    StartTheLeague();
    ASSERT_FALSE(HasFatalFailure());
    KidButtonDriver passing({KID_SLOT_PASS});
    ASSERT_TRUE(RunUntil(60000, [&] {
        PlayKidTurn(&passing);
        return gBoard->mAdventureCompleteScreen->mVisible != 0;
    }));
    auto clickByHand = [this] {
        ASSERT_TRUE(TestShellXButton(true));
        ASSERT_TRUE(TestShellXButton(false));
        Frame();
    };
    ASSERT_TRUE(TestShellXMove((int)LEAGUE_CONTINUE_BUTTON.x, (int)LEAGUE_CONTINUE_BUTTON.y));
    clickByHand();
    EXPECT_TRUE(gBoard->mAdventureCompleteScreen->mVisible) << "the results went by unseen";
    Idle(20);
    clickByHand();
    ASSERT_TRUE(gBoard->mInventoryScreen->mVisible) << "a click on the results once seen";
    clickByHand();
    EXPECT_TRUE(gBoard->mInventoryScreen->mVisible) << "the hub went by unseen";
    EXPECT_EQ(gBoard->mRunResult, RUN_RESULT_DEFEAT) << "a new run started";
    Idle(20);
    clickByHand();
    EXPECT_TRUE(RunUntil(200, [] { return gBoard->mInventoryScreen->mVisible == 0; }))
        << "a click on the hub once seen goes on";
}

// The run paused on its full map: the developer's clearing key waits behind it, as on a quest's
// choice map. The monsters stand, nothing drops over the map and the fight goes on from where it
// was; once the map is closed the key clears the room and the party walks on.
TEST_F(LeagueRun, TheClearingKeyWaitsBehindTheRunsFullMap)
{
    StartTheLeague();
    ASSERT_FALSE(HasFatalFailure());
    const int monsters = gBoard->CountRemainingMonsters();
    ASSERT_GT(monsters, 0);
    const int items = CountLiveObjects(IsLyingItem);
    const uint32_t room = gBoard->mCurrentRoomID;
    PressDeveloperKey('m');
    ASSERT_TRUE(gBoard->IsFullMapShown());
    for (int press = 0; press < 3; press++)
    {
        SCOPED_TRACE(press);
        PressDeveloperKey('k');
        Idle(20);
        EXPECT_TRUE(gBoard->IsFullMapShown());
        EXPECT_EQ(gBoard->CountRemainingMonsters(), monsters);
        EXPECT_EQ(CountLiveObjects(IsLyingItem), items);
        EXPECT_EQ(gBoard->mState, BOARD_STATE_COMBAT);
        EXPECT_EQ(gBoard->mCurrentRoomID, room);
    }
    TestSaveShot("run_map_clearing_key");

    PressDeveloperKey('m');
    ASSERT_FALSE(gBoard->IsFullMapShown());
    PressDeveloperKey('k');
    EXPECT_TRUE(RunUntil(100, [] { return gBoard->mState != BOARD_STATE_COMBAT; }))
        << gBoard->CountRemainingMonsters() << " monsters stand";
}

}   // namespace
