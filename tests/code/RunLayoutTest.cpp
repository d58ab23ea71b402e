/*
 * Checks how a run's rooms are laid out, from the run type table and scaling up to whole layouts.
 * A map location goes through RunLayoutFromLocation, a repeating run through RollRepeatRooms, and
 * RollMoreRooms picks one way or the other by run type. All of them fill the board's one
 * RunLayout, so a reference taken from it shows whatever was laid out last, and a test must read
 * one result before asking for the next. Player level, rooms already entered and random seed are
 * inputs, set before the call.
 */
#include "code/Board.h"
#include "code/BoardSpawn.h"
#include "code/Encounters.h"
#include "code/GameSettings.h"
#include "code/Minimap.h"
#include "code/RunLayout.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

class RunLayoutTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mpBoard = MakeBoard();
        mpPlayer->mLevel = 3;
        // Seeded last, so random draws made during the set-up do not shift those of the test.
        RandomSeed(&gRandom, 7);
    }

    // A place of a quest map ending in a choice room.
    static MinimapLocation Place(int runType, int rooms, int level, int kind = MINIMAP_KIND_PATH)
    {
        MinimapLocation location = {};
        location.runType = runType;
        location.roomCount = rooms;
        location.level = level;
        location.kind = kind;
        return location;
    }

    // Returns the board's own layout; the next call overwrites it, and references from earlier
    // calls change with it.
    RunLayout& LayOut(const MinimapLocation& location)
    {
        // AddRoom appends at numRooms, so the count goes back to 0 for the place's first room to
        // land in rooms[0].
        mpBoard->mRunLayout.numRooms = 0;
        RunLayoutFromLocation(&location, &mpBoard->mRunLayout);
        return mpBoard->mRunLayout;
    }

    // Counts filled slots whatever stands in them, so a barrel counts too.
    static int CountMonsters(const RoomLayout& room)
    {
        int count = 0;
        for (const EncounterSlot& slot : room.formation.slots)
            count += slot.type != GO_NONE ? 1 : 0;
        return count;
    }

    Board* mpBoard = nullptr;
};

TEST_F(RunLayoutTest, TheRunTableHoldsSeventeenRowsAndRefusesOtherRunTypes)
{
    struct Row
    {
        int runType, rooms, background;
    };
    const Row rows[] = {{4, 0, 2},  {5, 0, 16},  {7, 0, 16},  {6, 0, 16},  {1, 0, 2},  {12, 0, 17},
                        {3, 0, 2},  {9, 0, 2},   {10, 5, 16}, {11, 3, 2},  {18, 0, 8}, {14, 0, 2},
                        {15, 0, 16}, {19, 5, 6}, {20, 5, 14}, {21, 1, 6},  {16, 1, 11}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.runType);
        const EndlessDef* pDef = GetEndlessDef(row.runType);
        ASSERT_NE(pDef, nullptr);
        EXPECT_EQ(pDef->numRooms, row.rooms);
        EXPECT_EQ(pDef->background, row.background);
    }
    // FindEndlessDef answers null quietly where GetEndlessDef asserts, so code unsure of a run
    // type has to use the first.
    for (int runType : {0, 8, 13, 17, 22})
    {
        EXPECT_EQ(FindEndlessDef(runType), nullptr) << runType;
        EXPECT_XASSERT(GetEndlessDef(runType), "GetEndlessDef");
    }
}

