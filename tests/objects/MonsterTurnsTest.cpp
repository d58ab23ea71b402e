/*
 * Plays monster turns on a small board and checks what they lead to: steps toward the knights,
 * attacks, wind-ups, summons, projectiles, shields, interrupts and self-healing. The first cell
 * number is the column, which falls toward the knights, so a monster at 2 moves forward to 1; the
 * second is the row. A typical test places fighters, starts a turn through the kit, steps up to
 * the contact or the end of the action, and reads state, health, sounds and spawned objects. Tests
 * with a case table rebuild the fixture by hand or give each case its own row, so that cases do
 * not get in each other's way.
 */
#include "MonsterKit.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include "app/Interaction.h"
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/MonsterTurns.h"
#include "code/objects/Monsters.h"
#include "render/Attachment.h"
#include "code/objects/ObjectCombat.h"
#include "code/objects/Oozes.h"
#include "code/objects/Projectiles.h"
#include "render/Flanim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{

class MonsterTurnsTest : public MonsterKit
{
public:
    // Compares cells and not world positions, so it does not ask for an exact position inside the
    // cell.
    bool StandsOn(const GameObject* pObject, CombatPlace place)
    {
        return CombatPlaceEquals(GameObjectGetCombatPlace(pObject), place);
    }
};

TEST_F(MonsterTurnsTest, AKnightInFrontKeepsTheMonsterWhereItIsAndItAttacks)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    GameObject* pSkeleton = Monster(GO_SKELETON, Cell(2, 1));
    Vec3 before = pSkeleton->mPosition;
    EXPECT_FALSE(MonsterTryAdvance(pSkeleton));
    EXPECT_EQ(pSkeleton->mPosition, before);
    // FullTurn tries to advance once more before it attacks, so the position check after it also
    // covers that second refusal.
    EXPECT_TRUE(FullTurn(pSkeleton));
    EXPECT_EQ(pKnight->mHealth, 10 * HEALTH_PER_HEART - 24);
    EXPECT_EQ(pSkeleton->mPosition, before);
}

// One board layout with the monster at (2, 2); mMoves is the expected answer of MonsterTryAdvance
// and mEnd the cell where it must stand once the move is over.
struct AdvanceCase
{
    const char* mLabel;
    int mType;
    std::vector<Vec2I> mKnights;   // (x, z) cells
    std::vector<Vec2I> mTaken;     // cells other monsters stand on
    bool mMoves;
    Vec2I mEnd;                    // from (2, 2)
};

TEST_F(MonsterTurnsTest, TheColumnAheadThenTheRowsInTheirOrder)
{
    // A knight one row off is still in reach: (1, 1) holds the orc at (2, 2). A knight at (1, 0)
    // is two rows off, so the orc goes up to (2, 1). One at (1, -1) would need row 0, but a turn
    // moves one row at most, so it also ends on (2, 1). If (2, 1) is taken, the orc may choose row
    // 3 for a knight at (1, 4), but it cannot pass through to row 0.
    const AdvanceCase cases[] = {
        {"a knight in reach", GO_ORC, {{1, 1}}, {}, false, {2, 2}},
        {"forward when the knights stand further back", GO_ORC, {{0, 2}}, {}, true, {1, 2}},
        {"a witch holds its column", GO_ORC_WITCH, {{0, 2}}, {}, false, {2, 2}},
        {"the row above", GO_ORC, {{1, 0}}, {}, true, {2, 1}},
        {"the row below", GO_ORC, {{1, 4}}, {}, true, {2, 3}},
        {"above before below", GO_ORC, {{1, 0}, {1, 4}}, {}, true, {2, 1}},
        {"two rows up moves one", GO_ORC, {{1, -1}}, {}, true, {2, 1}},
        {"two rows down moves one", GO_ORC, {{1, 5}}, {}, true, {2, 3}},
        {"a taken row is passed over", GO_ORC, {{1, 0}, {1, 4}}, {{2, 1}}, true, {2, 3}},
        {"two rows up through a taken row stays", GO_ORC, {{1, -1}}, {{2, 1}}, false, {2, 2}},
        {"every row blocked", GO_ORC, {{1, 0}, {1, 4}}, {{2, 1}, {2, 3}}, false, {2, 2}},
    };
    for (const AdvanceCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The test framework sets the fixture up once per test, so each case closes and reopens it
        // to get an empty board. The last case is closed by the framework itself.
        TearDown();
        SetUp();
        for (Vec2I k : c.mKnights)
            Knight(Cell(k.x, k.y));
        for (Vec2I t : c.mTaken)
            Monster(GO_SKELETON, Cell(t.x, t.y));
        GameObject* pMonster = Monster(c.mType, Cell(2, 2));
        EXPECT_EQ(MonsterTryAdvance(pMonster), c.mMoves);
        // Long enough for a one-cell move to finish; a monster that stayed is simply still ready.
        Step(25);
        EXPECT_EQ(pMonster->mState, GOSTATE_READY);
        // An exact comparison: a finished move must land on the cell's own position and not just
        // near it.
        EXPECT_EQ(pMonster->mPosition, CombatPlaceToWorld(Cell(c.mEnd.x, c.mEnd.y)));
    }
}

