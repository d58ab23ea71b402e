/*
 * Checks how quest maps are generated, relaxed, validated and looked up. Generated maps land in
 * the fixture's mMap after gRandom is reseeded, so a result depends on the seed and the arguments
 * alone; other tests build a map by hand. Small helpers turn the counted arrays into vectors, so
 * that one comparison covers length, order and content. The tests lean on a fixed index layout:
 * town at 0, boss at 1, path places from 2, side places after them. One test compares seeded maps
 * with a stored text, and the last two feed Minimap2Check spoiled and valid maps.
 */
#include "code/Board.h"
#include "code/Encounters.h"
#include "code/Gorb.h"
#include "code/Minimap.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

// Generated places are expected to carry this run type, except the boss, which gets 20. It also
// counts as a run with a quest when GetCurrentMinimap2 looks up the map.
constexpr int QUEST_RUN_TYPE = 16;

class MinimapTest : public GameFixture
{
protected:
    // Size runs backwards: 0 gives the largest map, with seven or eight places, and 2 the
    // smallest, with four. Size 3 asserts. The returned pointer is to mMap, so the next call
    // overwrites what it points to.
    Minimap2* Generate(uint32_t seed, int size, int level = 5)
    {
        // Seeding must come right before generation: a draw in between would shift the sequence
        // and change the map.
        RandomSeed(&gRandom, seed);
        mMap = {};
        Minimap2Generate(&mMap, QUEST_RUN_TYPE, size, level, GO_OGRE, GORB_GOLDEN_CHEST);
        return &mMap;
    }

    // Stops at numLocations, since entries beyond the count are not part of the map.
    static std::vector<int> Kinds(const Minimap2& map)
    {
        std::vector<int> kinds;
        for (int i = 0; i < map.numLocations; i++)
            kinds.push_back(map.locations[i].kind);
        return kinds;
    }

    // The index in the result is the place's index in the map, so an expected list reads place by
    // place.
    static std::vector<int> RevealStates(const Minimap2& map)
    {
        std::vector<int> states;
        for (int i = 0; i < map.numLocations; i++)
            states.push_back(map.locations[i].revealState);
        return states;
    }

    // Keeps the direction of a path: {0, 2} and {2, 0} compare as different. That matters because
    // the entrance lookup takes a path that starts at the town, not one that ends there.
    static std::vector<std::pair<int, int>> Connections(const Minimap2& map)
    {
        std::vector<std::pair<int, int>> pairs;
        for (int i = 0; i < map.numConnections; i++)
            pairs.push_back({map.connections[i].a, map.connections[i].b});
        return pairs;
    }

    // Knight types the team lacks.
    static void TeamLacks(std::set<int> missing)
    {
        // Replaces PlayerHasKnightType with an answer that is false just for the types in the set;
        // an empty set stands for a complete team. The set is captured by value because the double
        // is called after this function has returned.
        DoubleAnswerWith<bool, int>("PlayerHasKnightType", [missing](int type) { return missing.count(type) == 0; });
    }

    Minimap2 mMap = {};
};

// Place 2 is the one path place: the town leads to it, it leads on to the boss at 1, and the chest
// at 3 branches off it. Twenty seeds must agree, so neither kinds nor paths may depend on the draw
// at this size.
TEST_F(MinimapTest, TheSmallestMapHasTownBossOnePathPlaceAndOneChestPlace)
{
    for (uint32_t seed = 1; seed <= 20; seed++)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Generate(seed, 2);
        EXPECT_EQ(Kinds(mMap), (std::vector<int>{MINIMAP_KIND_TOWN, MINIMAP_KIND_BOSS, MINIMAP_KIND_PATH,
                                                  MINIMAP_KIND_CHEST}));
        EXPECT_EQ(Connections(mMap), (std::vector<std::pair<int, int>>{{0, 2}, {2, 1}, {2, 3}}));
    }
}

