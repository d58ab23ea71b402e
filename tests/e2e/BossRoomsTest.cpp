// The bosses and the stranger monsters fought through the program's window: test encounters picked
// from the title's pick list, the kid's buttons pressed and whatever may be tapped tapped (a hiding
// turtle, the crow over the party, a rolling haybale, the knights' drops) until no monster of the
// room is left. The party cannot fall (the developer key 'g'), so every fight ends with the
// monsters'. An assertion anywhere on the way ends the program, and the test with it.
#include "RealGame.h"

#include "support/KidButtonDriver.h"
#include "support/Shots.h"

#include "code/Board.h"
#include "code/GameApp.h"
#include "code/RunLayout.h"
#include "code/objects/GameObject.h"
#include "code/objects/StarBoss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{

// Each frame costs much under the sanitizers, yet a kid waiting on its button for a frame slows the
// fight, and a tap takes a frame: at 16 the scarecrow falls in about 36,000 steps, some 275 turns.
constexpr int STEPS_PER_FRAME = 16;
const Vec2 kContinuePoint = {970.0f, 380.0f};   // a cleared room's way on
constexpr int MAX_FIGHT_STEPS = 60000;
constexpr int MAX_WALK_STEPS = 3000;
constexpr int DOTS_IN_THE_SHOT = 8;
// Tapped as they fall, a handful lie at once; untapped, the scarecrow's fight leaves some 250.
constexpr int MOST_DROPS_LYING = 40;

struct BossRoom
{
    const char* mEncounter;         // the pick list's row; null: the run's next room, laid out as mLaidOutBoss
    int32_t mLaidOutBoss;
    std::vector<int32_t> mFoes;     // object types that must have stood in the room
    std::vector<int32_t> mTaps;     // object types that must have been tapped (GO_GORB: a drop)
};

struct BossRoomRun
{
    const char* mName;
    std::vector<BossRoom> mRooms;   // each fought to its end in one program start
};

class BossRooms : public RealGameTest, public testing::WithParamInterface<BossRoomRun>
{
protected:
    BossRooms() : RealGameTest("boss-rooms", STEPS_PER_FRAME) {}

    // Each frame notes which object types stood in the room, and saves the star boss mid-fight.
    void Frame() override
    {
        RealGameTest::Frame();
        if (gBoard == nullptr)
            return;
        int dots = 0;
        const GameObject* pStar = nullptr;
        GameObject* pObject = nullptr;
        while (gBoard->IterateNextObject(&pObject))
        {
            mSeen.insert(pObject->mObjectType);
            dots += pObject->mObjectType == GO_PROJECTILE2 ? 1 : 0;
            pStar = pObject->mObjectType == GO_STAR_WUBBET ? pObject : pStar;
        }
        // Its second phase: the laser on and the dots of two sprays in flight.
        if (!mShotSaved && pStar != nullptr && pStar->mState == GOSTATE_STAR_LASER_AND_DOTS && dots >= DOTS_IN_THE_SHOT)
        {
            TestSaveShot("bosses_board");
            mShotSaved = true;
        }
    }

    // The first foe a player may tap now where a click reaches it, if any.
    static GameObject* TappableFoe()
    {
        GameObject* pObject = nullptr;
        Vec2 point;
        while (gBoard->IterateNextObject(&pObject))
        {
            bool tappable = pObject->mState == GOSTATE_TURTLE_HIDING || pObject->mObjectType == GO_HAYBALE ||
                            (pObject->mObjectType == GO_CROW && pObject->mCrowClickable);
            if (tappable && !pObject->mRemove && TapPointOf(pObject, &point))
                return pObject;
        }
        return nullptr;
    }

    static bool RoomFought()
    {
        return gBoard->mState != BOARD_STATE_COUNTDOWN && gBoard->mState != BOARD_STATE_WALK_IN &&
               gBoard->mState != BOARD_STATE_WALK_ON && gBoard->CountRemainingMonsters() == 0;
    }

    // A foe's tap first, else the kid's button, else a drop's tap while the kid waits on nothing,
    // until no monster is left; whether none is. Each knight's hit drops a candy that tumbles as a
    // body until it is tapped: left lying, the pile's bodies make every step slower. Each turn is
    // one frame: its click's, or an idle one when nothing is there to do.
    bool FightToTheEnd()
    {
        KidButtonDriver driver;
        for (const int end = mSteps + MAX_FIGHT_STEPS; mSteps < end;)
        {
            mMostLying = std::max(mMostLying, CountLiveObjects(IsLyingItem));
            GameObject* pFoe = TappableFoe();
            const int32_t foeType = pFoe != nullptr ? pFoe->mObjectType : GO_NONE;
            if (pFoe != nullptr && TapObject(pFoe))
                mTapped.insert(foeType);
            else if (driver.Choose() >= 0)
                PlayKidTurn(&driver);
            else if (TapOneDrop())
                mTapped.insert(GO_GORB);
            else
                Frame();
            if (RoomFought())
                return true;
        }
        return false;
    }

