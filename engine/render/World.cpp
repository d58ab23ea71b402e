#include "World.h"

// Nothing to do until this module is built; the game start and the step already call it.
void WorldInitForGame() {}
void WorldDisposeForGame() {}
void WorldDestroyAll() {}
WorldID WorldCreate(void*) { return 0; }
void WorldActivate(WorldID) {}
void WorldDeactivate(WorldID) {}
void WorldUpdateAll() {}
LightID WorldGetDefaultLight() { return 0; }
