/*
 * Plays out the special turns of the leaf monster, swalligator, turtle, haybale and sleeping
 * wizard on a small board. A test places objects on cells, starts an attack or lets the board
 * step, and then reads state, health, buffs, animations and attached effects. Several expectations
 * pin the exact step on which something happens, so the number of steps taken before each check
 * matters. Tests that loop over cases share one board: they mark their objects for removal and
 * step once more before the next case.
 */
#include "BossKit.h"

#include "support/DoubleRecorder.h"
#include "support/Golden.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/Hazards.h"
#include "code/objects/LeafMonster.h"
#include "code/objects/MonsterTurns.h"
#include "code/objects/ObjectAnim.h"
#include "code/objects/ObjectCombat.h"
#include "code/objects/Projectiles.h"
#include "math/Rand.h"
#include "math/Random.h"
#include "render/Attachment.h"
#include "render/Flanim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{

class HazardsTest : public BossKit
{
public:
    bool Playing(GameObject* pObject, const char* action)
    {
        return FlanimIsPlayingAction(GameObjectGetFlanim(pObject), action);
    }
    // Late enough in the game that a turtle never tapped may hide.
    void LateInTheGame() { mGameData.mGameTimeMs = 100000; }
};

// ---- Leaf monster ----

std::string sQuadsText(const std::vector<KitQuad>& quads)
{
    // Writes one line per leaf or eyes quad, in draw order, so a single string comparison covers
    // kind, corners, colour and order. Quads with other textures are skipped and cannot disturb
    // the result.
    std::string text;
    char line[200];
    for (const KitQuad& q : quads)
    {
        const char* kind = q.mpTexture == gTex_monster_leaf_monster_leaf_neutral ? "leaf"
                           : q.mpTexture == gTex_monster_leaf_monster_leaf_eyes_2 ? "eyes"
                                                                                  : nullptr;
        if (kind == nullptr)
            continue;
        snprintf(line, sizeof line, "%s %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %d,%d,%d,%d\n", kind,
                 q.mPoints[0].x, q.mPoints[0].y, q.mPoints[1].x, q.mPoints[1].y, q.mPoints[2].x, q.mPoints[2].y,
                 q.mPoints[3].x, q.mPoints[3].y, q.mColor.mColorNormal.r, q.mColor.mColorNormal.g,
                 q.mColor.mColorNormal.b, q.mColor.mColorNormal.a);
        text += line;
    }
    return text;
}

// The pile is a pure function of the object's id and age: two monsters differ, one monster
// drawn twice at an age draws the same quads, a hundred leaves with the eyes after the 96th.
TEST_F(HazardsTest, TheLeafPileFollowsItsIdAndAge)
{
    StartDrawing();
    SizedTexture(gTex_monster_leaf_monster_leaf_neutral, 24, 16);
    SizedTexture(gTex_monster_leaf_monster_leaf_eyes_2, 40, 20);
    GameObject* pLeaves[] = {Monster(GO_LEAF_MONSTER, Cell(1, 1)), Monster(GO_LEAF_MONSTER, Cell(2, 0))};
    std::string golden;
    for (GameObject* pLeaf : pLeaves)
    {
        for (int age : {1, 57, 250})
        {
            pLeaf->mObjectAge = age;
            // Nothing steps between the two draws, so a difference could only come from state or
            // random numbers that one draw leaves behind for the next.
            std::string first = sQuadsText(Draw([&] { pLeaf->GameObjectDraw(0); }));
            std::string again = sQuadsText(Draw([&] { pLeaf->GameObjectDraw(0); }));
            EXPECT_EQ(first, again);
            golden += "id " + std::to_string(GameObjectGetId(pLeaf) & 0xFFFF) + " age " + std::to_string(age) + "\n";
            golden += first;
        }
    }
    ExpectGoldenText(golden, TEST_DATA_DIR "/leaf_pile.txt");
    // Equal ages rule out age as the cause of the difference checked at the end.
    pLeaves[0]->mObjectAge = pLeaves[1]->mObjectAge = 57;
    std::vector<KitQuad> quads = Draw([&] { pLeaves[0]->GameObjectDraw(0); });
    ASSERT_GE(quads.size(), 101u);
    // Indices 0 to 95 are leaves, 96 is the eyes and 97 to 100 are the last four leaves: 101 quads
    // in all. The size check above has to stop the test first if there are fewer.
    for (int i = 0; i < 101; i++)
        EXPECT_EQ(quads[i].mpTexture, i == 96 ? gTex_monster_leaf_monster_leaf_eyes_2
                                              : gTex_monster_leaf_monster_leaf_neutral)
            << i;
    EXPECT_NE(sQuadsText(quads), sQuadsText(Draw([&] { pLeaves[1]->GameObjectDraw(0); })));
}

