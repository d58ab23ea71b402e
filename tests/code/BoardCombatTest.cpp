/*
 * Checks the order of turns in combat, what happens as a turn passes on, and when combat counts as
 * idle or won. SetUp enters one encounter room and puts the board in the combat state; a test adds
 * its fighters, calls StartCombat to reach the first actor, then moves on with NextTurn or lets
 * time run through Steps. Buffs, effects and monster actions are answered by recorded doubles, so
 * the tests steer them with DoubleAnswer or DoubleAnswerWith and read the calls back as text.
 * Fighters have to be added before StartCombat, since a room without foes is cleared there at
 * once.
 */
#include "RunFixture.h"

#include "code/objects/Buffs.h"
#include "code/objects/EffectObjects.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace
{

class BoardCombatTest : public RunFixture
{
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        mRoom = EnterOneRoom(ROOM_KIND_ENCOUNTER);
        mpBoard->mState = BOARD_STATE_COMBAT;
    }

    // Who acts, turn by turn, while every knight passes and monsters act at once.
    std::vector<GameObject*> TurnOrder(int turns)
    {
        std::vector<GameObject*> order;
        for (int i = 0; i < turns; i++)
        {
            GameObject* pActor = mpBoard->GetActingObject();
            order.push_back(pActor);
            mpBoard->NextTurn();
        }
        return order;
    }

    uint32_t mRoom = 0;
};

// Lower numbers act first. In the front column, x = 0, the middle place comes before the near and
// the far one, and the back column follows with 40. Monster types start at 100, so the knights in
// this table precede them, and the barrel comes last with 1000.
TEST_F(BoardCombatTest, PrioritiesFollowHomesAndMonsterTypes)
{
    struct Case
    {
        const char* label;
        int type;
        Vec3I home;
        int priority;
    } cases[] = {
        {"front middle", GO_KNIGHT_SWORD, {0, 0, 1}, 10},  {"front near", GO_KNIGHT_HEAL, {0, 0, 2}, 20},
        {"front far", GO_KNIGHT_DAGGER, {0, 0, 0}, 30},    {"back", GO_KNIGHT_HAMMER, {-1, 0, 1}, 40},
        {"orc", GO_ORC, {}, 100},                          {"skeleton", GO_SKELETON, {}, 120},
        {"wizard orc", GO_ORC_WIZARD, {}, 260},            {"archer", GO_SKELETON_ARCHER, {}, 270},
        {"barrel", GO_BARREL, {}, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A zeroed object with just a type and a home is enough, because the priority depends on
        // nothing else here.
        GameObject object = {};
        object.mObjectType = c.type;
        object.mHomePlace = c.home;
        EXPECT_EQ(GetTurnPriority(&object), c.priority);
    }
}

TEST_F(BoardCombatTest, KnightsActByHomeThenMonstersByTypeAndSlot)
{
    // The fighters are added out of turn order on purpose: the far knight before the middle one
    // and the skeleton before the orcs. An order that merely followed creation would fail.
    GameObject* pFar = AddKnight(GO_KNIGHT_DAGGER, {0, 0, 0});
    GameObject* pMiddle = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pNear = AddKnight(GO_KNIGHT_SHIELD, {0, 0, 2});
    GameObject* pSkeleton = AddMonster(GO_SKELETON);
    GameObject* pOrc1 = AddMonster(GO_ORC);
    GameObject* pOrc2 = AddMonster(GO_ORC);
    mMonstersAct = true;
    mpBoard->StartCombat();
    // Monsters' actions keep combat busy: the test lets them end before passing on.
    std::vector<GameObject*> order;
    // Six fighters and eight turns: the last two show the round starting over with the middle and
    // the near knight.
    for (int i = 0; i < 8; i++)
    {
        order.push_back(mpBoard->GetActingObject());
        for (GameObject* pMonster : {pSkeleton, pOrc1, pOrc2})
            pMonster->mState = GOSTATE_READY;
        mpBoard->NextTurn();
    }
    std::vector<GameObject*> expected = {pMiddle, pNear, pFar, pOrc1, pOrc2, pSkeleton, pMiddle, pNear};
    EXPECT_EQ(order, expected);
    // The buff event goes out in the order of creation, not of turns: the far knight gets it first
    // although he acts third.
    EXPECT_EQ(DoubleCallTexts("BuffTurnUpdate").front(), "BuffTurnUpdate(" + DoubleArgText(pFar) + ", 0)");
}

TEST_F(BoardCombatTest, HalvesSendTheirBuffEventsAndWearShieldCovers)
{
    GameObject* pKnight = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pOrc = AddMonster(GO_ORC);
    mMonstersAct = true;
    mpBoard->StartCombat();
    mpBoard->NextTurn();   // the knight passes; the orc acts
    std::string k = DoubleArgText(pKnight), o = DoubleArgText(pOrc);
    // Events 0, 1 and 2 reach both fighters, while 4 and 5 go to the one whose turn it is. The orc
    // has its 4 but no 5, because its turn is still under way at the end.
    std::vector<std::string> expected = {
        "BuffTurnUpdate(" + k + ", 0)", "BuffTurnUpdate(" + o + ", 0)", "ShieldBlockConsume(" + k + ")",
        "BuffTurnUpdate(" + k + ", 4)", "BuffTurnUpdate(" + k + ", 5)", "BuffTurnUpdate(" + k + ", 1)",
        "BuffTurnUpdate(" + o + ", 1)", "BuffTurnUpdate(" + k + ", 2)", "BuffTurnUpdate(" + o + ", 2)",
        "ShieldBlockConsume(" + o + ")", "BuffTurnUpdate(" + o + ", 4)",
    };
    std::vector<std::string> calls;
    for (const std::string& call : DoubleCallTexts())
    {
        // rfind with position 0 matches only at the start of the text, so this keeps two kinds of
        // call in their recorded order and drops the rest.
        if (call.rfind("BuffTurnUpdate", 0) == 0 || call.rfind("ShieldBlockConsume", 0) == 0)
            calls.push_back(call);
    }
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(mpBoard->mActingMonsterId, GameObjectGetId(pOrc));
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_ACTION);
}