// A moving monster holds two cells, the one it leaves and the one it goes to, so nobody can be
// sent to either. The old cell is free once it arrives, and only then can the orc behind step from
// (3, 1) to (2, 1).
TEST_F(MonsterTurnsTest, AReservedCellIsTakenBeforeItsMoverArrives)
{
    Knight(Cell(0, 1));
    GameObject* pFirst = Monster(GO_ORC, Cell(2, 1));
    GameObject* pSecond = Monster(GO_ORC, Cell(3, 1));
    ASSERT_TRUE(MonsterTryAdvance(pFirst));
    EXPECT_FALSE(IsCombatSlotEmpty(COMBATZONE_ROOM, Cell(1, 1)));
    EXPECT_FALSE(IsCombatSlotEmpty(COMBATZONE_ROOM, Cell(2, 1)));
    Step(25);
    EXPECT_TRUE(IsCombatSlotEmpty(COMBATZONE_ROOM, Cell(2, 1)));
    EXPECT_TRUE(MonsterTryAdvance(pSecond));
}

TEST_F(MonsterTurnsTest, AWitchCastsOnlyWithAFreeCellAndOnHalfItsTurns)
{
    Knight(Cell(1, 1));
    GameObject* pWitch = Monster(GO_ORC_WITCH, Cell(2, 1));
    GameObject* pAbove = Monster(GO_SKELETON, Cell(2, 0));
    GameObject* pBelow = Monster(GO_SKELETON, Cell(2, 2));
    // With the knight ahead and skeletons above and below, there is no cell to summon into. If the
    // witch could still cast on half its turns, 20 attacks in a row would turn up about once in a
    // million runs.
    for (int i = 0; i < 20; i++)
    {
        ASSERT_TRUE(MonsterCombatActionStart(pWitch));
        EXPECT_EQ(pWitch->mState, GOSTATE_MONSTER_BASIC_ATTACK);
        // Put back by hand without stepping, so the attack never reaches its contact and the next
        // turn can start at once.
        pWitch->mState = GOSTATE_READY;
    }
    pAbove->mRemove = pBelow->mRemove = 1;
    // The step after marking the skeletons for removal frees their cells before the witch chooses
    // again.
    Step();
    int casts = 0;
    for (int i = 0; i < 200; i++)
    {
        ASSERT_TRUE(MonsterCombatActionStart(pWitch));
        if (pWitch->mState == GOSTATE_WITCH_CAST)
        {
            casts++;
            EXPECT_EQ(pWitch->mSummonType, GO_SKELETON);
        }
        else
            EXPECT_EQ(pWitch->mState, GOSTATE_MONSTER_BASIC_ATTACK);
        pWitch->mState = GOSTATE_READY;
    }
    // At one cast in two, 200 turns give 100 on average with a spread of about 7, so limits of 70
    // and 130 lie some four spreads away and chance alone very rarely crosses them.
    EXPECT_GT(casts, 70);
    EXPECT_LT(casts, 130);
}

