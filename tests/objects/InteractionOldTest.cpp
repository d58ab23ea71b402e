#include "BossKit.h"

#include "support/AssertCapture.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/InteractionOld.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class InteractionOldTest : public BossKit
{
public:
    GameObject* King()
    {
        GameObject* pKing = Monster(GO_SKELETON_KING, Cell(1, 1), MONSTER_TYPE_BOSS);
        pKing->mMonsterScaling = 1.5f;
        pKing->mMonsterLevel = 7;
        return pKing;
    }
    std::vector<GameObject*> Skeletons() { return ObjectsOfType(GO_SKELETON); }
    bool PoolIsEmpty()
    {
        for (DataId id = 1; id < 0x10000; id++)
        {
            if (InteractionOldGet(id) != nullptr)
                return false;
        }
        return true;
    }
};

// The first skeleton comes on the pool step after the 50-step delay has run out, then each after
// a delay of 45 (so on the 46th step); the intro ends once the last has arrived, each skeleton on
// its own slot's cell.
TEST_F(InteractionOldTest, TheKingsIntroWalksSixSkeletonsOntoTheirSlots)
{
    GameObject* pKing = King();
    SkeletonKingIntroStart(pKing);
    EXPECT_TRUE(gBoard->mBossIntroRunning);
    Step(50);
    EXPECT_TRUE(Skeletons().empty());
    Step();
    ASSERT_EQ(Skeletons().size(), 1u);
    EXPECT_EQ(Skeletons()[0]->mState, GOSTATE_WALK_IN_INTERACTION);
    EXPECT_EQ(GameObjectGetCombatPlace(Skeletons()[0]).mCoord, RoomGetPlace(mRoomId, 5, 0, 1).mCoord);
    for (size_t count = 2; count <= 6; count++)
    {
        Step(45);
        EXPECT_EQ(Skeletons().size(), count - 1);
        Step();
        EXPECT_EQ(Skeletons().size(), count);
    }
    StepUntil(400, [] { return !gBoard->mBossIntroRunning; });
    EXPECT_FALSE(gBoard->mBossIntroRunning);
    std::vector<GameObject*> skeletons = Skeletons();
    ASSERT_EQ(skeletons.size(), 6u);
    const int slots[] = {1, 2, 4, 5, 7, 8};
    for (size_t i = 0; i < skeletons.size(); i++)
    {
        SCOPED_TRACE(slots[i]);
        EXPECT_EQ(skeletons[i]->mPosition, CombatPlaceToWorld(CombatPlaceFromZoneSlotXZ(mRoomId, slots[i])));
        EXPECT_EQ(skeletons[i]->mState, GOSTATE_READY);
        EXPECT_EQ(skeletons[i]->mMonsterScaling, 1.5f);
        EXPECT_EQ(skeletons[i]->mMonsterLevel, 7);
    }
    EXPECT_TRUE(PoolIsEmpty());
}

TEST_F(InteractionOldTest, AKingRemovedMidIntroEndsItAndItsSkeletonsFinishTheirWalks)
{
    GameObject* pKing = King();
    SkeletonKingIntroStart(pKing);
    Step(51 + 46);
    ASSERT_EQ(Skeletons().size(), 2u);
    // Its next update comes when the delay before the third skeleton runs out.
    pKing->mRemove = 1;
    Step(46);
    EXPECT_TRUE(gBoard->mBossIntroRunning);
    Step();
    EXPECT_FALSE(gBoard->mBossIntroRunning);
    Step(300);
    ASSERT_EQ(Skeletons().size(), 2u);
    for (GameObject* pSkeleton : Skeletons())
        EXPECT_EQ(pSkeleton->mState, GOSTATE_READY);
    EXPECT_EQ(Skeletons()[0]->mPosition, CombatPlaceToWorld(CombatPlaceFromZoneSlotXZ(mRoomId, 1)));
    EXPECT_TRUE(PoolIsEmpty());
}

TEST_F(InteractionOldTest, AMonsterRemovedMidWalkEndsTheWalkQuietly)
{
    SpawnSkeletonWalkIn(GO_SKELETON, 1.0f, 3, mRoomId, 4);
    Step(40);
    ASSERT_EQ(Skeletons().size(), 1u);
    Skeletons()[0]->mRemove = 1;
    Step(3);
    EXPECT_TRUE(Skeletons().empty());
    EXPECT_TRUE(PoolIsEmpty());
}

