/*
 * Maps each key to the id of its particle system and the stamp of its last request.
 * AutoParticleGet moves the key's live system or creates one, then stamps the entry; the step
 * update and the end-of-frame sweep walk the same map through sForEachEntry, whose visitor answers
 * true to drop an entry. Ids are stored instead of pointers, so a system that has ended resolves
 * to null and its entry is replaced or dropped. The sweep must get the same stamp as the requests
 * of its frame.
 */
#include "AutoParticles.h"

#include "core/XMap.h"
#include "render/Particle.h"

constexpr int AUTO_PARTICLE_BUCKETS = 1024;

// Pointer-sized keys hash by their bytes.
struct AutoParticleMapKey
{
    intptr_t mKey;
};

typedef XMap<AutoParticleMapKey, AutoParticle> AutoParticleMap;

// Empty until the application starts; its nodes live until the application ends.
static AutoParticleMap gAutoParticleMap;

void AutoParticlesInitForApp()
{
    gAutoParticleMap.SetNumBuckets(AUTO_PARTICLE_BUCKETS);
}

void AutoParticlesDisposeForApp()
{
    gAutoParticleMap.Dispose();
}

AutoParticle* AutoParticleFind(intptr_t key)
{
    return gAutoParticleMap.Find(AutoParticleMapKey{key});
}

AutoParticle* AutoParticleAdd(intptr_t key, ParticleSystem* pSystem)
{
    // The stamp starts at 0 and AutoParticleGet overwrites it; an entry added directly goes at the
    // next sweep with another stamp unless its caller sets one.
    gAutoParticleMap.Set(AutoParticleMapKey{key}, AutoParticle{ParticleGetId(pSystem), 0});
    return AutoParticleFind(key);
}

ParticleSystem* AutoParticleGet(intptr_t key, XAsset* pParticle, Vec2 position, int frameStamp)
{
    AutoParticle* pEntry = AutoParticleFind(key);
    ParticleSystem* pSystem = pEntry != nullptr ? ParticleTryToGet(pEntry->mSystemId) : nullptr;
    if (pSystem != nullptr)
        ParticleSetPosition(pSystem, position);
    else
    {
        // The asset counts only here: while a system lives, a request with another asset just
        // moves it.
        pSystem = ParticleCreateAtVec2(pParticle, position);
        if (pSystem == nullptr)
        {
            // A full pool: the request stores nothing, not even a stale entry.
            if (pEntry != nullptr)
                gAutoParticleMap.RemoveAt(AutoParticleMapKey{key});
            return nullptr;
        }
        pEntry = AutoParticleAdd(key, pSystem);
    }
    // A key stamped 500 survives AutoParticlesEndFrame(500); without a new request,
    // AutoParticlesEndFrame(510) destroys its system.
    pEntry->mFrameStamp = frameStamp;
    return pSystem;
}

void AutoParticleDraw(intptr_t key, XAsset* pParticle, Vec2 position, int frameStamp)
{
    ParticleSystem* pSystem = AutoParticleGet(key, pParticle, position, frameStamp);
    if (pSystem != nullptr)
        ParticleDraw(pSystem);
}

// The cursor moves past each node before the node may be removed.
template <typename Visit>
static void sForEachEntry(Visit visit)
{
    AutoParticleMap::Node* pIter = gAutoParticleMap.GetFirst();
    while (pIter != nullptr)
    {
        AutoParticleMap::Node* pNode = gAutoParticleMap.GetNext(&pIter);
        // Copied out, so that RemoveAt does not read its key from the node it removes.
        AutoParticleMapKey key = pNode->mKey;
        if (visit(pNode->mValue, ParticleTryToGet(pNode->mValue.mSystemId)))
            gAutoParticleMap.RemoveAt(key);
    }
}

void AutoParticlesUpdate(int)
{
    sForEachEntry([](const AutoParticle&, ParticleSystem* pSystem) {
        if (pSystem == nullptr)
            return true;
        ParticleUpdate(pSystem);
        return false;
    });
}

void AutoParticlesEndFrame(int frameStamp)
{
    sForEachEntry([frameStamp](const AutoParticle& entry, ParticleSystem* pSystem) {
        if (pSystem == nullptr)
            return true;
        // Tested for equality, not age: any other stamp, even a later one, ends the system.
        if (entry.mFrameStamp == frameStamp)
            return false;
        ParticleDestroy(pSystem);
        return true;
    });
}

void AutoParticlesClear()
{
    sForEachEntry([](const AutoParticle&, ParticleSystem* pSystem) {
        if (pSystem != nullptr)
            ParticleDestroy(pSystem);
        return true;
    });
}
