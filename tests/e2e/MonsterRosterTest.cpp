// Every monster a table of the game can name, spawned into a running room of the real program and
// played a few frames: the quests' boss lists, the league's lists, elites and bosses, the run
// types' monster tables and the developer's test encounters. A monster without its numbers ends
// the program at its spawn, and the test with it.
#include "LeagueRunFixture.h"

#include "code/Board.h"
#include "code/Encounters.h"
#include "code/Gorb.h"
#include "code/Minimap.h"
#include "code/MonsterTables.h"
#include "code/RoomInstance.h"
#include "code/RunLayout.h"
#include "code/TestEncounters.h"
#include "code/objects/GameObject.h"
#include "code/screens/WorldQuest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

constexpr int JUMP_TEST_ENCOUNTER = 5;
constexpr int FRAMES_PER_SPAWN = 3;
constexpr int SPAWN_LEVEL = 5;
constexpr int RUN_TYPES_WITH_TABLES[] = {1, 14, 15, 16, 17, 19, 20};
constexpr int HIGHEST_TABLE_LEVEL = 8;

struct Roster
{
    std::set<int> mMonsters;    // spawned as formation monsters of every variant
    std::set<int> mBosses;      // spawned as a boss room spawns its boss
};

void AddList(std::set<int>* pTypes, const int32_t* pList)
{
    for (int i = 0; i < ENCOUNTER_TYPE_LIST_MAX && pList[i] != GO_NONE; i++)
        pTypes->insert(pList[i]);
}

Roster CollectRoster()
{
    Roster roster;
    for (bool first : {true, false})
    {
        const int32_t* pBosses = nullptr;
        int count = WorldQuestGetBossChoices(first, &pBosses);
        roster.mBosses.insert(pBosses, pBosses + count);
    }
    for (int level = LEAGUE_LEVEL_FIRST; level <= LEAGUE_LEVEL_LAST; level++)
    {
        const LeagueLevelDef* pDef = GetLeagueLevelDef(level);
        AddList(&roster.mMonsters, pDef->pFront);
        AddList(&roster.mMonsters, pDef->pBack);
        roster.mMonsters.insert(pDef->elite);
        roster.mBosses.insert(pDef->boss);
        roster.mBosses.insert(GetLeagueBossType(level));
    }
    MonsterDef list[MAX_MONSTERS];
    for (int runType : RUN_TYPES_WITH_TABLES)
    {
        int count = GetMonsters(runType, HIGHEST_TABLE_LEVEL, list);
        for (int i = 1; i < count; i++)
            roster.mMonsters.insert(list[i].type);
    }
    for (const FixedEncounter& encounter : gTestEncounters)
    {
        for (int type : encounter.monsters)
        {
            if (type != GO_NONE)
                roster.mMonsters.insert(type);
        }
        if (encounter.content == ROOM_CONTENT_BOSS)
            roster.mBosses.insert(encounter.parameter);
    }
    return roster;
}

class MonsterRoster : public LeagueRun
{
protected:
    // A few frames of the room with what was spawned, then every monster of it gone again.
    void PlayAndClear()
    {
        for (int i = 0; i < FRAMES_PER_SPAWN; i++)
            Frame();
        GameObject* pObject = nullptr;
        while (gBoard->IterateNextObject(&pObject))
        {
            if (pObject->mSide == SIDE_MONSTERS || pObject->mObjectType == GO_CLOUD_PLATFORM)
                pObject->mRemove = 1;
        }
        Frame();
    }
};

TEST_F(MonsterRoster, EveryMonsterATableNamesSpawnsWithItsHearts)
{
    Roster roster = CollectRoster();
    ASSERT_TRUE(roster.mBosses.count(GO_BUNNY)) << "the quests roll the bunny";
    ASSERT_NO_FATAL_FAILURE(JumpFromTheTitle(JUMP_TEST_ENCOUNTER));
    uint32_t room = gBoard->mCurrentRoomID;
    for (int type : roster.mMonsters)
    {
        for (int variant = MONSTER_TYPE_NORMAL; variant <= MONSTER_TYPE_BOSS; variant++)
        {
            SCOPED_TRACE("monster " + std::to_string(type) + " variant " + std::to_string(variant));
            GameObject* pMonster = gBoard->CreateMonster(type, 0, variant, 1.0f, SPAWN_LEVEL, room, 0, COMBATZONE_ROOM);
            ASSERT_NE(pMonster, nullptr);
            EXPECT_EQ(pMonster->mHealthTotal, MonsterGetHP(type, 0, variant));
            EXPECT_GT(pMonster->mHealth, 0);
            PlayAndClear();
        }
    }
    // A boss room's layout as a quest lays one out.
    RoomLayout bossRoom = {};
    bossRoom.kind = ROOM_KIND_BOSS;
    bossRoom.content = ROOM_CONTENT_BOSS;
    bossRoom.level = SPAWN_LEVEL;
    bossRoom.monsterScaling = 1.0f;
    for (int type : roster.mBosses)
    {
        SCOPED_TRACE("boss " + std::to_string(type));
        bossRoom.parameter = type;
        CreateEncounterBoss(&bossRoom, room, type);
        EXPECT_GT(gBoard->CountRemainingMonsters(), 0);
        PlayAndClear();
    }
}

// A profile's quest keeps any boss a quest can roll: the file check takes its map as it is.
TEST(QuestBossRoster, EveryQuestBossPassesTheProfileMapCheck)
{
    Roster roster = CollectRoster();
    for (int type : roster.mBosses)
    {
        SCOPED_TRACE(type);
        Minimap2 map = {};
        int town = AddTownLocation(&map, Vec2{100.0f, 100.0f});
        int boss = AddBossLocation(&map, Vec2{400.0f, 100.0f}, 14, 2, 3, type, GORB_CANDY);
        MakeConnection(&map, town, boss);
        const char* pFault = Minimap2Check(&map);
        EXPECT_EQ(pFault, nullptr) << pFault;
    }
}

} // namespace
