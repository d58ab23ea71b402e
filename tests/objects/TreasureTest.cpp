// Chests, spawners and treasure props on a real Board: the chest's candy rain and the gold chest's
// reward, candy eggs on real bodies, the treasure rat on its path, vases, torches and pedestals.
#include "ItemKit.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/Gorb.h"
#include "code/GorbDrop.h"
#include "code/objects/GameObject.h"
#include "code/objects/ItemPickups.h"
#include "code/objects/Physics.h"
#include "code/objects/RigidBody.h"
#include "code/objects/Treasure.h"
#include "code/screens/Player.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Random.h"
#include "render/Attachment.h"
#include "sound/Sound.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{

// Runs the treasure objects with every item roll replaced by a fixed answer, so a test can tell
// from an item's kind which roll produced it. Timings, scatter and counts still come from gRandom,
// which is why tests that check ranges seed it and repeat.
class TreasureTest : public ItemKit
{
protected:
    void SetUp() override
    {
        // The base kit is set up first, and the answers below are then laid over it.
        ItemKit::SetUp();
        // Tables roll their first entry; the filler is a penny and the gear a bat.
        DoubleAnswerWith<void, ZoneGorb*, const GorbDropTable*, GorbItem*>(
            "RollGorbItemFromDropTable", [](ZoneGorb*, const GorbDropTable* pTable, GorbItem* pItem) {
                *pItem = GorbItem{};
                pItem->mGorbType = pTable->mEntries[0].mGorbType;
            });
        DoubleAnswerWith<void, GorbItem*>("RollFillerGorb", [](GorbItem* pItem) {
            *pItem = GorbItem{};
            pItem->mGorbType = GORB_PENNY;
        });
        DoubleAnswerWith<void, GorbItem*>("RollEquipmentGorb", [](GorbItem* pItem) {
            *pItem = GorbItem{};
            pItem->mGorbType = GORB_BAT;
        });
        DoubleAnswerWith<void, int, int, int, const int32_t*, GorbItem*>(
            "GorbItemInit", [](int type, int quality, int, const int32_t*, GorbItem* pItem) {
                *pItem = GorbItem{};
                // Only type and quality are carried over; the other arguments are ignored and the
                // remaining fields keep their defaults.
                pItem->mGorbType = type;
                pItem->mQuality = quality;
            });
    }

    std::map<int, int> ItemsByType()
    {
        std::map<int, int> counts;
        // Counts go by the item the object carries, not by its subtype. Reading a kind that is
        // absent gives 0, but also adds it to the map, so a check on the map's size has to come
        // before any lookup.
        for (GameObject* pItem : ObjectsOfType(GO_GORB))
            counts[pItem->mItem.mGorbType]++;
        return counts;
    }

    GameObject* RoomObject(int type, int subtype, uint32_t roomId, CombatPlace place)
    {
        // The object is created directly and then given its room and position by hand, so it can
        // belong to a room other than the kit's own or be moved to any spot afterwards.
        GameObject* pObject = gBoard->CreateObject(type, subtype, 0);
        pObject->mRoomInstanceId = roomId;
        pObject->mPosition = CombatPlaceToWorld(place);
        return pObject;
    }
};

// ---- Chests and spawners ----

