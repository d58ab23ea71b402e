#include "Minimap.h"

// The minimap generator is not built yet: maps stay as they are given.
void Minimap2Generate(Minimap2*, int, int, int, int, int) {}
void Minimap2MakeStarterMap(Minimap2*, int) {}
void Minimap2MakeSingleBossMap(Minimap2*, int, int, int) {}
int MinimapGetEntranceLocationIndex(const Minimap2*) { return 0; }