TEST_F(BoardCombatTest, AStunnedKnightsTurnPassesAfterTheHold)
{
    GameObject* pStunned = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pNext = AddKnight(GO_KNIGHT_SHIELD, {0, 0, 2});
    AddMonster(GO_ORC);
    // The double answers true for one knight and one buff, so the next knight and other buff
    // queries are unaffected.
    DoubleAnswerWith<bool, const GameObject*, int>("BuffHas", [pStunned](const GameObject* pObject, int buff) {
        return pObject == pStunned && buff == BUFF_STUNNED;
    });
    mpBoard->StartCombat();
    EXPECT_EQ(DoubleCallTexts("PlayEffect"),
              std::vector<std::string>{"PlayEffect(" + DoubleArgText(pStunned) + ", 16)"});
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_ACTION);
    // After 99 steps the stunned knight is still the actor; two more are enough for the turn to
    // pass, so the hold ends at step 100 or 101.
    Steps(99);
    EXPECT_EQ(mpBoard->GetActingObject(), pStunned);
    Steps(2);
    EXPECT_EQ(mpBoard->GetActingObject(), pNext);
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_CHOOSE);
}

TEST_F(BoardCombatTest, AMonsterThatDoesNothingHandsTheTurnOnAtOnce)
{
    AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pIdle = AddMonster(GO_ORC);
    GameObject* pActor = AddMonster(GO_SKELETON);
    // The orc's action reports false, so the same NextTurn call goes straight on to the skeleton,
    // without a step in between. Both are asked to advance first, hence the count of 2.
    DoubleAnswerWith<bool, GameObject*>("MonsterCombatActionStart", [pActor](GameObject* pMonster) {
        return pMonster == pActor;
    });
    mpBoard->StartCombat();
    mpBoard->NextTurn();
    EXPECT_EQ(mpBoard->GetActingObject(), pActor);
    EXPECT_EQ(DoubleCount("MonsterTryAdvance"), 2);
    EXPECT_EQ(DoubleCallTexts("MonsterCombatActionStart").front(),
              "MonsterCombatActionStart(" + DoubleArgText(pIdle) + ")");
}

