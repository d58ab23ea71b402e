// Particle systems.
#pragma once

#include "core/DataArray.h"
#include "math/Mat4.h"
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

// One entry of a weighted colour list: hue and saturation 0..1, lightness 0..2 (1 the middle).
struct ParticleColor
{
    float mHue;
    float mSaturation;
    float mLightness;
    int32_t mWeight;            // relative chance
};

void ParticleInitForGame();
void ParticleDisposeForGame();
void ParticleRemoveFinished();
// Null when the pool is full.
ParticleSystem* ParticleCreateMatrix(XAsset* pParticle, const Mat4& matrix);
ParticleSystem* ParticleCreateAtVec3(XAsset* pParticle, Vec3 position);
ParticleSystem* ParticleCreateAtVec2(XAsset* pParticle, Vec2 position);
void ParticleDestroy(ParticleSystem* pSystem);
ParticleSystem* ParticleTryToGet(DataId id);      // null for 0 and stale ids
DataId ParticleGetId(const ParticleSystem* pSystem);
bool ParticleIterateNextActive(ParticleSystem** ppCursor);   // null starts; skips finished systems
// The list is not copied: the caller keeps it alive while the system lives.
void ParticleSetColorArray(ParticleSystem* pSystem, const ParticleColor* pColors, int count);
ParticleColor ParticleColorFromRgb(int r, int g, int b, int weight);
