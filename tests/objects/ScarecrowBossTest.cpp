/*
 * Runs the scarecrow boss fight step by step: the intro, the phases chosen by health, the falling
 * haybales, and the crow that attacks knights. SpawnBoss sets up the boss and its crow, and
 * StartFight begins the fight on top of that without the intro. CrowTest goes one level lower and
 * drives the crow's AI alone, by setting mGo and waiting for its steps. Fights, phases and AIs are
 * interactions that can end on their own, so they are looked up by handle and a missing one is an
 * expected answer.
 */
#include "BossKit.h"

#include "support/AssertCapture.h"

#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/GameAssets.h"
#include "code/RunLayout.h"
#include "code/objects/GameObject.h"
#include "code/objects/Hazards.h"
#include "code/objects/ScarecrowBoss.h"
#include "math/Random.h"
#include "render/Attachment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{

// Where the crow settles when it returns, relative to the boss's position. It first appears at x
// offset 40, so landing here also shows that it has really moved.
constexpr Vec3 PERCH = {20.0f, -160.0f, 10.0f};

class ScarecrowBossTest : public BossKit
{
public:
    void SetUp() override
    {
        // The base set-up comes first, as it prepares the board. A scaling of 1 leaves the boss's
        // health at its plain 3072, and level 4 is passed on to both the boss and the crow.
        BossKit::SetUp();
        mLayout.monsterScaling = 1.0f;
        mLayout.level = 4;
    }
    // The boss room as the Board sets it up; the boss and its crow.
    void SpawnBoss()
    {
        ScarecrowBossSpawn(&mLayout, mRoomId);
        // at() throws when the object was not spawned, so a failed spawn ends the test here and
        // not through a bad pointer later.
        mpBoss = ObjectsOfType(GO_SCARECROW).at(0);
        mpCrow = ObjectsOfType(GO_CROW).at(0);
    }
    // The fight begun at once, without the intro.
    ScarecrowBossFight* StartFight()
    {
        SpawnBoss();
        // Nothing here deletes the fight; the test keeps its handle, through which PhaseId can ask
        // safely even once the fight has ended.
        ScarecrowBossFight* pFight = new ScarecrowBossFight(GameObjectGetId(mpBoss), GameObjectGetId(mpCrow));
        mFight = pFight->GetHandle();
        return pFight;
    }
    // Gives 0 when the fight or its phase is gone. A phase marked for deletion counts as gone too,
    // so one that is being replaced is not reported by mistake.
    int PhaseId()
    {
        ScarecrowBossFight* pFight = (ScarecrowBossFight*)InteractionGet(mFight);
        Interaction* pPhase = pFight != nullptr ? InteractionGet(pFight->mPhase) : nullptr;
        return pPhase != nullptr && !pPhase->mMarkedForDelete ? pPhase->mInteractionType : 0;
    }
    bool Reticled(GameObject* pObject)
    {
        return AttachmentFindParticleByAsset(&pObject->mAttachments[0], gPrt_particle_tap_reticle) != nullptr;
    }
    RoomLayout mLayout = {};
    GameObject* mpBoss = nullptr;
    GameObject* mpCrow = nullptr;
    InteractionHandle mFight = 0;
};

// The sleeping wizard comes with its crow, sleeps about 3 s, stands idle another 4 s, then fights.
TEST_F(ScarecrowBossTest, TheBossSleepsThroughItsIntroThenFights)
{
    SpawnBoss();
    EXPECT_EQ(mpBoss->mHealthTotal, 3072);
    EXPECT_EQ(mpBoss->mHealth, 3072);
    EXPECT_EQ(mpBoss->mScale, 1.3f);
    EXPECT_EQ(mpBoss->mStateTimer, 125);
    EXPECT_EQ(mpBoss->mMonsterLevel, 4);
    EXPECT_EQ(GameObjectGetCombatPlace(mpBoss).mCoord, CombatPlaceFromZoneSlotXZ(mRoomId, 0).mCoord);
    EXPECT_EQ(mpCrow->mPosition, (mpBoss->mPosition + Vec3{40.0f, -160.0f, 10.0f}));
    EXPECT_EQ(mpCrow->mSide, SIDE_MONSTERS);
    EXPECT_EQ(mpCrow->mPartnerId, GameObjectGetId(mpBoss));
    EXPECT_EQ(mpBoss->mPartnerId, GameObjectGetId(mpCrow));
    EXPECT_EQ(mpCrow->mMonsterLevel, 4);
    EXPECT_STREQ(mpBoss->mIdleAnimName, "asleep");
    EXPECT_STREQ(mpCrow->mIdleAnimName, "idle");
    // The board runs 100 steps a second: the boss sleeps through 300 steps and wakes on the next.
    // After 400 more the crow still has no AI; it gets one within the following two, when the
    // fight begins.
    Step(300);
    EXPECT_STREQ(mpBoss->mIdleAnimName, "asleep");
    Step();
    EXPECT_STREQ(mpBoss->mIdleAnimName, "idle");
    Step(400);
    EXPECT_EQ(InteractionGet(mpCrow->mCrowAIHandle), nullptr);
    Step(2);
    EXPECT_NE(InteractionGet(mpCrow->mCrowAIHandle), nullptr);
}