TEST_F(MonsterTurnsTest, TheWitchSummonsASkeletonIntoAFreeStepCellOnContact)
{
    Knight(Cell(1, 1));
    GameObject* pWitch = Monster(GO_ORC_WITCH, Cell(2, 1));
    // Takes the cell above the witch, which leaves (2, 2) as the only cell for the summoned
    // skeleton and makes the outcome certain.
    Monster(GO_SKELETON, Cell(2, 0));
    // The choice between attack and cast is random, so the turn is started again until a cast
    // comes up. No step is taken in between, so the dropped attacks have no effect on the knight.
    while (pWitch->mState != GOSTATE_WITCH_CAST)
    {
        pWitch->mState = GOSTATE_READY;
        MonsterCombatActionStart(pWitch);
    }
    // Clears what the repeated starts may have played, because the sounds are compared as a whole
    // list below.
    ForgetSounds();
    Step(KIT_CONTACT_STEP);
    std::vector<GameObject*> skeletons = ObjectsOfType(GO_SKELETON);
    ASSERT_EQ(skeletons.size(), 2u);
    // The skeleton placed by the test is the first in the list, so the summoned one is the second.
    GameObject* pSummoned = skeletons[1];
    EXPECT_TRUE(StandsOn(pSummoned, Cell(2, 2)));
    EXPECT_EQ(pSummoned->mState, GOSTATE_SUMMONED);
    EXPECT_EQ(pSummoned->mMonsterLevel, pWitch->mMonsterLevel);
    EXPECT_EQ(ObjectsOfType(GO_DECORATION).size(), 1u);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/enemy_witch_summon.sound"});
    EXPECT_LT(StepUntilReady(pWitch), 400);
    EXPECT_LT(StepUntilReady(pSummoned), 400);
}

TEST_F(MonsterTurnsTest, TheOgreWindsUpSmashesToStunThenSwings)
{
    GameObject* pKnight = Knight(Cell(1, 1), 20);
    GameObject* pOgre = Monster(GO_OGRE, Cell(2, 1));
    int health = pKnight->mHealth;
    int turns = 0;
    // Each turn is either a swing or a wind-up, so the loop counts swings until the first wind-up
    // and gives up after 30. A swing takes its 48 health inside Turn, before any further step.
    for (; turns < 30; turns++)
    {
        ASSERT_TRUE(Turn(pOgre));
        if (pOgre->mState == GOSTATE_OGRE_WINDUP)
            break;
        EXPECT_EQ(pOgre->mState, GOSTATE_OGRE_SWING);
        EXPECT_EQ(pKnight->mHealth, health - 48);
        health = pKnight->mHealth;
        StepUntilReady(pOgre);
        // Clears any stun left on the knight, so that the stun found after the smash must come
        // from the smash.
        BuffRemove(pKnight, BUFF_STUNNED);
    }
    ASSERT_LT(turns, 30);
    EXPECT_EQ(pKnight->mHealth, health);
    EXPECT_TRUE(MonsterIsBusy(pOgre));
    EXPECT_FALSE(MonsterTryAdvance(pOgre));
    // The wind-up has no time limit of its own here: it is still held after 50 steps and ends only
    // with the ogre's next turn.
    Step(50);
    EXPECT_EQ(pOgre->mState, GOSTATE_OGRE_WINDUP);
    ASSERT_TRUE(Turn(pOgre));
    EXPECT_EQ(pOgre->mState, GOSTATE_OGRE_SMASH);
    EXPECT_EQ(pKnight->mHealth, health - 48);
    EXPECT_TRUE(BuffHas(pKnight, BUFF_STUNNED));
    // Exact and not just a limit: counted from its start, the smash takes 140 steps to bring the
    // ogre back to ready.
    EXPECT_EQ(StepUntilReady(pOgre), 140);
    ASSERT_TRUE(Turn(pOgre));
    EXPECT_EQ(pOgre->mState, GOSTATE_OGRE_SWING);
    // After 3 swings before the wind-up, for example, the count must be 4, although the smash and
    // the last swing bring the blows to 5.
    EXPECT_EQ(DoubleCount("Board::ShakeCamera"), turns + 1);
}

TEST_F(MonsterTurnsTest, AKnockBackHopsAndLandsWhereItStood)
{
    GameObject* pOrc = Monster(GO_ORC, Cell(2, 1));
    Vec3 ground = pOrc->mPosition;
    KnockbackStart(pOrc);
    Step(10);
    // Height is negative y, so a monster in the air has a smaller y than the ground.
    EXPECT_LT(pOrc->mPosition.y, ground.y);
    // A second knock mid-hop starts over from the ground.
    KnockbackStart(pOrc);
    // If the second knock took the current height as its start, the orc would land in the air, 10
    // steps into its first hop.
    EXPECT_EQ(pOrc->mStateStartPos, ground);
    Step(20);
    EXPECT_EQ(pOrc->mPosition, ground);
    EXPECT_EQ(pOrc->mState, GOSTATE_READY);
    KnockbackStart(pOrc);
    Step(7);
    // An interrupt 7 steps into the hop must put the orc down at once, without a further step.
    pOrc->Interrupt();
    EXPECT_EQ(pOrc->mPosition, ground);
    EXPECT_EQ(pOrc->mState, GOSTATE_READY);
}