// A place without an entrance starts counting its encounter rooms at 1, one with an entrance at 2;
// either way the league list's sixth formation (the boss's) falls on room number 6.
TEST_F(RunLayoutTest, EntranceRoomsFollowTheRunTypesBackground)
{
    struct Case
    {
        const char* label;
        int runType;
        int rooms;
        bool entrance;
        int entranceBackground;
    };
    // Both groups reach index 5 by different counts: six rooms from index 0, or an entrance and
    // then five rooms from index 1.
    const Case cases[] = {
        {"woods (16)", 15, 6, false, 0}, {"fields (2)", 14, 6, false, 0}, {"castle (14)", 20, 6, false, 0},
        {"cave (11)", 16, 6, false, 0},  {"hills (6)", 19, 5, true, 5},   {"town (8)", 18, 5, true, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const RunLayout& layout = LayOut(Place(c.runType, c.rooms, 4));
        int first = c.entrance ? 1 : 0;
        // Type 19 with 5 rooms gives 1 + 5 + 1 = 7, the last being the end room. An ASSERT, as the
        // indexes below rely on the count.
        ASSERT_EQ(layout.numRooms, first + c.rooms + 1);
        if (c.entrance)
        {
            EXPECT_EQ(layout.rooms[0].kind, ROOM_KIND_ENTRANCE);
            EXPECT_EQ(layout.rooms[0].content, ROOM_CONTENT_ENTRANCE);
            EXPECT_EQ(layout.rooms[0].background, c.entranceBackground);
            EXPECT_EQ(CountMonsters(layout.rooms[0]), 0);
            EXPECT_EQ(layout.rooms[0].monsterScaling, 0.0f);
        }
        for (int i = first; i < first + c.rooms; i++)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(layout.rooms[i].kind, ROOM_KIND_ENCOUNTER);
            EXPECT_EQ(layout.rooms[i].level, 4);
            bool bossFormation = layout.rooms[i].formation.slots[0].monsterType == MONSTER_TYPE_BOSS;
            EXPECT_EQ(bossFormation, i == 5) << "room number " << i + 1;
            EXPECT_GT(CountMonsters(layout.rooms[i]), 0);
        }
        EXPECT_EQ(layout.rooms[layout.numRooms - 1].kind, ROOM_KIND_CHOICE);
    }
}

// The third, sixth and ninth rooms, at index 2, 5 and 8, are hard and open with an elite; the end
// room at index 9 is outside the loop.
TEST_F(RunLayoutTest, EveryThirdRoomOfAPlaceIsHard)
{
    mpBoard->mRoomsEnteredThisRun = 30;
    const RunLayout& layout = LayOut(Place(1, 9, 6));
    ASSERT_EQ(layout.numRooms, 10);
    for (int i = 0; i < 9; i++)
    {
        SCOPED_TRACE(i);
        bool hard = i == 2 || i == 5 || i == 8;
        EXPECT_EQ(layout.rooms[i].content, hard ? ROOM_CONTENT_HARD : ROOM_CONTENT_NONE);
        EXPECT_EQ(layout.rooms[i].formation.slots[0].monsterType, hard ? MONSTER_TYPE_ELITE : MONSTER_TYPE_NORMAL);
        EXPECT_EQ(layout.rooms[i].background, 2);
    }
}

TEST_F(RunLayoutTest, ThePlacesKindPicksTheEndRoom)
{
    MinimapLocation boss = Place(15, 2, 5, MINIMAP_KIND_BOSS);
    boss.bossType = GO_OGRE;
    boss.rewardType = GORB_BAG_OF_CANDY;
    // None of these run types has an entrance, so the end room's index is the room count. The
    // reference points into the shared layout: the boss checks must be done before the loops lay
    // out other places.
    const RoomLayout& bossRoom = LayOut(boss).rooms[2];
    EXPECT_EQ(bossRoom.kind, ROOM_KIND_BOSS);
    EXPECT_EQ(bossRoom.content, ROOM_CONTENT_BOSS);
    EXPECT_EQ(bossRoom.parameter, GO_OGRE);
    EXPECT_EQ(bossRoom.rewardKind, 2);
    EXPECT_EQ(bossRoom.rewardItem.mGorbType, GORB_BAG_OF_CANDY);
    EXPECT_EQ(bossRoom.background, 16);
    EXPECT_EQ(bossRoom.level, 5);
    EXPECT_FLOAT_EQ(bossRoom.monsterScaling, CalcBossMonsterScaling(5));

    for (int kind : {MINIMAP_KIND_PATH, MINIMAP_KIND_PATH_CHOICE})
    {
        const RoomLayout& choice = LayOut(Place(14, 1, 5, kind)).rooms[1];
        EXPECT_EQ(choice.kind, ROOM_KIND_CHOICE) << kind;
        EXPECT_EQ(choice.background, 3) << kind;
        EXPECT_EQ(CountMonsters(choice), 0) << kind;
    }
    for (int kind : {MINIMAP_KIND_MUSHROOM, MINIMAP_KIND_CHEST, MINIMAP_KIND_HEALING_WELL, MINIMAP_KIND_PEDESTALS})
    {
        const RoomLayout& end = LayOut(Place(20, 1, 5, kind)).rooms[1];
        EXPECT_EQ(end.kind, ROOM_KIND_END) << kind;
        // Content takes the map kind's own number, so both enumerations must keep equal values for
        // these four kinds.
        EXPECT_EQ(end.content, kind) << kind;
        EXPECT_EQ(end.background, 15) << kind;
    }
}