// The sequence notices at its next update, once the intro's wait has run out.
TEST_F(ScarecrowBossTest, TheBossGoneTheCrowGoesToo)
{
    SpawnBoss();
    // Taken while the crow is alive, because the pointer may not be used once it has been removed.
    DataId crow = GameObjectGetId(mpCrow);
    Step(10);
    mpBoss->mRemove = 1;
    Step(290);
    EXPECT_NE(GameObjectTryToGet(crow), nullptr);
    Step(5);
    EXPECT_EQ(GameObjectTryToGet(crow), nullptr);
}

// The thresholds fire in the order 100, 75, 50, each once; a fall through two at once starts
// the second phase and replaces it at once by the third.
TEST_F(ScarecrowBossTest, ThePhasesFollowTheBossesHealth)
{
    StartFight();
    Step();
    EXPECT_EQ(PhaseId(), SCARECROW_PHASE1_ID);
    // 2457 health is still above the 75% mark of 2304, so the first phase goes on.
    mpBoss->mHealth = 3072 * 80 / 100;
    Step(5);
    EXPECT_EQ(PhaseId(), SCARECROW_PHASE1_ID);
    // 1228 is below both the 75% mark and the 50% mark of 1536, so two thresholds are crossed in a
    // single step.
    mpBoss->mHealth = 3072 * 40 / 100;
    Step();
    EXPECT_EQ(PhaseId(), SCARECROW_PHASE3_ID);
    ScarecrowBossFight* pFight = (ScarecrowBossFight*)InteractionGet(mFight);
    EXPECT_EQ(pFight->mLastThreshold, 50);
    // Healing the boss does not bring back an earlier phase: thresholds that have fired stay
    // behind mLastThreshold.
    mpBoss->mHealth = 3072;
    Step(5);
    EXPECT_EQ(PhaseId(), SCARECROW_PHASE3_ID);
}

TEST_F(ScarecrowBossTest, SeventyFivePercentStartsThePhaseOfTwoActions)
{
    StartFight();
    Step();
    // Exactly 2304, which shows that reaching the threshold is enough and health need not fall
    // below it.
    mpBoss->mHealth = 3072 * 3 / 4;
    Step();
    EXPECT_EQ(PhaseId(), SCARECROW_PHASE2_ID);
}

TEST_F(ScarecrowBossTest, EveryTwoActionsHoldOneOfEach)
{
    std::set<std::vector<int>> pairs;
    for (uint32_t seed = 1; seed <= 8; seed++)
    {
        RandomSeed(&gRandom, seed);
        // A zeroed deck has to be a valid start, dealing a proper pair from the first call.
        ScarecrowActionDeck deck = {};
        for (int pair = 0; pair < 4; pair++)
        {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " pair " << pair);
            // Braced lists are evaluated from left to right, so the vector keeps the order in
            // which the actions were dealt.
            std::vector<int> dealt = {ScarecrowBossFightNextAction(&deck), ScarecrowBossFightNextAction(&deck)};
            EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()),
                      (std::set<int>{SCARECROW_ACTION_HAYBALES, SCARECROW_ACTION_CROW}));
            pairs.insert(dealt);
        }
    }
    // Both orders must turn up among the 32 pairs; a deck that always dealt the same order would
    // pass the check above but fail here.
    EXPECT_EQ(pairs.size(), 2u);
}