TEST_F(MonsterTurnsTest, AKnockUpRisesAndFallsAndASecondOneStartsFromTheGround)
{
    GameObject* pOoze = Monster(GO_OOZE, Cell(2, 1));
    Vec3 ground = pOoze->mPosition;
    KnockupStart(pOoze);
    Step(10);
    EXPECT_LT(pOoze->mPosition.y, ground.y);
    KnockupStart(pOoze);
    Step(20);
    EXPECT_FLOAT_EQ(pOoze->mPosition.y, ground.y);
    // The counter must also be back at 0, or the ooze would still count as being knocked up after
    // it has landed.
    EXPECT_EQ(pOoze->mKnockUpCounter, 0);
}

// A way to get a monster into the middle of something and the state an interrupt must leave it in.
// mStart is handed the fixture because the table's functions capture nothing and some need its
// Cell and Step.
struct InterruptCase
{
    const char* mLabel;
    int mType;
    std::function<void(MonsterTurnsTest*, GameObject*)> mStart;
    int mState;   // after the interrupt
};

TEST_F(MonsterTurnsTest, AnInterruptEndsWhatIsUnderWay)
{
    // The reform is cut off after 5 steps but must end on its destination, (1, 1). The frozen orc
    // is stopped at step 3, well before the contact at 17, and must stay frozen, since the
    // interrupt ends the attack and not the buff. The ooze's morph is the one action here that
    // goes on through an interrupt.
    const InterruptCase cases[] = {
        {"a reform ends on its cell", GO_ORC,
         [](MonsterTurnsTest* t, GameObject* p) {
             p->DoReform(t->Cell(1, 1));
             t->Step(5);
         },
         GOSTATE_READY},
        {"a wind-up", GO_ORC_AXE, [](MonsterTurnsTest*, GameObject* p) { AxeOrcActionStart(p); }, GOSTATE_READY},
        {"an attack, frozen", GO_ORC,
         [](MonsterTurnsTest* t, GameObject* p) {
             MonsterCombatActionStart(p);
             t->Step(3);
             BuffApply(p, BUFF_FROZEN, 2);
         },
         GOSTATE_FROZEN},
        {"an ooze keeps its puddle", GO_OOZE, [](MonsterTurnsTest*, GameObject* p) { OozeTrySplit(p); },
         GOSTATE_OOZE_MORPH},
    };
    for (const InterruptCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        TearDown();
        SetUp();
        Knight(Cell(0, 1));
        Knight(Cell(1, 0));
        GameObject* pMonster = Monster(c.mType, Cell(2, 1));
        c.mStart(this, pMonster);
        pMonster->Interrupt();
        EXPECT_EQ(pMonster->mState, c.mState);
        EXPECT_FALSE(pMonster->mAxeSpinning);
        if (c.mType == GO_ORC)
        {
            // Tells the two orc cases apart by the third letter of their label: "a reform" has an
            // r there and "an attack" a space. Rewording either label can therefore change which
            // cell is expected.
            EXPECT_TRUE(StandsOn(pMonster, c.mLabel[2] == 'r' ? Cell(1, 1) : Cell(2, 1)));
        }
    }
}

TEST_F(MonsterTurnsTest, ATargetGoneBeforeContactTakesNoHitAndTheMonsterReturnsToReady)
{
    struct GoneCase
    {
        const char* mLabel;
        void (*mGo)(GameObject* pKnight);
    };
    const GoneCase cases[] = {
        {"runs away", [](GameObject* p) { p->mIsRunningAway = 1; }},
        {"is removed", [](GameObject* p) { p->mRemove = 1; }},
    };
    for (const GoneCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        TearDown();
        SetUp();
        GameObject* pKnight = Knight(Cell(1, 1));
        // Also in the orc's reach, to show that a blow whose target has gone is not passed on to
        // another knight.
        GameObject* pBystander = Knight(Cell(1, 0));
        GameObject* pOrc = Monster(GO_ORC, Cell(2, 1));
        ASSERT_TRUE(MonsterCombatActionStart(pOrc));
        ASSERT_EQ(pOrc->mMonsterTargetId, GameObjectGetId(pKnight));
        // Five steps in, the attack is under way but its contact at step 17 is still to come.
        Step(5);
        c.mGo(pKnight);
        EXPECT_LT(StepUntilReady(pOrc), 100);
        EXPECT_EQ(pBystander->mHealth, 10 * HEALTH_PER_HEART);
        if (!pKnight->mRemove)
        {
            EXPECT_EQ(pKnight->mHealth, 10 * HEALTH_PER_HEART);
        }
    }
}

