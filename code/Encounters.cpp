#include "Encounters.h"

// The monster tables are not built yet.
int MonsterGetHP(int, int, int) { return 0; }