// With seven places the sides are a chest and pedestals; with eight, a healing well follows.
TEST_F(MinimapTest, SidePlacesTakeChestPedestalsAndWellInTurn)
{
    int largest = 0;
    for (uint32_t seed = 1; seed <= 20; seed++)
    {
        Generate(seed, 0);
        // Town, boss, three path places, then two or three side places.
        ASSERT_GE(mMap.numLocations, 7);
        ASSERT_LE(mMap.numLocations, 8);
        // The size check above also protects the iterator below, as begin() + 5 would run past the
        // end of a list shorter than five.
        std::vector<int> kinds = Kinds(mMap);
        std::vector<int> sides(kinds.begin() + 5, kinds.end());
        std::vector<int> expected = {MINIMAP_KIND_CHEST, MINIMAP_KIND_PEDESTALS, MINIMAP_KIND_HEALING_WELL};
        // Cuts the full order down to the number of sides drawn: two sides leave chest and
        // pedestals.
        expected.resize(sides.size());
        EXPECT_EQ(sides, expected) << "seed " << seed;
        // In the loop below, paths 0 to 3 are skipped because they join the town, the three path
        // places and the boss; side paths start at 4.
        largest = std::max(largest, (int)sides.size());
        // Side places hang on the path or on each other, never on the town or the boss.
        for (int i = 4; i < mMap.numConnections; i++)
            EXPECT_GE(mMap.connections[i].a, 2) << "seed " << seed;
    }
    // At least one seed has to draw three sides, or the healing well would never have been
    // compared.
    EXPECT_EQ(largest, 3);
}

// Four places are fixed here (town, boss and path places 2 and 3), so one or two sides give five
// or six in total.
TEST_F(MinimapTest, SizeOneHasTwoPathPlacesAndOneOrTwoSidePlaces)
{
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 20; seed++)
    {
        Generate(seed, 1);
        // The first path leaves the town for place 2, and the third leads from place 3 to the boss
        // at 1.
        EXPECT_EQ(Connections(mMap)[0], (std::pair<int, int>{0, 2}));
        EXPECT_EQ(Connections(mMap)[2], (std::pair<int, int>{3, 1}));
        counts.insert(mMap.numLocations);
    }
    // Equality of the sets demands that both counts turn up within the twenty seeds and that no
    // other does.
    EXPECT_EQ(counts, (std::set<int>{5, 6}));
    EXPECT_XASSERT(Generate(1, 3), "");
}

// Index 2 is the first path place at each of the three sizes, which is why one expectation fits
// them all.
TEST_F(MinimapTest, AfterGenerationOnlyTheTownIsVisitedAndOnlyItsPathPlaceSeen)
{
    for (int size = 0; size <= 2; size++)
    {
        Generate(7, size, 4);
        std::vector<int> expected(mMap.numLocations, MINIMAP_REVEAL_HIDDEN);
        expected[0] = MINIMAP_REVEAL_VISITED;
        expected[2] = MINIMAP_REVEAL_SEEN;
        EXPECT_EQ(RevealStates(mMap), expected) << "size " << size;
        for (int i = 0; i < mMap.numLocations; i++)
        {
            const MinimapLocation& place = mMap.locations[i];
            bool boss = place.kind == MINIMAP_KIND_BOSS;
            // The run type passed in was 16, yet the boss place is given 20. Boss and reward types
            // are likewise set on that place alone and stay 0 elsewhere.
            EXPECT_EQ(place.runType, boss ? 20 : QUEST_RUN_TYPE);
            EXPECT_EQ(place.level, 4);
            EXPECT_EQ(place.roomCount, 6);
            EXPECT_EQ(place.bossType, boss ? GO_OGRE : 0);
            EXPECT_EQ(place.rewardType, boss ? GORB_GOLDEN_CHEST : 0);
            EXPECT_EQ(place.iconOffset, (Vec2{0.0f, 0.0f}));
        }
        // The generator has to satisfy the same check that stored maps go through.
        EXPECT_EQ(Minimap2Check(&mMap), nullptr);
    }
}

// Two pairs, too far from each other to interact. The first is exactly at the limit: 72 and 96
// give sqrt(5184 + 9216) = 120, so it must not move. The second is 100 apart, 20 short, and each
// end moves by half of that, to x = 490 and x = 610. The push runs along the line between the two,
// so y stays 500.
TEST_F(MinimapTest, RelaxingPushesClosePlacesApartTo120AndLeavesPlacesAt120)
{
    Minimap2 map = {};
    Vec2 points[] = {{0, 0}, {72, 96}, {500, 500}, {600, 500}};
    for (Vec2 point : points)
        AllocLocation(&map)->position = point;
    Minimap2Relax(&map);
    EXPECT_EQ(map.locations[0].position, points[0]);
    EXPECT_EQ(map.locations[1].position, points[1]);
    EXPECT_NEAR(map.locations[2].position.x, 490.0f, 0.001f);
    EXPECT_NEAR(map.locations[3].position.x, 610.0f, 0.001f);
    EXPECT_EQ(map.locations[3].position.y, 500.0f);
}