TEST_F(TreasureTest, AChestLeavesASpawnerThatRainsCandyForThreeSeconds)
{
    for (uint32_t seed = 1; seed <= 6; seed++)
    {
        SCOPED_TRACE(seed);
        RandomSeed(&gRandom, seed);
        ForgetSounds();
        GameObject* pChest = Spawn(GO_CHEST, Cell(2, 1));
        pChest->ChestOpen();
        EXPECT_TRUE(pChest->mChestOpened);
        // An opened chest refuses further taps, so one chest cannot leave two spawners.
        EXPECT_FALSE(pChest->IsClickable());
        std::vector<std::string> sounds = SoundsPlayed();
        EXPECT_EQ(sounds, (std::vector<std::string>{"res/sound_new/gorb_box_open.sound",
                                                    "res/sound_new/gorb_flippy.sound"}));
        std::vector<GameObject*> spawners = ObjectsOfType(GO_GORB_SPAWNER);
        ASSERT_EQ(spawners.size(), 1u);
        EXPECT_EQ(spawners[0]->mPosition, (pChest->mPosition + Vec3{0.0f, 0.0f, -10.0f}));
        Step();
        EXPECT_EQ(ItemsByType()[GORB_CANDY], 1) << "the first candy on the first update";
        // With the first step above this makes one less than the spawner's life, so it must still
        // be there now and be gone after one more step.
        Step(SPAWNER_LIFE_STEPS - 2);
        EXPECT_EQ(ObjectsOfType(GO_GORB_SPAWNER).size(), 1u);
        Step();
        EXPECT_TRUE(ObjectsOfType(GO_GORB_SPAWNER).empty());
        std::map<int, int> items = ItemsByType();
        // Candy comes at random gaps, so only a range can be checked. The total includes the candy
        // of the very first update.
        EXPECT_GE(items[GORB_CANDY], 28);
        EXPECT_LE(items[GORB_CANDY], 34);
        // Power-ups every 100..200 steps, herbs every 80..100 and gear every 120..140.
        EXPECT_GE(items[GORB_WEAPON_POWERUPS], 1);
        EXPECT_LE(items[GORB_WEAPON_POWERUPS], 2);
        EXPECT_GE(items[GORB_TOADSHROOM], 2);
        EXPECT_LE(items[GORB_TOADSHROOM], 3);
        // Two gaps of 120 to 140 steps add up to 240 to 280, and a third item would need at least
        // 360, so this count does not depend on the seed. The roll returns the first entry of its
        // table, which makes every piece of gear the same kind.
        EXPECT_EQ(items[GORB_ANKH], 2);
        // Counts cover the whole board, so candies left from one seed would be added to the next.
        gBoard->ClearAllObjects();
    }
}

TEST_F(TreasureTest, SpawnedItemsFlyHighAndScatterAroundTheSpawner)
{
    GameObject* pSpawner = RoomObject(GO_GORB_SPAWNER, 0, mRoomId, Cell(2, 1));
    // Fifty launches sample the random landing spots. x may fall up to 200 to either side, the
    // upper end excluded; z moves only toward negative values, by 5 to 200; and y stays on the
    // spawner's level.
    for (int i = 0; i < 50; i++)
    {
        GameObject* pItem = gBoard->CreateObject(GO_GORB, GORB_BAT, 0);
        pItem->mItem.mGorbType = GORB_BAT;
        GorbSpawnerLaunch(pSpawner, pItem);
        EXPECT_EQ(pItem->mArcHeight, 500.0f);
        Vec3 offset = pItem->mStateEndPos - pSpawner->mPosition;
        EXPECT_GE(offset.x, -200.0f);
        EXPECT_LT(offset.x, 200.0f);
        EXPECT_EQ(offset.y, 0.0f);
        EXPECT_LE(offset.z, -5.0f);
        EXPECT_GE(offset.z, -200.0f);
    }
}

