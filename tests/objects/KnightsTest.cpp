/*
 * Checks what a knight does outside its special: walking, charging, swinging, being pushed back or
 * defeated, restoring armour and choosing its next state, along with MoveTo and the drawing. The
 * movement and attack tests start one state and count steps until GOSTATE_KNIGHT_WAIT. mBumpOffset
 * links several of them: a landed hit adds to it, and a walk or a push back folds it into its
 * start position. Tables that place objects remove them and step once per row, so that the next
 * row finds the cells free.
 */
#include "KnightKit.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/GorbImage.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/Knights.h"
#include "code/objects/ObjectAnim.h"
#include "code/objects/ObjectCombat.h"
#include "code/screens/Player.h"
#include "math/XCurve.h"
#include "render/Flanim.h"
#include "render/Particle.h"

#include <cmath>
#include <limits>

namespace
{

class KnightsTest : public KnightKit
{
};

// Positions come out of float sums, so each axis may be off by a thousandth of a unit.
void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(KnightsTest, InitGivesHeartsSideAndTheFirstIdle)
{
    gPlayer->mHeartContainers = 4;
    GameObject* pKnight = SpawnKnightDagger();
    EXPECT_EQ(pKnight->mZone, COMBATZONE_ROOM);
    EXPECT_EQ(pKnight->mSide, SIDE_KNIGHTS);
    EXPECT_EQ(pKnight->mHealthTotal, 4 * HEALTH_PER_HEART);
    EXPECT_EQ(pKnight->mHealth, pKnight->mHealthTotal);
    EXPECT_EQ(pKnight->mBaseDamage, 12);
    EXPECT_EQ(pKnight->mDrawLayer, GAME_OBJECT_DRAW_LAYER_START + 1);
    EXPECT_STREQ(pKnight->mIdleAnimName, "idle");
    GiveAffix(pKnight, AFFIX_TOUGHNESS);
    // Hearts are worked out in init, so it takes this second call for Toughness to turn 4 into 5.
    KnightInit(pKnight);
    EXPECT_EQ(pKnight->mHealthTotal, 5 * HEALTH_PER_HEART);
}

// A walk lasts distance over speed, and these rows would make that zero, negative, infinite or
// NaN. Each has to end up as 1 step, which puts the knight on the target and back to waiting. NaN
// needs particular care: it fails every `<` and `<=` test, and converting it to an integer is
// undefined.
TEST_F(KnightsTest, AWalkOfNoLengthOrNoSpeedLastsOneStep)
{
    struct Case
    {
        const char* label;
        int columns;
        float speed;
    };
    const Case cases[] = {
        {"in place at the walk-in's 0 / 120", 0, std::nan("")},
        {"in place at the normal speed", 0, KNIGHT_WALK_SPEED},
        {"one column, rounding to no step", 1, 1000.0f},
        {"one column at no speed", 1, 0.0f},
        {"one column backwards speed", 1, -3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, c.columns == 0 ? 0 : 1));
        CombatPlace target = CombatPlaceOffset(GameObjectGetCombatPlace(pKnight), c.columns, 0, 0);
        DefaultKnightWalkParams(pKnight, target, c.speed, "walk");
        EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WALK);
        EXPECT_EQ(pKnight->mActionDuration, 1);
        Step();
        ExpectNear(pKnight->mPosition, CombatPlaceToWorld(target));
        EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
        pKnight->mRemove = 1;
        Step();
    }
}

