/*
 * Rooms are created, chained and filled here on a real Board, while the doubles answer where
 * places are and record what the spawn code asked for. Tests write a RoomLayout into the Board's
 * run layout, let RoomInstanceCreate or RoomLayoutMoveToNextRoom make an instance of it, and let
 * RoomSpawnFromLayout add the objects. The results are read back through the Board's object
 * iterator and turned into grid places or room-screen points. The tests share gBoard, gRandom and
 * the table of double answers, so each sets its seed, objects and answers before it spawns. The
 * last test writes a whole seeded adventure as text and compares it with a stored file.
 */
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/BoardSpawn.h"
#include "code/Minimap.h"
#include "code/RoomInstance.h"
#include "code/RunLayout.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Spawning with the objects' double, whose combat places follow the Board's grid: a slot's place
// is its room's cell (x from the slot's column, z from its row), and an object stands on the place
// nearest its position.
class RoomInstanceTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mpBoard = MakeBoard();
        mpBoard->mDepthFactor = 0.5f;
        mpPlayer->mLevel = 3;
        // The fixed seed makes random picks repeat from run to run; tests that depend on
        // particular rolls seed again themselves.
        RandomSeed(&gRandom, 11);
        AnswerGridPlaces();
    }

    // The answers read gBoard when they are called, not when they are installed, so they follow
    // rooms created later. They have to be installed again after a DoubleReset.
    static void AnswerGridPlaces()
    {
        // Slots fill a column of three before moving on in x. In a room at x 0, slot 5 gives x = 2
        // + 5 / 3 = 3 and z = 4 + 5 % 3 = 6, the place (3, 0, 6) that the tests expect.
        DoubleAnswerWith<CombatPlace, uint32_t, int>("CombatPlaceFromZoneSlotXZ", [](uint32_t roomId, int slot) {
            Vec3I room = gBoard->GetRoomInstance(roomId)->mPosition;
            return CombatPlaceMake(room.x * ROOM_PLACE_DIMS.x + 2 + slot / 3, 0, 4 + slot % 3);
        });
        // Unlike the slot answer, this one passes y through, so objects can be placed above or
        // below the ground. The 2 and 4 added to x and z are the same as for slots, so both
        // answers share one grid.
        DoubleAnswerWith<CombatPlace, uint32_t, int, int, int>(
            "RoomGetPlace", [](uint32_t roomId, int x, int y, int z) {
                Vec3I room = gBoard->GetRoomInstance(roomId)->mPosition;
                return CombatPlaceMake(room.x * ROOM_PLACE_DIMS.x + 2 + x, y, 4 + z);
            });
        DoubleAnswerWith<CombatPlace, const GameObject*>("GameObjectGetCombatPlace", [](const GameObject* pObject) {
            return WorldToCombatPlace(pObject->mPosition);
        });
    }

    // A one-room layout of a combat room and its spawned instance, made the current room.
    uint32_t SpawnRoom(const RoomLayout& room)
    {
        // The layout must be in place before the instance is created from index 0. Nothing here
        // clears the Board, so a test that counts objects over several spawns calls
        // ClearAllObjects first.
        mpBoard->mRunLayout.numRooms = 1;
        mpBoard->mRunLayout.rooms[0] = room;
        uint32_t id = RoomInstanceCreate(ROOMINSTANCEID_NONE, 0);
        mpBoard->mCurrentRoomID = id;
        RoomSpawnFromLayout(id);
        return id;
    }

    static RoomLayout Room(int content, int parameter = 0, int background = 14)
    {
        // Zeroing the layout leaves the formation slots empty, so a test gets only the monsters it
        // writes into them.
        RoomLayout room = {};
        room.kind = ROOM_KIND_END;
        room.background = background;
        room.content = content;
        room.parameter = parameter;
        // The scaling of 1.5 and the level of 6 differ from the player's level 3 in SetUp, so a
        // monster that carries them must have taken them from the layout.
        room.monsterScaling = 1.5f;
        room.level = 6;
        return room;
    }

    std::vector<GameObject*> Objects(int type = GO_NONE)
    {
        // GO_NONE works as a wildcard and returns objects of all types. The order is the Board's
        // iteration order, so tests that can't rely on it sort the result or pick by index field.
        std::vector<GameObject*> objects;
        GameObject* pObject = nullptr;
        while (mpBoard->IterateNextObject(&pObject))
        {
            if (type == GO_NONE || pObject->mObjectType == type)
                objects.push_back(pObject);
        }
        return objects;
    }

    // The room-screen point an object was added at.
    Vec2 RoomPoint(const GameObject* pObject)
    {
        // Undoes the placing of an object: the room's origin is taken off, then depth is turned
        // back into screen height. With a depth factor of 0.5, points at y 490 and y 320 lie 170 /
        // 0.5 = 340 apart in z. The object's own height is left out of the result.
        Vec3 roomPos = pObject->mPosition - mpBoard->GetRoomWorldOrigin(pObject->mRoomInstanceId);
        float groundY = CombatCoordToWorld(Vec3{0.0f, 0.0f, 0.0f}).y;
        return Vec2{roomPos.x, groundY - roomPos.z * mpBoard->mDepthFactor};
    }

    static std::string Place(const GameObject* pObject)
    {
        // Going through the grid rounds the position to a cell, so tests can compare exact text
        // instead of floats.
        Vec3I c = WorldToCombatPlace(pObject->mPosition).mCoord;
        char text[64];
        snprintf(text, sizeof(text), "(%d, %d, %d)", c.x, c.y, c.z);
        return text;
    }

    Board* mpBoard = nullptr;
};