TEST_F(MonsterTurnsTest, ShieldSkeletonsBlockOnceOrTwiceAndASmashTakesTheWholeShield)
{
    // Expected shield for one variant. A null image means that the layer has no override, as on
    // the normal skeleton both before and after its block.
    struct ShieldCase
    {
        int mVariant;
        int mBlocks;
        XAsset* mShield;         // on the shield layer after creation
        XAsset* mShieldDamaged;  // after the first block
    };
    const ShieldCase cases[] = {
        {MONSTER_TYPE_NORMAL, 1, nullptr, nullptr},
        {MONSTER_TYPE_ELITE, 2, gTex_monster_skeleton_skel_shield_big, gTex_monster_skeleton_skel_shield_big2},
        {MONSTER_TYPE_BOSS, 2, gTex_monster_skeleton_skel_shield_big, gTex_monster_skeleton_skel_shield_big2},
    };
    auto shieldImage = [](GameObject* p) {
        // Index 2 is the shield's place in the kit's layer list.
        FlanimInstance* pFlanim = FlanimTryToGet(p->mFlanimId);
        return pFlanim->mpLayerStates[2].mImageOverride;
    };
    for (const ShieldCase& c : cases)
    {
        SCOPED_TRACE(c.mVariant);
        // The variant also serves as the row, so each pair fights in a row of its own and the
        // board need not be cleared between cases.
        GameObject* pKnight = Knight(Cell(1, c.mVariant));
        GameObject* pSkeleton = Monster(GO_SKELETON_SHIELD, Cell(2, c.mVariant), c.mVariant);
        EXPECT_EQ(pSkeleton->mShieldBlocks, c.mBlocks);
        EXPECT_EQ(shieldImage(pSkeleton), c.mShield);
        int health = pSkeleton->mHealth;
        // A block takes the whole hit: 24 damage leaves health as it was and costs one block. A
        // skeleton with a block left flashes and keeps its shield animations, while one that used
        // its last goes over to the plain ones.
        pSkeleton->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
        EXPECT_EQ(pSkeleton->mHealth, health);
        EXPECT_EQ(pSkeleton->mShieldBlocks, c.mBlocks - 1);
        EXPECT_EQ(shieldImage(pSkeleton), c.mShieldDamaged);
        EXPECT_EQ(pSkeleton->mBlockFlashTime, c.mBlocks > 1 ? 10 : 0);
        EXPECT_STREQ(pSkeleton->mIdleAnimName, c.mBlocks > 1 ? "idle_shield_block" : "idle");
        EXPECT_TRUE(Turn(pSkeleton));
        EXPECT_STREQ(pSkeleton->mActionAnimName, c.mBlocks > 1 ? "basic_attack_shield_block" : "basic_attack");
        StepUntilReady(pSkeleton);
    }
    GameObject* pBig = Monster(GO_SKELETON_SHIELD, Cell(3, 1), MONSTER_TYPE_ELITE);
    // Unlike a block, this takes both of the elite's blocks at once. The second call checks that
    // losing a shield that is already gone stays at 0 and does not go below.
    ShieldSkeletonLoseShield(pBig, true);
    EXPECT_EQ(pBig->mShieldBlocks, 0);
    EXPECT_STREQ(pBig->mIdleAnimName, "idle");
    ShieldSkeletonLoseShield(pBig, true);
    EXPECT_EQ(pBig->mShieldBlocks, 0);
}

TEST_F(MonsterTurnsTest, TheAxeOrcWindsUpOnOneTurnAndStrikesOnTheNext)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    GameObject* pOrc = Monster(GO_ORC_AXE, Cell(2, 1));
    ASSERT_TRUE(Turn(pOrc));
    EXPECT_TRUE(pOrc->mAxeSpinning);
    EXPECT_TRUE(MonsterIsBusy(pOrc));
    EXPECT_STREQ(pOrc->mIdleAnimName, "attack_cycle_axe_orc");
    // The orc keeps spinning without hurting anyone for as long as no new turn comes.
    Step(50);
    EXPECT_EQ(pKnight->mHealth, 10 * HEALTH_PER_HEART);
    ForgetSounds();
    ASSERT_TRUE(Turn(pOrc));
    // The blow lands inside Turn, with no step to a contact, and takes 72, three times a basic
    // attack's 24.
    EXPECT_EQ(pKnight->mHealth, 10 * HEALTH_PER_HEART - 72);
    EXPECT_FALSE(pOrc->mAxeSpinning);
    EXPECT_EQ(pOrc->mState, 67);
    EXPECT_LT(StepUntilReady(pOrc), 100);
    std::vector<std::string> sounds = SoundsPlayed();
    // Searched for and not compared as a whole list, since other sounds may play along with the
    // swing.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "res/sound_new/enemy_axe_swing.sound"), sounds.end());
}

