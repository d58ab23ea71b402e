/*
 * Checks what the Board puts into a room, namely monsters, herbs and vases, and how a league
 * adventure prepares its quest. The clutter tests repeat one room over many seeds: each pass seeds
 * gRandom, clears the objects, makes a room and fills it. RoomPoint then turns an object's world
 * position back into the room's picture, and SpotOf finds the table entry it came from. Collecting
 * those indices in a set shows whether two objects shared a spot.
 */
#include "code/Board.h"
#include "code/BoardGrid.h"
#include "code/BoardSpawn.h"
#include "code/Minimap.h"
#include "code/RoomInstance.h"
#include "code/objects/GameObject.h"
#include "code/screens/Player.h"
#include "math/Random.h"

#include "support/AssertCapture.h"
#include "support/DoubleRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{

// The spots herbs may lie on in the fields; the woods and the town use the seven below. Within
// each table two spots are always further apart than twice the allowed shift in x or in y, so a
// shifted point can match only one of them.
const Vec2 kFiveSpots[] = {{206.0f, 291.0f}, {238.0f, 500.0f}, {866.0f, 514.0f}, {967.0f, 490.0f}, {963.0f, 350.0f}};
const Vec2 kSevenSpots[] = {{206.0f, 291.0f}, {238.0f, 500.0f}, {403.0f, 555.0f}, {580.0f, 525.0f},
                            {766.0f, 514.0f}, {867.0f, 490.0f}, {863.0f, 350.0f}};
const Vec2 kVaseSpots[] = {{273.0f, 300.0f}, {317.0f, 516.0f}, {932.0f, 333.0f}, {870.0f, 521.0f}};

class BoardSpawnTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        mpBoard = MakeBoard();
        // A factor other than 0 and 1 makes a missing or doubled depth conversion visible in
        // RoomPoint.
        mpBoard->mDepthFactor = 0.5f;
        // A run type that allows clutter. The tests for rooms without clutter change it case by
        // case.
        mpBoard->mRunType = 15;
    }

    // The current room, of that kind and background.
    uint32_t MakeRoom(int kind, int background)
    {
        // Each call allocates a new room and makes it the current one; the ids of earlier rooms
        // are not reused by the test.
        RoomInstance* pRoom = DataArrayAlloc(&mpBoard->mRoomInstances);
        pRoom->mKind = kind;
        pRoom->mBackground = background;
        mpBoard->mCurrentRoomID = DataArrayGetId(pRoom);
        return mpBoard->mCurrentRoomID;
    }

    std::vector<GameObject*> Objects(int type)
    {
        std::vector<GameObject*> objects;
        GameObject* pObject = nullptr;
        while (mpBoard->IterateNextObject(&pObject))
        {
            if (pObject->mObjectType == type)
                objects.push_back(pObject);
        }
        return objects;
    }

    // Undoes the placing on the ground: takes the room's origin off, then turns depth into height
    // in the picture. With a depth factor of 0.5, an object at z 100 lies 50 less than groundY.
    Vec2 RoomPoint(const GameObject* pObject)
    {
        Vec3 roomPos = pObject->mPosition - mpBoard->GetRoomWorldOrigin(pObject->mRoomInstanceId);
        float groundY = CombatCoordToWorld(Vec3{0.0f, 0.0f, 0.0f}).y;
        return Vec2{roomPos.x, groundY - roomPos.z * mpBoard->mDepthFactor};
    }

    // The index of the spot the point was jittered from (at most dx across and dy up or down).
    template <size_t N>
    int SpotOf(Vec2 point, const Vec2 (&spots)[N], float scale = 1.0f)
    {
        // The spot shrinks with the scale but the tolerance does not: at scale 2 the first vase
        // spot is looked for at (136.5, 150), still within 10 and 5. The extra 0.001 allows for
        // float rounding.
        for (size_t i = 0; i < N; i++)
        {
            if (fabsf(point.x - spots[i].x / scale) <= 10.001f && fabsf(point.y - spots[i].y / scale) <= 5.001f)
                return (int)i;
        }
        // Marks the test as failed but lets it go on, and -1 then stands in the caller's set as a
        // spot of its own.
        ADD_FAILURE() << "no spot near (" << point.x << ", " << point.y << ")";
        return -1;
    }

    Board* mpBoard = nullptr;
};

