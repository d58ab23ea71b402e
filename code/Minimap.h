// Quest minimaps: a town, a boss and the places between them joined by paths; each place the
// party enters is laid out as a run. Generated maps, the fixed maps, and the reveal rule.
#pragma once

#include "math/Vector.h"

#include <cstddef>
#include <cstdint>

struct WorldQuest;

constexpr int MAX_MINIMAP_LOCATIONS = 32;
constexpr int MAX_MINIMAP_CONNECTIONS = 32;

// Location kinds; the end kinds are also the content of the run's end room.
constexpr int32_t MINIMAP_KIND_NONE = 0;            // only while a map is generated
constexpr int32_t MINIMAP_KIND_BOSS = 3;
constexpr int32_t MINIMAP_KIND_TENT = 4;
constexpr int32_t MINIMAP_KIND_PATH = 5;
constexpr int32_t MINIMAP_KIND_PATH_CHOICE = 6;
constexpr int32_t MINIMAP_KIND_TOWN = 8;
constexpr int32_t MINIMAP_KIND_MUSHROOM = 10;
constexpr int32_t MINIMAP_KIND_CHEST = 11;
constexpr int32_t MINIMAP_KIND_HEALING_WELL = 12;
constexpr int32_t MINIMAP_KIND_PEDESTALS = 13;

constexpr int32_t MINIMAP_REVEAL_HIDDEN = 0;
constexpr int32_t MINIMAP_REVEAL_SEEN = 1;
constexpr int32_t MINIMAP_REVEAL_VISITED = 2;

constexpr int32_t MINIMAP_TOWN_RUN_TYPE = 13;       // towns of the fixed maps
constexpr int MINIMAP_MAX_ROOMS = 6;
constexpr int MINIMAP_MIN_LEVEL = 1;
constexpr int MINIMAP_MAX_LEVEL = 11;               // a single-boss quest of level 10 is one above

// 48 bytes, zeroed when allocated.
struct MinimapLocation
{
    Vec2 position;              // map pixels
    Vec2 iconOffset;            // added to the position where the icon is drawn
    int32_t runType;
    int32_t roomCount;          // encounter rooms of the place's run
    int32_t kind;               // MINIMAP_KIND_*
    int32_t bossType;
    int32_t bossVariant;
    int32_t revealState;        // MINIMAP_REVEAL_*
    int32_t level;              // monster and item level of the place's run
    int32_t rewardType;
};

struct MinimapConnection
{
    int32_t a;                  // location indexes
    int32_t b;
};

// 1800 bytes, kept in each world quest and written byte for byte into the profile file.
// Location 0 is always the town.
struct Minimap2
{
    MinimapLocation locations[MAX_MINIMAP_LOCATIONS];
    int32_t numLocations;
    MinimapConnection connections[MAX_MINIMAP_CONNECTIONS];
    int32_t numConnections;
};

static_assert(sizeof(MinimapLocation) == 48 && offsetof(MinimapLocation, runType) == 16 &&
                  offsetof(MinimapLocation, kind) == 24 && offsetof(MinimapLocation, revealState) == 36 &&
                  offsetof(MinimapLocation, rewardType) == 44,
              "MinimapLocation is part of the profile file");
static_assert(sizeof(Minimap2) == 1800 && offsetof(Minimap2, numLocations) == 1536 &&
                  offsetof(Minimap2, connections) == 1540 && offsetof(Minimap2, numConnections) == 1796,
              "Minimap2 is part of the profile file");

// Null when a stored map may be used as it is, else what is wrong with it. An empty map passes
// (quests not in use carry one); any other has its town at 0 with a path out of it, and places
// the run can lay out: paths within the locations, known kinds and reveal states, finite
// positions, 0..6 rooms, and beyond the town levels 1..11, a run type with a layout, and on boss
// places a monster boss and an item reward. Maps from profile files pass it before anything
// reads them.
const char* Minimap2Check(const Minimap2* pMap);

// A random map of size class 0..2 (2 is the smallest) from the town to the boss.
void Minimap2Generate(Minimap2* pMap, int runType, int size, int level, int bossType, int rewardType);
// Ten passes over every pair of places, in order: two closer than 120 move apart to 120 about
// their midpoint. The generator's last step.
void Minimap2Relax(Minimap2* pMap);
// The two fixed maps append to the map they are given; the league map (levels 2..11) clears it.
void Minimap2MakeStarterMap(Minimap2* pMap, int level);
void Minimap2MakeSingleBossMap(Minimap2* pMap, int level, int bossType, int rewardType);
void Minimap2MakeLeagueMap(Minimap2* pMap, int level);

// Building blocks of the maps; the Add… ones return the new location's index.
MinimapLocation* AllocLocation(Minimap2* pMap);             // zeroed
void MakeConnection(Minimap2* pMap, int a, int b);
int AddTownLocation(Minimap2* pMap, Vec2 position);
int AddEncounterLocation(Minimap2* pMap, Vec2 position, int runType, int rooms, int level);
int AddBossLocation(Minimap2* pMap, Vec2 position, int runType, int rooms, int level, int bossType, int rewardType);

// Visited, and its hidden neighbours seen.
void MinimapVisitLocation(Minimap2* pMap, int locationIndex);
// The far end of the first path out of a town.
int MinimapGetEntranceLocationIndex(const Minimap2* pMap);

// The player's quest of the current run; it must be open.
WorldQuest* GetActiveQuest();
// The active quest's map, or for runs without a quest (run types 1, 3, 11 and 12) a starter map
// kept here.
Minimap2* GetCurrentMinimap2();
// The reward of a league boss at league step n: kid cards the team lacks first, then heart
// containers and candy.
int PickLeagueReward(int n);
