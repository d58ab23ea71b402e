// Quest minimaps: a town, a boss and the places between them joined by paths; each place the
// party enters is laid out as a run. Generated maps, the fixed maps, and the reveal rule.
#pragma once

#include "math/Vector.h"

#include <cstddef>
#include <cstdint>

constexpr int MAX_MINIMAP_LOCATIONS = 32;
constexpr int MAX_MINIMAP_CONNECTIONS = 32;

// Location kinds; the end kinds are also the content of the run's end room.
constexpr int32_t MINIMAP_KIND_NONE = 0;            // only while a map is generated
constexpr int32_t MINIMAP_KIND_BOSS = 3;
constexpr int32_t MINIMAP_KIND_TENT = 4;
constexpr int32_t MINIMAP_KIND_PATH = 5;
constexpr int32_t MINIMAP_KIND_PATH_CHOICE = 6;
constexpr int32_t MINIMAP_KIND_TOWN = 8;
constexpr int32_t MINIMAP_KIND_CHEST = 11;
constexpr int32_t MINIMAP_KIND_HEALING_WELL = 12;
constexpr int32_t MINIMAP_KIND_PEDESTALS = 13;

constexpr int32_t MINIMAP_REVEAL_HIDDEN = 0;
constexpr int32_t MINIMAP_REVEAL_SEEN = 1;
constexpr int32_t MINIMAP_REVEAL_VISITED = 2;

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

// size 0..2
void Minimap2Generate(Minimap2* pMap, int runType, int size, int level, int bossType, int rewardType);
// The two fixed maps append to the map they are given.
void Minimap2MakeStarterMap(Minimap2* pMap, int level);
void Minimap2MakeSingleBossMap(Minimap2* pMap, int level, int bossType, int rewardType);
int MinimapGetEntranceLocationIndex(const Minimap2* pMap);
// Null when a stored map may be used as it is (counts, indexes, kinds, types and levels in range,
// positions finite), else what is wrong with it. Maps from a save pass it before anything reads
// them.
const char* Minimap2Check(const Minimap2* pMap);