// The damage lands inside the start call, before any step has run. The attack state that follows
// only carries the particle and the sound, so health must not drop again while it lasts.
TEST_F(HazardsTest, TheLeafMonsterHitsAsItsAttackStarts)
{
    GameObject* pKnight = Knight(Cell(0, 1));
    GameObject* pLeaf = Monster(GO_LEAF_MONSTER, Cell(1, 1));
    int health = pKnight->mHealth;
    ASSERT_TRUE(MonsterCombatActionStart(pLeaf));
    EXPECT_LT(pKnight->mHealth, health);
    EXPECT_EQ(pLeaf->mState, GOSTATE_LEAF_ATTACK);
    EXPECT_EQ(pLeaf->mTargetId, GameObjectGetId(pKnight));
    EXPECT_NE(AttachmentFindParticleByAsset(&pLeaf->mAttachments[0], gPrt_particle_leaf_attack), nullptr);
    EXPECT_NE(pLeaf->mChannelingSound, DATAID_NULL);
    int afterHit = pKnight->mHealth;
    Step(LEAF_ATTACK_STEPS);
    EXPECT_EQ(pLeaf->mState, GOSTATE_READY);
    EXPECT_EQ(pKnight->mHealth, afterHit);
    // The state is back to ready one step before the particle and the sound are checked to be
    // gone; their release may take that extra step.
    Step();
    EXPECT_EQ(AttachmentFindParticleByAsset(&pLeaf->mAttachments[0], gPrt_particle_leaf_attack), nullptr);
    EXPECT_EQ(pLeaf->mChannelingSound, DATAID_NULL);
}

// ---- Swalligator ----

