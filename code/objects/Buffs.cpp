#include "Buffs.h"

// Buffs are not built yet: none is ever carried.
void BuffTurnUpdate(GameObject*, int) {}
bool BuffHas(const GameObject*, int) { return false; }
void BuffRemove(GameObject*, int) {}
void BuffApply(GameObject*, int, int) {}
