/*
 * Follows an ooze from the hit that bursts it to its re-forming or its death. Burst takes its
 * health to zero, which puts it in the morph state and sends out oozlings that know it by
 * mOozeParentId. They jump, wait to be tapped and then go back, and the ooze returns with a size
 * equal to the number that came back. A test must set mpKnight before calling Burst, and steps
 * until the oozlings wait before it taps them.
 */
#include "MonsterKit.h"

#include "support/DoubleRecorder.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/objects/Buffs.h"
#include "code/objects/GameObject.h"
#include "code/objects/ObjectCombat.h"
#include "code/objects/Oozes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

class OozesTest : public MonsterKit
{
public:
    // A hit that takes the ooze to zero health.
    void Burst(GameObject* pOoze)
    {
        // The damage equals the health left, so one hit is enough whatever the total is. Each hit
        // takes a new damage id, so two bursts in a test count as separate hits.
        pOoze->TakeDamage(mpKnight, 6.0f, pOoze->mHealth, 0, NextDamageId());
    }
    std::vector<GameObject*> Oozlings() { return ObjectsOfType(GO_OOZLING); }
    // Steps until every oozling waits to be tapped.
    void StepUntilWaiting()
    {
        // The limit keeps an oozling that never settles from hanging the test. Running out is not
        // reported here, so callers check the state themselves where it matters.
        for (int i = 0; i < 100; i++)
        {
            bool waiting = true;
            // The list is fetched anew on every round, because a Step may free oozlings and leave
            // old pointers dangling.
            for (GameObject* pOozling : Oozlings())
                waiting = waiting && pOozling->mState == GOSTATE_OOZLING_WAIT;
            if (waiting)
                return;
            Step();
        }
    }
    // Belongs to the Board, so it must be set again after each SetUp, including those called
    // inside the loops below.
    GameObject* mpKnight = nullptr;
};

TEST_F(OozesTest, AnOozeBurstsIntoFiveOrTenOozlingsAroundIt)
{
    const std::pair<int, int> cases[] = {{MONSTER_TYPE_NORMAL, 5}, {MONSTER_TYPE_ELITE, 10}, {MONSTER_TYPE_BOSS, 10}};
    for (auto [variant, count] : cases)
    {
        SCOPED_TRACE(variant);
        // The framework has already run SetUp and will run TearDown at the end, so the order here
        // is tear down first, then set up. Each round thus starts on a new Board without leftovers
        // from the last one.
        TearDown();
        SetUp();
        mpKnight = Knight(Cell(1, 1));
        GameObject* pOoze = Monster(GO_OOZE, Cell(2, 1), variant);
        BuffApply(pOoze, BUFF_BURN, 3);
        Burst(pOoze);
        EXPECT_EQ(pOoze->mState, GOSTATE_OOZE_MORPH);
        EXPECT_FALSE(pOoze->mRemove);
        EXPECT_FALSE(BuffHas(pOoze, BUFF_BURN));
        EXPECT_FALSE(IsTargetable(pOoze));
        EXPECT_STREQ(pOoze->mIdleAnimName, "puddle");
        std::vector<GameObject*> oozlings = Oozlings();
        ASSERT_EQ((int)oozlings.size(), count);
        for (GameObject* pOozling : oozlings)
        {
            EXPECT_EQ(pOozling->mState, GOSTATE_OOZLING_JUMP);
            EXPECT_EQ(pOozling->mOozeParentId, GameObjectGetId(pOoze));
            EXPECT_EQ(pOozling->mStateStartPos, pOoze->mPosition);
            Vec3 d = pOozling->mStateEndPos - pOoze->mPosition;
            // Undoing the stretch of 2.5 in x and 0.4 in z turns the landing area back into a ring
            // of radius 100 to 200. Along x alone that means 250 to 500 units, along z alone 40 to
            // 80.
            float r = std::sqrt(d.x * d.x / (2.5f * 2.5f) + d.z * d.z / (0.4f * 0.4f));
            EXPECT_GE(r, 100.0f - 0.01f);
            EXPECT_LT(r, 200.0f + 0.01f);
            EXPECT_EQ(d.y, 0.0f);
        }
        StepUntilWaiting();
        for (GameObject* pOozling : Oozlings())
            EXPECT_EQ(pOozling->mPosition, pOozling->mStateEndPos);
    }
}

TEST_F(OozesTest, WhenAllComeBackItReformsWhole)
{
    mpKnight = Knight(Cell(1, 1));
    GameObject* pOoze = Monster(GO_OOZE, Cell(2, 1));
    Burst(pOoze);
    for (int i = 0; i < 400 && !Oozlings().empty(); i++)
        Step();
    EXPECT_TRUE(Oozlings().empty());
    EXPECT_EQ(pOoze->mOozlingsBack, 5);
    // The loop ends once the last oozling is gone; the ooze gets one more step of its own before
    // its state is checked.
    Step();
    EXPECT_EQ(pOoze->mState, GOSTATE_READY);
    // The count of returned oozlings is not cleared when the ooze re-forms.
    EXPECT_EQ(pOoze->mOozlingsBack, 5);
    EXPECT_EQ(pOoze->mOozeSize, 5);
    EXPECT_EQ(pOoze->mHealthTotal, KIT_MONSTER_HEARTS * HEALTH_PER_HEART);
    EXPECT_EQ(pOoze->mHealth, pOoze->mHealthTotal);
    EXPECT_STREQ(pOoze->mIdleAnimName, "lvl4_idle");
}

struct LossCase
{
    int mHealthTotal;
    int mTapped;
    int mSize;          // after it re-forms
    int mHealthAfter;
};

