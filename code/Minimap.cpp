/*
 * Assembles the fixed quest maps, marks which places the party has seen, picks league rewards and
 * checks stored maps. A map is two fixed arrays with counts: locations are appended first, and the
 * indexes they return are what the connections store. The town goes in first so that it is
 * location 0, as Minimap2Check demands. The run in progress gets its map from GetCurrentMinimap2,
 * either the active quest's own or the shared starter map.
 */
#include "Minimap.h"

#include "Board.h"
#include "Encounters.h"
#include "Gorb.h"
#include "GorbPower.h"
#include "RunLayout.h"
#include "objects/GameObject.h"
#include "screens/Player.h"
#include "core/XAssert.h"
#include "math/Rand.h"
#include "math/XWeightedArray.h"

#include <cmath>
#include <cstring>

constexpr Vec2 FIXED_MAP_TOWN = {248.0f, 572.0f};
constexpr Vec2 STARTER_MAP_PLACE = {412.0f, 535.0f};
constexpr Vec2 FIXED_MAP_BOSS = {364.0f, 329.0f};
constexpr int STARTER_MAP_RUN_TYPE = 14;
constexpr int STARTER_MAP_ROOMS = 6;
constexpr int SINGLE_BOSS_RUN_TYPE = 19;
constexpr int LEAGUE_MAP_ROOMS = 5;
constexpr int LEAGUE_LEVEL_OFFSET = 20;
constexpr int NUM_KNIGHT_TYPES = 5;

// Rebuilt on every call for runs without a quest.
static Minimap2 sStarterMinimap;

// ---- Building blocks ----

MinimapLocation* AllocLocation(Minimap2* pMap)
{
    XASSERT_CHECK(pMap->numLocations < MAX_MINIMAP_LOCATIONS, "map->numLocations < MAX_MINIMAP_LOCATIONS", "");
    MinimapLocation* pLocation = &pMap->locations[pMap->numLocations++];
    // Zeroing leaves the place hidden, with kind MINIMAP_KIND_NONE and no rooms, so the Add
    // functions set just what differs.
    memset((void*)pLocation, 0, sizeof(MinimapLocation));
    return pLocation;
}

void MakeConnection(Minimap2* pMap, int a, int b)
{
    XASSERT_CHECK(pMap->numConnections < MAX_MINIMAP_CONNECTIONS, "map->numConnections < MAX_MINIMAP_CONNECTIONS",
                  "");
    pMap->connections[pMap->numConnections++] = MinimapConnection{a, b};
}

static int sAddLocation(Minimap2* pMap, Vec2 position, int kind, int runType)
{
    MinimapLocation* pLocation = AllocLocation(pMap);
    pLocation->position = position;
    pLocation->kind = kind;
    pLocation->runType = runType;
    return (int)(pLocation - pMap->locations);
}

int AddTownLocation(Minimap2* pMap, Vec2 position)
{
    return sAddLocation(pMap, position, MINIMAP_KIND_TOWN, MINIMAP_TOWN_RUN_TYPE);
}

int AddEncounterLocation(Minimap2* pMap, Vec2 position, int runType, int rooms, int level)
{
    int index = sAddLocation(pMap, position, MINIMAP_KIND_PATH, runType);
    pMap->locations[index].roomCount = rooms;
    pMap->locations[index].level = level;
    return index;
}

int AddBossLocation(Minimap2* pMap, Vec2 position, int runType, int rooms, int level, int bossType, int rewardType)
{
    int index = sAddLocation(pMap, position, MINIMAP_KIND_BOSS, runType);
    MinimapLocation* pBoss = &pMap->locations[index];
    pBoss->roomCount = rooms;
    pBoss->level = level;
    pBoss->bossType = bossType;
    pBoss->rewardType = rewardType;
    return index;
}

// ---- Fixed maps ----

static void sJoinFromTown(Minimap2* pMap, int town, int place)
{
    // The path has to be there before the visit: visiting raises neighbours only along stored
    // paths, so in the other order the place would stay hidden.
    MakeConnection(pMap, town, place);
    MinimapVisitLocation(pMap, town);
}

void Minimap2MakeStarterMap(Minimap2* pMap, int level)
{
    int town = AddTownLocation(pMap, FIXED_MAP_TOWN);
    int place = AddEncounterLocation(pMap, STARTER_MAP_PLACE, STARTER_MAP_RUN_TYPE, STARTER_MAP_ROOMS, level);
    sJoinFromTown(pMap, town, place);
}

