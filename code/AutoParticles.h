// Auto particles: effects of things that are only drawn, requested by key each frame; a key not
// requested in a frame loses its system at the end of that frame.
#pragma once

#include "math/Vector.h"

#include <cstdint>

struct XAsset;

void AutoParticlesInitForApp();
void AutoParticlesDisposeForApp();
inline intptr_t AutoParticleKey(const void* pThing) { return (intptr_t)pThing; }
void AutoParticleDraw(intptr_t key, XAsset* pParticle, Vec2 position, int frameStamp);
void AutoParticlesUpdate(int frameStamp);      // once per simulation step
void AutoParticlesEndFrame(int frameStamp);    // after the scene is drawn
