// Particle systems: each plays one particle asset at a placement, kept in the game's pool
// "Particles" and named by its id. The pool lives from GameInitialize to GameDispose.
#pragma once

#include "core/DataArray.h"
#include "math/Mat4.h"
#include "math/Vector.h"

#include <cstdint>

struct XAsset;

constexpr int PARTICLE_POOL_SIZE = 1024;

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
    Mat4 mMatrix;               // placement; translation in m14, m24, m34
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
void ParticleDisposeForGame();         // destroys every system first
void ParticleRemoveFinished();         // once per simulation step
// Null when the pool is full.
ParticleSystem* ParticleCreateMatrix(XAsset* pParticle, const Mat4& matrix);
ParticleSystem* ParticleCreateAtVec3(XAsset* pParticle, Vec3 position);
ParticleSystem* ParticleCreateAtVec2(XAsset* pParticle, Vec2 position);
void ParticleDestroy(ParticleSystem* pSystem);
ParticleSystem* ParticleTryToGet(DataId id);       // null once the system is destroyed
DataId ParticleGetId(const ParticleSystem* pSystem);
bool ParticleIterateNextActive(ParticleSystem** ppCursor);   // null starts; skips finished systems
void ParticleSetPosition(ParticleSystem* pSystem, Vec2 position);
Vec2 ParticleGetPosition(const ParticleSystem* pSystem);
void ParticleUpdate(ParticleSystem* pSystem);      // one simulation step
void ParticleDraw(ParticleSystem* pSystem);        // under the identity
// The list is not copied: the caller keeps it alive while the system lives.
void ParticleSetColorArray(ParticleSystem* pSystem, const ParticleColor* pColors, int count);
ParticleColor ParticleColorFromRgb(int r, int g, int b, int weight);
