#include "Particle.h"

#include "app/GameState.h"
#include "core/XMemory.h"

#include <new>

// The pool lives in the game's state block; its records are created and freed here only.
static DataArray<ParticleSystem>* sPool()
{
    XASSERT(gpGameData != NULL && gpGameData->mParticles != NULL);
    return (DataArray<ParticleSystem>*)gpGameData->mParticles;
}

void ParticleInitForGame()
{
    XASSERT(gpGameData != NULL && gpGameData->mParticles == NULL);
    auto* pPool = new (XMallocZero((int)sizeof(DataArray<ParticleSystem>))) DataArray<ParticleSystem>();
    DataArrayInitialize(pPool, PARTICLE_POOL_SIZE, "Particles");
    gpGameData->mParticles = pPool;
}

void ParticleDisposeForGame()
{
    DataArray<ParticleSystem>* pPool = sPool();
    ParticleSystem* pSystem = nullptr;
    while (IterateNext(pPool, &pSystem))
        ParticleDestroy(pSystem);
    pPool->~DataArray<ParticleSystem>();
    XFree(pPool);
    gpGameData->mParticles = nullptr;
}

ParticleSystem* ParticleCreateMatrix(XAsset* pParticle, const Mat4& matrix)
{
    DataArray<ParticleSystem>* pPool = sPool();
    if (pPool->mUsedCount == pPool->mMaxSize)
        return nullptr;
    ParticleSystem* pSystem = DataArrayAlloc(pPool);
    pSystem->mAsset = pParticle;
    pSystem->mMatrix = matrix;
    return pSystem;
}

ParticleSystem* ParticleCreateAtVec3(XAsset* pParticle, Vec3 position)
{
    Mat4 matrix;
    return ParticleCreateMatrix(pParticle, *Mat4FromTranslation(&matrix, position));
}

ParticleSystem* ParticleCreateAtVec2(XAsset* pParticle, Vec2 position)
{
    return ParticleCreateAtVec3(pParticle, Vec3{position.x, position.y, 0.0f});
}

void ParticleDestroy(ParticleSystem* pSystem)
{
    DataArrayFree(sPool(), pSystem);
}

ParticleSystem* ParticleTryToGet(DataId id)
{
    return DataArrayTryToGet(sPool(), id);
}

DataId ParticleGetId(const ParticleSystem* pSystem)
{
    return DataArrayGetId(pSystem);
}

void ParticleRemoveFinished()
{
    ParticleSystem* pSystem = nullptr;
    while (IterateNext(sPool(), &pSystem))
    {
        if (pSystem->mDone)
            ParticleDestroy(pSystem);
    }
}

bool ParticleIterateNextActive(ParticleSystem** ppCursor)
{
    while (IterateNext(sPool(), ppCursor))
    {
        if (!(*ppCursor)->mDone)
            return true;
    }
    return false;
}

void ParticleSetPosition(ParticleSystem* pSystem, Vec2 position)
{
    Mat4FromTranslation(&pSystem->mMatrix, Vec3{position.x, position.y, 0.0f});
}

Vec2 ParticleGetPosition(const ParticleSystem* pSystem)
{
    return Vec2{pSystem->mMatrix.m14, pSystem->mMatrix.m24};
}

// Emitters, their steps, colours and drawing come with the particle definitions: until then a
// system holds none, stays as it is and draws nothing.
void ParticleUpdate(ParticleSystem*) {}
void ParticleDraw(ParticleSystem*) {}
void ParticleSetColorArray(ParticleSystem*, const ParticleColor*, int) {}
ParticleColor ParticleColorFromRgb(int, int, int, int weight) { return ParticleColor{0.0f, 0.0f, 0.0f, weight}; }
