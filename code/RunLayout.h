// Run layouts: the rooms of the current run with their kind, background, formation, content,
// level and monster scaling, and the hand-made encounters.
#pragma once

#include "code/Encounters.h"
#include "code/Gorb.h"
#include "code/GorbDrop.h"

#include <cstdint>

struct Minimap2;
struct MinimapLocation;

constexpr int MAX_ROOMS_PER_LAYOUT = 10;

// Room kinds.
constexpr int32_t ROOM_KIND_ENCOUNTER = 0;
constexpr int32_t ROOM_KIND_ENTRANCE = 1;
constexpr int32_t ROOM_KIND_CHOICE = 2;
constexpr int32_t ROOM_KIND_BOSS = 3;
constexpr int32_t ROOM_KIND_END = 4;
constexpr int32_t ROOM_KIND_PIT = 5;
constexpr int32_t ROOM_KIND_BOSS_ALT = 6;           // cleared like a boss room
constexpr int32_t ROOM_KIND_MAP_CHOICE = 8;         // arrived at like a choice room
constexpr int32_t ROOM_KIND_PEDESTAL = 9;

// Room contents, spawned with the room.
constexpr int32_t ROOM_CONTENT_NONE = 0;
constexpr int32_t ROOM_CONTENT_HARD = 1;
constexpr int32_t ROOM_CONTENT_TUTORIAL_START = 2;
constexpr int32_t ROOM_CONTENT_BOSS = 3;
constexpr int32_t ROOM_CONTENT_FIXED = 7;
constexpr int32_t ROOM_CONTENT_PEDESTAL = 9;
constexpr int32_t ROOM_CONTENT_HERB_FIELD = 10;
constexpr int32_t ROOM_CONTENT_CHEST = 11;
constexpr int32_t ROOM_CONTENT_HEALING_WELL = 12;
constexpr int32_t ROOM_CONTENT_TWO_PEDESTALS = 13;
constexpr int32_t ROOM_CONTENT_BAT_GUY_CHEST = 14;
constexpr int32_t ROOM_CONTENT_CHEST_2 = 15;
constexpr int32_t ROOM_CONTENT_ENTRANCE = 16;

// Zeroed when allocated.
struct RoomLayout
{
    const char* name;           // the encounter's name; may be null
    int32_t kind;               // ROOM_KIND_*
    int32_t background;         // background number of the drawing and the parallax layers
    Encounter formation;
    int32_t content;            // ROOM_CONTENT_*
    int32_t parameter;          // content 3: the boss's object type
    int32_t rewardKind;         // 2 when the room carries rewardItem
    GorbItem rewardItem;
    float monsterScaling;       // at least 1 in every room with monsters
    int32_t level;              // monster level
};

// The Board's mRunLayout, rebuilt for every run, location and re-roll.
struct RunLayout
{
    RoomLayout rooms[MAX_ROOMS_PER_LAYOUT];
    int32_t numRooms;
    ZoneGorb zoneGorb;
};

// A hand-made encounter; monster object types by slot, 0 empty.
struct FixedEncounter
{
    const char* name;
    int32_t key;
    int32_t background;
    int32_t monsters[NUM_ENCOUNTER_SLOTS];
    int32_t content;
    int32_t parameter;
};

// A run type's row of the run table.
struct EndlessDef
{
    int32_t numRooms;
    int32_t runType;
    int32_t background;
};

inline bool RunIsEndless(int runType) { return runType >= 2 && runType <= 7; }
const EndlessDef* FindEndlessDef(int runType);      // null for a run type without a row
const EndlessDef* GetEndlessDef(int runType);       // asserts for a run type without a row

// Lays the location's run out afresh in the layout (numRooms back to 0 first).
void RunLayoutGenerate(const Minimap2* pMap, int locationIndex, RunLayout* pLayout);
void RunLayoutFromLocation(const MinimapLocation* pLocation, RunLayout* pLayout);
// Every laid-out room has been used: the repeating runs roll their next rooms, the others lay
// their location out again. A run started without a location takes the active quest's entrance.
void RollMoreRooms(RunLayout* pLayout);
void RollRepeatRooms(int runType, RunLayout* pLayout);

// Appending rooms; each returns the new room, zeroed before it is filled.
RoomLayout* AllocRoom(RunLayout* pLayout);
RoomLayout* AddRoom(int runType, int level, bool hard, RunLayout* pLayout);
RoomLayout* AddEntrance(int runType, int level, RunLayout* pLayout);
RoomLayout* AddBoss(int runType, int level, int bossType, int rewardType, RunLayout* pLayout);
RoomLayout* AddChoiceRoom(int runType, RunLayout* pLayout);
RoomLayout* AddEndRoom(int runType, int level, int content, RunLayout* pLayout);
RoomLayout* AddFixedRoom(int runType, int level, RunLayout* pLayout);

// The room's formation, content and parameter from its run type's encounter source; roomNumber
// counts the layout's rooms from 1, the entrance included.
void RoomRollEncounter(int runType, int roomNumber, int level, bool hard, RoomLayout* pRoom);

int RunGetRoomBackground(int runType);
int CalcEntranceBackground(int runType);
int CalcEndBackground(int runType);
int CalcChoiceBackground(int runType, int n);       // n 5 picks the second picture

// Strength of a room's monsters at a level: P(L) / n with P(L) = 3 x 1.2^L and n its whole part,
// wrapped into 12..36; pBudget (may be null) receives n.
float CalcRoomMonsterScaling(int level, int* pBudget);
float CalcBossMonsterScaling(int level);            // P(L) / P(1)