void Minimap2MakeSingleBossMap(Minimap2* pMap, int level, int bossType, int rewardType)
{
    int town = AddTownLocation(pMap, FIXED_MAP_TOWN);
    // The boss stands one level above the quest, so 10 becomes 11, the highest level Minimap2Check
    // accepts. Its run has 0 encounter rooms.
    int boss = AddBossLocation(pMap, FIXED_MAP_BOSS, SINGLE_BOSS_RUN_TYPE, 0, level + 1, bossType, rewardType);
    sJoinFromTown(pMap, town, boss);
}

void Minimap2MakeLeagueMap(Minimap2* pMap, int level)
{
    memset((void*)pMap, 0, sizeof(Minimap2));
    int runType = RandIntRange(0, 1) == 0 ? 14 : 15;
    int bossType = GetLeagueBossType(level + LEAGUE_LEVEL_OFFSET);
    int rewardType = PickLeagueReward(level - 1);
    int town = AddTownLocation(pMap, FIXED_MAP_TOWN);
    int boss = AddBossLocation(pMap, FIXED_MAP_BOSS, runType, LEAGUE_MAP_ROOMS, level, bossType, rewardType);
    sJoinFromTown(pMap, town, boss);
}

// ---- Reveal and lookups ----

void MinimapVisitLocation(Minimap2* pMap, int locationIndex)
{
    pMap->locations[locationIndex].revealState = MINIMAP_REVEAL_VISITED;
    for (int i = 0; i < pMap->numConnections; i++)
    {
        const MinimapConnection& c = pMap->connections[i];
        // Paths count both ways: for a path from 0 to 1, visiting 1 yields 0 and visiting 0 yields
        // 1. A path that does not touch the place gives -1.
        int other = c.a == locationIndex ? c.b : c.b == locationIndex ? c.a : -1;
        // Only hidden places change, so one already visited is not set back to seen.
        if (other >= 0 && pMap->locations[other].revealState == MINIMAP_REVEAL_HIDDEN)
            pMap->locations[other].revealState = MINIMAP_REVEAL_SEEN;
    }
}

// Looks at the a end only, so a path out of the town has to be stored with the town first;
// sCheckConnections asks the same. With several such paths the first stored one wins.
int MinimapGetEntranceLocationIndex(const Minimap2* pMap)
{
    for (int i = 0; i < pMap->numConnections; i++)
    {
        const MinimapConnection& c = pMap->connections[i];
        if (pMap->locations[c.a].kind == MINIMAP_KIND_TOWN)
            return c.b;
    }
    XASSERTFAIL("");
    return 0;
}

WorldQuest* GetActiveQuest()
{
    int index = gPlayer->mLastRunQuestIndex;
    XASSERT_CHECK(index >= 0 && index < MAX_WORLD_QUESTS,
                  "gPlayer->mLastRunQuestIndex >= 0 && gPlayer->mLastRunQuestIndex < MAX_WORLD_QUESTS", "");
    WorldQuest* pQuest = &gPlayer->mWorldQuests[index];
    XASSERT_CHECK(pQuest->questState != QS_NONE, "aQuest->questState != QS_NONE", "");
    return pQuest;
}

// A run type without a quest has to be listed here; otherwise GetCurrentMinimap2 goes on to
// GetActiveQuest, which asserts an open quest.
static bool sRunHasNoQuest(int runType)
{
    return runType == 1 || runType == 3 || runType == 11 || runType == 12;
}

// The developer pause in the town reaches the runs without a quest too: they all get the
// starter map.
Minimap2* GetCurrentMinimap2()
{
    XASSERT_CHECK(!gBoard->CurrentRunIsARepeater(), "!gBoard->CurrentRunIsARepeater()", "");
    if (!sRunHasNoQuest(gBoard->mRunType))
        return &GetActiveQuest()->mMinimap;
    // The starter map is appended, so the old one must be wiped first: each call adds 2 places,
    // and without this the 32 would be used up after 16 calls. Reveal marks put on the returned
    // map are lost at the next call.
    memset((void*)&sStarterMinimap, 0, sizeof(Minimap2));
    Minimap2MakeStarterMap(&sStarterMinimap, 1);
    return &sStarterMinimap;
}

// ---- League rewards ----

static bool sAnyKidTypeMissing()
{
    for (int knightType = 1; knightType <= NUM_KNIGHT_TYPES; knightType++)
    {
        if (!PlayerHasKnightType(knightType))
            return true;
    }
    return false;
}

// Call only when sAnyKidTypeMissing is true, or there is nothing to pick from. Missing types weigh
// the same; with types 3 and 5 missing the result is card 31 or 30.
static int sRandomMissingKidCard()
{
    XAutoWeightedArray missing;
    for (int knightType = 1; knightType <= NUM_KNIGHT_TYPES; knightType++)
    {
        if (!PlayerHasKnightType(knightType))
            missing.AddIntItem(knightType, 1);
    }
    return KnightTypeToKidGorbType(missing.PickIntItem());
}