// Frozen, stunned or knocked back on the way, the walker is no longer the walk's: the moves stop
// sliding it and the walk ends leaving its state alone.
TEST_F(InteractionOldTest, AWalkerTakenOutOfItsWalkIsLeftWhereItStood)
{
    struct Case
    {
        const char* label;
        int buff;
        int state;
    } cases[] = {{"frozen", BUFF_FROZEN, GOSTATE_FROZEN}, {"stunned", BUFF_STUNNED, GOSTATE_STUNNED}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        SpawnSkeletonWalkIn(GO_SKELETON, 1.0f, 3, mRoomId, 2);
        GameObject* pSkeleton = Skeletons().back();
        Step(40);
        BuffApply(pSkeleton, c.buff, 2);
        pSkeleton->mState = c.state;
        Vec3 stood = pSkeleton->mPosition;
        Step(100);
        EXPECT_EQ(pSkeleton->mPosition, stood);
        EXPECT_EQ(pSkeleton->mState, c.state);
        EXPECT_TRUE(PoolIsEmpty());
        pSkeleton->mRemove = 1;
        Step();
    }
}

// The cell a walk ends on is held from its start, so a monster looking for a free cell on the
// way cannot take it.
TEST_F(InteractionOldTest, AWalkInHoldsItsLastCellAllTheWay)
{
    CombatPlace last = CombatPlaceFromZoneSlotXZ(mRoomId, 5);
    SpawnSkeletonWalkIn(GO_SKELETON, 1.0f, 3, mRoomId, 5);
    for (int i = 0; i < 120; i++)
    {
        Step();
        ASSERT_FALSE(IsCombatSlotEmpty(COMBATZONE_ROOM, last)) << "step " << i;
    }
}

TEST_F(InteractionOldTest, ACurveMoveTakesItsTwentyFiveStepsAndReservesItsEnd)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(2, 1), 3);
    Vec3 start = pOrc->mPosition;
    Vec3 end = CombatPlaceToWorld(Cell(3, 2));
    CurveMoveStart(pOrc, end);
    EXPECT_EQ(pOrc->mTargetPlace.mCoord, Cell(3, 2).mCoord);
    Step(13);
    EXPECT_GT(pOrc->mPosition.x, start.x);
    EXPECT_LT(pOrc->mPosition.x, end.x);
    Step(12);
    EXPECT_EQ(pOrc->mPosition, end);
    Step();
    EXPECT_TRUE(PoolIsEmpty());
}

TEST_F(InteractionOldTest, WaitsDelaysAndTheirNextSteps)
{
    UnionInteractionTypes* pFirst = InteractionOldCreate(INTERACTION_OLD_CURVE_MOVE);
    UnionInteractionTypes* pSecond = InteractionOldCreate(INTERACTION_OLD_CURVE_MOVE);
    pFirst->mHeader.mStep = 4;
    InteractionOldDelay(pFirst, 3, -1);
    EXPECT_EQ(pFirst->mHeader.mNextStep, 5);
    InteractionOldWaitFor(pSecond, InteractionOldGetId(pFirst), 9);
    Step(2);
    EXPECT_EQ(pFirst->mHeader.mStep, 4);
    Step();
    EXPECT_EQ(pFirst->mHeader.mStep, 5);
    EXPECT_EQ(pSecond->mHeader.mStep, 0);
    // Its update finds no object and finishes; the next pass frees it and wakes the entry that
    // waited for it.
    DataId first = InteractionOldGetId(pFirst);
    Step();
    EXPECT_NE(InteractionOldGet(first), nullptr);
    EXPECT_EQ(pSecond->mHeader.mStep, 0);
    Step();
    EXPECT_EQ(InteractionOldGet(first), nullptr);
    EXPECT_EQ(pSecond->mHeader.mStep, 9);
    EXPECT_EQ(pSecond->mHeader.mWaitFor, 0);
}

TEST_F(InteractionOldTest, TooManyWalkPointsAssert)
{
    GameObject* pOrc = MakeMonster(GO_ORC, Cell(2, 1), 3);
    Vec3 points[MAX_PATH_NODES] = {};
    EXPECT_XASSERT(MonsterWalkStart(pOrc, points, MAX_PATH_NODES), "aNumPathNodes < MAX_PATH_NODES");
}

// Once the intro is over the king calls a skeleton to the free one of his two back cells every
// 100 combat steps; none while both are taken.
TEST_F(InteractionOldTest, TheKingSummonsASkeletonToAFreeBackCell)
{
    GameObject* pKing = King();
    gBoard->mBossIntroRunning = true;
    Step(5);
    EXPECT_TRUE(Skeletons().empty());
    gBoard->mBossIntroRunning = false;
    Step();
    ASSERT_EQ(Skeletons().size(), 1u);
    EXPECT_EQ(pKing->mAttackTimer, 100);
    Step(200);
    std::vector<GameObject*> skeletons = Skeletons();
    ASSERT_EQ(skeletons.size(), 2u);
    EXPECT_EQ(GameObjectGetCombatPlace(skeletons[0]).mCoord, RoomGetPlace(mRoomId, 3, 0, 0).mCoord);
    EXPECT_EQ(GameObjectGetCombatPlace(skeletons[1]).mCoord, RoomGetPlace(mRoomId, 3, 0, 2).mCoord);
    Step(300);
    EXPECT_EQ(Skeletons().size(), 2u);
}

} // namespace