// Its knight gone, the wound-up orc steps only to a free cell ahead of the knights from which a
// knight is in reach; with none it swings at the air.
TEST_F(MonsterTurnsTest, AnAxeOrcWhoseTargetLeftStepsOnlyWhereItMay)
{
    struct ReformCase
    {
        const char* mLabel;
        std::vector<Vec2I> mKnights;
        std::vector<Vec2I> mTaken;
        bool mSteps;
        Vec2I mEnd;
    };
    // From (2, 1) a knight at (0, 1) comes into reach by stepping to (1, 1). In the third case
    // that cell is free, but the knight at (1, 3) makes column 1 the knights' own, so the orc
    // stays. In the last one the knight at (1, 0) stands one row off, and the orc moves into its
    // row instead of striking across.
    const ReformCase cases[] = {
        {"straight ahead", {{0, 1}}, {}, true, {1, 1}},
        {"the cell ahead is taken", {{0, 1}}, {{1, 1}}, false, {2, 1}},
        {"the cell ahead is the knights' column", {{0, 1}, {1, 3}}, {}, false, {2, 1}},
        {"the row above", {{1, 0}}, {}, true, {2, 0}},
    };
    for (const ReformCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        TearDown();
        SetUp();
        GameObject* pFirst = Knight(Cell(1, 1));
        GameObject* pOrc = Monster(GO_ORC_AXE, Cell(2, 1));
        ASSERT_TRUE(Turn(pOrc));
        pFirst->mRemove = 1;
        // Lets the removal take effect before the new knights arrive, so the first one no longer
        // counts for the orc's choice.
        Step();
        for (Vec2I k : c.mKnights)
            Knight(Cell(k.x, k.y));
        for (Vec2I t : c.mTaken)
            Monster(GO_SKELETON, Cell(t.x, t.y));
        // Called directly, without Turn's advance before it, so the step seen here is the one the
        // action start makes itself.
        ASSERT_TRUE(MonsterCombatActionStart(pOrc));
        EXPECT_EQ(pOrc->mState, c.mSteps ? GOSTATE_REFORM : 67);
        // A step keeps the axe spinning for a later blow, while the swing at the air uses the
        // wind-up up.
        EXPECT_EQ(pOrc->mAxeSpinning != 0, c.mSteps);
        StepUntilReady(pOrc);
        EXPECT_TRUE(StandsOn(pOrc, Cell(c.mEnd.x, c.mEnd.y)));
    }
}

TEST_F(MonsterTurnsTest, AnInterruptedWizardLosesItsChannelAndItsSound)
{
    Knight(Cell(1, 1));
    GameObject* pWizard = Monster(GO_ORC_WIZARD, Cell(3, 1));
    ASSERT_TRUE(Turn(pWizard));
    EXPECT_EQ(pWizard->mState, GOSTATE_CHANNEL);
    EXPECT_TRUE(MonsterIsBusy(pWizard));
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/fireball_loop.sound"});
    EXPECT_EQ(ParticlesOf(gPrt_particle_fireball_spawn).size(), 1u);
    BuffApply(pWizard, BUFF_STUNNED, 1);
    EXPECT_EQ(pWizard->mState, GOSTATE_STUNNED);
    EXPECT_EQ(pWizard->mChannelingSound, DATAID_NULL);
    // ForgetSounds is not called before this, so the stun itself must have stopped the loop and
    // taken it off the list.
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_TRUE(ParticlesOf(gPrt_particle_fireball_spawn).empty());
    EXPECT_TRUE(AttachmentListIsEmpty(&pWizard->mAttachments[0]));
    BuffRemove(pWizard, BUFF_STUNNED);
    Step();
    // The broken channel is not remembered: this turn starts a new one instead of throwing, so
    // there is still no projectile.
    ASSERT_TRUE(Turn(pWizard));
    EXPECT_EQ(pWizard->mState, GOSTATE_CHANNEL);
    EXPECT_TRUE(ObjectsOfType(GO_PROJECTILE).empty());
}