int PickLeagueReward(int n)
{
    bool kidMissing = sAnyKidTypeMissing();
    if (n <= 1 && kidMissing)
        return sRandomMissingKidCard();
    if (n == 2)
        return GORB_HEART_CONTAINER;
    // Reached for n of 3 and up, and for n up to 1 once the team has all types. Entries weigh the
    // same: n = 5 with 4 heart containers and a type missing gives heart container, kid card or
    // candy at one in three each. Candy is always in, so the list is never empty.
    XAutoWeightedArray rewards;
    if (n >= gPlayer->mHeartContainers)
        rewards.AddIntItem(GORB_HEART_CONTAINER, 1);
    if (kidMissing)
        rewards.AddIntItem(sRandomMissingKidCard(), 1);
    rewards.AddIntItem(GORB_BAG_OF_CANDY, 1);
    return rewards.PickIntItem();
}

// ---- Checking stored maps ----

// Kinds a place beyond the town may have: each lays out its run's last room.
static bool sIsPlaceKind(int kind)
{
    // Town, tent and MINIMAP_KIND_NONE are left out, so a second town or a place without a kind is
    // refused.
    static const int32_t kKinds[] = {MINIMAP_KIND_BOSS, MINIMAP_KIND_PATH, MINIMAP_KIND_PATH_CHOICE,
                                     MINIMAP_KIND_MUSHROOM, MINIMAP_KIND_CHEST, MINIMAP_KIND_HEALING_WELL,
                                     MINIMAP_KIND_PEDESTALS};
    for (int32_t known : kKinds)
    {
        if (kind == known)
            return true;
    }
    return false;
}

// NaN makes every < and > test false, so a plain range check would let it through.
static bool sIsFinite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

static const char* sCheckBoss(const MinimapLocation* pPlace)
{
    if (pPlace->bossType != GO_SCARECROW && !MonsterHasHearts(pPlace->bossType))
        return "a boss place's boss is not a monster";
    if (pPlace->rewardType < GORB_NONE || pPlace->rewardType > MAX_GORB_TYPE)
        return "a boss place's reward is not an item type";
    return nullptr;
}

// The town is only drawn and entered, never laid out as a run.
static const char* sCheckLocation(const MinimapLocation* pLocation, bool isTown)
{
    if (!sIsFinite(pLocation->position) || !sIsFinite(pLocation->iconOffset))
        return "a place's position is not a finite number";
    if (pLocation->revealState < MINIMAP_REVEAL_HIDDEN || pLocation->revealState > MINIMAP_REVEAL_VISITED)
        return "a place's reveal state is unknown";
    if (pLocation->roomCount < 0 || pLocation->roomCount > MINIMAP_MAX_ROOMS)
        return "a place's room count is outside 0..6";
    // The town leaves here, before the level and run type tests: one made by AddTownLocation has
    // level 0, which 1..11 would refuse.
    if (isTown)
        return pLocation->kind == MINIMAP_KIND_TOWN ? nullptr : "place 0 is not a town";
    if (!sIsPlaceKind(pLocation->kind))
        return "a place's kind is unknown";
    if (pLocation->level < MINIMAP_MIN_LEVEL || pLocation->level > MINIMAP_MAX_LEVEL)
        return "a place's level is outside 1..11";
    if (FindEndlessDef(pLocation->runType) == nullptr)
        return "a place's run type has no layout";
    return pLocation->kind == MINIMAP_KIND_BOSS ? sCheckBoss(pLocation) : nullptr;
}

static const char* sCheckConnections(const Minimap2* pMap)
{
    bool townHasPathOut = false;
    for (int i = 0; i < pMap->numConnections; i++)
    {
        const MinimapConnection& c = pMap->connections[i];
        if (c.a < 0 || c.a >= pMap->numLocations || c.b < 0 || c.b >= pMap->numLocations)
            return "a path ends outside the places";
        townHasPathOut = townHasPathOut || c.a == 0;
    }
    // An empty map passes only without paths, as any index is out of range when there are no
    // locations.
    return townHasPathOut || pMap->numLocations == 0 ? nullptr : "no path leads out of the town";
}

const char* Minimap2Check(const Minimap2* pMap)
{
    // The counts come first because the loops below use them as array bounds.
    if (pMap->numLocations < 0 || pMap->numLocations > MAX_MINIMAP_LOCATIONS)
        return "the place count is outside 0..32";
    if (pMap->numConnections < 0 || pMap->numConnections > MAX_MINIMAP_CONNECTIONS)
        return "the path count is outside 0..32";
    for (int i = 0; i < pMap->numLocations; i++)
    {
        if (const char* pReason = sCheckLocation(&pMap->locations[i], i == 0))
            return pReason;
    }
    return sCheckConnections(pMap);
}