// The bump of 30 moves into the start position, so the body does not jump when the walk clears it.
// The distance, and with it the number of steps, is measured from that bumped start.
TEST_F(KnightsTest, AWalkTakesDistanceOverSpeedStepsAndFoldsTheBump)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(-1, 1));
    pKnight->mBumpOffset = Vec3{30.0f, 0.0f, 0.0f};
    Vec3 start = pKnight->mPosition + Vec3{30.0f, 0.0f, 0.0f};
    CombatPlace target = Cell(0, 1);
    DefaultKnightWalk(pKnight, target);
    EXPECT_EQ(pKnight->mBumpOffset.x, 0.0f);
    ExpectNear(pKnight->mStateStartPos, start);
    int steps = (int)std::lround(Dist(start, CombatPlaceToWorld(target)) / KNIGHT_WALK_SPEED);
    EXPECT_EQ(pKnight->mActionDuration, steps);
    // The half is an integer division, and the rest is stepped afterwards: 31 steps would run as
    // 15 and then 16. The expected point uses the same fraction.
    Step(steps / 2);
    ExpectNear(pKnight->mPosition, start + (CombatPlaceToWorld(target) - start) * ((float)(steps / 2) / (float)steps));
    Step(steps - steps / 2);
    ExpectNear(pKnight->mPosition, CombatPlaceToWorld(target));
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
}

// The foe on column 2 is out of reach from column 0, so the knight can charge but not swing. It
// stops next to its target, on (1, 1). Arrival and the start of the swing fall in the same step,
// so the state is already GOSTATE_KNIGHT_FIGHT when the walk's steps are used up.
TEST_F(KnightsTest, AChargeWalksOneColumnThenSwingsOnArrival)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    GameObject* pFoe = Foe(Cell(2, 1));
    EXPECT_FALSE(KnightCanSwing(pKnight));
    EXPECT_TRUE(KnightCanCharge(pKnight));
    EXPECT_EQ(FindChargeTarget(pKnight), pFoe);
    KnightChargeStart(pKnight);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_CHARGE);
    int steps = pKnight->mActionDuration;
    Step(steps);
    EXPECT_TRUE(CombatPlaceEquals(GameObjectGetCombatPlace(pKnight), Cell(1, 1)));
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_FIGHT);
    EXPECT_EQ(pKnight->mTargetId, GameObjectGetId(pFoe));
    StepUntilWaiting(pKnight);
    EXPECT_EQ(mHitsTaken[pFoe].size(), 1u);
}

// Without this the knight would stay charging on its cell and combat would never go idle.
TEST_F(KnightsTest, AChargeWhoseTargetLeftEndsReady)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    GameObject* pFoe = Foe(Cell(2, 1));
    KnightChargeStart(pKnight);
    // Removed once the charge is under way, so it is the arrival that has to notice.
    pFoe->mRemove = 1;
    Step(pKnight->mActionDuration);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
    EXPECT_EQ(pKnight->mStateTimer, KNIGHT_READY_CHECK_STEPS);
}

// One step before contact nothing has landed, on contact the hit lands once, and the rest of the
// action adds no second one. The hit moves both the knight and its foe along x by one
// KNIGHT_BUMP_STEP, while mHitDirection points almost straight along x towards the foe.
TEST_F(KnightsTest, TheBasicAttackHitsOnContactWithItsOwnDamageId)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    GameObject* pFoe = Foe(Cell(1, 1));
    EXPECT_EQ(KnightSwingStart(pKnight), pFoe);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_FIGHT);
    Step(KIT_CONTACT_STEP - 1);
    EXPECT_TRUE(mHitsTaken[pFoe].empty());
    Step();
    ASSERT_EQ(mHitsTaken[pFoe].size(), 1u);
    EXPECT_EQ(pKnight->mBumpOffset.x, (float)KNIGHT_BUMP_STEP);
    EXPECT_EQ(pFoe->mBumpOffset.x, (float)KNIGHT_BUMP_STEP);
    EXPECT_GT(pKnight->mHitDirection.x, 0.99f);
    StepUntilWaiting(pKnight);
    EXPECT_EQ(pKnight->mStateTimer, KNIGHT_READY_CHECK_STEPS);
    EXPECT_EQ(mHitsTaken[pFoe].size(), 1u);
}