TEST_F(MonsterTurnsTest, AWizardWithoutATargetThrowsAtTheCellItAimedAt)
{
    GameObject* pKnight = Knight(Cell(1, 2));
    GameObject* pWizard = Monster(GO_ORC_WIZARD, Cell(3, 1));
    ASSERT_TRUE(Turn(pWizard));
    // The knight goes between the channel and the throw, so the fireball can only use the cell (1,
    // 2) remembered from the first turn and carries no target id.
    pKnight->mRemove = 1;
    Step();
    ForgetSounds();
    EXPECT_EQ(ParticlesOf(gPrt_particle_fireball_spawn).size(), 1u);
    ASSERT_TRUE(Turn(pWizard));
    // The throw is over within the turn, with no contact to wait for, unlike the archer's shot.
    EXPECT_EQ(pWizard->mState, GOSTATE_READY);
    EXPECT_TRUE(ParticlesOf(gPrt_particle_fireball_spawn).empty());
    std::vector<GameObject*> fireballs = ObjectsOfType(GO_PROJECTILE);
    ASSERT_EQ(fireballs.size(), 1u);
    EXPECT_EQ(fireballs[0]->mSubtype, PROJECTILE_FIREBALL);
    EXPECT_TRUE(CombatPlaceEquals(fireballs[0]->mAimPlace, Cell(1, 2)));
    EXPECT_EQ(fireballs[0]->mTargetId, DATAID_NULL);
    EXPECT_EQ(fireballs[0]->mProjectileHitSide, SIDE_KNIGHTS);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/fireball_throw.sound"});
    EXPECT_EQ(gBoard->mCombatEndHold, 100);
}

TEST_F(MonsterTurnsTest, TheSpearArcsForAHundredStepsAndComesDownOnTheKnight)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    GameObject* pOrc = Monster(GO_ORC_SPEAR, Cell(3, 1));
    ASSERT_TRUE(Turn(pOrc));
    EXPECT_EQ(pOrc->mState, GOSTATE_SPEAR_THROW);
    Step(KIT_CONTACT_STEP);
    std::vector<GameObject*> spears = ObjectsOfType(GO_PROJECTILE_ARC);
    ASSERT_EQ(spears.size(), 1u);
    GameObject* pSpear = spears[0];
    EXPECT_FALSE(pOrc->mHasSpear);
    EXPECT_EQ(pSpear->mMoveDuration, 100);
    EXPECT_EQ(pSpear->mBaseDamage, 24);
    Step(50);
    // Halfway through its 100 steps the spear is in mid-arc, yet mPosition.y already equals that
    // of its end, so the height of the arc is not found in this field.
    EXPECT_FLOAT_EQ(pSpear->mPosition.y, pSpear->mStateEndPos.y);
    EXPECT_EQ(pKnight->mHealth, 10 * HEALTH_PER_HEART);
    Step(50);
    EXPECT_TRUE(ObjectsOfType(GO_PROJECTILE_ARC).empty());
    // The damage comes with the landing, 100 steps after the contact, and the spear is gone in the
    // same step.
    EXPECT_EQ(pKnight->mHealth, 10 * HEALTH_PER_HEART - 24);
    StepUntilReady(pOrc);
    ASSERT_TRUE(Turn(pOrc));
    // The spear can be thrown once: with mHasSpear cleared, the next turn in front of a knight is
    // a basic attack.
    EXPECT_EQ(pOrc->mState, GOSTATE_MONSTER_BASIC_ATTACK);
}

TEST_F(MonsterTurnsTest, TheArcherLoosesAnArrowOnContact)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    GameObject* pArcher = Monster(GO_SKELETON_ARCHER, Cell(4, 1));
    ASSERT_TRUE(Turn(pArcher));
    EXPECT_TRUE(FlanimTryToGet(pArcher->mFlanimId)->mNoInterpolation);
    // The arrow does not exist before the contact, so it is looked for only after these 17 steps.
    // It then has 30 more to cross from column 4 to the knight in column 1.
    Step(KIT_CONTACT_STEP);
    std::vector<GameObject*> arrows = ObjectsOfType(GO_PROJECTILE);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->mSubtype, PROJECTILE_ARROW);
    Step(30);
    EXPECT_EQ(pKnight->mHealth, 10 * HEALTH_PER_HEART - 24);
    EXPECT_LT(StepUntilReady(pArcher), 100);
}

