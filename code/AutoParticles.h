// Auto particles: effects of things that are only drawn, requested by key each frame. The first
// request of a key creates its system and later ones move it; every registered system is updated
// once per simulation step, and a key not requested in a drawn frame loses its system at the end
// of that frame. The registry owns the systems: callers never keep one beyond the call.
#pragma once

#include "math/Vector.h"

#include <cstdint>

struct ParticleSystem;
struct XAsset;

struct AutoParticle
{
    uint32_t mSystemId;         // may no longer resolve once the system has ended by itself
    int32_t mFrameStamp;        // GameGetTicks at the key's last request
};

void AutoParticlesInitForApp();
void AutoParticlesDisposeForApp();          // the systems are left to the particle pool
// Keys made from addresses are unique while the things they name exist.
inline intptr_t AutoParticleKey(const void* pThing) { return (intptr_t)pThing; }
AutoParticle* AutoParticleFind(intptr_t key);
AutoParticle* AutoParticleAdd(intptr_t key, ParticleSystem* pSystem);   // replaces the key's entry
// The key's live system, created or moved to the position; null (and no entry) when the particle
// pool is full.
ParticleSystem* AutoParticleGet(intptr_t key, XAsset* pParticle, Vec2 position, int frameStamp);
void AutoParticleDraw(intptr_t key, XAsset* pParticle, Vec2 position, int frameStamp);
void AutoParticlesUpdate(int frameStamp);      // once per simulation step
void AutoParticlesEndFrame(int frameStamp);    // after the scene is drawn
void AutoParticlesClear();                     // destroys every registered system
