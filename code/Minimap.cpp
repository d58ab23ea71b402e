#include "Minimap.h"

#include "Gorb.h"
#include "RunLayout.h"
#include "objects/GameObject.h"
#include "screens/Player.h"

#include <cmath>

// The minimap generator is not built yet: maps stay as they are given.
void Minimap2Generate(Minimap2*, int, int, int, int, int) {}
void Minimap2MakeStarterMap(Minimap2*, int) {}
void Minimap2MakeSingleBossMap(Minimap2*, int, int, int) {}
int MinimapGetEntranceLocationIndex(const Minimap2*) { return 0; }

// ---- Stored maps ----

// A single-boss map puts its boss one level above the quest's, and quests reach level 10.
constexpr int32_t MINIMAP_MAX_LEVEL = 11;
// A place's run also lays out an entrance room and an end room.
constexpr int32_t MINIMAP_MAX_ROOMS = MAX_ROOMS_PER_LAYOUT - 2;

static const int32_t sMinimapStoredKinds[] = {
    MINIMAP_KIND_BOSS,  MINIMAP_KIND_TENT,  MINIMAP_KIND_PATH,         MINIMAP_KIND_PATH_CHOICE,
    MINIMAP_KIND_TOWN,  MINIMAP_KIND_CHEST, MINIMAP_KIND_HEALING_WELL, MINIMAP_KIND_PEDESTALS,
};

static bool sMinimapIsStoredKind(int32_t kind)
{
    for (int32_t stored : sMinimapStoredKinds)
    {
        if (kind == stored)
            return true;
    }
    return false;
}

static bool sMinimapIsFinite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

static bool sMinimapInRange(int32_t value, int32_t min, int32_t max)
{
    return value >= min && value <= max;
}

static const char* sMinimapCheckLocation(const MinimapLocation& location)
{
    if (!sMinimapIsFinite(location.position) || !sMinimapIsFinite(location.iconOffset))
        return "location position is not a number";
    if (!sMinimapIsStoredKind(location.kind))
        return "location kind is unknown";
    if (!sMinimapInRange(location.runType, 0, NUM_RUN_TYPES - 1))
        return "location run type is not 0..31";
    if (!sMinimapInRange(location.roomCount, 0, MINIMAP_MAX_ROOMS))
        return "location room count is not 0..8";
    if (!sMinimapInRange(location.level, 1, MINIMAP_MAX_LEVEL))
        return "location level is not 1..11";
    if (!sMinimapInRange(location.bossType, GO_NONE, GO_TYPE_COUNT - 1))
        return "location boss type is not an object type";
    if (!sMinimapInRange(location.rewardType, GORB_NONE, MAX_GORB_TYPE))
        return "location reward is not an item type";
    if (!sMinimapInRange(location.revealState, MINIMAP_REVEAL_HIDDEN, MINIMAP_REVEAL_VISITED))
        return "location reveal state is not 0..2";
    return nullptr;
}

const char* Minimap2Check(const Minimap2* pMap)
{
    if (!sMinimapInRange(pMap->numLocations, 0, MAX_MINIMAP_LOCATIONS))
        return "location count is not 0..32";
    if (!sMinimapInRange(pMap->numConnections, 0, MAX_MINIMAP_CONNECTIONS))
        return "connection count is not 0..32";
    for (int i = 0; i < pMap->numLocations; i++)
    {
        if (const char* pReason = sMinimapCheckLocation(pMap->locations[i]))
            return pReason;
    }
    for (int i = 0; i < pMap->numConnections; i++)
    {
        const MinimapConnection& connection = pMap->connections[i];
        if (!sMinimapInRange(connection.a, 0, pMap->numLocations - 1) ||
            !sMinimapInRange(connection.b, 0, pMap->numLocations - 1))
            return "connection joins a location the map does not hold";
    }
    return nullptr;
}
