/*
 * Checks the bat that accompanies a GO_BAT_GUY monster, from its creation to its death or flight.
 * The tests place knights and a guy on the board, advance the game in fixed steps and compare
 * states, timers and positions with exact values. The bat moves through numbered states: it hovers
 * by its guy in 45, hangs over a knight in 46, swoops in 49, rises in 50 and returns home in 44.
 * Some tests set a state, health or board field directly to reach a case without playing up to it.
 */
#include "MonsterKit.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/Bats.h"
#include "code/objects/GameObject.h"
#include "code/objects/MonsterTurns.h"
#include "render/Attachment.h"
#include "render/Particle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr int FULL = 10 * HEALTH_PER_HEART;
// The bat's resting place relative to its guy. The offset it is created with is slightly
// different, so reaching this one shows that it has moved.
constexpr Vec3 HOVER = {60.0f, -120.0f, 10.0f};

class BatsTest : public MonsterKit
{
public:
    GameObject* Guy(CombatPlace place, int variant = MONSTER_TYPE_NORMAL)
    {
        GameObject* pGuy = Monster(GO_BAT_GUY, place, variant);
        // Each call points mpBat at the newest guy's bat, or at null when there is none. The
        // pointer must not be used after the bat has been deleted.
        mpBat = GameObjectTryToGet(pGuy->mPartnerId);
        return pGuy;
    }
    // Steps until the bat is in the state (at most `steps`); the steps taken.
    int StepUntilState(int state, int steps)
    {
        for (int i = 0; i < steps; i++)
        {
            // The state is tested before each step, so a bat already in it gives 0. A result equal
            // to steps means not seen in time, even if the very last step reached the state.
            if (mpBat->mState == state)
                return i;
            Step();
        }
        return steps;
    }
    GameObject* mpBat = nullptr;
};

TEST_F(BatsTest, TheGuyBringsABatOfThreeHeartsWhateverItsVariant)
{
    for (int variant : {MONSTER_TYPE_NORMAL, MONSTER_TYPE_ELITE})
    {
        SCOPED_TRACE(variant);
        // The variant shifts the column, so the guys of the two rounds stand in different cells.
        GameObject* pGuy = Guy(Cell(2 + variant, 1), variant);
        ASSERT_NE(mpBat, nullptr);
        EXPECT_EQ(mpBat->mObjectType, GO_BAT2);
        EXPECT_EQ(mpBat->mPartner2Id, GameObjectGetId(pGuy));
        EXPECT_EQ(mpBat->mHealthTotal, 72);
        EXPECT_EQ(mpBat->mHealth, 72);
        EXPECT_EQ(mpBat->mMonsterLevel, pGuy->mMonsterLevel);
        EXPECT_EQ(mpBat->mSide, SIDE_MONSTERS);
        EXPECT_EQ(mpBat->mPosition, (pGuy->mPosition + Vec3{40.0f, -140.0f, 10.0f}));
        EXPECT_EQ(mpBat->mState, 45);
    }
}

TEST_F(BatsTest, OutsideCombatTheBatHoversByItsGuyAndNeverThreatens)
{
    Knight(Cell(1, 1));
    GameObject* pGuy = Guy(Cell(3, 1));
    gBoard->mState = BOARD_STATE_WALK_IN;
    for (int i = 0; i < 600; i++)
    {
        Step();
        ASSERT_EQ(mpBat->mState, 45);
        // Outside combat the timer may not drop below 150. In combat it is the running out of this
        // timer that starts the threat.
        ASSERT_GE(mpBat->mStateTimer, 150);
    }
    EXPECT_EQ(mpBat->mPosition, pGuy->mPosition + HOVER);
}