// The bound is 100 rather than the 120 that relaxing aims for, because pushing one pair apart can
// bring a place closer to a third.
TEST_F(MinimapTest, GeneratedPlacesEndUpMostlyApart)
{
    for (uint32_t seed = 1; seed <= 10; seed++)
    {
        Generate(seed, 0);
        // k starts after j, so each pair is measured once and no place is compared with itself.
        for (int j = 0; j < mMap.numLocations; j++)
        {
            for (int k = j + 1; k < mMap.numLocations; k++)
                EXPECT_GT(Dist(mMap.locations[j].position, mMap.locations[k].position), 100.0f)
                    << "seed " << seed << ": " << j << ", " << k;
        }
    }
}

// Seeded maps of each size, place by place: a change in any draw or its order shows here.
TEST_F(MinimapTest, ASeededMapRepeatsItsPlaces)
{
    std::string text;
    char line[160];
    for (int size = 0; size <= 2; size++)
    {
        // Each size starts from its own seed, so a change in the number of draws for one size
        // leaves the text of the others as it was.
        Generate(20240601 + size, size);
        snprintf(line, sizeof(line), "size %d: %d places, %d paths\n", size, mMap.numLocations, mMap.numConnections);
        text += line;
        for (int i = 0; i < mMap.numLocations; i++)
        {
            const MinimapLocation& p = mMap.locations[i];
            // Three decimals keep the positions readable and hide float differences smaller than
            // that.
            snprintf(line, sizeof(line), "%d kind %d at %.3f %.3f run %d rooms %d level %d reveal %d\n", i, p.kind,
                     p.position.x, p.position.y, p.runType, p.roomCount, p.level, p.revealState);
            text += line;
        }
        for (int i = 0; i < mMap.numConnections; i++)
        {
            snprintf(line, sizeof(line), "path %d-%d\n", mMap.connections[i].a, mMap.connections[i].b);
            text += line;
        }
    }
    // The expected text is kept in the test data, so an intended change to the generator needs
    // that file updated too.
    ExpectGoldenText(text, std::string(TEST_DATA_DIR) + "/minimap_generated.txt");
}

TEST_F(MinimapTest, FixedMapsJoinTheVisitedTownToOnePlace)
{
    // The makers take different arguments, so each case wraps its call in a lambda that needs just
    // the map.
    struct Case
    {
        const char* label;
        std::function<void(Minimap2*)> make;
        Vec2 place;
        int kind, runType, rooms, level;
    } cases[] = {
        {"starter", [](Minimap2* pMap) { Minimap2MakeStarterMap(pMap, 1); }, {412, 535}, MINIMAP_KIND_PATH, 14, 6, 1},
        {"single boss", [](Minimap2* pMap) { Minimap2MakeSingleBossMap(pMap, 10, GO_SCARECROW, GORB_GOLDEN_CHEST); },
         {364, 329}, MINIMAP_KIND_BOSS, 19, 0, 11},
    };
    // The single boss map is made with 10 and its place has level 11, one more than the argument.
    // It also has no rooms of its own, where the starter place has six.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Minimap2 map = {};
        c.make(&map);
        // Stops the test on a wrong count, because the lines below read both places.
        ASSERT_EQ(map.numLocations, 2);
        const MinimapLocation& town = map.locations[0];
        const MinimapLocation& place = map.locations[1];
        EXPECT_EQ(town.position, (Vec2{248, 572}));
        EXPECT_EQ(town.kind, MINIMAP_KIND_TOWN);
        EXPECT_EQ(town.runType, MINIMAP_TOWN_RUN_TYPE);
        EXPECT_EQ(place.position, c.place);
        EXPECT_EQ(place.kind, c.kind);
        EXPECT_EQ(place.runType, c.runType);
        EXPECT_EQ(place.roomCount, c.rooms);
        EXPECT_EQ(place.level, c.level);
        EXPECT_EQ(RevealStates(map), (std::vector<int>{MINIMAP_REVEAL_VISITED, MINIMAP_REVEAL_SEEN}));
        EXPECT_EQ(Connections(map), (std::vector<std::pair<int, int>>{{0, 1}}));
        // The single path runs from the town at 0 to place 1, so the entrance is 1.
        EXPECT_EQ(MinimapGetEntranceLocationIndex(&map), 1);
        EXPECT_EQ(Minimap2Check(&map), nullptr);
    }
}

