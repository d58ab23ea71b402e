// Worlds: structures, lights, marker sets and a sky box.
#pragma once

#include "render/Light.h"

#include <cstdint>

typedef uint32_t WorldID;

void WorldInitForGame();
void WorldDisposeForGame();
void WorldDestroyAll();
WorldID WorldCreate(void* pWorldAsset);
void WorldActivate(WorldID world);
void WorldDeactivate(WorldID world);
void WorldUpdateAll();
LightID WorldGetDefaultLight();   // the current world's directional light; 0 without a world