// Dropped 100 steps after the action starts and 200 apart, in front of the boss: the first never
// in row 0, the second never in the row of the first.
TEST_F(ScarecrowBossTest, HaybalesFallInRowsThatNeverRepeat)
{
    StartFight();
    // A haybale stays on the board for many steps, so ids already seen are skipped and each drop
    // is recorded once, at the step it appeared.
    std::map<DataId, int> seen;   // haybale -> step it appeared
    std::vector<std::pair<int, int>> drops;   // {step, row}
    for (int step = 1; step <= 12000; step++)
    {
        Step();
        for (GameObject* pHaybale : ObjectsOfType(GO_HAYBALE))
        {
            DataId id = GameObjectGetId(pHaybale);
            if (seen.count(id) != 0)
                continue;
            seen[id] = step;
            CombatPlace place = GameObjectGetCombatPlace(pHaybale);
            EXPECT_EQ(place.mCoord.x, GameObjectGetCombatPlace(mpBoss).mCoord.x + 4);
            EXPECT_TRUE(Reticled(pHaybale));
            // The row is counted from the room's first monster row, giving 0 to 2 wherever the
            // room lies.
            drops.push_back({step, place.mCoord.z - RoomGetMonsterBasePlace(mRoomId).mCoord.z});
        }
    }
    ASSERT_GE(drops.size(), 6u);
    // Each action drops two haybales, so an even count lets the list be read in pairs. If the
    // first falls in row 1, the second may take row 0 or 2.
    ASSERT_EQ(drops.size() % 2, 0u);
    for (size_t i = 0; i < drops.size(); i += 2)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(drops[i + 1].first - drops[i].first, 200);
        EXPECT_NE(drops[i].second, 0);
        EXPECT_NE(drops[i + 1].second, drops[i].second);
        EXPECT_GE(drops[i + 1].second, 0);
        EXPECT_LE(drops[i + 1].second, 2);
    }
}

TEST_F(ScarecrowBossTest, ATappedHaybaleBreaksAndDropsItsTreasure)
{
    StartFight();
    GameObject* pHaybale = nullptr;
    for (int i = 0; i < 3000 && pHaybale == nullptr; i++)
    {
        Step();
        std::vector<GameObject*> haybales = ObjectsOfType(GO_HAYBALE);
        pHaybale = haybales.empty() ? nullptr : haybales[0];
    }
    ASSERT_NE(pHaybale, nullptr);
    EXPECT_TRUE(pHaybale->IsClickable());
    // Kept before the click, which takes the reticle away; afterwards its interaction may be gone
    // already or merely marked for deletion, and both are accepted.
    InteractionHandle reticle = pHaybale->mReticleHandle;
    ASSERT_NE(InteractionGet(reticle), nullptr);
    HaybaleClick(pHaybale);
    EXPECT_TRUE(pHaybale->mRemove);
    EXPECT_FALSE(Reticled(pHaybale));
    EXPECT_TRUE(InteractionGet(reticle) == nullptr || InteractionGet(reticle)->mMarkedForDelete);
    EXPECT_EQ(ParticlesOf(gPrt_particle_impact).size(), 1u);
    std::vector<std::string> sounds = SoundsPlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "res/sound_new/bat_got_hit.sound"), sounds.end());
    EXPECT_FALSE(ObjectsOfType(GO_GORB).empty());
}

class CrowTest : public ScarecrowBossTest
{
public:
    // Creates the AI without a fight around it. The constructor ties it to the crow, which is how
    // CrowAIGet finds it, and mGo is the request to fly that the fight would otherwise make.
    CrowAI* Send()
    {
        SpawnBoss();
        new CrowAI(GameObjectGetId(mpBoss), GameObjectGetId(mpCrow));
        CrowAI* pAI = CrowAIGet(mpCrow);
        pAI->mGo = 1;
        return pAI;
    }
    int StepUntilCrowStep(CrowAI* pAI, int crowStep, int steps)
    {
        return StepUntil(steps, [&] { return pAI->mStep == crowStep; });
    }
};