TEST_F(BoardSpawnTest, AMonsterStandsOnItsSlotsPlace)
{
    uint32_t room = MakeRoom(ROOM_KIND_ENCOUNTER, 2);
    // Any place will do, as the doubles below give it both for the slot and for the finished
    // monster. The two must agree, since CreateMonster compares them at the end.
    CombatPlace place = CombatPlaceMake(3, 0, 5);
    DoubleAnswer("CombatPlaceFromZoneSlotXZ", place);
    DoubleAnswer("GameObjectGetCombatPlace", place);
    GameObject* pMonster = mpBoard->CreateMonster(GO_ORC, 45, MONSTER_TYPE_NORMAL, 1.25f, 7, room, 4, 1);
    EXPECT_EQ(DoubleCallTexts("CombatPlaceFromZoneSlotXZ"),
              (std::vector<std::string>{"CombatPlaceFromZoneSlotXZ(" + DoubleArgText(room) + ", 4)"}));
    EXPECT_EQ(pMonster->mObjectType, GO_ORC);
    EXPECT_EQ(pMonster->mSubtype, 45);
    EXPECT_EQ(pMonster->mMonsterType, MONSTER_TYPE_NORMAL);
    EXPECT_EQ(pMonster->mPosition, CombatPlaceToWorld(place));
    EXPECT_EQ(pMonster->mSide, SIDE_MONSTERS);
    EXPECT_EQ(pMonster->mRoomInstanceId, room);
    EXPECT_EQ(pMonster->mZone, 1);
    EXPECT_EQ(pMonster->mTargetZone, 1);
    EXPECT_TRUE(CombatPlaceEquals(pMonster->mTargetPlace, place));
    EXPECT_EQ(pMonster->mMonsterScaling, 1.25f);
    EXPECT_EQ(pMonster->mMonsterLevel, 7);
    EXPECT_EQ(pMonster->mScale, 1.0f);
    EXPECT_EQ(DoubleCount("GameObject::GameObjectPostInit"), 1);

    // A monster that does not stand where it was put is a programming error.
    DoubleAnswer("GameObjectGetCombatPlace", CombatPlaceMake(4, 0, 5));
    // The monster now reports column 4 while it was put in column 3, which the comparison has to
    // catch.
    EXPECT_XASSERT(mpBoard->CreateMonster(GO_ORC, 0, MONSTER_TYPE_NORMAL, 1.0f, 1, room, 0, 1),
                   "testPlace.mCoord == aCombatPlace.mCoord");
    EXPECT_XASSERT(mpBoard->CreateMonsterInCombatPlace(GO_NONE, 0, 1, 1.0f, 1, place, room, 1), "aMonster != GO_NONE");
    EXPECT_XASSERT(mpBoard->CreateMonsterInCombatPlace(GO_ORC, 0, MONSTER_TYPE_NONE, 1.0f, 1, place, room, 1),
                   "monsterType != MONSTER_TYPE_NONE");
}

// Full health has to be given after GameObjectInit, which here leaves 5 of 72. The elite ends at
// 72 and at 1.3 times the size, while the normal monster keeps the 5, so the filling up belongs to
// elites alone.
TEST_F(BoardSpawnTest, AnEliteIsLargerAndAtFullHealth)
{
    uint32_t room = MakeRoom(ROOM_KIND_ENCOUNTER, 2);
    DoubleAnswerWith<void, GameObject*, int, int, int>("GameObject::GameObjectInit",
                                                       [](GameObject* pObject, int, int, int) {
                                                           pObject->mHealthTotal = 72;
                                                           pObject->mHealth = 5;
                                                       });
    GameObject* pElite = mpBoard->CreateMonster(GO_OGRE, 0, MONSTER_TYPE_ELITE, 1.0f, 3, room, 0, 1);
    EXPECT_FLOAT_EQ(pElite->mScale, 1.3f);
    EXPECT_EQ(pElite->mHealth, 72);
    GameObject* pNormal = mpBoard->CreateMonster(GO_OGRE, 0, MONSTER_TYPE_NORMAL, 1.0f, 3, room, 1, 1);
    EXPECT_EQ(pNormal->mScale, 1.0f);
    EXPECT_EQ(pNormal->mHealth, 5);
}