// A target can drop out in three ways between the start of the swing and its contact. The swing
// still runs to its end and returns to waiting, but gives neither damage nor a bump.
TEST_F(KnightsTest, ATargetGoneBeforeContactTakesNothing)
{
    struct Case
    {
        const char* label;
        void (*away)(GameObject* pFoe);
    };
    const Case cases[] = {
        {"removed", [](GameObject* pFoe) { pFoe->mRemove = 1; }},
        {"dying", [](GameObject* pFoe) { pFoe->mState = GOSTATE_DEATH; }},
        {"swallowed", [](GameObject* pFoe) { BuffApply(pFoe, BUFF_SWALLOWED, -1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
        GameObject* pFoe = Foe(Cell(1, 1));
        int health = pFoe->mHealth;
        KnightSwingStart(pKnight);
        // Five steps in is still well before the contact at step 17.
        Step(5);
        c.away(pFoe);
        StepUntilWaiting(pKnight);
        EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
        // A removed foe is no longer found by its id, so its health is compared only in the cases
        // where it is still on the Board.
        if (GameObjectTryToGet(GameObjectGetId(pFoe)) != nullptr)
        {
            EXPECT_EQ(pFoe->mHealth, health);
        }
        EXPECT_EQ(pKnight->mBumpOffset.x, 0.0f);
        pKnight->mRemove = 1;
        if (GameObject* pLeft = GameObjectTryToGet(GameObjectGetId(pFoe)))
            pLeft->mRemove = 1;
        Step();
    }
}

// Fifty hearts let both targets outlast the swings, so a missing bump cannot come from a kill. The
// barrel loses health, yet neither it nor the knight is moved.
TEST_F(KnightsTest, ABarrelIsNotBumpedOthersUpToFifty)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    GameObject* pBarrel = MakeMonster(GO_BARREL, Cell(1, 1), 50);
    KnightSwingStart(pKnight);
    StepUntilWaiting(pKnight);
    EXPECT_LT(pBarrel->mHealth, 50 * HEALTH_PER_HEART);
    EXPECT_EQ(pKnight->mBumpOffset.x, 0.0f);
    EXPECT_EQ(pBarrel->mBumpOffset.x, 0.0f);
    // The barrel has to leave (1, 1) before the skeleton is placed on the same cell.
    pBarrel->mRemove = 1;
    Step();

    GameObject* pFoe = Foe(Cell(1, 1), 50);
    // A bump outlasts its swing, so they add up by 10 each time: the fifth swing reaches 50 and
    // the sixth stays there.
    const float expected[] = {10, 20, 30, 40, 50, 50};
    for (float x : expected)
    {
        KnightSwingStart(pKnight);
        StepUntilWaiting(pKnight);
        EXPECT_EQ(pKnight->mBumpOffset.x, x);
        EXPECT_EQ(pFoe->mBumpOffset.x, x);
    }
    Vec3 standing = pKnight->mPosition;
    // The walk starts from the full 50 and leaves no bump behind.
    DefaultKnightWalk(pKnight, Cell(0, 0));
    ExpectNear(pKnight->mStateStartPos, standing + Vec3{50.0f, 0.0f, 0.0f});
    EXPECT_EQ(pKnight->mBumpOffset.x, 0.0f);
}

// The sides of (1, 1) are (1, 0), (1, 2), (2, 1) and the knight's own cell (0, 1), so three foes
// besides the target are hit. The one on (3, 1) is two columns from the target and is spared.
TEST_F(KnightsTest, WildSwingsSplashTheTargetsFourSides)
{
    GameObject* pKnight = Hero(GO_KNIGHT_HAMMER, Cell(0, 1));
    GiveAffix(pKnight, AFFIX_WILD_HAMMER);
    GameObject* pTarget = Foe(Cell(1, 1));
    GameObject* pAbove = Foe(Cell(1, 0));
    GameObject* pBelow = Foe(Cell(1, 2));
    GameObject* pBehind = Foe(Cell(2, 1));
    GameObject* pFar = Foe(Cell(3, 1));
    KnightSwingStart(pKnight);
    StepUntilWaiting(pKnight);
    for (GameObject* pHit : {pTarget, pAbove, pBelow, pBehind})
        EXPECT_EQ(mHitsTaken[pHit].size(), 1u);
    EXPECT_TRUE(mHitsTaken[pFar].empty());
}

// With another knight standing, the defeated one turns round and walks off, its target ten columns
// back and its target zone COMBATZONE_NONE. It leaves the Board when that walk ends, and no defeat
// is started.
TEST_F(KnightsTest, ADefeatedKnightRunsAwayWhileAnotherStands)
{
    int defeats = DoubleCount("Board::StartDefeat");
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    GameObject* pOther = Hero(GO_KNIGHT_DAGGER, Cell(0, 0));
    KnightDefeated(pKnight);
    EXPECT_TRUE(pKnight->mIsRunningAway);
    EXPECT_TRUE(pKnight->mFlipped);
    EXPECT_EQ(pKnight->mTargetZone, COMBATZONE_NONE);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WALK);
    EXPECT_EQ(pKnight->mTargetPlace.mCoord.x, Cell(0, 1).mCoord.x - 10);
    EXPECT_EQ(DoubleCount("Board::StartDefeat"), defeats);
    Step(pKnight->mActionDuration);
    EXPECT_EQ(GameObjectTryToGet(GameObjectGetId(pKnight)), nullptr);

    // The last knight standing beside a swallowed one loses the run.
    BuffApply(pOther, BUFF_SWALLOWED, -1);
    GameObject* pLast = Hero(GO_KNIGHT_HEAL, Cell(0, 2));
    gBoard->mRunCandy = 40;
    // The first knight has left and pOther is swallowed, which does not count as standing. The
    // defeat therefore starts at once, the run's candy drops from 40 to 0, and pLast does not run
    // away.
    KnightDefeated(pLast);
    EXPECT_FALSE(pLast->mIsRunningAway);
    EXPECT_EQ(DoubleCount("Board::StartDefeat"), defeats + 1);
    EXPECT_EQ(gBoard->mRunCandy, 0);
}

// The slide starts from the bumped position, and its goal is one column back from the cell which
// that position falls in. The state holds up to the last step but one; the last step both reaches
// the goal and returns the knight to waiting.
TEST_F(KnightsTest, APushBackSlidesOneColumnInTwentyFiveSteps)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SHIELD, Cell(0, 1));
    pKnight->mBumpOffset = Vec3{20.0f, 0.0f, 0.0f};
    Vec3 start = pKnight->mPosition + Vec3{20.0f, 0.0f, 0.0f};
    DefaultKnightPushBack(pKnight);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_PUSHED_BACK);
    ExpectNear(pKnight->mStateStartPos, start);
    Step(KNIGHT_PUSH_BACK_STEPS - 1);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_PUSHED_BACK);
    Step();
    Vec3 end = CombatPlaceToWorld(CombatPlaceOffset(WorldToCombatPlace(start), -1, 0, 0));
    ExpectNear(pKnight->mPosition, end);
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
}