TEST_F(RoomInstanceTest, RoomsChainOneFurtherInXAndRerollPastTheEnd)
{
    mpBoard->mRunType = 3;
    // Holds the ids in the order they were created, for the link checks and the second walk.
    std::vector<uint32_t> rooms;
    for (int step = 0; step < 4; step++)
    {
        // The index is moved on by the caller, not by RoomLayoutMoveToNextRoom. With one room in
        // the layout, index 1 is already past the end, which is why a fresh layout with index 0 is
        // expected after each step.
        if (step > 0)
            mpBoard->mRoomLayoutIndex++;
        // Clearing the queue first means that the check below can only pass if this very call
        // queued the new room.
        mpBoard->mQueuedRoomInstanceIDToSpawn = ROOMINSTANCEID_NONE;
        uint32_t before = mpBoard->mCurrentRoomID;
        RoomLayoutMoveToNextRoom();
        EXPECT_EQ(mpBoard->mRoomLayoutIndex, 0) << step;
        EXPECT_EQ(mpBoard->mRunLayout.numRooms, 1) << step;
        EXPECT_EQ(mpBoard->mPreviousRoomID, before) << step;
        EXPECT_EQ(mpBoard->mQueuedRoomInstanceIDToSpawn, mpBoard->mCurrentRoomID) << step;
        const RoomInstance* pRoom = mpBoard->GetRoomInstance(mpBoard->mCurrentRoomID);
        // The position counts steps along the chain while the layout index stays 0, so rooms from
        // separate layouts don't overlap in the world.
        EXPECT_EQ(pRoom->mPosition, (Vec3I{step, 0, 0}));
        EXPECT_EQ(pRoom->mRoomLayoutIndex, 0);
        EXPECT_EQ(pRoom->mDropRoomIndex, 0);
        EXPECT_EQ(pRoom->mKind, ROOM_KIND_ENCOUNTER);
        EXPECT_EQ(pRoom->mBackground, 2);
        // The first room has no predecessor to check. From the second on, the room before must
        // link forward to the new one.
        if (!rooms.empty())
        {
            EXPECT_EQ(mpBoard->GetRoomInstance(rooms.back())->mNextRoomInstanceID, mpBoard->mCurrentRoomID);
        }
        rooms.push_back(mpBoard->mCurrentRoomID);
    }

    // Walking the chain again reuses its rooms and queues nothing.
    mpBoard->mCurrentRoomID = rooms[1];
    mpBoard->mQueuedRoomInstanceIDToSpawn = ROOMINSTANCEID_NONE;
    RoomLayoutMoveToNextRoom();
    EXPECT_EQ(mpBoard->mCurrentRoomID, rooms[2]);
    EXPECT_EQ(mpBoard->mPreviousRoomID, rooms[1]);
    EXPECT_EQ(mpBoard->mQueuedRoomInstanceIDToSpawn, ROOMINSTANCEID_NONE);
    // Four rooms were made in the loop, so a fifth here would mean that the second walk created
    // one instead of following the link.
    EXPECT_EQ(mpBoard->mRoomInstances.mUsedCount, 4);
}