// What a chest rains and a fallen foe drops lands where a tap reaches it, however near the
// window's edge its source stands: every item's whole pick rectangle lies inside the window.
TEST_F(TreasureTest, SpilledItemsLandWithinReachOfATap)
{
    Mat4 toScreen = gBoard->GetWorldToScreenMatrix();
    Vec3 middle = CombatPlaceToWorld(Cell(2, 1));
    Vec3 middleOnScreen;
    Mat4TransformPoint(&middleOnScreen, toScreen, middle);
    for (float sourceX : {8.0f, 150.0f, 512.0f, 900.0f, 1016.0f})
    {
        SCOPED_TRACE(sourceX);
        RandomSeed(&gRandom, (uint32_t)sourceX);
        // The source's world x puts it at that screen x, on the middle cell's ground.
        Vec3 at = middle;
        // m11 is how far the screen x moves per world unit, so dividing turns a screen distance
        // into a world one. If the middle were at 512 and m11 at 0.5, a source at 8 would be
        // shifted by -504 / 0.5 = -1008 units.
        at.x += (sourceX - middleOnScreen.x) / toScreen.m11;
        GameObject* pChest = RoomObject(GO_CHEST, 0, mRoomId, Cell(2, 1));
        pChest->mPosition = at;
        pChest->ChestOpen();
        // The vase only serves as a source position for the ten pennies launched from it; it is
        // not broken.
        GameObject* pFoe = RoomObject(GO_VASE, 0, mRoomId, Cell(2, 1));
        pFoe->mPosition = at;
        for (int i = 0; i < 10; i++)
        {
            GameObject* pItem = gBoard->CreateObject(GO_GORB, GORB_PENNY, 0);
            pItem->mItem.mGorbType = GORB_PENNY;
            GorbLaunchFromObject(pItem, pFoe);
        }
        // The extra hundred steps give items that were spawned at the end of the rain time to
        // land. Physics has to run as well, since candies move as rigid bodies.
        StepWithPhysics(SPAWNER_LIFE_STEPS + 100);
        std::vector<GameObject*> items = ObjectsOfType(GO_GORB);
        // At least 28 candies from the chest and the ten pennies make 38. Without this floor the
        // loop below could pass with hardly anything to check.
        EXPECT_GE(items.size(), 38u);
        for (GameObject* pItem : items)
        {
            // Lying: waiting, or a candy's body come to rest.
            EXPECT_TRUE(pItem->mState == GORB_STATE_WAITING ||
                        (pItem->mState == GORB_STATE_LAUNCHED && pItem->mItem.mGorbType == GORB_CANDY));
            RectF pick;
            pItem->GetPickRect(&pick);
            Mat3 objectToScreen;
            pItem->GetObjectToScreenMatrix(&objectToScreen);
            Vec2 left = Mat3TransformPoint2D(objectToScreen, Vec2{pick.x0, pick.y0});
            Vec2 right = Mat3TransformPoint2D(objectToScreen, Vec2{pick.x1, pick.y1});
            // The smaller and larger x are taken after the transform, so the check also holds if
            // the matrix mirrors the rectangle.
            EXPECT_GE(std::min(left.x, right.x), 0.0f) << "item type " << pItem->mItem.mGorbType;
            EXPECT_LE(std::max(left.x, right.x), gBoard->mWidth) << "item type " << pItem->mItem.mGorbType;
        }
        gBoard->ClearAllObjects();
    }
}

TEST_F(TreasureTest, TheGoldChestsSpawnerRainsOnlyCandy)
{
    // The spawner is made directly with the gold subtype, since opening a gold chest gives the
    // reward and leaves no spawner.
    RoomObject(GO_GORB_SPAWNER, CHEST_SUBTYPE_GOLD, mRoomId, Cell(2, 1));
    Step(SPAWNER_LIFE_STEPS);
    std::map<int, int> items = ItemsByType();
    // The size is read before any lookup, because indexing an absent kind would add an entry and
    // change it.
    EXPECT_EQ(items.size(), 1u);
    EXPECT_GE(items[GORB_CANDY], 28);
    EXPECT_EQ(DoubleCount("RollGorbItemFromDropTable"), 0);
}