// The hover, the threat over the knight, the swoop onto it and the rise, step by step.
TEST_F(BatsTest, InCombatItHangsOverAKnightSwoopsRisesAndHangsAgain)
{
    GameObject* pKnight = Knight(Cell(1, 2));
    GameObject* pGuy = Guy(Cell(3, 1));
    int hover = mpBat->mStateTimer;
    // The hover lasts exactly as many steps as its timer showed at the start.
    EXPECT_EQ(StepUntilState(46, 400), hover);
    EXPECT_EQ(mpBat->mTargetId, GameObjectGetId(pKnight));
    Vec3 from = mpBat->mStateStartPos;
    EXPECT_EQ(from, pGuy->mPosition + HOVER);
    Step(100);
    // After 100 steps 250 remain before the swoop, as the later count confirms. The phase is 0.333
    // + 0.85 = 1.183, which gives a wobble of about -62.5, -64.6 and 7.8.
    float phase = 250.0f / 750.0f + 0.85f;
    Vec3 wobble = {std::sin(phase * 10.0f * 3.1415927f) * 125.0f, std::sin(phase * 8.0f * 3.1415927f) * 65.0f,
                   std::sin(phase * 7.0f * 3.1415927f) * 10.0f};
    Vec3 expected = pKnight->mPosition + Vec3{0.0f, -220.0f, 0.0f} + wobble;
    EXPECT_NEAR(mpBat->mPosition.x, expected.x, 0.05f);
    EXPECT_NEAR(mpBat->mPosition.y, expected.y, 0.05f);
    EXPECT_NEAR(mpBat->mPosition.z, expected.z, 0.05f);
    EXPECT_EQ(StepUntilState(49, 400), 250);
    Vec3 swoopFrom = mpBat->mPosition;
    EXPECT_EQ(StepUntilState(50, 100), 25);
    // The hit has landed by the time the 25 steps of the swoop are over and the rise begins.
    EXPECT_EQ(pKnight->mHealth, FULL - 24);
    Vec3 swoopEnd = pKnight->mPosition + Vec3{0.0f, -50.0f, 0.0f};
    EXPECT_EQ(mpBat->mStateStartPos, swoopEnd);
    EXPECT_NE(swoopFrom, swoopEnd);
    EXPECT_EQ(StepUntilState(46, 100), 50);
    // The rise takes 50 steps and ends up and to the side of the knight, where the next threat
    // starts.
    EXPECT_EQ(mpBat->mStateStartPos, (swoopEnd + Vec3{-200.0f, -250.0f, 0.0f}));
}

// The tap reticle shows from the threat through the swoop, and goes when combat ends.
TEST_F(BatsTest, ItsTapReticleShowsOnlyWhileItThreatensInCombat)
{
    Knight(Cell(1, 2));
    Guy(Cell(3, 1));
    StepUntilState(46, 400);
    ASSERT_EQ(ParticlesOf(gPrt_particle_tap_reticle).size(), 1u);
    EXPECT_EQ(ParticleGetId(ParticlesOf(gPrt_particle_tap_reticle)[0]), mpBat->mReticleParticleId);
    StepUntilState(49, 400);
    EXPECT_FALSE(AttachmentListIsEmpty(&mpBat->mAttachments[0]));
    // Combat is ended in the middle of the swoop, and a single step must clear the particle, its
    // attachment and the stored id.
    gBoard->mState = BOARD_STATE_WALK_IN;
    Step();
    EXPECT_TRUE(AttachmentListIsEmpty(&mpBat->mAttachments[0]));
    EXPECT_TRUE(ParticlesOf(gPrt_particle_tap_reticle).empty());
    EXPECT_EQ(mpBat->mReticleParticleId, DATAID_NULL);
}

// Its knight is taken from the whole party, not from the cells in front of the guy.
TEST_F(BatsTest, ABatFindsAKnightAnywhereAndWithoutOneGoesHomeOnce)
{
    GameObject* pGuy = Guy(Cell(3, 1));
    // The threat is forced with no knight on the board, so the next step has to give it up.
    mpBat->mState = 46;
    Step();
    EXPECT_EQ(mpBat->mState, 44);
    Step(10);
    EXPECT_EQ(mpBat->mState, 44);
    // The way home takes 50 steps: 10 are done and 40 are left.
    EXPECT_EQ(mpBat->mStateTimer, 40);
    Step(40);
    EXPECT_EQ(mpBat->mState, 45);
    EXPECT_EQ(mpBat->mPosition, pGuy->mPosition + HOVER);
    // Combat goes on, but without a knight the bat has to stay in its hover instead of starting
    // another threat.
    Step(400);
    EXPECT_EQ(mpBat->mState, 45);
    GameObject* pKnight = Knight(Cell(-3, 0));
    // A result below the limit proves that the state was really reached.
    EXPECT_LT(StepUntilState(46, 400), 400);
    EXPECT_EQ(mpBat->mTargetId, GameObjectGetId(pKnight));
}