// About one combat room in three gets herbs: one, sometimes two, on different spots, each moved by
// at most 10 across and 5 up or down.
TEST_F(BoardSpawnTest, HerbsLieOnDifferentSpotsOfTheRoomsTable)
{
    struct Case
    {
        const char* label;
        int background;
        // Which table the background uses: true for the five spots, false for the seven.
        bool fiveSpots;
    };
    for (Case c : {Case{"fields", 2, true}, Case{"woods", 16, false}, Case{"town", 8, false}})
    {
        SCOPED_TRACE(c.label);
        int rooms = 0, withHerbs = 0, withTwo = 0;
        // Fixed seeds make the counts below the same on each run, so the statistical limits cannot
        // fail by chance.
        for (uint32_t seed = 1; seed <= 300; seed++)
        {
            RandomSeed(&gRandom, seed);
            // Without this the herbs of earlier seeds would be counted again and soon break the
            // limit of two.
            mpBoard->ClearAllObjects();
            uint32_t room = MakeRoom(ROOM_KIND_ENCOUNTER, c.background);
            mpBoard->RoomAddClutter(room);
            std::vector<GameObject*> herbs = Objects(GO_CLUTTER);
            ASSERT_LE(herbs.size(), 2u);
            std::set<int> spots;
            for (GameObject* pHerb : herbs)
            {
                EXPECT_TRUE(pHerb->mSubtype == 25 || pHerb->mSubtype == 26);
                Vec2 point = RoomPoint(pHerb);
                spots.insert(c.fiveSpots ? SpotOf(point, kFiveSpots) : SpotOf(point, kSevenSpots));
            }
            // The set drops duplicates, so it is smaller than the list if two herbs came from the
            // same spot.
            EXPECT_EQ(spots.size(), herbs.size()) << "seed " << seed;
            rooms++;
            withHerbs += herbs.empty() ? 0 : 1;
            withTwo += herbs.size() == 2 ? 1 : 0;
        }
        // Of 300 rooms, 78 to 126 may have herbs, around an expected 102. Two herbs must occur,
        // but in fewer than a quarter of those rooms: with 102 that is fewer than 25.
        EXPECT_NEAR((double)withHerbs / rooms, 0.34, 0.08);
        EXPECT_GT(withTwo, 0);
        EXPECT_LT(withTwo, withHerbs / 4);
    }
}