TEST_F(HazardsTest, TheSwalligatorSwallowsOnlyWhileAnotherKnightStands)
{
    // The rows differ in whether a second knight stands and whether the swalligator is already
    // full. A swallow needs the second knight and an empty belly; otherwise it falls back to a
    // basic attack, with its own animation when full.
    struct Case
    {
        const char* label;
        bool secondKnight;
        bool full;
        int state;
        const char* animation;
    } cases[] = {
        {"the last knight standing is bitten", false, false, GOSTATE_MONSTER_BASIC_ATTACK, "basic_attack"},
        {"with another knight it swallows", true, false, GOSTATE_SWALLIGATOR_SWALLOW, "special_attack"},
        {"full, it bites", true, true, GOSTATE_MONSTER_BASIC_ATTACK, "basic_attack_full"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* pKnight = Knight(Cell(0, 1));
        GameObject* pOther = c.secondKnight ? Knight(Cell(-1, 0)) : nullptr;
        GameObject* pSwalligator = Monster(GO_SWALLIGATOR, Cell(1, 1));
        pSwalligator->mSwalligatorFull = c.full;
        ASSERT_TRUE(MonsterCombatActionStart(pSwalligator));
        EXPECT_EQ(pSwalligator->mState, c.state);
        EXPECT_TRUE(Playing(pSwalligator, c.animation));
        Step(60);
        EXPECT_EQ(pSwalligator->mState, GOSTATE_READY);
        bool swallowed = c.state == GOSTATE_SWALLIGATOR_SWALLOW;
        // Swallowing takes the place of the bite: a swallowed knight keeps full health, a bitten
        // one loses some and gets no buff.
        EXPECT_EQ(BuffHas(pKnight, BUFF_SWALLOWED), swallowed);
        EXPECT_EQ(pKnight->mHealth < pKnight->mHealthTotal, !swallowed);
        EXPECT_EQ(DoubleCount("Board::StartDefeat"), 0);
        // Objects marked here go during the step below. Without that, a knight left over from one
        // case would count as the other knight in the next.
        for (GameObject* pObject : {pKnight, pOther, pSwalligator})
        {
            if (pObject != nullptr)
                pObject->mRemove = 1;
        }
        Step();
    }
}

TEST_F(HazardsTest, ASwallowHoldsTheKnightAndTheSwalligatorsDeathFreesIt)
{
    GameObject* pKnight = Knight(Cell(0, 1));
    // The second knight is what allows the swallow; alone, the first would be bitten instead.
    Knight(Cell(-1, 1));
    GameObject* pSwalligator = Monster(GO_SWALLIGATOR, Cell(1, 1));
    ASSERT_TRUE(MonsterCombatActionStart(pSwalligator));
    // Stops one step short of contact, so the single step after it must be the one that swallows.
    Step(KIT_CONTACT_STEP - 1);
    EXPECT_FALSE(BuffHas(pKnight, BUFF_SWALLOWED));
    Step();
    EXPECT_TRUE(BuffHas(pKnight, BUFF_SWALLOWED));
    EXPECT_EQ(pSwalligator->mSwallowedId, GameObjectGetId(pKnight));
    EXPECT_TRUE(pSwalligator->mSwalligatorFull);
    EXPECT_STREQ(pSwalligator->mIdleAnimName, "idle_full");
    EXPECT_FALSE(IsTargetable(pKnight));
    Step(40);
    // Gives the swalligator a buff of its own, so that the kill is seen to clear both this and the
    // swallow on the knight. No step runs between the kill and the checks: both must be gone when
    // the call returns.
    BuffApply(pSwalligator, BUFF_POISON, 3);
    pSwalligator->Kill();
    EXPECT_FALSE(BuffHas(pKnight, BUFF_SWALLOWED));
    EXPECT_FALSE(BuffHas(pSwalligator, BUFF_POISON));
    EXPECT_EQ(pSwalligator->mState, GOSTATE_DEATH);
    EXPECT_TRUE(Playing(pSwalligator, "death"));
    EXPECT_TRUE(IsTargetable(pKnight));
}

// ---- Turtle ----

TEST_F(HazardsTest, TheTurtleHidesOnlyInTheKnightsHalfBesideAKnight)
{
    // The first row meets all the conditions for hiding, and each later row breaks just one of
    // them, so a failure points at the condition that was ignored.
    struct Case
    {
        const char* label;
        bool knightsHalf;
        bool beside;
        int buff;
        bool hides;
    } cases[] = {
        {"knights' half, beside a knight", true, true, BUFF_NONE, true},
        {"monsters' half", false, true, BUFF_NONE, false},
        {"no knight beside", true, false, BUFF_NONE, false},
        {"stunned", true, true, BUFF_STUNNED, false},
    };
    LateInTheGame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        gBoard->mKnightsHalf = c.knightsHalf;
        // Column 0 is next to the turtle's column 1; column -2 is three columns away in the same
        // row.
        GameObject* pKnight = Knight(Cell(c.beside ? 0 : -2, 1));
        GameObject* pTurtle = Monster(GO_TURTLE, Cell(1, 1));
        if (c.buff != BUFF_NONE)
            BuffApply(pTurtle, c.buff, 2);
        Step();
        EXPECT_EQ(pTurtle->mState == GOSTATE_TURTLE_HIDING, c.hides);
        EXPECT_EQ(AttachmentFindParticleByAsset(&pTurtle->mAttachments[0], gPrt_particle_tap_reticle) != nullptr,
                  c.hides);
        if (c.hides)
        {
            EXPECT_TRUE(Playing(pTurtle, "hide_down"));
            EXPECT_STREQ(pTurtle->mIdleAnimName, "hide_idle");
        }
        pKnight->mRemove = pTurtle->mRemove = 1;
        Step();
    }
}

TEST_F(HazardsTest, ATapBringsTheTurtleOutForFiveHundredSteps)
{
    LateInTheGame();
    gBoard->mKnightsHalf = true;
    Knight(Cell(0, 1));
    GameObject* pTurtle = Monster(GO_TURTLE, Cell(1, 1));
    Step();
    ASSERT_EQ(pTurtle->mState, GOSTATE_TURTLE_HIDING);
    // The knights' half and the knight beside it stay as they were, so from here only the delay
    // started by the tap keeps the turtle out. State, animation and idle change within the call,
    // while the reticle is checked after the next step.
    TurtleClick(pTurtle);
    EXPECT_EQ(pTurtle->mState, GOSTATE_READY);
    EXPECT_TRUE(Playing(pTurtle, "hide_up"));
    EXPECT_STREQ(pTurtle->mIdleAnimName, "idle");
    EXPECT_EQ(DoubleCount("Board::ShakeCamera"), 1);
    EXPECT_EQ(ParticlesOf(gPrt_particle_impact).size(), 1u);
    Step();
    EXPECT_EQ(AttachmentFindParticleByAsset(&pTurtle->mAttachments[0], gPrt_particle_tap_reticle), nullptr);
    // One step has already run since the tap, so this brings the count to one less than the
    // constant. If it is 500, that is 1 + 498 = 499 steps still out, and the 500th hides the
    // turtle again.
    Step(TURTLE_HIDE_AGAIN_STEPS - 2);
    EXPECT_EQ(pTurtle->mState, GOSTATE_READY);
    Step();
    EXPECT_EQ(pTurtle->mState, GOSTATE_TURTLE_HIDING);
}

