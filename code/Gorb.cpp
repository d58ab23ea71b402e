#include "Gorb.h"

// Item creation and the affix table are not built yet: nothing is created, no affix is known.
int GorbGetCandyValue(const GorbItem*) { return 0; }
int GorbGetManaValue(const GorbItem*) { return 0; }
void GorbItemInit(int, int, int, const int32_t*, GorbItem*) {}
void GorbItemInitOfType(int, GorbItem*) {}
GorbItem* GorbCreateInSlot(int, int) { return nullptr; }
GorbItem* GorbCreateEquipped(int) { return nullptr; }
int FindEmptyBackpackSlot() { return -1; }
void GorbDebugLevelHook(int) {}
const GorbAffixDef* GorbAffixDefGet(int) { return nullptr; }
bool ItemCanHaveAffix(int, int) { return false; }