// Sent at a knight it takes off, circles over it, dives, pulls up the other side and circles
// again, tappable all the while.
TEST_F(CrowTest, SentAtAKnightItCirclesAndDives)
{
    GameObject* pKnight = Knight(Cell(0, 1));
    CrowAI* pAI = Send();
    Step(2);
    EXPECT_EQ(pAI->mStep, CROW_TAKE_OFF);
    EXPECT_EQ(mpCrow->mTargetId, GameObjectGetId(pKnight));
    EXPECT_TRUE(mpCrow->mCrowClickable);
    EXPECT_TRUE(mpCrow->IsClickable());
    EXPECT_TRUE(Reticled(mpCrow));
    EXPECT_STREQ(mpCrow->mIdleAnimName, "flap");
    EXPECT_LE(StepUntilCrowStep(pAI, CROW_CIRCLE, 110), 103);
    EXPECT_LE(Len(mpCrow->mPosition - (pKnight->mPosition + Vec3{200.0f, -140.0f, 0.0f})), 5.01f);
    EXPECT_LE(StepUntilCrowStep(pAI, CROW_DIVE, 410), 401);
    // The first step of the dive records where it started, so mDiveStart is read after it. Fifty
    // more steps then end exactly 30 units above the knight's position.
    Step();
    Vec3 diveStart = pAI->mDiveStart;
    Step(50);
    EXPECT_EQ(mpCrow->mPosition, (pKnight->mPosition + Vec3{0.0f, -30.0f, 0.0f}));
    EXPECT_LE(StepUntilCrowStep(pAI, CROW_PULL_UP, 5), 3);
    EXPECT_LE(StepUntilCrowStep(pAI, CROW_CIRCLE, 60), 53);
    // The pull-up mirrors the dive in x about the knight: from 300 over a knight at 100 it would
    // come out at -100.
    EXPECT_NEAR(mpCrow->mPosition.x, 2.0f * pKnight->mPosition.x - diveStart.x, 5.01f);
    EXPECT_TRUE(mpCrow->mCrowClickable);
}

TEST_F(CrowTest, WithNoKnightTheCrowReturnsToItsPerch)
{
    CrowAI* pAI = Send();
    Step(2);
    EXPECT_EQ(mpCrow->mTargetId, DATAID_NULL);
    Step(55);
    EXPECT_EQ(pAI->mStep, CROW_PERCHED);
    EXPECT_EQ(mpCrow->mPosition, mpBoss->mPosition + PERCH);
    EXPECT_FALSE(mpCrow->mCrowClickable);
    EXPECT_FALSE(Reticled(mpCrow));
    // A second request with no knight on the board is used up, as mGo is cleared, but the crow
    // ends up on its perch again.
    pAI->mGo = 1;
    Step(60);
    EXPECT_EQ(pAI->mStep, CROW_PERCHED);
    EXPECT_FALSE(pAI->mGo);
}

// A tap while it waits on a move ends that move: the crow turns back at once instead of
// finishing its dive.
TEST_F(CrowTest, ATapMidDiveSendsItBack)
{
    Knight(Cell(0, 1));
    CrowAI* pAI = Send();
    StepUntilCrowStep(pAI, CROW_DIVE, 600);
    // Twenty of the dive's fifty steps, so the tap lands while the crow is still waiting for its
    // move to finish.
    Step(20);
    ASSERT_EQ(pAI->mStep, CROW_DIVE);
    Vec3 tappedAt = mpCrow->mPosition;
    CrowClick(mpCrow);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"res/sound_new/bat_got_hit.sound"}));
    EXPECT_EQ(ParticlesOf(gPrt_particle_impact).size(), 1u);
    // The click itself only signals the AI. The crow changes to CROW_TAPPED on this step, and
    // loses its reticle and target on the next.
    Step();
    EXPECT_EQ(pAI->mStep, CROW_TAPPED);
    EXPECT_FALSE(mpCrow->mCrowClickable);
    EXPECT_STREQ(mpCrow->mIdleAnimName, "idle");
    Step();
    EXPECT_FALSE(Reticled(mpCrow));
    EXPECT_EQ(mpCrow->mTargetId, DATAID_NULL);
    EXPECT_LE(StepUntilCrowStep(pAI, CROW_PERCHED, 60), 52);
    EXPECT_EQ(mpCrow->mPosition, mpBoss->mPosition + PERCH);
    EXPECT_NE(mpCrow->mPosition, tappedAt);
}

TEST_F(CrowTest, ACrowWithoutItsAIAssertsWhenTapped)
{
    SpawnBoss();
    // Spawning alone gives the crow no AI, so it is made tappable by hand to reach the click
    // without one.
    mpCrow->mCrowClickable = 1;
    EXPECT_XASSERT(CrowClick(mpCrow), "ai");
}

} // namespace
