// The run's treasure plan: which drop tables pay out in which room, and rolling an item from a
// table.
#pragma once

#include <cstdint>

struct GorbItem;
struct RunLayout;

constexpr int MAX_DROP_TABLE_ENTRIES = 16;
constexpr int MAX_ROOMS_PER_DUNGEON = 15;
constexpr int MAX_DROPS_PER_ROOM = 6;
constexpr int MAX_RECENT_GORB_DROPS = 6;
constexpr int MAX_GORB_DROP_SPECS = 16;

struct GorbDropEntry
{
    int32_t mWeight;            // 0: unused entry
    int32_t mGorbType;
};

struct GorbDropTable
{
    GorbDropEntry mEntries[MAX_DROP_TABLE_ENTRIES];
};

// How a drop record pays out its table.
enum GorbDropKind : int32_t
{
    GORB_DROP_END = 0,          // ends the list
    GORB_DROP_PER_RUN = 1,      // count chances at percent, each in a random encounter room
    GORB_DROP_PER_ROOM = 2,     // count chances in every room, percent raised by shop purchases
    GORB_DROP_FILLER = 3        // rolled whenever a room has nothing planned
};

struct GorbDropSpec
{
    int32_t mPercent;
    int32_t mCount;             // 0: skipped
    int32_t mKind;              // GorbDropKind
    GorbDropTable mTable;
};

// The game's plan: equipment in every run (its table is the equipment table), more equipment by
// chance, healing hearts per room, candy as the filler.
extern const GorbDropSpec gGorbDropSpecs[MAX_GORB_DROP_SPECS];
extern const GorbDropTable gGorbDefaultFillerDropTable;   // for a list without a filler

// The drop plan of a run layout; zeroed when planned.
struct ZoneGorb
{
    const GorbDropTable* mMonsterDrops[MAX_ROOMS_PER_DUNGEON][MAX_DROPS_PER_ROOM];   // null: empty
    int32_t mNumRooms;
    const GorbDropTable* mFillerDropTable;
    int32_t mItemLevel;
};

// Plans the run's drops with the game's drop records; every run type is planned.
void GorbInitRoomCategories(int runType, const RunLayout* pLayout, ZoneGorb* pZone, int itemLevel);
void ZoneGorb_Init(ZoneGorb* pZone, const RunLayout* pLayout, const GorbDropSpec* pSpecs, int itemLevel);
int PickEncounterRoom(const RunLayout* pLayout);     // a random room of content 0 or 1; 0 when none
int GorbDropGetModifiedPercent(const GorbDropSpec* pSpec);
// Takes the room's planned table at the place index (the monsters still standing; 6 or more is
// the last place), else at a random place up to it, else rolls from the filler table.
void ZoneGorb_RollItem(ZoneGorb* pZone, int room, int index, GorbItem* pItem);

// The item a broken container drops in that room; the filler's outside the current room.
void GorbCreateForDrop(GorbItem* pItem, uint32_t roomInstanceId);
void RollFillerGorb(GorbItem* pItem);
void RollEquipmentGorb(GorbItem* pItem);
// A weighted pick of the table's entries that may drop now, avoiding the gear types of the
// Board's recent drops, with quality, affixes and power for the zone's item level.
void RollGorbItemFromDropTable(ZoneGorb* pZone, const GorbDropTable* pTable, GorbItem* pItem);
bool GorbTypeCanDrop(int type);