// Halfway from the player's level to the place's, truncating toward zero.
TEST_F(RunLayoutTest, ThePlacesItemLevelLiesHalfwayFromThePlayers)
{
    struct Case
    {
        int player, place, itemLevel;
    };
    // Player 3 and place 8 give 3 + 5 / 2 = 5. Player 10 and place 3 give 10 + (-7 / 2) = 10 - 3 =
    // 7, where halving the sum 13 would give 6.
    for (Case c : {Case{3, 8, 5}, Case{10, 3, 7}, Case{4, 4, 4}, Case{1, 2, 1}})
    {
        mpPlayer->mLevel = c.player;
        EXPECT_EQ(LayOut(Place(15, 2, c.place)).zoneGorb.mItemLevel, c.itemLevel) << c.player << " " << c.place;
    }
}

TEST_F(RunLayoutTest, BackgroundsOfEntranceEndAndChoiceRooms)
{
    struct Case
    {
        int runType, entrance, end, choice, choiceOfFive;
    };
    // The last two columns are the answers to a second argument of 4 and 5; only run types 14, 18
    // and 15 tell them apart.
    const Case cases[] = {{14, 1, 2, 3, 4},   {19, 5, 6, 3, 3},   {18, 8, 8, 9, 10},
                          {15, 8, 16, 3, 4},  {16, 12, 13, 3, 3}, {20, 14, 15, 3, 3}, {12, 17, 17, 3, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.runType);
        EXPECT_EQ(CalcEntranceBackground(c.runType), c.entrance);
        EXPECT_EQ(CalcEndBackground(c.runType), c.end);
        EXPECT_EQ(CalcChoiceBackground(c.runType, 4), c.choice);
        EXPECT_EQ(CalcChoiceBackground(c.runType, 5), c.choiceOfFive);
    }
    // Run type 2 has no row of its own.
    EXPECT_EQ(CalcEntranceBackground(2), 7);
    EXPECT_EQ(CalcEndBackground(2), 2);
    EXPECT_EQ(RunGetRoomBackground(1), 2);
    EXPECT_EQ(RunGetRoomBackground(2), 2);
    EXPECT_EQ(RunGetRoomBackground(19), 6);
}

// A stored map may end a place of any run type in a choice room; those without a choice picture
// take the fields' with one message instead of stopping the game.
TEST_F(RunLayoutTest, AChoiceRoomWithoutItsOwnPictureTakesTheFields)
{
    for (int runType : {19, 16, 20, 12})
    {
        // One capture for each run type, so messages are not counted together.
        DebugOutputCapture output;
        const RunLayout& layout = LayOut(Place(runType, 0, 3));
        EXPECT_EQ(layout.rooms[layout.numRooms - 1].background, 3) << runType;
        EXPECT_NE(output.Text().find("has no choice room picture"), std::string::npos) << runType;
        // Equal first and last positions mean one match; no match at all would pass too, but the
        // check above rules that out.
        EXPECT_EQ(output.Text().find("picture"), output.Text().rfind("picture")) << "one message";
    }
}

