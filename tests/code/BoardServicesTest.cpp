/*
 * Checks the small services of the Board that other code calls during a run: game ticks, room
 * look-ups, candy and mana counts, the hold on the end of combat, and the collecting of items.
 * Each test starts from a fresh Board with an empty call record, sets the fields it needs directly
 * and reads back fields or recorded calls. The collecting tests depend on the answers given to
 * GameObject::IsClickable, which decide what may be taken.
 */
#include "code/Board.h"
#include "code/BoardServices.h"
#include "code/Minimap.h"
#include "code/screens/Player.h"
#include "app/GameState.h"

#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class BoardServicesTest : public GameFixture
{
protected:
    void SetUp() override
    {
        // The base must be set up first, as the Board is made on top of it. The calls recorded
        // while making the Board are then dropped, so a test can compare the complete list of
        // calls with its own.
        GameFixture::SetUp();
        mpBoard = MakeBoard();
        DoubleReset();
    }

    GameObject* Add(int type)
    {
        GameObject* pObject = mpBoard->CreateObjectOfType(type);
        pObject->mObjectAge = 1;
        return pObject;
    }

    Board* mpBoard = nullptr;
};

// The time is divided by 10 and cut off, not rounded: 9 ms is still tick 0, and 1234 ms is tick
// 123.
TEST_F(BoardServicesTest, TicksAreWholeStepsOfGameTime)
{
    for (auto [ms, ticks] : {std::pair{0, 0}, {9, 0}, {10, 1}, {1234, 123}})
    {
        mGameData.mGameTimeMs = ms;
        EXPECT_EQ(GameGetTicks(), ticks) << ms << " ms";
    }
}

TEST_F(BoardServicesTest, RoomsAnswerForTheirRecords)
{
    RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
    pRoom->mKind = 3;
    pRoom->mBackground = 14;
    uint32_t roomId = DataArrayGetId(pRoom);
    mpBoard->mCurrentRoomID = roomId;
    EXPECT_EQ(mpBoard->GetRoomInstance(roomId), pRoom);
    EXPECT_EQ(mpBoard->GetRoomBackground(roomId), 14);
    EXPECT_EQ(mpBoard->GetCurrentRoomKind(), 3);
}

// The run's candy is a sum, 10 + 1 = 11, while mCollectedCurrency stays at 1 after two awards and
// so works as a mark. Each award is reported with its own amount, not with the total.
TEST_F(BoardServicesTest, CandyIsCountedAndReported)
{
    mpBoard->AddRunCandy(10);
    mpBoard->AddRunCandy(1);
    EXPECT_EQ(mpBoard->mRunCandy, 11);
    EXPECT_EQ(gPlayer->mCollectedCurrency, 1);
    EXPECT_EQ(DoubleCallTexts(),
              (std::vector<std::string>{"MissionOnCandyCollected(10)", "MissionOnCandyCollected(1)"}));
}

TEST_F(BoardServicesTest, ManaHasNoUpperLimitAndTheCombatHoldOnlyGrows)
{
    mpBoard->mMana = 2;
    mpBoard->AddMana(10000);
    EXPECT_EQ(mpBoard->mMana, 10002);
    // The hold becomes the larger of the old and the new value: 30 after 100 changes nothing, 150
    // raises it, and 0 cannot cancel it.
    for (auto [steps, hold] : {std::pair{100, 100}, {30, 100}, {150, 150}, {0, 150}})
    {
        mpBoard->HoldCombatEnd(steps);
        EXPECT_EQ(mpBoard->mCombatEndHold, hold) << "after holding " << steps;
    }
}

// Eggs first, every one; then only the items a tap could take.
TEST_F(BoardServicesTest, CollectingBreaksEggsThenTakesClickableItems)
{
    // The item is added before the egg on purpose. Collecting in plain creation order would take
    // it first, and the expected list would not match.
    GameObject* pItem = Add(GO_GORB);
    GameObject* pEgg = Add(GO_CANDY_EGG);
    GameObject* pBox = Add(GO_GORB_BOX);
    GameObject* pFlying = Add(GO_GORB);
    Add(GO_VASE);
    // Drops the calls made while the objects were created, so that only those of CollectAllGorb
    // are left.
    DoubleReset();
    DoubleAnswerWith<bool, const GameObject*>("GameObject::IsClickable",
                                              [&](const GameObject* pObject) { return pObject != pFlying; });
    mpBoard->CollectAllGorb();
    std::vector<std::string> actions;
    // The queries to IsClickable are left out, as only the order of the actions counts. The vase
    // is missing from the expected list although the double calls it clickable, so the object's
    // type matters too.
    for (const DoubleCall& call : DoubleCalls())
    {
        if (call.mName != "GameObject::IsClickable")
            actions.push_back(call.mName + "(" + call.mArguments + ")");
    }
    EXPECT_EQ(actions, (std::vector<std::string>{
                           "CandyEggBreak(" + DoubleArgText(pEgg) + ")",
                           "GameObject::GorbCollect(" + DoubleArgText(pItem) + ")",
                           "GameObject::GorbCollect(" + DoubleArgText(pBox) + ")",
                       }));
}

// The chest's run is a quest run under way; scoring its item ends it once.
TEST_F(BoardServicesTest, BossChestEndsTheRunOnlyWhileShown)
{
    gPlayer->mLastRunQuestIndex = 0;
    gPlayer->mWorldQuests[0].questState = QS_OPEN;
    gPlayer->mWorldQuests[0].mMinimap.numLocations = 2;
    mpBoard->mRunType = 14;
    mpBoard->mMapLocationIndex = 1;
    Add(GO_GORB);
    DoubleAnswer("GameObject::IsClickable", true);
    // An item lies ready and clickable in each of these states, so only the state can keep it from
    // being collected.
    for (int state : {BOARD_STATE_COMBAT, BOARD_STATE_CLEARED, BOARD_STATE_DEFEAT})
    {
        mpBoard->mState = state;
        mpBoard->EndRunAfterBossChest();
    }
    EXPECT_EQ(DoubleCount("GameObject::GorbCollect"), 0);
    mpBoard->mState = BOARD_STATE_BOSS_CHEST;
    mpBoard->EndRunAfterBossChest();
    EXPECT_EQ(DoubleCount("GameObject::GorbCollect"), 1);
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_COMPLETED);
    EXPECT_EQ(gPlayer->mWorldQuests[0].mMinimap.locations[1].revealState, MINIMAP_REVEAL_VISITED);
    // The state is put back by hand and a fresh item added, so everything invites a second end
    // except the result already set. The count has to stay at 1.
    Add(GO_GORB);
    mpBoard->mState = BOARD_STATE_BOSS_CHEST;
    mpBoard->EndRunAfterBossChest();
    EXPECT_EQ(DoubleCount("GameObject::GorbCollect"), 1) << "an ended run is not ended again";
}

}   // namespace
