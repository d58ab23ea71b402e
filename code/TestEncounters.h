// The developer test encounters: the rooms of run type 7, also listed by the developer pick list.
#pragma once

#include "code/RunLayout.h"

constexpr int TEST_ENCOUNTER_COUNT = 32;
extern const FixedEncounter gTestEncounters[TEST_ENCOUNTER_COUNT];
