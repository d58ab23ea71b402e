/*
 * Drives a Board through the states of a run and checks when it changes state and what the change
 * does to rooms, objects and timers. Most tests enter one room, force the state, timer or path
 * choice they need, then either step the board or call a single transition directly. Tests that
 * loop over cases keep the same board and player for every pass, so each pass clears the objects
 * and resets whatever else would carry over.
 */
#include "RunFixture.h"

#include "code/GameAssets.h"
#include "code/RoomInstance.h"
#include "code/objects/Buffs.h"
#include "code/screens/Player.h"
#include "sound/Sound.h"

#include "support/DoubleRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class BoardStateTest : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        mSounds.Start();
    }

    void TearDown() override
    {
        mSounds.Stop();
        RunFixture::TearDown();
    }

    // A running total for the test, so callers compare it with a count taken earlier.
    int TrumpetsPlayed() { return mSounds.Count(gSnd_sound_new_music_trumpet_charge); }

    PlayedSounds mSounds;
};

TEST_F(BoardStateTest, TheTrumpetSoundsOnce40StepsBeforeTheWalkIn)
{
    // The two lengths put the trumpet at different steps but at the same distance from the end:
    // 350 - 40 = 310 for the boss room, 250 - 40 = 210 for the other.
    for (int content : {ROOM_CONTENT_BOSS, ROOM_CONTENT_NONE})
    {
        SCOPED_TRACE(content);
        AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
        EnterOneRoom(ROOM_KIND_ENCOUNTER, content);
        // Entering starts only a boss room's countdown: the other room's is started as entering starts it.
        mpBoard->mState = BOARD_STATE_COUNTDOWN;
        mpBoard->mStateTimer = mpBoard->GetCountdownLength();
        int length = content == ROOM_CONTENT_BOSS ? 350 : 250;
        EXPECT_EQ(mpBoard->mStateTimer, length);
        int trumpetStep = 0, walkStep = 0, trumpets = TrumpetsPlayed();
        // Five steps past the end leave time for a stray second trumpet to show in the count. The
        // zero checks below keep the first step at which each event was seen.
        for (int step = 1; step <= length + 5; step++)
        {
            Steps(1);
            if (trumpetStep == 0 && TrumpetsPlayed() > trumpets)
                trumpetStep = step;
            if (walkStep == 0 && mpBoard->mState == BOARD_STATE_WALK_IN)
                walkStep = step;
        }
        EXPECT_EQ(TrumpetsPlayed(), trumpets + 1);
        EXPECT_EQ(walkStep, length);
        EXPECT_EQ(walkStep - trumpetStep, 40);
        SoundStop(gSnd_sound_new_music_trumpet_charge);
        mpBoard->ClearAllObjects();
    }
}

TEST_F(BoardStateTest, ADefeatEndsTheRunExactly150StepsLater)
{
    EnterOneRoom(ROOM_KIND_ENCOUNTER, ROOM_CONTENT_NONE, 10);
    mpBoard->mState = BOARD_STATE_COMBAT;
    mpBoard->StartDefeat();
    EXPECT_EQ(mpBoard->mDefeatTimer, 150);
    // 149 steps leave one on the timer, so the run must still be going; the next step brings it to
    // 0 and ends it.
    Steps(149);
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_RUNNING);
    Steps(1);
    EXPECT_EQ(mpBoard->mRunResult, RUN_RESULT_DEFEAT);
    EXPECT_EQ(DoubleCount("InventoryScreen::Open"), 1) << "a first-quest run goes back to the hub";
}

