// Particle systems.
#pragma once

#include "math/Vector.h"

#include <cstdint>

struct XAsset;

// Owner modes of a system: who updates and draws it.
constexpr int32_t PARTICLE_OWNER_CREATOR = 0;
constexpr int32_t PARTICLE_OWNER_BOARD = 1;        // drawn in the Board's sorted list by mSortKey
constexpr int32_t PARTICLE_OWNER_ATTACHMENT = 3;

struct ParticleSystem
{
    XAsset* mAsset;
    bool mDone;                 // finished; destroyed at the end of the simulation step
    int32_t mSortKey;
    int32_t mOwnerMode;
};

void ParticleInitForGame();
void ParticleDisposeForGame();
void ParticleRemoveFinished();
// Null when the pool is full.
ParticleSystem* ParticleCreateAtVec3(XAsset* pParticle, Vec3 position);
ParticleSystem* ParticleCreateAtVec2(XAsset* pParticle, Vec2 position);
void ParticleDestroy(ParticleSystem* pSystem);
bool ParticleIterateNextActive(ParticleSystem** ppCursor);   // null starts; skips finished systems