TEST_F(OozesTest, LosingOozlingsHalvesItsHealthToWholeHearts)
{
    // The size is five less the number tapped. Any loss halves the health once, however many are
    // lost, cut down to a multiple of 24 but never below 24: 72 gives 36 and so 24, 240 less two
    // gives 120, and 24 gives 12, raised to 24.
    const LossCase cases[] = {
        {72, 0, 5, 72}, {72, 1, 4, 24}, {240, 2, 3, 120}, {24, 4, 1, 24}, {96, 3, 2, 48},
    };
    for (const LossCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mHealthTotal << " less " << c.mTapped);
        TearDown();
        SetUp();
        mpKnight = Knight(Cell(1, 1));
        GameObject* pOoze = Monster(GO_OOZE, Cell(2, 1));
        pOoze->mHealthTotal = pOoze->mHealth = c.mHealthTotal;
        Burst(pOoze);
        StepUntilWaiting();
        // The pointers stay valid through the taps below because no Step comes between them.
        std::vector<GameObject*> oozlings = Oozlings();
        for (int i = 0; i < c.mTapped; i++)
        {
            ASSERT_TRUE(oozlings[i]->IsClickable());
            OozlingClick(oozlings[i]);
        }
        for (int i = 0; i < 400 && pOoze->mState == GOSTATE_OOZE_MORPH; i++)
            Step();
        EXPECT_EQ(pOoze->mState, GOSTATE_READY);
        EXPECT_EQ(pOoze->mOozeSize, c.mSize);
        EXPECT_EQ(pOoze->mHealthTotal, c.mHealthAfter);
        EXPECT_EQ(pOoze->mHealth, c.mHealthAfter);
    }
}

TEST_F(OozesTest, AnOozeWhoseOozlingsAreAllTappedDies)
{
    mpKnight = Knight(Cell(1, 1));
    GameObject* pOoze = Monster(GO_OOZE, Cell(2, 1));
    DataId oozeId = GameObjectGetId(pOoze);
    Burst(pOoze);
    StepUntilWaiting();
    // Both counts are taken after the burst, so that only what the five taps add is compared: one
    // shake and one decoration each.
    int shakes = DoubleCount("Board::ShakeCamera");
    size_t decorations = ObjectsOfType(GO_DECORATION).size();
    for (GameObject* pOozling : Oozlings())
        OozlingClick(pOozling);
    EXPECT_EQ(DoubleCount("Board::ShakeCamera"), shakes + 5);
    EXPECT_EQ(ObjectsOfType(GO_DECORATION).size(), decorations + 5);
    Step();
    EXPECT_TRUE(Oozlings().empty());
    EXPECT_EQ(GameObjectTryToGet(oozeId), nullptr);
}

TEST_F(OozesTest, ASmallOozeNoLongerSplitsAndAHitThatSaysSoKillsAtOnce)
{
    mpKnight = Knight(Cell(1, 1));
    GameObject* pSmall = Monster(GO_OOZE, Cell(2, 1));
    // Size 2 is what remains of an ooze after three of its five oozlings are tapped.
    pSmall->mOozeSize = 2;
    Burst(pSmall);
    EXPECT_TRUE(pSmall->mRemove);
    GameObject* pBig = Monster(GO_OOZE, Cell(2, 2));
    // This ooze has its full size and would split; the flag on the hit alone makes it die at once.
    pBig->TakeDamage(mpKnight, 6.0f, pBig->mHealth, DAMAGE_NO_SPLIT, NextDamageId());
    EXPECT_TRUE(pBig->mRemove);
    EXPECT_TRUE(Oozlings().empty());
}

TEST_F(OozesTest, AnOozlingWithoutItsOozeGoes)
{
    mpKnight = Knight(Cell(1, 1));
    GameObject* pOoze = Monster(GO_OOZE, Cell(2, 1));
    Burst(pOoze);
    pOoze->mRemove = 1;
    // Two steps leave time for the ooze to be cleared away and for its oozlings to find that their
    // parent is gone.
    Step(2);
    EXPECT_TRUE(Oozlings().empty());
}

// The cloud of a tapped poison oozling poisons each knight within reach on each "contact".
TEST_F(OozesTest, APoisonOozlingLeavesACloudThatPoisonsTheKnightsNearIt)
{
    mpKnight = Knight(Cell(1, 1));
    GameObject* pOoze = Monster(GO_OOZE_POISON, Cell(2, 1));
    Burst(pOoze);
    StepUntilWaiting();
    std::vector<GameObject*> oozlings = ObjectsOfType(GO_OOZLING_POISON);
    ASSERT_EQ(oozlings.size(), 5u);
    OozlingClick(oozlings[0]);
    std::vector<GameObject*> clouds = ObjectsOfType(GO_DAMAGE_CLOUD);
    ASSERT_EQ(clouds.size(), 1u);
    GameObject* pCloud = clouds[0];
    // The two knights stand just inside and just outside a reach of 200, one along x and the other
    // along z.
    mpKnight->mPosition = pCloud->mPosition + Vec3{199.0f, 0.0f, 0.0f};
    GameObject* pFar = Knight(Cell(-3, 1));
    pFar->mPosition = pCloud->mPosition + Vec3{0.0f, 0.0f, 201.0f};
    // One step short of the contact nobody may be poisoned yet; the next step must do it.
    Step(KIT_CONTACT_STEP - 1);
    EXPECT_FALSE(BuffHas(mpKnight, BUFF_POISON));
    Step();
    EXPECT_TRUE(BuffHas(mpKnight, BUFF_POISON));
    EXPECT_FALSE(BuffHas(pFar, BUFF_POISON));
    DataId cloudId = GameObjectGetId(pCloud);
    Step(KIT_ACTION_STEPS);
    EXPECT_EQ(GameObjectTryToGet(cloudId), nullptr);
}

} // namespace