// Three heart containers and a complete team at step 3 make the reward a heart container for each
// seed, so the draw can only vary the run type.
TEST_F(MinimapTest, TheLeagueMapHasItsLevelsBossAndReward)
{
    gPlayer->mHeartContainers = 3;
    TeamLacks({});
    std::set<int> runTypes;
    for (uint32_t seed = 1; seed <= 20; seed++)
    {
        RandomSeed(&gRandom, seed);
        Minimap2 map;
        // Fills the map with rubbish first, so the maker has to clear it: with a zeroed map,
        // fields it left alone would go unnoticed. The cast to void* tells the compiler that
        // overwriting the object's bytes is meant.
        memset((void*)&map, 0x5A, sizeof(map));
        Minimap2MakeLeagueMap(&map, 3);
        ASSERT_EQ(map.numLocations, 2);
        const MinimapLocation& boss = map.locations[1];
        runTypes.insert(boss.runType);
        EXPECT_EQ(boss.kind, MINIMAP_KIND_BOSS);
        EXPECT_EQ(boss.position, (Vec2{364, 329}));
        EXPECT_EQ(boss.roomCount, 5);
        EXPECT_EQ(boss.level, 3);
        EXPECT_EQ(boss.bossType, GetLeagueBossType(23));
        EXPECT_EQ(boss.rewardType, GORB_HEART_CONTAINER);
        EXPECT_EQ(map.locations[2].position.x, 0.0f) << "the rest of the map is cleared";
        EXPECT_EQ(Minimap2Check(&map), nullptr);
    }
    // The run type is drawn, and both values must appear within the twenty seeds.
    EXPECT_EQ(runTypes, (std::set<int>{14, 15}));
}

// Place 1 is the far end of two paths and the near end of one, so neighbours must be found from
// either end. Hidden places 0 and 2 rise to seen (1), place 1 becomes visited (2), place 3 keeps
// its visited state instead of dropping to seen, and place 4, which has no path, stays hidden (0).
TEST_F(MinimapTest, VisitingSeesHiddenNeighboursAndKeepsVisitedOnes)
{
    Minimap2 map = {};
    for (int i = 0; i < 5; i++)
        AllocLocation(&map);
    map.locations[3].revealState = MINIMAP_REVEAL_VISITED;
    MakeConnection(&map, 0, 1);
    MakeConnection(&map, 2, 1);
    MakeConnection(&map, 1, 3);
    MinimapVisitLocation(&map, 1);
    EXPECT_EQ(RevealStates(map), (std::vector<int>{1, 2, 1, 2, 0}));
}

// The path from 2 to 3 does not touch the town, and the one from 4 ends there, so both are passed
// over; 0 to 5 is the first that starts at the town.
TEST_F(MinimapTest, TheEntranceIsTheFarEndOfTheFirstPathOutOfATown)
{
    Minimap2 map = {};
    for (int i = 0; i < 6; i++)
        AllocLocation(&map);
    map.locations[0].kind = MINIMAP_KIND_TOWN;
    MakeConnection(&map, 2, 3);
    MakeConnection(&map, 4, 0);
    MakeConnection(&map, 0, 5);
    EXPECT_EQ(MinimapGetEntranceLocationIndex(&map), 5);
    // Without a town there is no entrance to return, and the lookup asserts.
    map.locations[0].kind = MINIMAP_KIND_PATH;
    EXPECT_XASSERT(MinimapGetEntranceLocationIndex(&map), "");
}

