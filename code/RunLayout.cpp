#include "RunLayout.h"

// Empty until the test encounters are written; the pick list and run type 7 read them.
const FixedEncounter gTestEncounters[TEST_ENCOUNTER_COUNT] = {};