TEST_F(BoardSpawnTest, ClutterStaysOutOfRoomsThatAreNotForIt)
{
    struct Case
    {
        const char* label;
        int runType;
        int kind;
        int background;
        bool vases;
    };
    // Most cases differ from an allowed room in a single point. The tutorial has the woods'
    // background and an encounter room, so its run type alone rules clutter out; the boss room has
    // an allowed run type and background, so there it is the kind. The castle refuses herbs but
    // still gets vases.
    const Case cases[] = {
        {"walk home", 12, ROOM_KIND_ENCOUNTER, 17, false}, {"entrance", 15, ROOM_KIND_ENTRANCE, 16, false},
        {"boss room", 15, ROOM_KIND_BOSS, 2, false},       {"end room", 15, ROOM_KIND_END, 16, false},
        {"tutorial", 10, ROOM_KIND_ENCOUNTER, 16, false},  {"castle", 20, ROOM_KIND_ENCOUNTER, 14, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        mpBoard->mRunType = c.runType;
        int vases = 0;
        // An allowed room is often empty too, so one seed would prove nothing. No herb may turn up
        // in any of the 40, and vases have to appear at least once where they are expected.
        for (uint32_t seed = 1; seed <= 40; seed++)
        {
            RandomSeed(&gRandom, seed);
            mpBoard->ClearAllObjects();
            uint32_t room = MakeRoom(c.kind, c.background);
            mpBoard->RoomAddClutter(room);
            mpBoard->RoomAddVases(room);
            EXPECT_TRUE(Objects(GO_CLUTTER).empty());
            vases += (int)Objects(GO_VASE).size();
        }
        EXPECT_EQ(vases > 0, c.vases);
    }
}

TEST_F(BoardSpawnTest, VasesTakeDifferentSpotsThatShrinkWithTheZoom)
{
    // At zoom 2 the spots lie at half their coordinates, which SpotOf is told through its scale.
    for (float zoom : {1.0f, 2.0f})
    {
        SCOPED_TRACE(zoom);
        mpBoard->mZoom = zoom;
        std::set<size_t> counts;
        for (uint32_t seed = 1; seed <= 60; seed++)
        {
            RandomSeed(&gRandom, seed);
            mpBoard->ClearAllObjects();
            uint32_t room = MakeRoom(ROOM_KIND_ENCOUNTER, 2);
            mpBoard->RoomAddVases(room);
            std::vector<GameObject*> vases = Objects(GO_VASE);
            counts.insert(vases.size());
            std::set<int> spots;
            for (GameObject* pVase : vases)
            {
                EXPECT_EQ(pVase->mSubtype, 27);
                spots.insert(SpotOf(RoomPoint(pVase), kVaseSpots, zoom));
            }
            EXPECT_EQ(spots.size(), vases.size());
        }
        // Every count from none to three has to occur within the 60 seeds. Four never may,
        // although the table has four spots.
        EXPECT_EQ(counts, (std::set<size_t>{0, 1, 2, 3}));
    }
}

// Unlike RoomAddClutter, the herb field works in an end room and leaves nothing to chance: each of
// the seven spots gets one herb of subtype 26.
TEST_F(BoardSpawnTest, AHerbFieldFillsAllSevenSpots)
{
    RandomSeed(&gRandom, 3);
    uint32_t room = MakeRoom(ROOM_KIND_END, 16);
    mpBoard->RoomAddHerbField(room);
    std::vector<GameObject*> herbs = Objects(GO_CLUTTER);
    ASSERT_EQ(herbs.size(), 7u);
    std::set<int> spots;
    for (GameObject* pHerb : herbs)
    {
        EXPECT_EQ(pHerb->mSubtype, 26);
        Vec2 point = RoomPoint(pHerb);
        int spot = SpotOf(point, kSevenSpots);
        // SpotOf would accept a shift of up to 10, so the exact position is checked separately:
        // field herbs are not moved off their spots.
        EXPECT_NEAR(point.x, kSevenSpots[spot].x, 1e-3f);
        EXPECT_NEAR(point.y, kSevenSpots[spot].y, 1e-3f);
        spots.insert(spot);
    }
    EXPECT_EQ(spots.size(), 7u);
}

// Within 40 picks both subtypes have to come up, and nothing but 25 and 26.
TEST_F(BoardSpawnTest, HerbTypesAreBothPicked)
{
    std::set<int> types;
    for (int i = 0; i < 40; i++)
        types.insert(PickHerbClutterType());
    EXPECT_EQ(types, (std::set<int>{25, 26}));
}

TEST_F(BoardSpawnTest, ALeagueAdventureDiscardsQuestZeroAndStartsAtItsEntrance)
{
    mpPlayer->mLevel = 6;
    WorldQuest& quest = mpPlayer->mWorldQuests[0];
    // Fills the quest with leftovers of a finished one, each different from what is expected
    // later, so a field that is not reset shows up.
    quest.questState = QS_COMPLETED;
    quest.mRunType = 19;
    quest.mBossVariant = 3;
    quest.mAge = 9;
    // Made twice to leave the old map with more in it than one starter map. The count of 2 below
    // then shows that the new map replaces the old one and is not added to it.
    Minimap2MakeStarterMap(&quest.mMinimap, 2);
    Minimap2MakeStarterMap(&quest.mMinimap, 2);
    StartLeagueQuestAdventure();
    EXPECT_EQ(mpPlayer->mLeagueRunActive, 1);
    EXPECT_EQ(quest.questState, QS_OPEN);
    EXPECT_EQ(quest.mLevel, 6);
    EXPECT_EQ(quest.mRunType, 15);
    EXPECT_EQ(quest.mKind, 20);
    EXPECT_EQ(quest.mBossType, GO_SKELETON_SHIELD);
    EXPECT_EQ(quest.mRewardType, GORB_BAG_OF_CANDY);
    EXPECT_EQ(quest.mMapPlace, 4);
    EXPECT_EQ(quest.mAge, 0);
    EXPECT_EQ(quest.mBossVariant, 0);
    // The league map for the next level: the town and its boss place.
    ASSERT_EQ(quest.mMinimap.numLocations, 2);
    // The boss place is one level above the player's 6, while the quest itself keeps level 6.
    EXPECT_EQ(quest.mMinimap.locations[1].level, 7);
    EXPECT_EQ(DoubleCallTexts("StartAdventureAtQuestLocation"),
              (std::vector<std::string>{"StartAdventureAtQuestLocation(" + DoubleArgText(&quest) + ", 1)"}));
}

} // namespace