TEST_F(RoomInstanceTest, ChainMistakesAreErrors)
{
    // Three rooms keep indices 1 and 2 inside the layout, so the first two assertions can only
    // come from the chain rules and not from the range check.
    mpBoard->mRunLayout.numRooms = 3;
    EXPECT_XASSERT(RoomInstanceCreate(ROOMINSTANCEID_NONE, 1), "aRoomLayoutIndex == 0 || aPrevRoomInstanceID");
    uint32_t first = RoomInstanceCreate(ROOMINSTANCEID_NONE, 0);
    // This call gives the first room its successor, which is what makes the next attempt to extend
    // it an error.
    RoomInstanceCreate(first, 1);
    EXPECT_XASSERT(RoomInstanceCreate(first, 2), "mNextRoomInstanceID == ROOMINSTANCEID_NONE");
    // Shrinking the layout to one room and pointing the instance at index 1 breaks the range rule,
    // since 1 < 1 is false.
    mpBoard->mRunLayout.numRooms = 1;
    mpBoard->GetRoomInstance(first)->mRoomLayoutIndex = 1;
    EXPECT_XASSERT(RoomSpawnFromLayout(first), "aRoomLayoutIndex < gBoard->mRunLayout.numRooms");
}

TEST_F(RoomInstanceTest, EmptySlotsSpawnNothingAndKeepTheirIndex)
{
    // The formation spawns although the content is none, so monsters don't depend on the room's
    // content.
    RoomLayout room = Room(ROOM_CONTENT_NONE);
    room.formation.slots[0] = EncounterSlot{GO_SKELETON, 0, MONSTER_TYPE_NORMAL};
    room.formation.slots[2] = EncounterSlot{GO_ORC, 45, MONSTER_TYPE_ELITE};
    room.formation.slots[5] = EncounterSlot{GO_SKELETON_ARCHER, 0, MONSTER_TYPE_NORMAL};
    uint32_t id = SpawnRoom(room);
    // Room ids are turned into text the way the recorder writes arguments, so that the expected
    // calls can be built from the actual id.
    std::string roomText = DoubleArgText(id);
    // Three calls with slots 0, 2 and 5 show that gaps are skipped without a place being asked
    // for, and that later slots aren't moved down to fill them.
    EXPECT_EQ(DoubleCallTexts("CombatPlaceFromZoneSlotXZ"),
              (std::vector<std::string>{"CombatPlaceFromZoneSlotXZ(" + roomText + ", 0)",
                                        "CombatPlaceFromZoneSlotXZ(" + roomText + ", 2)",
                                        "CombatPlaceFromZoneSlotXZ(" + roomText + ", 5)"}));
    std::vector<GameObject*> monsters = Objects();
    ASSERT_EQ(monsters.size(), 3u);
    const int types[] = {GO_SKELETON, GO_ORC, GO_SKELETON_ARCHER};
    // If slots were renumbered, the archer from slot 5 would be third in line as slot 2 and stand
    // on (2, 0, 6) instead of (3, 0, 6).
    const char* places[] = {"(2, 0, 4)", "(2, 0, 6)", "(3, 0, 6)"};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(monsters[i]->mObjectType, types[i]);
        EXPECT_EQ(Place(monsters[i]), places[i]);
        EXPECT_EQ(monsters[i]->mMonsterScaling, 1.5f);
        EXPECT_EQ(monsters[i]->mMonsterLevel, 6);
        EXPECT_EQ(monsters[i]->mZone, COMBATZONE_ROOM);
        EXPECT_EQ(monsters[i]->mRoomInstanceId, id);
    }
    EXPECT_EQ(monsters[1]->mSubtype, 45);
    EXPECT_EQ(monsters[1]->mMonsterType, MONSTER_TYPE_ELITE);
}

