// Worlds: structures, lights, marker sets and a sky box.
#pragma once

#include <cstdint>

typedef uint32_t WorldID;

void WorldInitForGame();
void WorldDisposeForGame();
void WorldDestroyAll();
WorldID WorldCreate(void* pWorldAsset);
void WorldActivate(WorldID world);
void WorldDeactivate(WorldID world);
void WorldUpdateAll();