TEST_F(MonsterTurnsTest, ThePunchingBagHitsBackButNeverStartsAnAction)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    GameObject* pBag = Monster(GO_PUNCHING_BAG, Cell(2, 1));
    EXPECT_FALSE(Turn(pBag));
    // The hit itself starts the answer, aimed at whoever dealt it, without a turn being given to
    // the bag.
    pBag->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
    EXPECT_EQ(pBag->mState, GOSTATE_MONSTER_BASIC_ATTACK);
    EXPECT_EQ(pBag->mMonsterTargetId, GameObjectGetId(pKnight));
    StepUntilReady(pBag);
    EXPECT_EQ(pKnight->mHealth, 10 * HEALTH_PER_HEART - 24);
    BuffApply(pBag, BUFF_FROZEN, 1);
    pBag->TakeDamage(pKnight, 6.0f, 24, 0, NextDamageId());
    // A frozen bag takes the hit but does not answer, as an attack would have replaced the frozen
    // state.
    EXPECT_EQ(pBag->mState, GOSTATE_FROZEN);
}

// Armour would take the whole hit of the instant kill.
TEST_F(MonsterTurnsTest, TheInstantKillGoesThroughArmourAndIce)
{
    GameObject* pOrc = Monster(GO_ORC_ARMOR, Cell(2, 1));
    // Makes sure that there is armour to get through, or the test would pass without proving
    // anything.
    ASSERT_EQ(pOrc->mArmor, 1);
    BuffApply(pOrc, BUFF_FROZEN, 3);
    pOrc->Kill();
    EXPECT_LE(pOrc->mHealth, 0);
    EXPECT_TRUE(pOrc->mRemove);
}

TEST_F(MonsterTurnsTest, TheBunnyEatsItsCarrotOnceBelowHalfHealth)
{
    GameObject* pBunny = Monster(GO_BUNNY, Cell(2, 1));
    pBunny->mHealth = pBunny->mHealthTotal / 2 - 1;
    const std::vector<std::string> bite = {"res/sound_new/gorb_fireberry_eat.sound"};
    // One bite must be heard in each stretch: on step 1, within steps 2 to 35, and within steps 36
    // to 68. The heal then comes by step 101, after 33 more.
    const int biteSteps[] = {1, 34, 33};
    for (int steps : biteSteps)
    {
        ForgetSounds();
        Step(steps);
        EXPECT_EQ(pBunny->mState, GOSTATE_SELF_HEAL);
        EXPECT_EQ(SoundsPlayed(), bite);
    }
    ForgetSounds();
    Step(33);
    EXPECT_EQ(pBunny->mHealth, pBunny->mHealthTotal);
    EXPECT_EQ(pBunny->mState, GOSTATE_READY);
    EXPECT_FALSE(pBunny->mCanSelfHeal);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"res/sound_new/enemy_witch_summon.sound"});
    // Far below half again, but mCanSelfHeal is spent, so the bunny must stay as it is.
    pBunny->mHealth = 1;
    Step(10);
    EXPECT_EQ(pBunny->mState, GOSTATE_READY);
}

TEST_F(MonsterTurnsTest, TheSnakedeusaGazesOnceBelowHalfHealthWithAKnightInReach)
{
    GameObject* pSnake = Monster(GO_SNAKEDEUSA, Cell(2, 1));
    pSnake->mHealth = 1;
    Step();
    // Low health alone is not enough; the gaze waits until a knight is in reach.
    EXPECT_EQ(pSnake->mState, GOSTATE_READY);
    Knight(Cell(1, 1));
    Step();
    EXPECT_EQ(pSnake->mState, GOSTATE_GAZE);
    EXPECT_TRUE(pSnake->mHasGazed);
    Step(75);
    EXPECT_EQ(pSnake->mState, GOSTATE_READY);
    // Health is still 1 and the knight has not moved, so only mHasGazed keeps a second gaze from
    // starting.
    Step(10);
    EXPECT_EQ(pSnake->mState, GOSTATE_READY);
}

TEST_F(MonsterTurnsTest, ASilenceCountsOnItsObjectForItsDuration)
{
    GameObject* pOrc = Monster(GO_ORC, Cell(2, 1));
    // The two silences overlap and are counted, not merged. After 4 updates the one of 2 has run
    // out and the one of 5 still holds, which leaves 1; after 8 both are over.
    SilenceModifierStart(pOrc, 5);
    SilenceModifierStart(pOrc, 2);
    EXPECT_EQ(pOrc->mSilenceCount, 2);
    for (int i = 0; i < 4; i++)
        InteractionsUpdate();
    EXPECT_EQ(pOrc->mSilenceCount, 1);
    for (int i = 0; i < 4; i++)
        InteractionsUpdate();
    EXPECT_EQ(pOrc->mSilenceCount, 0);
}

} // namespace