TEST_F(TreasureTest, TheGoldChestLandsThenOpensOntoItsRewardWhichRisesForThreeHundredSteps)
{
    gBoard->mState = BOARD_STATE_BOSS_CHEST;
    // The reward is read from the run layout when the chest opens, so type and quality are set
    // beforehand and looked for again on the item and in the player's slot.
    GorbItem& reward = gBoard->mRunLayout.rooms[0].rewardItem;
    reward.mGorbType = GORB_SHIELD;
    reward.mQuality = 5;
    GameObject* pChest = Spawn(GO_CHEST, Cell(2, 1), CHEST_SUBTYPE_GOLD);
    EXPECT_EQ(pChest->mState, GOSTATE_CHEST_LANDING);
    EXPECT_FALSE(pChest->IsClickable()) << "not while it lands";
    // The limit of 600 steps keeps a chest that never lands from hanging the test; the state check
    // after the loop then fails.
    for (int step = 0; step < 600 && pChest->mState == GOSTATE_CHEST_LANDING; step++)
        Step();
    EXPECT_EQ(pChest->mState, GOSTATE_NORMAL);
    EXPECT_TRUE(pChest->IsClickable());
    // An item lying in the room is swept up first.
    GameObject* pLying = gBoard->CreateObject(GO_GORB, GORB_PENNY, 0);
    pLying->mItem.mGorbType = GORB_PENNY;
    pLying->mState = GORB_STATE_WAITING;
    // The item gets a full waiting time, so going to the score at once can only come from the
    // chest's opening, not from its own timer running out.
    pLying->mStateTimer = GORB_WAIT_STEPS;
    pChest->ChestOpen();
    EXPECT_EQ(pLying->mState, GORB_STATE_TO_SCORE);
    EXPECT_TRUE(ObjectsOfType(GO_GORB_SPAWNER).empty());
    GameObject* pReward = nullptr;
    for (GameObject* pItem : ObjectsOfType(GO_GORB))
    {
        // The penny swept up above is still on the board as the same object type, so the reward is
        // told apart by its flag.
        if (pItem->mIsBossReward)
            pReward = pItem;
    }
    ASSERT_NE(pReward, nullptr);
    EXPECT_EQ(pReward->mItem.mGorbType, GORB_SHIELD);
    EXPECT_EQ(pReward->mItem.mQuality, 5);
    EXPECT_EQ(pReward->mState, GORB_STATE_BOSS_REWARD);
    EXPECT_EQ(pReward->mStateTimer, GORB_BOSS_REWARD_STEPS);
    Vec3 start = pChest->mPosition + Vec3{0.0f, -50.0f, 0.0f};
    EXPECT_EQ(pReward->mPosition, start);
    // The reward rises one unit a step, so 200 steps bring it 200 units up, in negative y.
    Step(GORB_BOSS_REWARD_STEPS - 100);
    EXPECT_EQ(pReward->mPosition, (start + Vec3{0.0f, -200.0f, 0.0f})) << "risen after 200 steps";
    EXPECT_EQ(DoubleCount("Board::EndRun"), 0);
    // This is the last step before the reward's time is up: the slot is still empty and the run
    // still goes on. The next step does both together, filling the slot and ending the run.
    Step(99);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType, GORB_NONE);
    EXPECT_EQ(DoubleCount("Board::EndRun"), 0);
    Step();
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType, GORB_SHIELD);
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_WAITING].mQuality, 5);
    EXPECT_TRUE(gPlayer->mSlots[PLAYER_SLOT_WAITING].mIsNew);
    EXPECT_EQ(DoubleCallTexts("Board::EndRun"),
              std::vector<std::string>{"Board::EndRun(" + DoubleArgText(gBoard) + ", 3)"});
}

// A chest's kid card may have taken the waiting slot; the reward then goes to the backpack, and
// with no room anywhere it is lost with a line in the log, the run still ending.
TEST_F(TreasureTest, ABossRewardMeetingATakenWaitingSlotGoesToTheBackpack)
{
    struct Row
    {
        const char* label;
        bool fullBackpack;
        int backpackType;
    };
    const Row rows[] = {{"room in the backpack", false, GORB_SHIELD}, {"no room anywhere", true, GORB_BAT}};
    for (const Row& row : rows)
    {
        // The player is reset for each row, since a backpack filled or a reward stored by one row
        // would decide the next.
        SCOPED_TRACE(row.label);
        *gPlayer = Player();
        gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType = GORB_DAGGER_KID;
        // The flag is part of the loop condition, so the row with room leaves the backpack empty.
        // In the other row each bag slot holds a bat, and a bat still in the first slot afterwards
        // shows that the reward replaced nothing.
        for (int slot = PLAYER_SLOT_BAG_FIRST; row.fullBackpack && slot <= PLAYER_SLOT_BAG_LAST; slot++)
            gPlayer->mSlots[slot].mGorbType = GORB_BAT;
        gBoard->mState = BOARD_STATE_BOSS_CHEST;
        gBoard->mRunResult = RUN_RESULT_RUNNING;
        gBoard->mRunLayout.rooms[0].rewardItem.mGorbType = GORB_SHIELD;
        GameObject* pChest = Spawn(GO_CHEST, Cell(2, 1));
        // The call count runs on across rows, so each row compares against the count it started
        // with.
        int ends = DoubleCount("Board::EndRun");
        // The reward is spawned directly, without opening the chest, so this covers only where the
        // reward ends up.
        ChestSpawnBossReward(pChest);
        Step(GORB_BOSS_REWARD_STEPS);
        EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_WAITING].mGorbType, GORB_DAGGER_KID);
        EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_BAG_FIRST].mGorbType, row.backpackType);
        EXPECT_EQ(DoubleCount("Board::EndRun") - ends, 1);
        pChest->mRemove = 1;
        Step();
    }
}

