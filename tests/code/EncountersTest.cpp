/*
 * Checks how monster formations are put together from a strength budget, from single picks up to
 * whole league lists and generated encounters. Everything random comes from the shared gRandom, so
 * the tests seed it before the calls they check and then either test each result against limits or
 * gather the results over many seeds and compare the whole set. Slot 0 is the front centre, slots
 * 1 and 2 the front sides, slot 3 the back centre, and slots 4 and 5 the back sides. Copying
 * gRandom beforehand lets a test count the draws a call took.
 */
#include "code/Encounters.h"
#include "code/objects/GameObject.h"
#include "math/Random.h"

#include "support/AssertCapture.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace
{

// Several tests demand that the set of results equals the expected one, so there must be enough
// seeds for the rarest candidate to turn up at least once.
constexpr int SEEDS = 100;

class EncountersTest : public GameFixture
{
protected:
    // Draws taken from gRandom since the state was copied (each picker takes exactly one).
    static int DrawsSince(Random copy)
    {
        // The copy is stepped until its bytes equal gRandom, and the steps are the draws. The
        // limit ends the search if gRandom was reseeded in between and the copy can't catch up;
        // the answer is then -1.
        for (int draws = 0; draws <= 1000; draws++)
        {
            // Comparing before stepping is what makes an answer of 0 possible, for a call that
            // drew nothing.
            if (memcmp(&copy, &gRandom, sizeof(Random)) == 0)
                return draws;
            RandomNext(&copy);
        }
        return -1;
    }

    // The types a picker answers over many seeds.
    static std::set<int> TypesPicked(const std::function<EncounterPick()>& pick)
    {
        std::set<int> types;
        for (int seed = 1; seed <= SEEDS; seed++)
        {
            // A new seed before each pick makes it independent of the picks before it.
            RandomSeed(&gRandom, seed);
            types.insert(pick().type);
        }
        return types;
    }

    // Front strengths of slots 0-2 and back strengths of slots 3-5.
    static float Power(const Encounter& encounter)
    {
        float power = 0.0f;
        for (int i = 0; i < NUM_ENCOUNTER_SLOTS; i++)
        {
            int type = encounter.slots[i].type;
            // Strength depends on the row a monster stands in, so the same type can add a
            // different amount in front and in the back.
            power += i < 3 ? GetMonsterFrontStrength(type) : GetMonsterBackStrength(type);
        }
        return power;
    }
};

TEST_F(EncountersTest, LeagueBudgetsGrowByLevelWithOneMoreFromTheFourthRoom)
{
    // The pairs within one level show the step: level 22 gives 3 in room 3 and 4 in room 4, and
    // level 31 gives 40 in room 3 and 41 in room 5.
    struct Case
    {
        int leagueLevel, room;
        float budget;
    } cases[] = {{22, 1, 3}, {22, 3, 3}, {22, 4, 4}, {23, 2, 6}, {24, 1, 9}, {25, 6, 14}, {26, 1, 17},
                 {27, 1, 21}, {28, 5, 27}, {29, 1, 31}, {30, 1, 35}, {31, 3, 40}, {31, 5, 41}};
    for (const Case& c : cases)
        EXPECT_EQ(CalcMonsterPower(c.leagueLevel, c.room), c.budget) << c.leagueLevel << ", room " << c.room;
    // Levels 21 and 32 lie just outside the table of league levels below, which runs from 22 to
    // 31. Both must assert instead of answering a budget or a list.
    EXPECT_XASSERT(CalcMonsterPower(21, 1), "");
    Encounter encounters[NUM_LEAGUE_ENCOUNTERS];
    EXPECT_XASSERT(GetEncounterBronzeLeague(32, 1, encounters), "");
}

TEST_F(EncountersTest, LeagueListsHoldTwoFormationsOfListF_AnEliteTwoOfListB_AndTheBoss)
{
    // Here f holds the types allowed in formations 0 to 2 and b those allowed in formations 3 and
    // 4. The elite and the boss are named apart because they need not be in either: level 25 has
    // elite 36, which neither of its lists holds.
    struct Level
    {
        int leagueLevel;
        std::set<int> f, b;
        int elite, boss;
    };
    const std::set<int> f26 = {33, 36, 35, 37, 34, 31};
    const std::set<int> f30 = {33, 36, 35, 37, 38, 34, 31, 44, 42, 22, 24, 23};
    const Level levels[] = {
        {22, {22, 24}, {22, 24, 23}, 22, 24},
        {23, {22, 24, 32}, {22, 24, 32, 23}, 24, 25},
        {24, {33, 36}, {33, 36, 35}, 36, 37},
        {25, {42, 22, 24, 32, 23}, {42, 22, 24, 32, 23}, 36, 41},
        {26, f26, f26, 41, 35},
        {27, {44, 42, 22, 24, 23}, {44, 42, 22, 24, 23}, 42, 41},
        {28, f26, f26, 35, 38},
        {29, {33, 36, 35, 37, 38, 34, 31}, {33, 36, 35, 37, 38, 34, 31}, 37, 48},
        {30, f30, f30, 36, 39},
        {31, f30, f30, 25, 27},
    };
    for (const Level& level : levels)
    {
        for (int room = 1; room <= NUM_LEAGUE_ENCOUNTERS; room++)
        {
            SCOPED_TRACE(testing::Message() << "league level " << level.leagueLevel << ", room " << room);
            // The seed follows from the level and room, 221 for level 22 in room 1, so the trace
            // of a failure is enough to repeat it.
            RandomSeed(&gRandom, (uint32_t)(level.leagueLevel * 10 + room));
            Encounter e[NUM_LEAGUE_ENCOUNTERS];
            GetEncounterBronzeLeague(level.leagueLevel, room, e);
            for (int i = 0; i < 5; i++)
            {
                const std::set<int>& list = i < 3 ? level.f : level.b;
                // The front centre must be filled in each formation, while the other slots may
                // stay empty.
                EXPECT_NE(e[i].slots[0].type, GO_NONE) << "formation " << i;
                // Formation 2 has the elite in slot 0, which is checked on its own below, so the
                // list check starts at slot 1 there.
                for (int s = i == 2 ? 1 : 0; s < NUM_ENCOUNTER_SLOTS; s++)
                {
                    const EncounterSlot& slot = e[i].slots[s];
                    EXPECT_TRUE(slot.type == GO_NONE || list.count(slot.type)) << "formation " << i << " slot " << s;
                    EXPECT_EQ(slot.subtype, 0);
                    EXPECT_EQ(slot.monsterType, MONSTER_TYPE_NORMAL);
                }
            }
            EXPECT_EQ(e[2].slots[0].type, level.elite);
            EXPECT_EQ(e[2].slots[0].subtype, 0);
            EXPECT_EQ(e[2].slots[0].monsterType, MONSTER_TYPE_ELITE);
            EXPECT_EQ(e[5].slots[0].type, level.boss);
            EXPECT_EQ(e[5].slots[0].monsterType, MONSTER_TYPE_BOSS);
            // The boss stands alone in the sixth formation.
            for (int s = 1; s < NUM_ENCOUNTER_SLOTS; s++)
                EXPECT_EQ(e[5].slots[s].type, GO_NONE);
        }
        // The separate lookup must agree with the boss that the built list holds.
        EXPECT_EQ(GetLeagueBossType(level.leagueLevel), level.boss);
    }
}

TEST_F(EncountersTest, TheLastLeagueBossIsTheScarecrowWithoutBuildingTheList)
{
    // Zero draws show that level 31 is answered directly. Level 30 does draw, so asking for its
    // boss moves gRandom on and changes what later picks in the same sequence give.
    Random before = gRandom;
    EXPECT_EQ(GetLeagueBossType(31), GO_SCARECROW);
    EXPECT_EQ(DrawsSince(before), 0);
    before = gRandom;
    EXPECT_EQ(GetLeagueBossType(30), GO_OGRE);
    EXPECT_GT(DrawsSince(before), 0);
}

TEST_F(EncountersTest, PickersTakeTheirCandidatesFromTheStrengthRanges)
{
    // The pickers are given no length, so a candidate list has to end with 0.
    static const int32_t skeletonsAndOgre[] = {GO_SKELETON, GO_SKELETON_SHIELD, GO_OGRE, 0};
    static const int32_t bags[] = {GO_PUNCHING_BAG, GO_SKELETON_ARCHER, 0};
    struct Case
    {
        const char* label;
        // The pick is kept as a function so that TypesPicked can reseed before each call. With the
        // skeleton at 1, the shield skeleton at 1.25 and the ogre at 12, a budget of 6 allows
        // front centres from 1 to 6, and so both skeletons. A budget of 72 allows 12 and up, and
        // so the ogre alone. For a front side, half of 2.4 is 1.2, which shuts out the shield
        // skeleton.
        std::function<EncounterPick()> pick;
        std::set<int> types;
    } cases[] = {
        {"front centre: budget / 6 to budget",
         [] { return ChooseFrontCenterMonster(6.0f, skeletonsAndOgre); }, {22, 24}},
        {"front centre: the ogre alone from 72", [] { return ChooseFrontCenterMonster(72.0f, skeletonsAndOgre); }, {39}},
        {"front side: none, and up to the centre's power", [] { return ChooseFrontSideMonster(40.0f, 1.0f, skeletonsAndOgre); },
         {0, 22}},
        {"front side: and up to half the budget", [] { return ChooseFrontSideMonster(2.4f, 12.0f, skeletonsAndOgre); },
         {0, 22}},
        {"back centre: budget / 3 to budget, no zero strength",
         [] { return ChooseBackCenterMonster(12.0f, bags); }, {0, 31}},
        {"back centre: above the budget", [] { return ChooseBackCenterMonster(3.0f, bags); }, {0, 23}},
        {"back side: exactly half the budget", [] { return ChooseBackSideMonster(8.0f, 4.0f, bags); }, {0, 31}},
        {"back side: a strength above half the budget", [] { return ChooseBackSideMonster(7.9f, 4.0f, bags); }, {0}},
        {"back side: a strength below half the budget", [] { return ChooseBackSideMonster(9.0f, 4.0f, bags); }, {0}},
        {"back side: above the back centre", [] { return ChooseBackSideMonster(8.0f, 3.0f, bags); }, {0}},
    };
    // A 0 in an expected set means the picker may leave the place empty. The back side rows turn
    // on type 31 with its back strength of 4: it fits a budget of 8 exactly, but not 7.9 (half is
    // 3.95) or 9 (half is 4.5), nor a back centre of only 3.
    for (const Case& c : cases)
        EXPECT_EQ(TypesPicked(c.pick), c.types) << c.label;
    // The range starts at 100 / 6, about 16.7, above the ogre's 12. A front centre is required, so
    // an empty choice asserts, where the other pickers would answer none.
    EXPECT_XASSERT(ChooseFrontCenterMonster(100.0f, skeletonsAndOgre), "numFiltered > 0");
}

TEST_F(EncountersTest, PickersAnswerThePowerOfTheirPick)
{
    // With a single candidate the result does not depend on the seed. Its 3.5 lies between 10 / 6
    // and 10, so it qualifies.
    static const int32_t list[] = {GO_ORC_SPEAR, 0};
    EncounterPick pick = ChooseFrontCenterMonster(10.0f, list);
    EXPECT_EQ(pick.type, GO_ORC_SPEAR);
    EXPECT_EQ(pick.power, 3.5f);
}

// The budget runs down over the tries: from 72 only the ogre (12) can stand in the centre, and
// the skeleton king (4) only once a try starts at 24 or less.
TEST_F(EncountersTest, RetriesStartFromWhatTheTryBeforeLeft)
{
    static const int32_t list[] = {GO_OGRE, GO_SKELETON_KING, 0};
    std::set<int> centres;
    for (int seed = 1; seed <= SEEDS; seed++)
    {
        RandomSeed(&gRandom, seed);
        centres.insert(MakeRandomEncounter(72.0f, list).slots[0].type);
    }
    // A try that began again from 72 could never choose the king, so finding him in the set shows
    // that later tries work with a smaller budget.
    EXPECT_EQ(centres, (std::set<int>{GO_OGRE, GO_SKELETON_KING}));
}

// Every try draws four times; the tenth is taken whatever its power.
TEST_F(EncountersTest, TheTenthTryIsAccepted)
{
    static const int32_t list[] = {GO_OGRE, GO_SKELETON_KING, GO_SKELETON, 0};
    int longest = 0;
    for (int seed = 1; seed <= 300; seed++)
    {
        RandomSeed(&gRandom, seed);
        Random before = gRandom;
        Encounter encounter = MakeRandomEncounter(67.0f, list);
        int draws = DrawsSince(before);
        // Four draws make one try, one for each picker. This also stops on a DrawsSince answer of
        // -1, since -1 % 4 is -1 in C++.
        ASSERT_EQ(draws % 4, 0) << "seed " << seed;
        ASSERT_LE(draws, 4 * ENCOUNTER_MAX_TRIES) << "seed " << seed;
        longest = std::max(longest, draws / 4);
        EXPECT_NE(encounter.slots[0].type, GO_NONE) << "seed " << seed;
    }
    // Equality needs at least one of the 300 seeds to use up all the tries; the limit inside the
    // loop only shows that none goes beyond them.
    EXPECT_EQ(longest, ENCOUNTER_MAX_TRIES);
}

// A retry always finds a front centre again: the lists at their own budgets never assert.
TEST_F(EncountersTest, LeagueFormationsNeverRunOutOfFrontCentres)
{
    AssertCapture capture;
    for (int seed = 1; seed <= 30; seed++)
    {
        // The seed is set once for all levels and rooms, so each list starts from the state the
        // one before left. Repeating a failure means running the loops from the first level again.
        RandomSeed(&gRandom, seed);
        for (int level = LEAGUE_LEVEL_FIRST; level <= LEAGUE_LEVEL_LAST; level++)
        {
            for (int room = 1; room <= NUM_LEAGUE_ENCOUNTERS; room++)
            {
                Encounter encounters[NUM_LEAGUE_ENCOUNTERS];
                EXPECT_NO_THROW(GetEncounterBronzeLeague(level, room, encounters)) << level << ", room " << room;
            }
        }
    }
}

TEST_F(EncountersTest, TheEliteStandsInFrontAndSpendsItsStrength)
{
    static const int32_t list[] = {GO_SKELETON, GO_SKELETON_SHIELD, 0};
    std::set<int> sides;
    for (int seed = 1; seed <= SEEDS; seed++)
    {
        RandomSeed(&gRandom, seed);
        Encounter encounter = MakeEliteEncounter(3.0f, GO_SKELETON, list);
        EXPECT_EQ(encounter.slots[0].type, GO_SKELETON);
        EXPECT_EQ(encounter.slots[0].subtype, 0);
        EXPECT_EQ(encounter.slots[0].monsterType, MONSTER_TYPE_ELITE);
        sides.insert(encounter.slots[1].type);
    }
    // 2 left after the elite: sides up to 1, so never the shield skeleton (1.25).
    EXPECT_EQ(sides, (std::set<int>{GO_NONE, GO_SKELETON}));
}

TEST_F(EncountersTest, GeneratedFormationsLandWithin15PercentOfTheTarget)
{
    for (int level = 2; level <= 10; level++)
    {
        for (int seed = 1; seed <= SEEDS; seed++)
        {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            RandomSeed(&gRandom, (uint32_t)seed);
            // The last argument is the target strength, and it comes back as the encounter's
            // number.
            EncounterInfo info = GenerateEncounter(1, level, false, 10);
            EXPECT_STREQ(info.name, "generated encounter");
            EXPECT_EQ(info.number, 10);
            EXPECT_EQ(info.background, 8);
            EXPECT_EQ(info.content, 0);
            float power = Power(info.formation);
            // The limits are 10 less and plus 15 percent, 8.5 and 11.5, over both rows together.
            EXPECT_GE(power, 8.5f);
            EXPECT_LE(power, 11.5f);
            // Below level 3 no type is strong enough for the centre, which falls back to entry 1.
            float centre = GetMonsterFrontStrength(info.formation.slots[0].type);
            // The least centre is a sixth of the upper limit: 11.5 / 6 is about 1.92. At level 2
            // the fallback may stand there, so only a strength of 1 is asked for.
            EXPECT_GE(centre, level < 3 ? 1.0f : 11.5f / 6.0f);
            EXPECT_LE(centre, 11.5f);
            for (const EncounterSlot& slot : info.formation.slots)
                EXPECT_EQ(slot.monsterType, MONSTER_TYPE_NORMAL);
        }
    }
}

// Without front sides a back-side pair that can stand in front moves there: an empty front side
// beside standing back sides leaves only types without front strength behind.
TEST_F(EncountersTest, GeneratedBackSidesMoveToAnEmptyFront)
{
    int stayedBehind = 0;
    for (int seed = 1; seed <= 300; seed++)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomSeed(&gRandom, (uint32_t)seed);
        Encounter formation = GenerateEncounter(1, 8, false, 12).formation;
        // Side monsters come in pairs of one type, so looking at slots 1 and 4 below is enough to
        // know both sides of each row.
        EXPECT_EQ(formation.slots[1].type, formation.slots[2].type);
        EXPECT_EQ(formation.slots[4].type, formation.slots[5].type);
        if (formation.slots[1].type == GO_NONE && formation.slots[4].type != GO_NONE)
        {
            EXPECT_EQ(GetMonsterFrontStrength(formation.slots[4].type), 0.0f);
            stayedBehind++;
        }
    }
    // Without this the check in the loop could pass by never being reached. At least one seed must
    // give a pair that stays behind.
    EXPECT_GT(stayedBehind, 0);
}