// One piece of three is left, so two are restored and two particles appear. Health stays at 20, as
// nothing in the health slot adds to it yet.
TEST_F(KnightsTest, RestoringArmourShowsAPieceForEachMissingOne)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1), 3);
    pKnight->mArmorTotal = 3;
    pKnight->mArmor = 1;
    pKnight->mHealth = 20;
    pKnight->RestoreArmor();
    EXPECT_EQ(pKnight->mArmor, 3);
    EXPECT_EQ(pKnight->mHealth, 20);
    EXPECT_EQ(ParticlesOf(gPrt_particle_retsore_armor_square).size(), 2u);

    // GORB_BAT in the health slot makes a restore heal 8 as well, from 20 to 28, even with no
    // armour missing. No particle joins the earlier two. When the total is only 3 away, the heal
    // stops there.
    gPlayer->mSlots[PLAYER_SLOT_HEALTH_BONUS].mGorbType = GORB_BAT;
    pKnight->RestoreArmor();
    EXPECT_EQ(ParticlesOf(gPrt_particle_retsore_armor_square).size(), 2u);
    EXPECT_EQ(pKnight->mHealth, 28);
    pKnight->mHealth = pKnight->mHealthTotal - 3;
    pKnight->RestoreArmor();
    EXPECT_EQ(pKnight->mHealth, pKnight->mHealthTotal);
}