// The last run's index has to be in range and its quest must not be QS_NONE; each broken condition
// is recognised by its own assertion text.
TEST_F(MinimapTest, TheActiveQuestIsTheOpenQuestOfTheLastRun)
{
    gPlayer->mLastRunQuestIndex = 2;
    gPlayer->mWorldQuests[2].questState = QS_OPEN;
    EXPECT_EQ(GetActiveQuest(), &gPlayer->mWorldQuests[2]);
    gPlayer->mWorldQuests[2].questState = QS_NONE;
    EXPECT_XASSERT(GetActiveQuest(), "questState != QS_NONE");
    // MAX_WORLD_QUESTS is one past the last valid index, the smallest value that must be refused.
    gPlayer->mLastRunQuestIndex = MAX_WORLD_QUESTS;
    EXPECT_XASSERT(GetActiveQuest(), "mLastRunQuestIndex < MAX_WORLD_QUESTS");
}

TEST_F(MinimapTest, RunsWithoutAQuestGetAFreshStarterMapWithoutAssertion)
{
    Board* pBoard = MakeBoard();
    // Quest 1 stays open throughout, so a lookup that ignored the run type would return its map
    // and fail the comparison in the loop.
    gPlayer->mLastRunQuestIndex = 1;
    gPlayer->mWorldQuests[1].questState = QS_OPEN;
    pBoard->mRunType = QUEST_RUN_TYPE;
    EXPECT_EQ(GetCurrentMinimap2(), &gPlayer->mWorldQuests[1].mMinimap);
    AssertCapture capture;
    for (int runType : {1, 11, 12})
    {
        SCOPED_TRACE(testing::Message() << "run type " << runType);
        pBoard->mRunType = runType;
        Minimap2* pMap = nullptr;
        ASSERT_NO_THROW(pMap = GetCurrentMinimap2());
        EXPECT_NE(pMap, &gPlayer->mWorldQuests[1].mMinimap);
        EXPECT_EQ(pMap->numLocations, 2);
        EXPECT_EQ(pMap->locations[1].runType, 14);
        EXPECT_EQ(pMap->locations[1].level, 1);
        // A change to it does not carry over to the next call.
        MinimapVisitLocation(pMap, 1);
        // Spoils the count on purpose: the next pass expects two places again, which holds only if
        // the map is rebuilt on each call.
        pMap->numLocations = 9;
    }
    // Run type 3 has no quest either, but it repeats: it rolls its own rooms and asks for no map.
    pBoard->mRunType = 3;
    EXPECT_XASSERT(GetCurrentMinimap2(), "!gBoard->CurrentRunIsARepeater()");
}