TEST_F(BoardCombatTest, AMonsterThatStepsForwardActsOnceIdle)
{
    AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pOrc = AddMonster(GO_ORC);
    // A monster that has advanced doesn't act in the same call; the phase remembers that its
    // action is still due.
    DoubleAnswer("MonsterTryAdvance", true);
    mMonstersAct = true;
    mpBoard->StartCombat();
    mpBoard->NextTurn();
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_MONSTER_ADVANCED);
    mpBoard->HoldCombatEnd(3);
    // The three steps use up the hold of 3, and the fourth finds combat idle and starts the orc's
    // attack.
    Steps(3);
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_MONSTER_ADVANCED) << "it waits while combat is busy";
    Steps(1);
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_ACTION);
    EXPECT_EQ(pOrc->mState, GOSTATE_MONSTER_BASIC_ATTACK);
}

TEST_F(BoardCombatTest, IdleWaitsForFlightsHoldsAndFightersInMotion)
{
    GameObject* pKnight = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pOrc = AddMonster(GO_ORC);
    EXPECT_TRUE(mpBoard->IsCombatIdle());
    // Each row changes one thing on a board that is otherwise idle, and the loop undoes it
    // afterwards, so a row never depends on the one before. Note the pair of orc rows: the same
    // attack state holds combat up when MonsterIsBusy answers false and doesn't when it answers
    // true.
    struct Case
    {
        const char* label;
        std::function<void()> make;
        bool idle;
    } cases[] = {
        {"a projectile", [&] { AddMonster(GO_PROJECTILE)->mSide = SIDE_NONE; }, false},
        {"a nova", [&] { AddMonster(GO_NOVA)->mSide = SIDE_NONE; }, false},
        {"a star boss's dot", [&] { AddMonster(GO_PROJECTILE2)->mSide = SIDE_NONE; }, true},
        {"the hold", [&] { mpBoard->mCombatEndHold = 1; }, false},
        {"an attacking orc", [&] { pOrc->mState = GOSTATE_MONSTER_BASIC_ATTACK; }, false},
        {"a busy orc", [&] { pOrc->mState = GOSTATE_MONSTER_BASIC_ATTACK; DoubleAnswer("MonsterIsBusy", true); }, true},
        {"a frozen orc", [&] { pOrc->mState = GOSTATE_FROZEN; }, true},
        {"a walking knight", [&] { pKnight->mState = GOSTATE_KNIGHT_WALK; }, false},
        {"a knight about to act", [&] { pKnight->mActionPending = 1; }, false},
        {"a knight shielding", [&] { pKnight->mState = GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD; }, true},
        {"a knight running away", [&] { pKnight->mState = GOSTATE_KNIGHT_WALK; pKnight->mIsRunningAway = 1; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        c.make();
        EXPECT_EQ(mpBoard->IsCombatIdle(), c.idle);
        // Flights added by a row are only flagged here; FreeRemovedObjects then takes them off the
        // board before the next row asks.
        for (GameObject* pObject : Objects())
        {
            if (pObject != pKnight && pObject != pOrc)
                pObject->mRemove = 1;
        }
        mpBoard->FreeRemovedObjects();
        mpBoard->mCombatEndHold = 0;
        pOrc->mState = GOSTATE_READY;
        pKnight->mState = GOSTATE_KNIGHT_WAIT;
        pKnight->mActionPending = 0;
        pKnight->mIsRunningAway = 0;
        DoubleAnswer("MonsterIsBusy", false);
    }
}

TEST_F(BoardCombatTest, TheLastDeathClearsTheRoomOnceCombatIsIdle)
{
    GameObject* pKnight = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pOrc = AddMonster(GO_ORC);
    mpBoard->StartCombat();
    // The knight's swing kills the orc while its arrow still flies.
    mpBoard->mCombatPhase = COMBAT_PHASE_ACTION;
    pKnight->mState = GOSTATE_KNIGHT_FIGHT;
    // The knight's swing runs out within the ten steps below, so by then the arrow alone keeps the
    // room from being cleared.
    pKnight->mStateTimer = 5;
    pOrc->Kill();
    GameObject* pArrow = AddMonster(GO_PROJECTILE);
    pArrow->mSide = SIDE_NONE;
    Steps(10);
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_COMBAT);
    pArrow->mRemove = 1;
    Steps(1);
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_CLEARED);
}

