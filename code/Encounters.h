// Encounter formations: six monster slots built against a power budget, either from the league's
// per-level lists or generated from a run type's monster table.
#pragma once

#include "code/MonsterTables.h"

#include <cstdint>

constexpr int NUM_ENCOUNTER_SLOTS = 6;
constexpr int NUM_LEAGUE_ENCOUNTERS = 6;            // five formations and the boss
constexpr int LEAGUE_LEVEL_FIRST = 22;              // a room's level + 20
constexpr int LEAGUE_LEVEL_LAST = 31;
constexpr int ENCOUNTER_TYPE_LIST_MAX = 16;         // monster types of a league list, ended by 0
constexpr int ENCOUNTER_MAX_TRIES = 10;

// monsterType: MonsterVariant; type GO_NONE leaves the slot empty.
struct EncounterSlot
{
    int32_t type;
    int32_t subtype;
    int32_t monsterType;
};

// Slot 0 front centre, 1 and 2 the front sides, 3 back centre, 4 and 5 the back sides.
struct Encounter
{
    EncounterSlot slots[NUM_ENCOUNTER_SLOTS];
};

// What every encounter source hands to a room.
struct EncounterInfo
{
    const char* name;           // a constant string; may be null
    int32_t number;             // a fixed encounter's key, or a generated encounter's power target
    int32_t background;
    Encounter formation;
    int32_t content;            // ROOM_CONTENT_*
    int32_t parameter;
};

// A picked monster and the power it adds to the formation.
struct EncounterPick
{
    int32_t type;
    float power;
};

// What a league level names: list F gives formations 0-2, list B formations 3-4 (types ended by 0).
struct LeagueLevelDef
{
    const int32_t* pFront;
    const int32_t* pBack;
    int32_t elite;
    int32_t boss;
};

const LeagueLevelDef* GetLeagueLevelDef(int leagueLevel);   // 22..31; null for any other level
// The room budget of a league level (22..31) and room number (from 1).
float CalcMonsterPower(int leagueLevel, int roomNumber);
// The level's six formations: two from list F, an elite, two from list B, and the boss.
void GetEncounterBronzeLeague(int leagueLevel, int roomNumber, Encounter pEncounters[NUM_LEAGUE_ENCOUNTERS]);
int GetLeagueBossType(int leagueLevel);

// Pickers over a league list (types ended by 0): a uniformly random candidate; none (type 0, power
// 0) is always a candidate of the last three. The front centre has at least one or asserts.
EncounterPick ChooseFrontCenterMonster(float budget, const int32_t* pTypes);
EncounterPick ChooseFrontSideMonster(float budget, float centerPower, const int32_t* pTypes);
EncounterPick ChooseBackCenterMonster(float budget, const int32_t* pTypes);
EncounterPick ChooseBackSideMonster(float budget, float backCenterPower, const int32_t* pTypes);

// Up to ten tries on one running budget that is never restored; the tenth is always taken.
Encounter MakeRandomEncounter(float budget, const int32_t* pTypes);
// The elite in the front centre (subtype 0), then one try for the other slots.
Encounter MakeEliteEncounter(float budget, int eliteType, const int32_t* pTypes);

// A formation from the run type's monster table whose power lies within 15 % of the target.
EncounterInfo GenerateEncounter(int runType, int level, bool hard, int target);
// An elite of power up to the target in front of a generated formation for the rest.
EncounterInfo RandomHardEncounter(int runType, int level, int target);
// An entry of the list whose front (or back) strength lies in [min, max], none included; with no
// such entry, entry 1 when one is required, else none.
MonsterDef RandomMonsterWithStrength(const MonsterDef* pList, int count, bool useBack, bool mustHave, float min,
                                     float max);