TEST_F(RoomInstanceTest, EachBossSpawnsByItsRow)
{
    // One row for each boss whose spawn leaves objects to inspect; the scarecrow is checked apart,
    // by its recorded call.
    struct Case
    {
        const char* label;
        int boss;
        const char* place;
        int monsterType;
        float scale;
        int state;
        int stateTimer;
        // True where the spawn is expected to raise mHealth to mHealthTotal, false where it leaves
        // the value that the init double set.
        bool fullHealth;
        // Counts the boss as well as its company: 11 is the star boss and ten platforms, 6 is the
        // wizard and five orcs.
        int objects;
    };
    const Case cases[] = {
        {"skeleton king", GO_SKELETON_KING, "(2, 0, 4)", MONSTER_TYPE_BOSS, 1.3f, GOSTATE_NORMAL, 0, true, 1},
        {"star boss", GO_STAR_WUBBET, "(3, 0, 4)", MONSTER_TYPE_BOSS, 1.0f, GOSTATE_NORMAL, 0, false, 11},
        {"orc witch", GO_ORC_WITCH, "(3, 0, 4)", MONSTER_TYPE_BOSS, 1.3f, GOSTATE_WITCH_WAIT, 250, false, 1},
        {"orc wizard", GO_ORC_WIZARD, "(3, 0, 4)", MONSTER_TYPE_NORMAL, 1.3f, GOSTATE_NORMAL, 125, false, 6},
        {"ogre", GO_OGRE, "(2, 0, 4)", MONSTER_TYPE_BOSS, 1.3f, GOSTATE_NORMAL, 125, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->ClearAllObjects();
        // Starting each row with no recorded calls lets the intro count at the end of the loop be
        // exactly 1 or 0. The answers are then set up again before the spawn needs them.
        DoubleReset();
        AnswerGridPlaces();
        // Current and total health are made different on purpose. With 10 of 96, a boss whose
        // spawn refills its health ends at 96 and can be told from one that keeps 10.
        DoubleAnswerWith<void, GameObject*, int, int, int>("GameObject::GameObjectInit",
                                                           [](GameObject* pObject, int, int, int) {
                                                               pObject->mHealthTotal = 96;
                                                               pObject->mHealth = 10;
                                                           });
        SpawnRoom(Room(ROOM_CONTENT_BOSS, c.boss));
        std::vector<GameObject*> objects = Objects();
        // An assertion that ends the test, since the checks below need a boss to look at.
        ASSERT_EQ((int)objects.size(), c.objects);
        GameObject* pBoss = Objects(c.boss).at(0);
        EXPECT_EQ(Place(pBoss), c.place);
        EXPECT_EQ(pBoss->mMonsterType, c.monsterType);
        EXPECT_FLOAT_EQ(pBoss->mScale, c.scale);
        EXPECT_EQ(pBoss->mState, c.state);
        EXPECT_EQ(pBoss->mStateTimer, c.stateTimer);
        EXPECT_EQ(pBoss->mHealth, c.fullHealth ? 96 : 10);
        EXPECT_EQ(pBoss->mMonsterScaling, 1.5f);
        EXPECT_EQ(DoubleCount("SkeletonKingIntroStart"), c.boss == GO_SKELETON_KING ? 1 : 0);
    }
    // The wizard's five orcs stand around him; the star boss's ten platforms float in its room.
    SpawnRoom(Room(ROOM_CONTENT_BOSS, GO_ORC_WIZARD));
    // The Board isn't cleared between the ogre row and this spawn, so filtering by GO_ORC is what
    // keeps other objects out of the list.
    std::vector<std::string> orcPlaces;
    for (GameObject* pOrc : Objects(GO_ORC))
        orcPlaces.push_back(Place(pOrc) + " " + std::to_string(pOrc->mMonsterType));
    std::sort(orcPlaces.begin(), orcPlaces.end());
    // The wizard stands on (3, 0, 4), and these five places fill the rest of the grid of x 2 to 3
    // and z 4 to 6. The number after each place is the orc's mMonsterType.
    EXPECT_EQ(orcPlaces, (std::vector<std::string>{"(2, 0, 4) 1", "(2, 0, 5) 1", "(2, 0, 6) 1", "(3, 0, 5) 1",
                                                   "(3, 0, 6) 1"}));

    mpBoard->ClearAllObjects();
    SpawnRoom(Room(ROOM_CONTENT_BOSS, GO_STAR_WUBBET));
    std::vector<GameObject*> clouds = Objects(GO_CLOUD_PLATFORM);
    std::vector<std::string> cloudPlaces;
    for (GameObject* pCloud : clouds)
    {
        cloudPlaces.push_back(Place(pCloud));
        EXPECT_EQ(pCloud->mSubtype, 22);
        EXPECT_EQ(pCloud->mZone, COMBATZONE_ROOM);
        EXPECT_EQ(pCloud->mRoomInstanceId, mpBoard->mCurrentRoomID);
    }
    std::sort(cloudPlaces.begin(), cloudPlaces.end());
    // The list is sorted as text, so -1 comes before 2. Under the RoomGetPlace answer, (0, 1, 5)
    // is what x -2, y 1, z 1 would give.
    EXPECT_EQ(cloudPlaces, (std::vector<std::string>{"(0, 1, 5)", "(1, 0, 5)", "(2, 0, 5)", "(3, 0, 5)", "(3, 2, 5)",
                                                     "(4, -1, 5)", "(4, 2, 5)", "(5, -1, 5)", "(5, 2, 5)",
                                                     "(6, -1, 5)"}));

    mpBoard->ClearAllObjects();
    DoubleReset();
    AnswerGridPlaces();
    uint32_t id = SpawnRoom(Room(ROOM_CONTENT_BOSS, GO_SCARECROW));
    // This boss is handed to its own spawn function. The pointer must be the Board's own layout
    // entry, not the local copy that SpawnRoom received.
    EXPECT_EQ(DoubleCallTexts("ScarecrowBossSpawn"),
              (std::vector<std::string>{"ScarecrowBossSpawn(" + DoubleArgText(&mpBoard->mRunLayout.rooms[0]) + ", " +
                                        DoubleArgText(id) + ")"}));
    // A boss room must name its boss in the parameter; without one the spawn asserts.
    EXPECT_XASSERT(SpawnRoom(Room(ROOM_CONTENT_BOSS, GO_NONE)), "bossType != GO_NONE");
}

TEST_F(RoomInstanceTest, ContentsSpawnTheirObjects)
{
    struct Case
    {
        const char* label;
        int content;
        int type;
        int subtype;
        // Given in room-screen coordinates, as RoomPoint returns them.
        Vec2 point;
    };
    const Case cases[] = {
        {"chest", ROOM_CONTENT_CHEST, GO_CHEST, 0, {766.0f, 490.0f}},
        {"second chest", ROOM_CONTENT_CHEST_2, GO_CHEST, 0, {766.0f, 490.0f}},
        {"healing well", ROOM_CONTENT_HEALING_WELL, GO_HEALING_WELL, 35, {766.0f, 490.0f}},
        {"pedestal", ROOM_CONTENT_PEDESTAL, GO_PEDESTAL, 0, {512.0f, 320.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->ClearAllObjects();
        SpawnRoom(Room(c.content));
        std::vector<GameObject*> objects = Objects();
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->mObjectType, c.type);
        EXPECT_EQ(objects[0]->mSubtype, c.subtype);
        // The point has gone to world space and back, so a small tolerance absorbs float rounding.
        EXPECT_NEAR(RoomPoint(objects[0]).x, c.point.x, 1e-3f);
        EXPECT_NEAR(RoomPoint(objects[0]).y, c.point.y, 1e-3f);
    }
    // The Board still holds what the last row spawned, so these two checks rely on the pedestal
    // staying last in the table.
    EXPECT_EQ(Objects()[0]->mItem.mGorbType, GORB_HEALING_HEARTS);
    EXPECT_EQ(Objects()[0]->mPedestalIndex, 3);

    // With an empty formation these contents add no objects, so any object found would come from
    // the content itself.
    for (int content : {ROOM_CONTENT_NONE, ROOM_CONTENT_HARD, ROOM_CONTENT_FIXED, ROOM_CONTENT_BAT_GUY_CHEST,
                        ROOM_CONTENT_ENTRANCE})
    {
        mpBoard->ClearAllObjects();
        SpawnRoom(Room(content));
        EXPECT_TRUE(Objects().empty()) << content;
    }
    // The start of the tutorial shows in the Board's step and timer rather than in a spawned
    // object.
    SpawnRoom(Room(ROOM_CONTENT_TUTORIAL_START));
    EXPECT_EQ(mpBoard->mTutorialStep, 1);
    EXPECT_EQ(mpBoard->mTutorialTimer, 400);
    // A content value of 4 is expected to assert rather than pass as an empty room.
    EXPECT_XASSERT(SpawnRoom(Room(4)), "");
}

// Every type the list may offer can drop here, the gear too (a knight of every kind is on the team).
TEST_F(RoomInstanceTest, TheTwoPedestalsOfATreasureRoomDiffer)
{
    DoubleAnswer("PlayerHasKnightType", true);
    DoubleAnswer("PlayerCanGatherHerbs", true);
    std::vector<int> seen;
    // The two items are rolled, so one seed could differ by luck. Sixty seeds make a repeated type
    // likely to show, and the trace names the seed that failed.
    for (uint32_t seed = 1; seed <= 60; seed++)
    {
        SCOPED_TRACE(seed);
        RandomSeed(&gRandom, seed);
        mpBoard->ClearAllObjects();
        SpawnRoom(Room(ROOM_CONTENT_TWO_PEDESTALS));
        std::vector<GameObject*> pedestals = Objects(GO_PEDESTAL);
        ASSERT_EQ(pedestals.size(), 2u);
        // Iteration order isn't taken to be left to right; ordering by pedestal index makes the
        // first entry pedestal 3 and the second pedestal 4.
        if (pedestals[0]->mPedestalIndex > pedestals[1]->mPedestalIndex)
            std::swap(pedestals[0], pedestals[1]);
        ASSERT_EQ(Objects(GO_DECORATION).size(), 1u);
        EXPECT_EQ(Objects(GO_DECORATION)[0]->mSubtype, 37);
        EXPECT_EQ(pedestals[0]->mPedestalIndex, 3);
        EXPECT_EQ(pedestals[1]->mPedestalIndex, 4);
        // The pedestals stand 100 apart, at equal distances from x 772.
        EXPECT_NEAR(RoomPoint(pedestals[0]).x, 722.0f, 1e-3f);
        EXPECT_NEAR(RoomPoint(pedestals[1]).x, 822.0f, 1e-3f);
        int first = pedestals[0]->mItem.mGorbType;
        int second = pedestals[1]->mItem.mGorbType;
        EXPECT_NE(first, GORB_NONE);
        EXPECT_NE(first, second);
        seen.push_back(first);
    }
    // Type 20 is rolled from the equipment table, so it never lies there as itself.
    for (int type : seen)
        EXPECT_NE(type, GORB_BAT);
}

TEST_F(RoomInstanceTest, ATreasureRoomLeavesOutWhatCannotDrop)
{
    // Nobody can use gear or gather herbs: only plain items remain.
    for (uint32_t seed = 1; seed <= 30; seed++)
    {
        // The knight and herb questions get no answer of true here, unlike in the test before;
        // only the seed changes between rounds.
        RandomSeed(&gRandom, seed);
        mpBoard->ClearAllObjects();
        SpawnRoom(Room(ROOM_CONTENT_TWO_PEDESTALS));
        for (GameObject* pPedestal : Objects(GO_PEDESTAL))
        {
            int type = pPedestal->mItem.mGorbType;
            EXPECT_TRUE(GorbTypeCanDrop(type)) << "seed " << seed << " type " << type;
        }
    }
}

// A league adventure as the pick-league screen starts it, laid out at its entrance and walked
// room by room: what each room holds and where its monsters stand.
TEST_F(RoomInstanceTest, ASeededLeagueAdventureSpawnsAsBefore)
{
    // Seeded before the quest is started, because the quest, the layout and the spawns all follow
    // from this one sequence. An extra draw or a changed order of calls can alter the text from
    // that point on.
    RandomSeed(&gRandom, 2024);
    mpPlayer->mLevel = 4;
    StartLeagueQuestAdventure();
    WorldQuest& quest = mpPlayer->mWorldQuests[0];
    int entrance = MinimapGetEntranceLocationIndex(&quest.mMinimap);
    // The run type and the map location come from the entrance and are set before the layout is
    // generated and the first room is entered.
    mpBoard->mRunType = quest.mMinimap.locations[entrance].runType;
    mpBoard->mMapLocationIndex = entrance;
    RunLayoutGenerate(&quest.mMinimap, entrance, &mpBoard->mRunLayout);

    std::string text;
    char line[256];
    // A reference, so after a reroll the lines below describe the new layout and not the one
    // generated above.
    const RunLayout& layout = mpBoard->mRunLayout;
    snprintf(line, sizeof(line), "run type %d, %d rooms, item level %d\n", mpBoard->mRunType, layout.numRooms,
             layout.zoneGorb.mItemLevel);
    text += line;
    // Goes on past the last room to cover the reroll; with three rooms, i = 3 is the first pass
    // beyond the end. The bound is read again on each pass, so a reroll that changes numRooms also
    // changes how many passes are left.
    for (int i = 0; i < layout.numRooms + 2; i++)
    {
        mpBoard->mQueuedRoomInstanceIDToSpawn = ROOMINSTANCEID_NONE;
        if (i > 0)
            mpBoard->mRoomLayoutIndex++;
        RoomLayoutMoveToNextRoom();
        uint32_t id = mpBoard->mCurrentRoomID;
        // Looks up the layout through the instance's own index, which is the one that the spawn
        // uses.
        const RoomLayout& room = layout.rooms[mpBoard->GetRoomInstance(id)->mRoomLayoutIndex];
        snprintf(line, sizeof(line), "room %d: layout %d, kind %d, background %d, content %d, parameter %d, "
                 "level %d, scaling %.4f, reward %d\n", i, mpBoard->mRoomLayoutIndex, room.kind, room.background,
                 room.content, room.parameter, room.level, room.monsterScaling, room.rewardItem.mGorbType);
        text += line;
        for (int slot = 0; slot < NUM_ENCOUNTER_SLOTS; slot++)
        {
            const EncounterSlot& s = room.formation.slots[slot];
            snprintf(line, sizeof(line), "  slot %d: type %d, subtype %d, monster type %d\n", slot, s.type, s.subtype,
                     s.monsterType);
            // The line is formatted for each slot but added only for occupied ones; the slot
            // number keeps gaps visible in the text.
            text += s.type != GO_NONE ? line : "";
        }
        RoomSpawnFromLayout(id);
        for (const GameObject* pObject : Objects())
        {
            // Objects of earlier rooms stay on the Board during the walk, so without this test
            // they would be listed again under each later room.
            if (pObject->mRoomInstanceId != id)
                continue;
            snprintf(line, sizeof(line), "  object %d/%d at %s, monster type %d, scale %.2f\n",
                     pObject->mObjectType, pObject->mSubtype, Place(pObject).c_str(), pObject->mMonsterType,
                     pObject->mScale);
            text += line;
        }
    }
    // The whole text is compared at once, so a deliberate change to layouts, places or scales
    // needs a new stored file.
    ExpectGoldenText(text, TEST_DATA_DIR "/league_adventure.txt");
}

} // namespace