// The values fit P = 3 * 1.2^level, with P's whole part as budget and P divided by it as scaling,
// which restores what rounding down lost. Level 2 gives P = 4.32, budget 4 and scaling 1.08. Level
// 0 stands apart, with 1 for both.
TEST_F(RunLayoutTest, MonsterScalingGrowsByAFifthAPerLevelAndWraps)
{
    struct Case
    {
        int level;
        float scaling;
        int budget;
    };
    const Case cases[] = {{0, 1.0f, 1}, {1, 1.2f, 3}, {2, 4.32f / 4.0f, 4}, {10, 18.575208f / 18.0f, 18}};
    for (const Case& c : cases)
    {
        int budget = 0;
        EXPECT_NEAR(CalcRoomMonsterScaling(c.level, &budget), c.scaling, 1e-5f) << c.level;
        EXPECT_EQ(budget, c.budget) << c.level;
    }
    // Level 14: P = 38.52 lies above 36, so the budget wraps to 14 and the scaling rises.
    int budget = 0;
    // About 2.75, against 1.03 at level 10: past the wrap a smaller budget is made up for by
    // scaling.
    EXPECT_NEAR(CalcRoomMonsterScaling(14, &budget), 38.52f / 14.0f, 1e-3f);
    EXPECT_EQ(budget, 14);
    for (int level = 1; level <= 40; level++)
    {
        CalcRoomMonsterScaling(level, &budget);
        EXPECT_TRUE(budget >= 3 && budget <= 36) << level;
        // The budget pointer may be null when only the scaling is wanted.
        EXPECT_GE(CalcRoomMonsterScaling(level, nullptr), 1.0f) << level;
    }
    // Boss scaling starts one level later: level 1 gives 1.0 and level 3 gives 1.2 * 1.2 = 1.44.
    // Level 0 is held at 1.0.
    EXPECT_EQ(CalcBossMonsterScaling(0), 1.0f);
    EXPECT_FLOAT_EQ(CalcBossMonsterScaling(1), 1.0f);
    EXPECT_FLOAT_EQ(CalcBossMonsterScaling(3), 1.44f);
}

// A room's key is its index plus the rooms already entered; keys 1 to 3 give one to three
// skeletons.
TEST_F(RunLayoutTest, TheTutorialTakesItsRoomsByKey)
{
    RollRepeatRooms(10, &mpBoard->mRunLayout);
    const RunLayout& layout = mpBoard->mRunLayout;
    ASSERT_EQ(layout.numRooms, 5);
    EXPECT_EQ(layout.rooms[0].formation.slots[0].type, GO_BARREL);
    EXPECT_EQ(layout.rooms[0].content, ROOM_CONTENT_TUTORIAL_START);
    EXPECT_EQ(layout.rooms[0].monsterScaling, 1.0f);
    for (int key = 1; key <= 3; key++)
    {
        const RoomLayout& room = layout.rooms[key];
        EXPECT_EQ(CountMonsters(room), key);
        for (int slot = 0; slot < key; slot++)
            EXPECT_EQ(room.formation.slots[slot].type, GO_SKELETON);
        EXPECT_EQ(room.background, 16);
        EXPECT_EQ(room.level, 1);
    }
    const RoomLayout& boss = layout.rooms[4];
    EXPECT_EQ(boss.kind, ROOM_KIND_BOSS);
    EXPECT_EQ(boss.parameter, GO_SKELETON_SHIELD);
    EXPECT_EQ(boss.rewardKind, 2);
    EXPECT_EQ(boss.rewardItem.mGorbType, GORB_SHIELD_KID);
    EXPECT_EQ(boss.monsterScaling, 1.0f);
    EXPECT_EQ(boss.background, 16);
    EXPECT_EQ(layout.zoneGorb.mItemLevel, 1);

    // Rooms already entered move the keys on; past the last key any of the three is taken.
    mpBoard->mRoomsEnteredThisRun = 1;
    // Index 1 now asks for key 2 and index 2 for key 3. Index 3 asks for key 4, beyond the
    // skeleton rooms, so only a range can be checked.
    RollRepeatRooms(10, &mpBoard->mRunLayout);
    EXPECT_EQ(CountMonsters(layout.rooms[1]), 2);
    EXPECT_EQ(CountMonsters(layout.rooms[2]), 3);
    int last = CountMonsters(layout.rooms[3]);
    EXPECT_TRUE(last >= 1 && last <= 3) << last;
}

