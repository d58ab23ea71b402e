// The numbers behind monster formations and monster health: each type's front and back strength
// (its power in the front or the back row), its hearts by variant, and the per-run-type tables of
// which types may appear from which level.
#pragma once

#include <cstdint>

constexpr int MAX_MONSTERS = 128;                   // entries of a monster list, the none entry included
constexpr int MONSTER_SUBTYPE_DOUBLED = 45;         // doubles strengths and hearts
constexpr int MONSTER_HEART_HEALTH = 24;

// An entry of a monster list; entry 0 is always the none entry {0, 0, 0}.
struct MonsterDef
{
    int32_t type;               // monster object type
    float front;
    float back;
};

// A row of a run type's table.
struct MonsterTableEntry
{
    int32_t minLevel;
    int32_t type;
    int32_t subtype;
};

// Unknown types assert.
void MonsterGetStrength(int type, int subtype, float* pFront, float* pBack);
float GetMonsterFrontStrength(int type);            // subtype 0
float GetMonsterBackStrength(int type);
// Health: hearts by type and MonsterVariant (1..3), doubled for subtype 45, times 24. Every type a
// quest, league or test table names has hearts, save the star boss and the scarecrow, which set
// their own; types without hearts assert.
int MonsterGetHP(int objectType, int subtype, int monsterType);
bool MonsterHasHearts(int objectType);

// Lists of up to MAX_MONSTERS entries; each returns its count. The run type picks the table
// (run types 1, 14, 15, 16, 17, 19 and 20; others assert); in league mode levels up to 2 take the
// first table whatever the run type.
int GetMonsters(int runType, int level, MonsterDef* pList);
// As GetMonsters without the types of no front (back) strength: each is replaced by the last entry,
// which is then looked at in its place.
int GetFrontMonsters(int runType, int level, MonsterDef* pList);
int GetBackMonsters(int runType, int level, MonsterDef* pList);