TEST_F(BoardStateTest, ArrivalActsByTheRoomsKind)
{
    // A choice room opens the full map while no path is chosen and walks out once pathChoice is
    // set. The advanced flag says whether arriving also counts one more room entered.
    struct Case
    {
        const char* label;
        int kind;
        int pathChoice;
        int state;
        bool fullMap;
        bool advanced;
    } cases[] = {
        {"combat", ROOM_KIND_ENCOUNTER, 0, BOARD_STATE_COMBAT, false, false},
        {"choice", ROOM_KIND_CHOICE, 0, BOARD_STATE_FULL_MAP, true, false},
        {"map choice", ROOM_KIND_MAP_CHOICE, 0, BOARD_STATE_FULL_MAP, true, false},
        {"chosen choice", ROOM_KIND_CHOICE, 2, BOARD_STATE_WALK_OUT, false, true},
        {"end", ROOM_KIND_END, 0, BOARD_STATE_END_ROOM, false, false},
        {"entrance", ROOM_KIND_ENTRANCE, 0, BOARD_STATE_WALK_OUT, false, true},
    };
    mpPlayer->mLastRunQuestIndex = 0;
    mpPlayer->mWorldQuests[0].questState = QS_OPEN;
    mpPlayer->mWorldQuests[0].mMinimap.numLocations = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mQueuedRoomInstanceIDToSpawn = ROOMINSTANCEID_NONE;
        EnterOneRoom(c.kind);
        // A second room to move on to.
        mpBoard->mRunLayout.numRooms = 2;
        mpBoard->mRunLayout.rooms[1] = RoomLayout{};
        GameObject* pOrc = AddMonster(GO_ORC);
        // Set beforehand so that the reset shows: arriving in an encounter puts it back to 0, the
        // other kinds leave it at 1.
        pOrc->mAttackedThisRoom = 1;
        mpBoard->mMapLocationIndex = 2;
        mpBoard->mShowFullMap = false;
        mpBoard->mPathChoice = c.pathChoice;
        int entered = mpBoard->mRoomsEnteredThisRun;
        mpBoard->ArriveInRoom();
        EXPECT_EQ(mpBoard->mState, c.state);
        EXPECT_EQ(mpBoard->mShowFullMap, c.fullMap);
        EXPECT_EQ(mpBoard->mRoomsEnteredThisRun, entered + (c.advanced ? 1 : 0));
        EXPECT_EQ(pOrc->mAttackedThisRoom, c.kind == ROOM_KIND_ENCOUNTER ? 0 : 1);
        // Just the full map and the end room mark the board's map location, index 2 of 3, as
        // revealed; fighting and walking out leave it at 0.
        bool visits = c.state == BOARD_STATE_FULL_MAP || c.state == BOARD_STATE_END_ROOM;
        EXPECT_EQ(mpPlayer->mWorldQuests[0].mMinimap.locations[2].revealState, visits ? 2 : 0);
        mpPlayer->mWorldQuests[0].mMinimap.locations[2].revealState = 0;
        mpBoard->ClearAllObjects();
    }
}

TEST_F(BoardStateTest, AClearedRoomLeadsOnByItsKind)
{
    // The room kind outweighs the run type: run type 6 turns a plain encounter into the centre
    // state, yet a boss room in the same run type still gives the chest.
    struct Case
    {
        const char* label;
        int kind;
        int runType;
        int state;
    } cases[] = {
        {"boss", ROOM_KIND_BOSS, 14, BOARD_STATE_BOSS_CHEST},  {"other boss", ROOM_KIND_BOSS_ALT, 6, BOARD_STATE_BOSS_CHEST},
        {"chest run", ROOM_KIND_ENCOUNTER, 6, BOARD_STATE_CLEARED_CENTRE},
        {"pedestals", ROOM_KIND_PEDESTAL, 14, BOARD_STATE_PEDESTAL_CLEARED},
        {"combat", ROOM_KIND_ENCOUNTER, 14, BOARD_STATE_CLEARED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pKnight = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
        EnterOneRoom(c.kind, ROOM_CONTENT_NONE, c.runType);
        // The party is still walking in: the room is not cleared yet.
        EXPECT_TRUE(Objects(GO_CHEST).empty());
        EXPECT_NE(mpBoard->mState, c.state);
        // Drops what entering recorded, so the list below holds just the buff removals RoomCleared
        // makes, compared in order.
        DoubleReset();
        mpBoard->RoomCleared();
        EXPECT_EQ(mpBoard->mState, c.state);
        std::string k = DoubleArgText(pKnight);
        EXPECT_EQ(DoubleCallTexts("BuffRemove"),
                  (std::vector<std::string>{"BuffRemove(" + k + ", 2)", "BuffRemove(" + k + ", 4)",
                                            "BuffRemove(" + k + ", 5)", "BuffRemove(" + k + ", 8)",
                                            "BuffRemove(" + k + ", 6)"}));
        std::vector<GameObject*> chests = Objects(GO_CHEST);
        if (c.state == BOARD_STATE_BOSS_CHEST)
        {
            ASSERT_EQ(chests.size(), 1u);
            EXPECT_EQ(chests[0]->mSubtype, 33);
            EXPECT_EQ(chests[0]->mRoomInstanceId, mpBoard->mCurrentRoomID);
        }
        else
            EXPECT_TRUE(chests.empty());
        mpBoard->ClearAllObjects();
    }
}

TEST_F(BoardStateTest, CountdownsRunDownAndThePickupComboDropsAtZero)
{
    // With timers of 3, 2 and 1, two updates bring the tutorial step to 0 and leave the tap timer
    // resting at 0 instead of going negative, while the combo still stands with 1 left. The third
    // update drops it.
    mpBoard->mPickupCombo = 6.0f;
    mpBoard->mPickupComboTimer = 3;
    mpBoard->mTutorialStep = 5;
    mpBoard->mTutorialTimer = 2;
    mpBoard->mTapTimer = 1;
    mpBoard->UpdateState();
    mpBoard->UpdateState();
    EXPECT_EQ(mpBoard->mPickupCombo, 6.0f);
    EXPECT_EQ(mpBoard->mTutorialStep, 0);
    EXPECT_EQ(mpBoard->mTapTimer, 0);
    mpBoard->UpdateState();
    EXPECT_EQ(mpBoard->mPickupComboTimer, 0);
    EXPECT_EQ(mpBoard->mPickupCombo, 0.0f);
}

} // namespace
