#include "TestEncounters.h"

// Data only, so the run library's double carries it too. Empty until the encounters are written.
const FixedEncounter gTestEncounters[TEST_ENCOUNTER_COUNT] = {};
