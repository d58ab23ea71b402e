// The run's treasure plan: which drop tables pay out in which room, and rolling an item from a
// table.
#pragma once

#include <cstdint>

struct GorbItem;

constexpr int MAX_DROP_TABLE_ENTRIES = 16;
constexpr int MAX_ROOMS_PER_DUNGEON = 15;
constexpr int MAX_DROPS_PER_ROOM = 6;
constexpr int MAX_RECENT_GORB_DROPS = 6;

struct GorbDropEntry
{
    int32_t mWeight;            // 0: unused entry
    int32_t mGorbType;
};

struct GorbDropTable
{
    GorbDropEntry mEntries[MAX_DROP_TABLE_ENTRIES];
};

// The drop plan of a run layout; zeroed when planned.
struct ZoneGorb
{
    const GorbDropTable* mMonsterDrops[MAX_ROOMS_PER_DUNGEON][MAX_DROPS_PER_ROOM];   // null: empty
    int32_t mNumRooms;
    const GorbDropTable* mFillerDropTable;
    int32_t mItemLevel;
};

// The item a broken container drops in that room.
void GorbCreateForDrop(GorbItem* pItem, uint32_t roomInstanceId);
void RollFillerGorb(GorbItem* pItem);
void RollEquipmentGorb(GorbItem* pItem);
void RollGorbItemFromDropTable(ZoneGorb* pZone, const GorbDropTable* pTable, GorbItem* pItem);
