#include "BoardServices.h"

#include "Board.h"
#include "objects/Treasure.h"
#include "screens/Mission.h"
#include "screens/Player.h"
#include "app/GameState.h"

constexpr int GAME_MS_PER_TICK = 10;

int GameGetTicks()
{
    return GameGetGameTime() / GAME_MS_PER_TICK;
}

RoomInstance* Board::GetRoomInstance(uint32_t roomId)
{
    return DataArrayGet(&mRoomInstances, roomId);
}

int Board::GetRoomBackground(uint32_t roomId)
{
    return GetRoomInstance(roomId)->mBackground;
}

int Board::GetCurrentRoomKind()
{
    return GetRoomInstance(mCurrentRoomID)->mKind;
}

void Board::AddRunCandy(int amount)
{
    gPlayer->mCollectedCurrency = 1;
    mRunCandy += amount;
    MissionOnCandyCollected(amount);
}

void Board::AddMana(int amount)
{
    mMana += amount;
}

void Board::HoldCombatEnd(int steps)
{
    if (steps > mCombatEndHold)
        mCombatEndHold = steps;
}

// Eggs first: the candy they spill may be collected by the second pass.
void Board::CollectAllGorb()
{
    GameObject* pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (pObject->mObjectType == GO_CANDY_EGG)
            CandyEggBreak(pObject);
    }
    pObject = nullptr;
    while (IterateNextObject(&pObject))
    {
        if (pObject->IsGorb() && pObject->IsClickable())
            pObject->GorbCollect();
    }
}

// Acts once: the run it ends scores the items still in flight, and a boss reward among them
// calls this again.
void Board::EndRunAfterBossChest()
{
    if (mState != BOARD_STATE_BOSS_CHEST || mRunResult != RUN_RESULT_RUNNING)
        return;
    CollectAllGorb();
    MarkMapLocationDone();
    EndRun(RUN_RESULT_COMPLETED);
}