// The first row meets every condition and expects true; the others change one or two of them. The
// heal knight may act outside combat, though not in town, and of the three buffs tried only the
// chill leaves a knight able to act.
TEST_F(KnightsTest, WhoCanActIsATable)
{
    struct Case
    {
        const char* label;
        int type;
        int boardState;
        int state;
        int buff;
        bool acting;
        bool expected;
    };
    const Case cases[] = {
        {"the turn's knight in combat", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, GOSTATE_KNIGHT_WAIT, BUFF_NONE, true, true},
        {"not its turn", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, GOSTATE_KNIGHT_WAIT, BUFF_NONE, false, false},
        {"outside combat", GO_KNIGHT_SWORD, BOARD_STATE_WALK_IN, GOSTATE_KNIGHT_WAIT, BUFF_NONE, true, false},
        {"heal knight outside combat", GO_KNIGHT_HEAL, BOARD_STATE_WALK_IN, GOSTATE_KNIGHT_WAIT, BUFF_NONE, true, true},
        {"heal knight in town", GO_KNIGHT_HEAL, BOARD_STATE_TOWN, GOSTATE_KNIGHT_WAIT, BUFF_NONE, true, false},
        {"in its special", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, GOSTATE_KNIGHT_SPECIAL, BUFF_NONE, true, false},
        {"holding its shield", GO_KNIGHT_SHIELD, BOARD_STATE_COMBAT, GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD, BUFF_NONE,
         true, false},
        {"frozen", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, GOSTATE_KNIGHT_WAIT, BUFF_FROZEN, true, false},
        {"stunned", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, GOSTATE_KNIGHT_WAIT, BUFF_STUNNED, true, false},
        {"chilled still acts", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, GOSTATE_KNIGHT_WAIT, BUFF_CHILLED, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pKnight = Hero(c.type, Cell(0, 1));
        gBoard->mState = c.boardState;
        pKnight->mState = c.state;
        if (c.buff != BUFF_NONE)
            BuffApply(pKnight, c.buff, 2);
        gBoard->mActingKnightId = c.acting ? GameObjectGetId(pKnight) : 0;
        EXPECT_EQ(KnightCanAct(pKnight), c.expected);
        // Running away overrules the rest, so the answer turns false even for the rows that
        // expected true.
        pKnight->mIsRunningAway = 1;
        EXPECT_FALSE(KnightCanAct(pKnight));
        pKnight->mRemove = 1;
        Step();
    }
}

// A step brings the highlight in line with whose turn it is. Losing the highlight also has to
// remove the attached glow, or the particle would stay on a knight that can no longer act.
TEST_F(KnightsTest, TheHighlightFollowsWhoMayActAndTakesItsGlowAway)
{
    GameObject* pKnight = Hero(GO_KNIGHT_DAGGER, Cell(0, 1));
    MakeActing(pKnight);
    Step();
    EXPECT_EQ(pKnight->mHighlighted, 1);
    ASSERT_NE(pKnight->AttachParticle(0, gPrt_particle_poweredup, Vec2{0.0f, 0.0f}), nullptr);
    EXPECT_EQ(ParticlesOf(gPrt_particle_poweredup).size(), 1u);
    gBoard->mActingKnightId = 0;
    Step();
    EXPECT_EQ(pKnight->mHighlighted, 0);
    EXPECT_TRUE(ParticlesOf(gPrt_particle_poweredup).empty());
}

// Buffs are looked at before readiness: frozen has its own state, while stunned and swallowed
// share GOSTATE_STUNNED. A cover sends the shield knight back to holding, but a sword with a cover
// just waits. The ready timer is set in combat only; outside it stays 0.
TEST_F(KnightsTest, IdleOrReadyPicksTheNextState)
{
    struct Case
    {
        const char* label;
        int type;
        int boardState;
        int buff;
        int covers;
        int expectedState;
        int expectedTimer;
    };
    const Case cases[] = {
        {"outside combat", GO_KNIGHT_SWORD, BOARD_STATE_WALK_IN, BUFF_NONE, 0, GOSTATE_KNIGHT_WAIT, 0},
        {"in combat", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, BUFF_NONE, 0, GOSTATE_KNIGHT_WAIT, KNIGHT_READY_CHECK_STEPS},
        {"frozen", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, BUFF_FROZEN, 0, GOSTATE_FROZEN, 0},
        {"stunned", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, BUFF_STUNNED, 0, GOSTATE_STUNNED, 0},
        {"swallowed", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, BUFF_SWALLOWED, 0, GOSTATE_STUNNED, 0},
        {"shield with a cover", GO_KNIGHT_SHIELD, BOARD_STATE_COMBAT, BUFF_NONE, 1,
         GOSTATE_KNIGHT_SPECIAL_ATTACK_SHIELD, 0},
        {"sword with a cover", GO_KNIGHT_SWORD, BOARD_STATE_COMBAT, BUFF_NONE, 1, GOSTATE_KNIGHT_WAIT,
         KNIGHT_READY_CHECK_STEPS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pKnight = Hero(c.type, Cell(0, 1));
        gBoard->mState = c.boardState;
        pKnight->mShieldCovers = c.covers;
        if (c.buff != BUFF_NONE)
            BuffApply(pKnight, c.buff, 2);
        KnightIdleOrReady(pKnight);
        EXPECT_EQ(pKnight->mState, c.expectedState);
        // In rows that end in another state the expected 0 is only a filler, so the timer is not
        // compared.
        if (c.expectedState == GOSTATE_KNIGHT_WAIT)
        {
            EXPECT_EQ(pKnight->mStateTimer, c.expectedTimer);
        }
        pKnight->mRemove = 1;
        Step();
    }
}

// Thirty steps do not wear off a buff applied with 2, so steps are not what it counts. Once it is
// removed, a single step is enough to bring the knight back to waiting.
TEST_F(KnightsTest, AFrozenKnightStaysUntilTheBuffGoes)
{
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    BuffApply(pKnight, BUFF_FROZEN, 2);
    KnightIdleOrReady(pKnight);
    Step(30);
    EXPECT_EQ(pKnight->mState, GOSTATE_FROZEN);
    BuffRemove(pKnight, BUFF_FROZEN);
    Step();
    EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_WAIT);
}

// Step 10 of 20 gives u = 0.5, and y runs from 20 to -80. Linear gives 20 - 100 * 0.5 = -30, swoop
// 20 - 100 * 0.25 = -5, and rise about 20 - 70.7 = -50.7. Swoop and rise bend only the height; x
// and z stay linear at 60 and 40. The result is false until the last step, where the position is
// the end itself.
TEST_F(KnightsTest, MoveToIsExactAtTheStartHalfwayAndTheEnd)
{
    const Vec3 start = {10.0f, 20.0f, 30.0f};
    const Vec3 end = {110.0f, -80.0f, 50.0f};
    struct Case
    {
        const char* label;
        int kind;
        Vec3 half;
    };
    const Case cases[] = {
        {"linear", MOVE_LINEAR, {60.0f, -30.0f, 40.0f}},
        {"ease out", MOVE_EASE_OUT, start + (end - start) * XCurveEvalFloat(0, 20, 10, 0.0f, 1.0f, XCURVE_EASE_OUT)},
        {"swoop: height by u squared", MOVE_SWOOP, {60.0f, -5.0f, 40.0f}},
        {"rise: height by the root of u", MOVE_RISE, {60.0f, 20.0f - 100.0f * std::sqrt(0.5f), 40.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Vec3 position = {};
        EXPECT_FALSE(MoveTo(&position, start, end, 20, c.kind, 0));
        ExpectNear(position, start);
        EXPECT_FALSE(MoveTo(&position, start, end, 20, c.kind, 10));
        ExpectNear(position, c.half);
        EXPECT_TRUE(MoveTo(&position, start, end, 20, c.kind, 20));
        ExpectNear(position, end);
    }
    Vec3 position = {};
    // A step past the end, 21 of 20, and a kind of 4 are mistakes of the caller and raise an
    // assert.
    EXPECT_XASSERT(MoveTo(&position, start, end, 20, MOVE_LINEAR, 21), "t <= time");
    EXPECT_XASSERT(MoveTo(&position, start, end, 20, 4, 1), "");
}

TEST_F(KnightsTest, TheSwordShowsItsWeaponsIcon)
{
    GorbItem weapon = {};
    weapon.mGorbType = GORB_BAT;
    GorbImage image = {};
    image.mImage = gTex_particle_poweredup_base;
    // Both answers are set before the knight is made, since no step runs between Hero and the
    // check. The weapon is handed over by pointer, so it has to live as long as the knight may ask
    // for it.
    DoubleAnswer<GorbItem*>("KnightGetGorbItem", &weapon);
    DoubleAnswer<GorbImage>("GetGorbImage", image);
    GameObject* pKnight = Hero(GO_KNIGHT_SWORD, Cell(0, 1));
    FlanimInstance* pFlanim = GameObjectGetFlanim(pKnight);
    ASSERT_NE(pFlanim, nullptr);
    int layer = FlanimGetLayerIndex(pFlanim, "sword hero1_weapon1_bat1");
    ASSERT_GE(layer, 0);
    EXPECT_EQ(pFlanim->mpLayerStates[layer].mImageOverride, gTex_particle_poweredup_base);
}

// The first draw, of a knight standing without a highlight, gives the number that the later ones
// are compared with. The acting knight adds exactly one pulsing border, a knight running away
// draws less than a standing one, and a swallowed knight draws nothing.
TEST_F(KnightsTest, ItsDrawShowsTheBodyBarAndHighlightByItsState)
{
    StartDrawing();
    GameObject* pKnight = Hero(GO_KNIGHT_HEAL, Cell(0, 1));
    Step();
    size_t standing = Draw([&] { pKnight->GameObjectDraw(0); }).size();
    EXPECT_GT(standing, 0u);
    EXPECT_EQ(DoubleCount("EffectsPulseBorder"), 0);

    MakeActing(pKnight);
    Step();
    int borders = DoubleCount("EffectsPulseBorder");
    Draw([&] { pKnight->GameObjectDraw(0); });
    ASSERT_EQ(DoubleCount("EffectsPulseBorder"), borders + 1);
    EXPECT_NE(DoubleCallTexts("EffectsPulseBorder").back().find(", 100, "), std::string::npos);
    // Ends the turn and steps, so that the highlight is gone and cannot add to the draws compared
    // next.
    gBoard->mActingKnightId = 0;
    Step();

    pKnight->mIsRunningAway = 1;
    EXPECT_LT(Draw([&] { pKnight->GameObjectDraw(0); }).size(), standing) << "no bar while running away";
    pKnight->mIsRunningAway = 0;
    BuffApply(pKnight, BUFF_SWALLOWED, -1);
    EXPECT_TRUE(Draw([&] { pKnight->GameObjectDraw(0); }).empty());
}

} // namespace