// The reward depends on the step n, the heart containers owned and the knight types lacking. With
// step 5 and three hearts, a heart container is on offer; with six hearts it is not, and a
// complete team then leaves just candy.
TEST_F(MinimapTest, LeagueRewardsOfferMissingKidsFirstThenHeartsAndCandy)
{
    struct Case
    {
        const char* label;
        int n, hearts;
        std::set<int> missing, rewards;
    } cases[] = {
        {"early: a missing kid", 1, 3, {2, 5}, {GORB_DAGGER_KID, GORB_SHIELD_KID}},
        {"early with the team complete: candy", 1, 3, {}, {GORB_BAG_OF_CANDY}},
        {"step 2: a heart container", 2, 3, {1}, {GORB_HEART_CONTAINER}},
        {"later: hearts, the kid and candy", 5, 3, {1}, {GORB_HEART_CONTAINER, GORB_BAT_KID, GORB_BAG_OF_CANDY}},
        {"later with more hearts than the step: candy", 5, 6, {}, {GORB_BAG_OF_CANDY}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        gPlayer->mHeartContainers = c.hearts;
        TeamLacks(c.missing);
        // Collects what sixty seeds give. Comparing sets means each possible reward has to turn up
        // at least once and nothing else may.
        std::set<int> rewards;
        for (uint32_t seed = 1; seed <= 60; seed++)
        {
            RandomSeed(&gRandom, seed);
            rewards.insert(PickLeagueReward(c.n));
        }
        EXPECT_EQ(rewards, c.rewards);
    }
}

// Any fault of a stored map is found and named; the maps the game makes pass.
TEST_F(MinimapTest, StoredMapsAreCheckedBeforeUse)
{
    // Each entry breaks one field of a good map and names a part of the reason expected. Reversing
    // path 0 to {2, 0}, for example, leaves the town with a path that leads in but none that leads
    // out.
    struct Case
    {
        const char* label;
        std::function<void(Minimap2*)> spoil;
        const char* reason;         // a part of it
    } cases[] = {
        {"too many places", [](Minimap2* m) { m->numLocations = 33; }, "place count"},
        {"a negative place count", [](Minimap2* m) { m->numLocations = -1; }, "place count"},
        {"too many paths", [](Minimap2* m) { m->numConnections = 33; }, "path count"},
        {"a negative path count", [](Minimap2* m) { m->numConnections = -5; }, "path count"},
        {"a path past the places", [](Minimap2* m) { m->connections[1].b = m->numLocations; }, "path ends"},
        {"a path before the places", [](Minimap2* m) { m->connections[2].a = -1; }, "path ends"},
        {"no town", [](Minimap2* m) { m->locations[0].kind = MINIMAP_KIND_PATH; }, "not a town"},
        {"no path out of the town", [](Minimap2* m) { m->connections[0] = MinimapConnection{2, 0}; }, "out of the town"},
        {"an unknown kind", [](Minimap2* m) { m->locations[3].kind = 7; }, "kind"},
        {"a tent, whose run has no end room", [](Minimap2* m) { m->locations[3].kind = MINIMAP_KIND_TENT; }, "kind"},
        {"a second town", [](Minimap2* m) { m->locations[2].kind = MINIMAP_KIND_TOWN; }, "kind"},
        {"an unknown reveal state", [](Minimap2* m) { m->locations[0].revealState = 3; }, "reveal"},
        {"a position of no number", [](Minimap2* m) { m->locations[4].position.y = NAN; }, "position"},
        {"an endless icon offset", [](Minimap2* m) { m->locations[1].iconOffset.x = INFINITY; }, "position"},
        {"seven rooms", [](Minimap2* m) { m->locations[2].roomCount = 7; }, "room count"},
        {"negative rooms", [](Minimap2* m) { m->locations[0].roomCount = -1; }, "room count"},
        {"level 0", [](Minimap2* m) { m->locations[2].level = 0; }, "level"},
        {"level 12", [](Minimap2* m) { m->locations[1].level = 12; }, "level"},
        {"a run type without a layout", [](Minimap2* m) { m->locations[3].runType = 13; }, "run type"},
        {"a boss that is no monster", [](Minimap2* m) { m->locations[1].bossType = GO_STAR_WUBBET; }, "boss"},
        {"no boss", [](Minimap2* m) { m->locations[1].bossType = GO_NONE; }, "boss"},
        {"a reward past the item types", [](Minimap2* m) { m->locations[1].rewardType = MAX_GORB_TYPE + 1; }, "reward"},
        {"a negative reward", [](Minimap2* m) { m->locations[1].rewardType = -1; }, "reward"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A fresh map per case keeps the faults from adding up. Size 0 is used because it has at
        // least seven places, so the indexes up to 4 in the entries exist.
        Generate(11, 0);
        // The map must pass before it is spoiled, otherwise the reason found below might not come
        // from the entry's change.
        ASSERT_EQ(Minimap2Check(&mMap), nullptr);
        c.spoil(&mMap);
        const char* pReason = Minimap2Check(&mMap);
        // Has to stop the test on null, as building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(pReason, nullptr);
        EXPECT_NE(std::string(pReason).find(c.reason), std::string::npos) << pReason;
    }
}

// The exceptions to the rules: a map without places needs no town, and the town's level and run
// type are not checked, though its room count is. Level 11, which the single boss map has, still
// passes, while 12 is refused.
TEST_F(MinimapTest, MapsThatPassTheirCheck)
{
    Minimap2 map = {};
    EXPECT_EQ(Minimap2Check(&map), nullptr) << "an unused quest's empty map";
    Minimap2MakeSingleBossMap(&map, 10, GO_SCARECROW, GORB_GOLDEN_CHEST);
    map.locations[0].level = 0;
    map.locations[0].runType = 99;
    EXPECT_EQ(Minimap2Check(&map), nullptr) << "the scarecrow, and a town laid out by nothing";
    // Once the place is no longer a boss, a boss type of -7 is ignored; on a boss place a type
    // that is no monster is a fault.
    map.locations[1].kind = MINIMAP_KIND_MUSHROOM;
    map.locations[1].bossType = -7;
    EXPECT_EQ(Minimap2Check(&map), nullptr) << "a boss type read only on boss places";
}

} // namespace