TEST_F(BoardCombatTest, ARoomWithoutFoesIsClearedWhenTheTurnsStart)
{
    AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    AddMonster(GO_ORC, RoomInstanceCreate(mRoom, 0));   // in the next room
    // The orc stands in another room and doesn't count as a foe here, so StartCombat ends with the
    // room cleared and no actor.
    mpBoard->StartCombat();
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_CLEARED);
    EXPECT_EQ(mpBoard->GetActingObject(), nullptr);
}

// With no knight able to act (an empty team, or all running away) the halves used to switch for
// ever and the turn handed on until the stack overflowed.
TEST_F(BoardCombatTest, WithoutAnActiveKnightCombatWaits)
{
    GameObject* pRunner = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    pRunner->mIsRunningAway = 1;
    AddMonster(GO_ORC);
    AddMonster(GO_SKELETON);
    mpBoard->StartCombat();
    EXPECT_EQ(mpBoard->GetActingObject(), nullptr);
    EXPECT_EQ(mpBoard->mCombatPhase, COMBAT_PHASE_CHOOSE);
    EXPECT_EQ(DoubleCount("MonsterCombatActionStart"), 2) << "each monster had its turn once";
    // Further steps mustn't start another round by themselves: the count stays at one action per
    // monster and combat goes on waiting without an actor.
    Steps(50);
    EXPECT_EQ(DoubleCount("MonsterCombatActionStart"), 2);
    EXPECT_EQ(mpBoard->mState, BOARD_STATE_COMBAT);
}

TEST_F(BoardCombatTest, AChilledActorLosesItsTurnHalfTheTime)
{
    GameObject* pChilled = AddKnight(GO_KNIGHT_SWORD, {0, 0, 1});
    GameObject* pOther = AddKnight(GO_KNIGHT_SHIELD, {0, 0, 2});
    AddMonster(GO_ORC);
    DoubleAnswerWith<bool, const GameObject*, int>("BuffHas", [pChilled](const GameObject* pObject, int buff) {
        return pObject == pChilled && buff == BUFF_CHILLED;
    });
    int skipped = 0;
    for (int round = 0; round < 200; round++)
    {
        mpBoard->StartCombat();
        // The chilled knight has priority 10 and would act first, so finding the other knight as
        // the actor means that the turn was lost.
        skipped += mpBoard->GetActingObject() == pOther ? 1 : 0;
    }
    // With even odds 200 rounds give about 100 skips with a deviation of about 7, so the bounds
    // lie more than four deviations away and a chance failure is rare.
    EXPECT_GT(skipped, 70);
    EXPECT_LT(skipped, 130);
}

TEST_F(BoardCombatTest, APhaseBeyondFourAsserts)
{
    // The value is written straight into the field, and the update is expected to assert on it
    // instead of passing over it.
    mpBoard->mCombatPhase = 5;
    EXPECT_XASSERT(CombatStateUpdate(), "");
}

} // namespace
