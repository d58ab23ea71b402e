// Encounter formations: six monster slots built against a power budget, and the monster tables
// behind them.
#pragma once

#include <cstdint>

constexpr int NUM_ENCOUNTER_SLOTS = 6;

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

// Hearts by type and variant (subtype 45 doubles them) times 24.
int MonsterGetHP(int objectType, int subtype, int monsterType);