// Without a place, the level comes from progress: entered + 1 for rooms and items alike. Seven
// rooms entered give item level 8, where the halfway rule with player level 3 would give 5.
TEST_F(RunLayoutTest, RepeatingRunsRollTheirNextRooms)
{
    struct Case
    {
        const char* label;
        int runType;
        int entered;
        int rooms;
    };
    const Case cases[] = {{"endless league", 3, 0, 1}, {"endless league later", 3, 7, 1}, {"fixed", 2, 3, 1},
                          {"punching bag", 4, 2, 1},    {"generated", 1, 4, 5},          {"empty", 12, 0, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mRoomsEnteredThisRun = c.entered;
        // A stale index; the 0 expected below shows that the roll goes back to the first room.
        mpBoard->mRoomLayoutIndex = 3;
        RollRepeatRooms(c.runType, &mpBoard->mRunLayout);
        const RunLayout& layout = mpBoard->mRunLayout;
        ASSERT_EQ(layout.numRooms, c.rooms);
        EXPECT_EQ(mpBoard->mRoomLayoutIndex, 0);
        EXPECT_EQ(layout.zoneGorb.mItemLevel, c.entered + 1);
        for (int i = 0; i < c.rooms; i++)
            EXPECT_EQ(layout.rooms[i].level, c.entered + 1);
    }
    // The fifth room of a generated run is its hard one.
    mpBoard->mRoomsEnteredThisRun = 30;
    // Rolled, run type 1 has its hard room at index 4; laid out from a place it has them at 2, 5
    // and 8.
    RollRepeatRooms(1, &mpBoard->mRunLayout);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(mpBoard->mRunLayout.rooms[i].content, i == 4 ? ROOM_CONTENT_HARD : ROOM_CONTENT_NONE) << i;
    // Run type 12 walks home through rooms without monsters or content.
    RollRepeatRooms(12, &mpBoard->mRunLayout);
    for (int i = 0; i < 5; i++)
    {
        EXPECT_EQ(CountMonsters(mpBoard->mRunLayout.rooms[i]), 0) << i;
        EXPECT_EQ(mpBoard->mRunLayout.rooms[i].content, ROOM_CONTENT_NONE) << i;
        EXPECT_EQ(mpBoard->mRunLayout.rooms[i].background, 17) << i;
    }
}

TEST_F(RunLayoutTest, FixedRunsTakeTheirHandMadeRooms)
{
    GameSettings settings = {};
    GameSettings* pPrevious = gGameSettings;
    // The global points at a local until the last line, so this test uses EXPECT checks only: a
    // failing ASSERT would return at once and leave the pointer to a dead object.
    gGameSettings = &settings;
    struct Case
    {
        const char* label;
        int runType;
        int testIndex;
        int background;
        int slot0;
        int content;
        int kind;
    };
    // A hand-made room's own background wins over its run type's row: the bat guy's room has 2
    // where the row says 16, and test index 31 has 14 where the row says 16. Indexes 99 and -4 are
    // clamped to the list's last and first rooms.
    const Case cases[] = {
        {"punching bag", 4, 0, 2, GO_PUNCHING_BAG, ROOM_CONTENT_NONE, ROOM_KIND_ENCOUNTER},
        {"bat guy", 5, 0, 2, GO_BAT_GUY, ROOM_CONTENT_BAT_GUY_CHEST, ROOM_KIND_BOSS},
        {"chest", 6, 0, 16, GO_NONE, ROOM_CONTENT_CHEST_2, ROOM_KIND_ENCOUNTER},
        {"fixed room keeps its own background", 2, 0, 2, GO_NONE, ROOM_CONTENT_FIXED, ROOM_KIND_ENCOUNTER},
        {"test list", 7, 2, 16, GO_OGRE, ROOM_CONTENT_NONE, ROOM_KIND_ENCOUNTER},
        {"test boss", 7, 23, 16, GO_NONE, ROOM_CONTENT_BOSS, ROOM_KIND_ENCOUNTER},
        {"test pedestal", 7, 29, 16, GO_NONE, ROOM_CONTENT_TWO_PEDESTALS, ROOM_KIND_PEDESTAL},
        {"test castle", 7, 31, 14, GO_SKELETON, ROOM_CONTENT_NONE, ROOM_KIND_ENCOUNTER},
        {"test index held to the list", 7, 99, 14, GO_SKELETON, ROOM_CONTENT_NONE, ROOM_KIND_ENCOUNTER},
        {"negative test index", 7, -4, 16, GO_BAT_GUY, ROOM_CONTENT_NONE, ROOM_KIND_ENCOUNTER},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        settings.mTestEncounterIndex = c.testIndex;
        mpBoard->mRunLayout.numRooms = 0;
        const RoomLayout& room = *AddRoom(c.runType, 2, false, &mpBoard->mRunLayout);
        EXPECT_EQ(room.background, c.background);
        EXPECT_EQ(room.formation.slots[0].type, c.slot0);
        EXPECT_EQ(room.formation.slots[0].monsterType, c.slot0 != GO_NONE ? MONSTER_TYPE_NORMAL : 0);
        EXPECT_EQ(room.content, c.content);
        EXPECT_EQ(room.kind, c.kind);
    }
    settings.mTestEncounterIndex = 23;
    // The loop leaves one room behind, so this one is appended as rooms[1], where the name is
    // read.
    EXPECT_EQ(AddRoom(7, 2, false, &mpBoard->mRunLayout)->parameter, GO_OGRE);
    EXPECT_STREQ(mpBoard->mRunLayout.rooms[1].name, "Boss Orge");
    const RoomLayout& batGuy = *AddRoom(5, 2, false, &mpBoard->mRunLayout);
    EXPECT_EQ(batGuy.rewardKind, 2);
    EXPECT_EQ(batGuy.rewardItem.mGorbType, GORB_SHIELD_KID);
    gGameSettings = pPrevious;
}

// The starter map's place (level 1) and an endless league run far along (its level grows with
// every room) lie outside the league's levels 2..11: they take the nearest list.
TEST_F(RunLayoutTest, LeagueRoomsOutsideTheLeaguesLevelsTakeTheNearestList)
{
    AssertCapture noAssertions;
    const RunLayout& starter = LayOut(Place(14, 6, 1));
    EXPECT_EQ(starter.numRooms, 7);
    EXPECT_EQ(starter.rooms[5].formation.slots[0].type, GetLeagueBossType(LEAGUE_LEVEL_FIRST));
    mpBoard->mRunType = 3;
    // Room level is entered + 1, so these stand for levels 1, 11, 12 and 41: below the league, its
    // last level and two beyond.
    for (int entered : {0, 10, 11, 40})
    {
        mpBoard->mRoomsEnteredThisRun = entered;
        RollRepeatRooms(3, &mpBoard->mRunLayout);
        EXPECT_GT(CountMonsters(mpBoard->mRunLayout.rooms[0]), 0) << entered;
    }
    // More encounter rooms than the list holds formations take its last.
    const RunLayout& longPlace = LayOut(Place(19, 7, 5));
    // With the entrance at index 0 this is the seventh encounter room, two past the boss
    // formation's index 5.
    EXPECT_EQ(longPlace.rooms[7].formation.slots[0].monsterType, MONSTER_TYPE_BOSS);
}

// What the player meets in the league: each level starts its league run as the pick-league screen
// and the hub do, and the run is laid out from that map's boss place. The skeleton king leads the
// second level, the swalligator the fourth, turtles stand in the rooms of both, and the scarecrow
// (whose sleeping wizard summons the leaf monsters) leads the last.
TEST_F(RunLayoutTest, TheLeaguesRunsLeadToTheBossesAndTheOddMonsters)
{
    AssertCapture noAssertions;
    // Levels 2 to 11 make ten. The arrays below have one entry more, so the level itself is the
    // index and entry 0 stays empty.
    constexpr int LEAGUE_PLAYER_LEVELS = LEAGUE_LEVEL_LAST - LEAGUE_LEVEL_FIRST + 1;
    // Room monsters are rolled, so a single seed may miss one that belongs to the level; the sets
    // gather all eight.
    constexpr int SEEDS = 8;
    std::set<int> bosses[LEAGUE_PLAYER_LEVELS + 1];
    std::set<int> roomMonsters[LEAGUE_PLAYER_LEVELS + 1];
    for (int level = 1; level <= LEAGUE_PLAYER_LEVELS; level++)
    {
        for (int seed = 1; seed <= SEEDS; seed++)
        {
            mpPlayer->mLevel = level;
            RandomSeed(&gRandom, (uint32_t)seed);
            StartLeagueQuestAdventure();
            const Minimap2& map = mpPlayer->mWorldQuests[0].mMinimap;
            RunLayout& layout = mpBoard->mRunLayout;
            layout.numRooms = 0;
            RunLayoutGenerate(&map, MinimapGetEntranceLocationIndex(&map), &layout);
            for (int i = 0; i < layout.numRooms; i++)
            {
                const RoomLayout& room = layout.rooms[i];
                if (room.content == ROOM_CONTENT_BOSS)
                    bosses[level].insert(room.parameter);
                for (const EncounterSlot& slot : room.formation.slots)
                    roomMonsters[level].insert(slot.type);
            }
        }
    }
    const struct
    {
        const char* label;
        int level;
        int type;
        bool boss;
    } cases[] = {
        {"the skeleton king's room", 2, GO_SKELETON_KING, true},
        {"the swalligator's room", 4, GO_SWALLIGATOR, true},
        {"the scarecrow's room", LEAGUE_PLAYER_LEVELS, GO_SCARECROW, true},
        {"turtles among the second level's monsters", 2, GO_TURTLE, false},
        {"turtles among the fourth level's monsters", 4, GO_TURTLE, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::set<int>& met = c.boss ? bosses[c.level] : roomMonsters[c.level];
        // A set holds a type once, so 1 means some seed brought it; for a boss the size check adds
        // that no seed brought another.
        EXPECT_EQ(met.count(c.type), 1u);
        if (c.boss)
        {
            EXPECT_EQ(met.size(), 1u) << "one boss per level";
        }
    }
}

// RollMoreRooms finds its map through mLastRunQuestIndex, so that index and the slot filled here
// must agree.
class RollMoreRoomsTest : public RunLayoutTest
{
protected:
    void SetUp() override
    {
        RunLayoutTest::SetUp();
        WorldQuest& quest = mpPlayer->mWorldQuests[2];
        quest.questState = QS_OPEN;
        Minimap2MakeLeagueMap(&quest.mMinimap, 4);
        mpPlayer->mLastRunQuestIndex = 2;
    }
};

// The 9 rooms left over must be replaced, not added to. Run type 15 has no entrance room, so
// roomCount is the index of the end room.
TEST_F(RollMoreRoomsTest, ALocationIsLaidOutAfresh)
{
    mpBoard->mRunType = 15;
    mpBoard->mMapLocationIndex = 1;
    mpBoard->mRunLayout.numRooms = 9;
    RollMoreRooms(&mpBoard->mRunLayout);
    const MinimapLocation& place = mpPlayer->mWorldQuests[2].mMinimap.locations[1];
    EXPECT_EQ(mpBoard->mRunLayout.numRooms, place.roomCount + 1);
    EXPECT_EQ(mpBoard->mRunLayout.rooms[place.roomCount].parameter, place.bossType);
}

// A run started by its type (the world map, the cheat dialog) has no location: it takes the
// quest's entrance, which becomes its location.
TEST_F(RollMoreRoomsTest, ARunStartedWithoutALocationTakesTheEntrance)
{
    AssertCapture noAssertions;
    mpBoard->mRunType = 20;
    mpBoard->mMapLocationIndex = 0;
    RollMoreRooms(&mpBoard->mRunLayout);
    EXPECT_EQ(mpBoard->mMapLocationIndex, 1);
    EXPECT_EQ(mpBoard->mRunLayout.numRooms, mpPlayer->mWorldQuests[2].mMinimap.locations[1].roomCount + 1);
}

// The open quest's map is at hand, yet these run types leave it alone and the location stays 0.
TEST_F(RollMoreRoomsTest, RepeatingRunsRollRoomsOfTheirOwn)
{
    for (int runType : {1, 3, 5, 10, 12})
    {
        mpBoard->mRunType = runType;
        mpBoard->mMapLocationIndex = 0;
        RollMoreRooms(&mpBoard->mRunLayout);
        EXPECT_EQ(mpBoard->mMapLocationIndex, 0) << runType;
        EXPECT_EQ(mpBoard->mRunLayout.numRooms, runType == 3 || runType == 5 ? 1 : 5) << runType;
    }
}

// AllocRoom checks the count before taking a room, so setting it to the limit is enough.
TEST_F(RunLayoutTest, MoreThanTenRoomsIsAnError)
{
    mpBoard->mRunLayout.numRooms = MAX_ROOMS_PER_LAYOUT;
    EXPECT_XASSERT(AllocRoom(&mpBoard->mRunLayout), "runLayout.numRooms < MAX_ROOMS_PER_LAYOUT");
}

} // namespace