TEST_F(BatsTest, ABatWhoseKnightRunsAwayGoesBackToItsGuy)
{
    GameObject* pKnight = Knight(Cell(1, 1));
    Guy(Cell(3, 1));
    StepUntilState(46, 400);
    // The knight is still on the board, but one that runs away no longer counts as a target.
    pKnight->mIsRunningAway = 1;
    Step();
    EXPECT_EQ(mpBat->mState, 44);
}

TEST_F(BatsTest, ATapTakesAHeartAndSendsTheBatHome)
{
    Knight(Cell(1, 1));
    Guy(Cell(3, 1));
    // A tap on a hovering bat does nothing; only after the threat has begun does it cost 24
    // health.
    mpBat->Bat2Click();
    EXPECT_EQ(mpBat->mHealth, 72);
    StepUntilState(46, 400);
    mpBat->Bat2Click();
    EXPECT_EQ(mpBat->mHealth, 48);
    EXPECT_EQ(mpBat->mState, 44);
}

TEST_F(BatsTest, AFatalTapAngersTheGuyOnlyWhileTheKidMayAct)
{
    // Each pair is a combat phase and whether the guy gets angry in it: phases 0 and 2 do it, 1, 3
    // and 4 do not.
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}};
    for (auto [phase, angers] : cases)
    {
        SCOPED_TRACE(phase);
        // A fresh board for each case keeps the anger of one phase out of the next. Pointers from
        // the previous round are dead after this, so knight, guy and bat are made anew.
        TearDown();
        SetUp();
        Knight(Cell(1, 1));
        GameObject* pGuy = Guy(Cell(2, 1));
        gBoard->mCombatPhase = phase;
        mpBat->mState = 46;
        // One tap takes 24, so this one is fatal.
        mpBat->mHealth = 24;
        mpBat->Bat2Click();
        EXPECT_TRUE(mpBat->mRemove);
        EXPECT_EQ(pGuy->mBatGuyAngry != 0, angers);
        EXPECT_EQ(gBoard->mWaitForIdle, angers);
        if (!angers)
            continue;
        EXPECT_EQ(pGuy->mState, 32);
        // The angry guy first waits in state 32 and strikes only after the action delay has
        // passed.
        Step(KIT_ACTION_STEPS + 1);
        EXPECT_EQ(pGuy->mState, GOSTATE_MONSTER_BASIC_ATTACK);
        EXPECT_STREQ(pGuy->mActionAnimName, "fast_attack");
        StepUntilReady(pGuy);
        EXPECT_STREQ(pGuy->mIdleAnimName, "angry_idle");
    }
}

TEST_F(BatsTest, WhenItsGuyIsGoneTheBatFliesAway)
{
    GameObject* pGuy = Guy(Cell(3, 1));
    Step();
    pGuy->mRemove = 1;
    Step(2);
    EXPECT_EQ(mpBat->mState, GOSTATE_BAT2_FLY_AWAY);
    EXPECT_FALSE(mpBat->IsLiveMonster());
    Vec3 start = mpBat->mStateStartPos;
    EXPECT_EQ(mpBat->mStateEndPos, (start + Vec3{-100.0f, -800.0f, 0.0f}));
    // The id is kept because the bat is deleted further down, and only a lookup by id can tell
    // that it is gone.
    DataId batId = GameObjectGetId(mpBat);
    Step(49);
    EXPECT_LT(mpBat->mPosition.y, start.y);
    EXPECT_GT(mpBat->mPosition.y, start.y - 800.0f);
    // That makes 99 steps of flight with the bat still present; the hundredth removes it.
    Step(50);
    EXPECT_NE(GameObjectTryToGet(batId), nullptr);
    Step();
    EXPECT_EQ(GameObjectTryToGet(batId), nullptr);
}

TEST_F(BatsTest, TheGuyKeepsItsColumnWhileItsBatLives)
{
    Knight(Cell(0, 1));
    GameObject* pGuy = Guy(Cell(2, 1));
    EXPECT_FALSE(MonsterTryAdvance(pGuy));
    // The removal mark alone frees the guy, without a step in between. The refused first try left
    // it in its column, so the second can succeed.
    mpBat->mRemove = 1;
    EXPECT_TRUE(MonsterTryAdvance(pGuy));
}

} // namespace