// ---- Candy eggs ----

TEST_F(TreasureTest, AnEggTumblesToRestAndBreaksIntoTwoOrThreeCandies)
{
    std::map<int, int> spills;
    // Two or three candies are a random choice; twelve seeds are used so that both come up, which
    // the check on the set of counts requires.
    for (uint32_t seed = 1; seed <= 12; seed++)
    {
        SCOPED_TRACE(seed);
        RandomSeed(&gRandom, seed);
        GameObject* pSource = Spawn(GO_CHEST, Cell(2, 1));
        GameObject* pEgg = CandyEggSpawnFromObject(pSource);
        EXPECT_EQ(pEgg->mPickRect, (RectF{-40.0f, -40.0f, 40.0f, 40.0f}));
        EXPECT_TRUE(pEgg->IsClickable());
        const RigidBody* pBody = RigidBodyFromId(pEgg->mRigidBodyId);
        ASSERT_NE(pBody, nullptr);
        StepWithPhysics(600);
        Vec3 rest = pEgg->mPosition;
        // The ground is at y = 0 and up is negative, so a resting egg has its position just above
        // the ground, by less than ten units.
        EXPECT_LT(rest.y, 0.0f);
        EXPECT_GT(rest.y, -10.0f);
        EXPECT_GE(rest.z, -1500.0f);
        EXPECT_LE(rest.z, -600.0f);
        // Another 200 steps after the egg came to rest show that the contact holds it: a body
        // slowly pressed into the ground or sliding would move by more than half a unit.
        StepWithPhysics(200);
        EXPECT_LT(Len(pEgg->mPosition - rest), 0.5f) << "no sinking, no drift";
        CandyEggBreak(pEgg);
        // Breaking only flags the egg, so it can still be read here; the object goes away later.
        EXPECT_TRUE(pEgg->mRemove);
        int candies = ItemsByType()[GORB_CANDY];
        EXPECT_GE(candies, 2);
        EXPECT_LE(candies, 3);
        spills[candies]++;
        gBoard->ClearAllObjects();
    }
    EXPECT_EQ(spills.size(), 2u) << "both counts happen";
}

TEST_F(TreasureTest, AnEggShowsItsTapReticleOnlyOnceItIsOlderThanTwentyFiveSteps)
{
    GameObject* pEgg = CandyEggSpawnFromObject(Spawn(GO_CHEST, Cell(2, 1)));
    // The limit is exclusive: at 25 steps the egg has neither attachment nor reticle, and the 26th
    // step adds them.
    StepWithPhysics(25);
    EXPECT_TRUE(AttachmentListIsEmpty(&pEgg->mAttachments[0]));
    EXPECT_EQ(pEgg->mReticleParticleId, DATAID_NULL);
    StepWithPhysics(1);
    EXPECT_NE(pEgg->mReticleParticleId, DATAID_NULL);
}

// ---- Rats ----