    // The endless test run walks on to its next room once the cleared one's way on is clicked;
    // that room is laid out with the boss as a quest naming it would lay it out.
    void WalkOnToABossRoom(int32_t bossType)
    {
        ASSERT_TRUE(RunUntil(MAX_WALK_STEPS, [] { return gBoard->mState == BOARD_STATE_CLEARED; }))
            << "Board state " << gBoard->mState;
        RoomLayout* pRoom = &gBoard->mRunLayout.rooms[gBoard->mRoomLayoutIndex];
        pRoom->content = ROOM_CONTENT_BOSS;
        pRoom->parameter = bossType;
        Click(kContinuePoint);
        ASSERT_TRUE(RunUntil(MAX_WALK_STEPS, [this, bossType] { return mSeen.count(bossType) == 1; }))
            << "Board state " << gBoard->mState;
    }

    std::set<int32_t> mSeen;
    std::set<int32_t> mTapped;
    int mMostLying = 0;     // drops lying at once
    bool mShotSaved = false;
};

TEST_P(BossRooms, AreFoughtAtTheKidsButtonsAndTapsUntilNoMonsterIsLeft)
{
    RunToTheTitle();
    ASSERT_FALSE(HasFatalFailure());
    bool first = true;
    for (const BossRoom& room : GetParam().mRooms)
    {
        SCOPED_TRACE(room.mEncounter != nullptr ? room.mEncounter : "the next room");
        if (room.mEncounter != nullptr && !first)
        {
            // Back to the title, as the menu's "Yes" goes.
            gGameApp->requestedMode = GAME_MODE_TITLE;
            ASSERT_TRUE(RunUntil(100, [] { return gGameApp->mode == GAME_MODE_TITLE; }));
        }
        mSeen.clear();
        mTapped.clear();
        mMostLying = 0;
        const int candyBefore = mTappedCandy;
        if (room.mEncounter != nullptr)
        {
            PickTestEncounter(room.mEncounter);
            ASSERT_FALSE(HasFatalFailure());
            Key('g');
        }
        else
        {
            WalkOnToABossRoom(room.mLaidOutBoss);
            ASSERT_FALSE(HasFatalFailure());
        }
        first = false;
        const int fightStart = mSteps;
        EXPECT_TRUE(FightToTheEnd()) << "Board state " << gBoard->mState << ", monsters left "
                                     << gBoard->CountRemainingMonsters();
        for (int32_t foe : room.mFoes)
            EXPECT_EQ(mSeen.count(foe), 1u) << "no object of type " << foe;
        for (int32_t tapped : room.mTaps)
            EXPECT_EQ(mTapped.count(tapped), 1u) << "no tap on type " << tapped;
        // The knights' drops were tapped as they fell, so the pile stayed small.
        printf("%s: %d steps, %d candy tapped, at most %d drops lying at once\n",
               room.mEncounter != nullptr ? room.mEncounter : "the next room", mSteps - fightStart,
               mTappedCandy - candyBefore, mMostLying);
        EXPECT_LE(mMostLying, MOST_DROPS_LYING);
    }
}

// The two bosses of 80 and 128 hearts take minutes under the sanitizers: each has its own start,
// so the two fights run side by side with the rest.
INSTANTIATE_TEST_SUITE_P(
    Fights, BossRooms,
    testing::Values(
        BossRoomRun{"KingSwalligatorTurtlesLeafMonster",
                    {{"Boss Skeleton King", GO_NONE, {GO_SKELETON_KING, GO_SKELETON}, {GO_GORB}},
                     {"Swalligator", GO_NONE, {GO_SWALLIGATOR}, {}},
                     {"Turtle", GO_NONE, {GO_TURTLE}, {GO_TURTLE, GO_GORB}},
                     {"Leaf Monster", GO_NONE, {GO_LEAF_MONSTER}, {}}}},
        BossRoomRun{"Scarecrow", {{"Boss Scarecrow", GO_NONE, {GO_SCARECROW, GO_CROW, GO_HAYBALE, GO_LEAF_MONSTER},
                                                     {GO_CROW, GO_HAYBALE, GO_GORB}}}},
        BossRoomRun{"StarBoss",
                    {{"Leaf Monster", GO_NONE, {GO_LEAF_MONSTER}, {}},
                     {nullptr, GO_STAR_WUBBET, {GO_STAR_WUBBET, GO_CLOUD_PLATFORM, GO_PROJECTILE2}, {GO_GORB}}}}),
    [](const testing::TestParamInfo<BossRoomRun>& info) { return std::string(info.param.mName); });

}   // namespace