TEST_F(HazardsTest, AHidingTurtleComesOutToAttack)
{
    LateInTheGame();
    gBoard->mKnightsHalf = true;
    GameObject* pKnight = Knight(Cell(0, 1));
    GameObject* pTurtle = Monster(GO_TURTLE, Cell(1, 1));
    Step();
    ASSERT_EQ(pTurtle->mState, GOSTATE_TURTLE_HIDING);
    // No step runs between this change and the attack, so the turtle is still hiding when its
    // attack starts and the start itself has to bring it out.
    gBoard->mKnightsHalf = false;
    ASSERT_TRUE(MonsterCombatActionStart(pTurtle));
    EXPECT_TRUE(Playing(pTurtle, "hide_up"));
    EXPECT_EQ(pTurtle->mState, GOSTATE_MONSTER_BASIC_ATTACK);
    Step(100);
    EXPECT_EQ(pTurtle->mState, GOSTATE_READY);
    EXPECT_LT(pKnight->mHealth, pKnight->mHealthTotal);
}

// ---- Haybale and the chained push ----

// A haybale rolling into a knight pushes it back, with any knight behind it first; a row whose
// last knight stands on the grid's edge column stays put, and the knight it reached takes 24 all
// the same.
TEST_F(HazardsTest, AHaybalePushesTheRowBackAndHurtsTheKnightItReaches)
{
    // Columns are listed from the back of the row to the front, so the last knight created is the
    // one the haybale reaches first.
    struct Case
    {
        const char* label;
        std::vector<int> columns;
        bool pushed;
    } cases[] = {{"room behind the knight", {0}, true}, {"a row against the edge", {-1, 0}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<GameObject*> knights;
        for (int column : c.columns)
            knights.push_back(Knight(Cell(column, 1)));
        GameObject* pHaybale = Spawn(GO_HAYBALE, Cell(1, 1));
        DataId haybale = GameObjectGetId(pHaybale);
        int steps = 0;
        // Looks the haybale up by id each time, since its record may be released during a step.
        // The limit of 300 ends the loop if it never goes away.
        while (GameObjectTryToGet(haybale) != nullptr && steps < 300)
        {
            Step();
            steps++;
        }
        GameObject* pFront = knights.back();
        EXPECT_EQ(pFront->mHealthTotal - pFront->mHealth, HAYBALE_DAMAGE);
        for (GameObject* pKnight : knights)
        {
            // Read as soon as the haybale is gone, while the push is still under way; stepping
            // further first could let the knights leave this state.
            EXPECT_EQ(pKnight->mState == GOSTATE_KNIGHT_PUSHED_BACK, c.pushed);
            if (pKnight != pFront)
            {
                EXPECT_EQ(pKnight->mHealth, pKnight->mHealthTotal);
            }
            pKnight->mRemove = 1;
        }
        Step();
    }
}

TEST_F(HazardsTest, AHaybaleRollsLeftUntilItLeavesTheWorld)
{
    GameObject* pHaybale = Spawn(GO_HAYBALE, Cell(1, 1));
    DataId haybale = GameObjectGetId(pHaybale);
    float x = pHaybale->mPosition.x;
    Step();
    EXPECT_EQ(pHaybale->mPosition.x, x - HAYBALE_ROLL_SPEED);
    // Counts the whole steps that fit before x passes zero. With x = 100 and a speed of 3 that is
    // 33: after 33 steps the haybale is at 1 and still there, after 35 it is at -5 and must be
    // gone. The first step above is part of the count, hence the minus one.
    int steps = (int)(x / HAYBALE_ROLL_SPEED);
    Step(steps - 1);
    EXPECT_NE(GameObjectTryToGet(haybale), nullptr);
    Step(2);
    EXPECT_EQ(GameObjectTryToGet(haybale), nullptr);
}

// ---- Sleeping wizard ----

// Half its turns it throws a fireball at a knight in reach, half it pushes the knights before
// it back and fills their cells with leaf monsters that wait for the next round.
TEST_F(HazardsTest, TheSleepingWizardThrowsOrSummonsLeaves)
{
    int throws = 0;
    int summons = 0;
    for (uint32_t seed = 1; seed <= 6; seed++)
    {
        SCOPED_TRACE(seed);
        std::vector<GameObject*> knights = {Knight(Cell(0, 0)), Knight(Cell(0, 1)), Knight(Cell(0, 2))};
        GameObject* pWizard = Monster(GO_SCARECROW, Cell(1, 1), MONSTER_TYPE_BOSS);
        pWizard->mMonsterLevel = 5;
        EXPECT_STREQ(pWizard->mIdleAnimName, "asleep");
        // Cleared so that the 100 read after a throw comes from this turn and not from an earlier
        // seed.
        gBoard->mCombatEndHold = 0;
        // Makes the wizard's roll in advance, then seeds again so that the wizard draws the same
        // number. This works only while the choice between throwing and summoning is its first
        // draw from gRandom; a draw added ahead of it would break the prediction.
        RandomSeed(&gRandom, seed);
        bool willThrow = !RandPercent(50);
        RandomSeed(&gRandom, seed);
        ASSERT_TRUE(MonsterCombatActionStart(pWizard));
        if (willThrow)
        {
            throws++;
            // The throw is over within the start call: the fireball is already out and the wizard
            // is ready again without a step.
            EXPECT_EQ(pWizard->mState, GOSTATE_READY);
            ASSERT_EQ(ObjectsOfType(GO_PROJECTILE).size(), 1u);
            EXPECT_EQ(ObjectsOfType(GO_PROJECTILE)[0]->mSubtype, PROJECTILE_FIREBALL);
            EXPECT_EQ(gBoard->mCombatEndHold, 100);
        }
        else
        {
            summons++;
            EXPECT_EQ(pWizard->mState, GOSTATE_SLEEPING_WIZARD_SUMMON);
            // After 29 steps no knight has moved yet; the 30th pushes all three back at once.
            Step(29);
            for (GameObject* pKnight : knights)
                EXPECT_NE(pKnight->mState, GOSTATE_KNIGHT_PUSHED_BACK);
            Step();
            for (GameObject* pKnight : knights)
                EXPECT_EQ(pKnight->mState, GOSTATE_KNIGHT_PUSHED_BACK);
            Step(100);
            EXPECT_EQ(pWizard->mState, GOSTATE_READY);
            std::vector<GameObject*> leaves = ObjectsOfType(GO_LEAF_MONSTER);
            ASSERT_EQ(leaves.size(), 3u);
            std::set<int> rows;
            for (GameObject* pLeaf : leaves)
            {
                CombatPlace place = GameObjectGetCombatPlace(pLeaf);
                EXPECT_EQ(place.mCoord.x, Cell(0, 0).mCoord.x);
                // Rows are counted from row 0 of the knights' column. Three leaves giving the set
                // {0, 1, 2} means one in each row, with none doubled.
                rows.insert(place.mCoord.z - Cell(0, 0).mCoord.z);
                EXPECT_EQ(pLeaf->mMonsterLevel, 5);
                EXPECT_TRUE(pLeaf->mHasActed);
            }
            EXPECT_EQ(rows, (std::set<int>{0, 1, 2}));
        }
        // Clears everything on the board, including fireballs and summoned leaves, which would
        // otherwise be counted under the next seed. Objects are only marked during the walk and go
        // in the step after it.
        GameObject* pObject = nullptr;
        while (gBoard->IterateNextObject(&pObject))
            pObject->mRemove = 1;
        Step();
    }
    // Guards the test itself: if the six seeds all rolled the same way, one branch would have gone
    // unchecked.
    EXPECT_GT(throws, 0);
    EXPECT_GT(summons, 0);
}

TEST_F(HazardsTest, LeavesFillOnlyTheFreeCellsBeforeTheWizard)
{
    GameObject* pWizard = Monster(GO_SCARECROW, Cell(1, 1), MONSTER_TYPE_BOSS);
    // The orc takes row 0 of the column before the wizard, which leaves rows 1 and 2 for leaves.
    MakeMonster(GO_ORC, Cell(0, 0), 3);
    // Enters the summon with one step left on its timer, so the next step places the leaves
    // without playing the whole turn.
    pWizard->mState = GOSTATE_SLEEPING_WIZARD_SUMMON;
    pWizard->mStateTimer = 1;
    Step();
    std::vector<GameObject*> leaves = ObjectsOfType(GO_LEAF_MONSTER);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(GameObjectGetCombatPlace(leaves[0]).mCoord, Cell(0, 1).mCoord);
    EXPECT_EQ(GameObjectGetCombatPlace(leaves[1]).mCoord, Cell(0, 2).mCoord);
}

} // namespace