TEST_F(TreasureTest, AThreeHitRatPopsPopsAndBurstsIntoFour)
{
    GameObject* pRat = Spawn(GO_GORB_RAT, Cell(2, 1));
    // A rat starts with three to six hits at random. The count is then fixed at 3, so that two
    // hits pop an item out and the third bursts it.
    EXPECT_GE(pRat->mHitsLeft, 3);
    EXPECT_LE(pRat->mHitsLeft, 6);
    pRat->mHitsLeft = 3;
    gBoard->mState = 4;     // a room's end, held by each hit
    for (int hit = 1; hit <= 2; hit++)
    {
        SCOPED_TRACE(hit);
        ForgetSounds();
        int stateTimer = gBoard->mStateTimer;
        pRat->GorbRatHit();
        EXPECT_EQ(pRat->mState, GOSTATE_RAT_HIT);
        EXPECT_EQ(gBoard->mStateTimer - stateTimer, 100);
        // The second hit comes without a step between, while the rat is still in its hit state. It
        // must change nothing, so there is one sound, one penny and one hit used. The step below
        // returns the rat to normal, and only then does the next hit count.
        pRat->GorbRatHit();
        EXPECT_EQ(pRat->mHitsLeft, 3 - hit) << "a hit rat takes no second hit in its step";
        EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/gorb_vase_break.sound"});
        EXPECT_EQ(ItemsByType()[GORB_PENNY], hit);
        Step();
        EXPECT_EQ(pRat->mState, GOSTATE_NORMAL);
    }
    for (GameObject* pItem : ObjectsOfType(GO_GORB))
        EXPECT_EQ(pItem->mState, GORB_STATE_POPPING);
    ForgetSounds();
    // The position is copied before the last hit, since that hit flags the rat for removal and the
    // burst is measured from where it stood.
    Vec3 at = pRat->mPosition;
    pRat->GorbRatHit();
    EXPECT_TRUE(pRat->mRemove);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/gorb_flippy.sound"});
    int launched = 0;
    for (GameObject* pItem : ObjectsOfType(GO_GORB))
    {
        // The two pennies popped out by the earlier hits are still on the board, so the burst is
        // counted by the launched state alone.
        if (pItem->mState != GORB_STATE_LAUNCHED)
            continue;
        launched++;
        EXPECT_EQ(pItem->mStateStartPos, (at + Vec3{0.0f, -20.0f, 2.0f}));
    }
    EXPECT_EQ(launched, 4);
    std::map<int, int> items = ItemsByType();
    // The first two hits gave a penny each. The burst adds three fillers, which are pennies here,
    // and one piece of gear, which is the bat.
    EXPECT_EQ(items[GORB_PENNY], 2 + 3);
    EXPECT_EQ(items[GORB_BAT], 1);
}

TEST_F(TreasureTest, ARatReachingItsPathsEndEscapesWithNothing)
{
    GameObject* pRat = gBoard->CreateObject(GO_GORB_RAT, 0, 0);
    const Vec3* pNodes = nullptr;
    int count = GorbRatGetPath(mRoomId, &pNodes);
    EXPECT_EQ(count, 9) << "path B outside background 8";
    Vec3 origin = gBoard->GetRoomWorldOrigin(mRoomId);
    EXPECT_EQ(pRat->mPosition, origin + pNodes[0]);
    int steps = 0;
    // The limit only guards against a rat that never arrives. Its item check follows the loop, so
    // a rat that dropped something on the way would be noticed as well.
    while (!ObjectsOfType(GO_GORB_RAT).empty() && steps < 2000)
    {
        Step();
        steps++;
    }
    // Path B is about 1,950 units long: some 650 steps at 3 a step.
    EXPECT_GT(steps, 640);
    EXPECT_LT(steps, 670);
    EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
    // The path is chosen from the room's background at the time of the call, so changing the
    // background is enough to get the other one.
    gBoard->GetRoomInstance(mRoomId)->mBackground = RAT_PATH_BACKGROUND_A;
    EXPECT_EQ(GorbRatGetPath(mRoomId, &pNodes), 10);
    EXPECT_EQ(pNodes[1], (Vec3{805.0f, 0.0f, 307.0f}));
}