TEST_F(EncountersTest, HardEncountersPutAnEliteWithinTheTargetBeforeTheRest)
{
    for (int seed = 1; seed <= SEEDS; seed++)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RandomSeed(&gRandom, (uint32_t)seed);
        EncounterInfo info = GenerateEncounter(1, 8, true, 7);
        EXPECT_STREQ(info.name, "generated hard encounter");
        EXPECT_EQ(info.content, 1);
        EXPECT_EQ(info.background, 8);
        const EncounterSlot& elite = info.formation.slots[0];
        EXPECT_EQ(elite.monsterType, MONSTER_TYPE_ELITE);
        EXPECT_EQ(elite.subtype, 0);
        EXPECT_NE(elite.type, GO_NONE);
        // The elite alone must fit the target of 7, which is the last argument of the call above.
        EXPECT_LE(GetMonsterFrontStrength(elite.type), 7.0f);
        for (int s = 1; s < NUM_ENCOUNTER_SLOTS; s++)
            EXPECT_EQ(info.formation.slots[s].monsterType, MONSTER_TYPE_NORMAL);
    }
}

// Table C starts with the orc (3): with a target of 2 only none lies within it.
TEST_F(EncountersTest, AHardEncounterWithNoEliteWithinTheTargetIsAnOrdinaryOne)
{
    AssertCapture capture;
    // Zeroed first, because the checks below still run if the call throws and nothing is assigned.
    EncounterInfo info = {};
    EXPECT_NO_THROW(info = RandomHardEncounter(15, 5, 2));
    EXPECT_STREQ(info.name, "generated encounter");
    EXPECT_EQ(info.content, 0);
    EXPECT_NE(info.formation.slots[0].monsterType, MONSTER_TYPE_ELITE);
}

TEST_F(EncountersTest, WithNoCandidateARequiredPickTakesEntryOneAndAnOptionalOneNone)
{
    MonsterDef list[MAX_MONSTERS];
    int count = GetMonsters(14, 1, list);
    // Nothing reaches 50, so this is the required pick's fallback: the entry at index 1, here the
    // skeleton.
    EXPECT_EQ(RandomMonsterWithStrength(list, count, false, true, 50.0f, 60.0f).type, GO_SKELETON);
    EXPECT_EQ(RandomMonsterWithStrength(list, count, false, false, 50.0f, 60.0f).type, GO_NONE);
    // The fallback would give the skeleton again, so this answer is a real match: the shield
    // skeleton's 1.25 lies between 1.2 and 1.3.
    EXPECT_EQ(RandomMonsterWithStrength(list, count, true, true, 1.2f, 1.3f).type, GO_SKELETON_SHIELD);
    // A list of one has no entry at index 1 to fall back on, so a required pick needs at least
    // two.
    EXPECT_XASSERT(RandomMonsterWithStrength(list, 1, false, true, 50.0f, 60.0f), "numMonsters >= 2");
}

} // namespace