// Nodes A (0, 0), B (10, 0), C (10, 20), D (0, 20) at 4 units a step: each step the target is
// the point reached along the path, and the rat eases a tenth of the way to it. Past a node the
// overshoot, a fraction of the old segment (0.2 of A-B, 0.01 of B-C), is carried as a distance.
TEST_F(TreasureTest, APathIsFollowedByItsOwnRules)
{
    static const Vec3 kNodes[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 20}, {0, 0, 20}};
    struct Row
    {
        Vec3 target;
        int node;
        float progress;
        bool facesRight;
        bool done;
    };
    // Traced: 4 of 10 units is 0.4, then 0.8, then 1.2. The overshoot of 0.2 becomes 0.2 units on
    // the 20 long B-C, a progress of 0.01, and each step there adds 4 / 20 = 0.2. From 0.81 it
    // reaches 1.01, so 0.01 units are carried onto C-D, giving x = 9.99 and a progress of 0.001.
    // The last step passes D, which ends the path with the target on D and the progress at 0.
    const Row rows[] = {
        {{4, 0, 0}, 0, 0.4f, true, false},       {{8, 0, 0}, 0, 0.8f, true, false},
        {{10, 0, 0.2f}, 1, 0.01f, true, false},  {{10, 0, 4.2f}, 1, 0.21f, true, false},
        {{10, 0, 8.2f}, 1, 0.41f, true, false},  {{10, 0, 12.2f}, 1, 0.61f, true, false},
        {{10, 0, 16.2f}, 1, 0.81f, true, false}, {{9.99f, 0, 20}, 2, 0.001f, false, false},
        {{5.99f, 0, 20}, 2, 0.401f, false, false}, {{1.99f, 0, 20}, 2, 0.801f, false, false},
        {{0, 0, 20}, 3, 0.0f, false, true},
    };
    // The walker is a plain decoration and the board is not stepped, so nothing but the calls
    // below moves it.
    GameObject* pWalker = gBoard->CreateObject(GO_DECORATION, 37, 0);
    pWalker->mRoomInstanceId = mRoomId;
    Vec3 origin = gBoard->GetRoomWorldOrigin(mRoomId);
    pWalker->mPosition = origin;
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); i++)
    {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        Vec3 before = pWalker->mPosition;
        EXPECT_EQ(pWalker->PathExecute(kNodes, 4, 4.0f), row.done);
        // The rat trails its target: from the origin toward 4 it moves 0.4, then toward 8 it moves
        // (8 - 0.4) * 0.1 = 0.76. The expected position therefore has to be built from the
        // position before each call, not from the target alone.
        Vec3 expected = before + (origin + row.target - before) * 0.1f;
        EXPECT_NEAR(pWalker->mPosition.x, expected.x, 1e-3f);
        EXPECT_NEAR(pWalker->mPosition.z, expected.z, 1e-3f);
        EXPECT_EQ(pWalker->mPathNodeCurrent, row.node);
        EXPECT_NEAR(pWalker->mPathProgress, row.progress, 1e-5f);
        if (!row.done)
        {
            // The walker faces right along A-B and keeps that along B-C, where x does not change,
            // then turns on C-D. At the path's end the facing is not checked.
            EXPECT_EQ((bool)pWalker->mFlipped, row.facesRight);
        }
    }
}

// ---- Vases and torches ----

TEST_F(TreasureTest, ABrokenVasePopsAnItemOutAndBurstsWhileTheCameraShakes)
{
    std::map<int, int> drops;
    for (uint32_t seed = 1; seed <= 40; seed++)
    {
        SCOPED_TRACE(seed);
        RandomSeed(&gRandom, seed);
        ForgetSounds();
        GameObject* pVase = Spawn(GO_VASE, Cell(2, 1), 1);
        EXPECT_EQ(pVase->mPickRect, (RectF{-50.0f, -75.0f, 50.0f, 6.0f}));
        pVase->ContainerOpen();
        EXPECT_EQ(pVase->mState, GOSTATE_VASE_BROKEN);
        EXPECT_FALSE(pVase->IsClickable());
        std::vector<GameObject*> items = ObjectsOfType(GO_GORB);
        ASSERT_EQ(items.size(), 1u);
        // The item pops out instead of being launched in an arc, and it starts at a fixed offset
        // from the vase.
        EXPECT_EQ(items[0]->mState, GORB_STATE_POPPING);
        EXPECT_EQ(items[0]->mStateStartPos, (pVase->mPosition + Vec3{-10.0f, -40.0f, 0.0f}));
        drops[items[0]->mItem.mGorbType]++;
        EXPECT_EQ(ObjectsOfType(GO_DECORATION).size(), 3u) << "two hit puffs and the burst";
        EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/gorb_vase_break.sound"});
        items[0]->mRemove = 1;
        gBoard->ClearAllObjects();
    }
    // A quarter are mana berries, the rest the room's drop (a bat in the kit).
    EXPECT_GT(drops[GORB_MANA_BERRIES], 3);
    EXPECT_LT(drops[GORB_MANA_BERRIES], 20);
    EXPECT_EQ(drops[GORB_MANA_BERRIES] + drops[GORB_BAT], 40);
    // One shake for each of the forty vases; the arguments are checked on the first call only.
    EXPECT_EQ(DoubleCount("Board::ShakeCamera"), 40);
    EXPECT_EQ(DoubleCallTexts("Board::ShakeCamera")[0],
              "Board::ShakeCamera(" + DoubleArgText(gBoard) + ", 10, 10, (0, 2))");
}

TEST_F(TreasureTest, ALitTorchFlamesAndShakesTheCamera)
{
    GameObject* pTorch = Spawn(GO_VASE, Cell(2, 1), VASE_SUBTYPE_TORCH);
    EXPECT_EQ(pTorch->mPickRect, (RectF{-19.0f, -212.0f, 19.0f, 12.0f}));
    pTorch->ContainerOpen();
    EXPECT_EQ(pTorch->mState, GOSTATE_VASE_BROKEN);
    // The flames go into the second attachment slot. A torch ends in the same state as a broken
    // vase but gives no item.
    EXPECT_FALSE(AttachmentListIsEmpty(&pTorch->mAttachments[1]));
    EXPECT_TRUE(ObjectsOfType(GO_GORB).empty());
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/enemy_lightning_throw.sound"});
    EXPECT_EQ(DoubleCount("Board::ShakeCamera"), 1);
    // Opening is allowed only from the normal state, so callers must check that the torch is
    // clickable first; a second opening asserts.
    EXPECT_XASSERT(pTorch->ContainerOpen(), "mState == GOSTATE_NORMAL");
}

// ---- Pedestals ----

TEST_F(TreasureTest, OfThreePedestalsTheTappedOneGivesItsItemAndTheOthersPoof)
{
    const int kinds[] = {GORB_BAT, GORB_SHIELD, GORB_ANKH};
    std::vector<GameObject*> pedestals;
    for (int i = 0; i < 3; i++)
    {
        GameObject* pPedestal = Spawn(GO_PEDESTAL, Cell(i + 1, 1));
        pPedestal->mItem.mGorbType = kinds[i];
        // The pedestals get the indices 3, 4 and 3, so the path choice of 4 below can only come
        // from the middle one, which is tapped.
        pPedestal->mPedestalIndex = 3 + i % 2;
        pedestals.push_back(pPedestal);
    }
    // Another room's pedestal keeps its offer.
    RoomInstance* pOtherRoom = DataArrayAlloc(&gBoard->mRoomInstances);
    GameObject* pElsewhere = RoomObject(GO_PEDESTAL, 0, DataArrayGetId(pOtherRoom), Cell(4, 2));
    // Opening one pedestal closes every pedestal in its room. The pedestal in the other room must
    // stay as it was, which shows that the search goes by room and not over the whole board.
    pedestals[1]->PedestalOpen();
    EXPECT_EQ(gBoard->mPathChoice, 4);
    std::vector<GameObject*> items = ObjectsOfType(GO_GORB);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->mItem.mGorbType, GORB_SHIELD);
    EXPECT_EQ(items[0]->mState, GORB_STATE_TO_SCORE);
    // The backpack already holds the item while the object is still flying to the score, so the
    // gift does not wait for the flight to end.
    EXPECT_EQ(gPlayer->mSlots[PLAYER_SLOT_BAG_FIRST].mGorbType, GORB_SHIELD);
    for (GameObject* pPedestal : pedestals)
    {
        EXPECT_EQ(pPedestal->mState, GOSTATE_PEDESTAL_CLOSED);
        EXPECT_FALSE(pPedestal->IsClickable());
        // A pedestal that was not chosen gets a poof in its first attachment slot, and the tapped
        // one gets none, so the slot is empty for exactly the tapped pedestal.
        EXPECT_EQ(AttachmentListIsEmpty(&pPedestal->mAttachments[0]), pPedestal == pedestals[1]);
    }
    EXPECT_EQ(pElsewhere->mState, GOSTATE_NORMAL);
    EXPECT_TRUE(pElsewhere->IsClickable());
    // Only the room's first choice counts; another room's pedestal records none.
    pElsewhere->mPedestalIndex = 3;
    pElsewhere->PedestalOpen();
    EXPECT_EQ(gBoard->mPathChoice, 4);
}

} // namespace
