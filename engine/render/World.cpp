/*
 * Owns the pool of worlds and carries each one from creation to destruction. Creating a world sets
 * up its sphere tree and default light, then places the marker sets its definition lists; lights,
 * marker sets and structures are tied to it by its id. WorldInitForGame has to run before anything
 * that reaches the pool. Activating and deactivating a world affects just the sky box.
 */
#include "World.h"

#include "MarkerSet.h"
#include "SkyBox.h"
#include "Structure.h"

#include "app/GameState.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/WorldSchema.h"

struct WorldGameData
{
    DataArray<World> worlds;
};

static WorldGameData* gpWorldGameData = nullptr;   // from WorldInitForGame to WorldDisposeForGame

void WorldInitForGame()
{
    XASSERT(gpWorldGameData == nullptr);
    // Constructed in place on zeroed memory, which is why disposal calls the destructor by hand
    // before XFree.
    gpWorldGameData = new (XMallocZero((int)sizeof(WorldGameData))) WorldGameData();
    DataArrayInitialize(&gpWorldGameData->worlds, WORLD_POOL_SIZE, "Worlds");
    SkyBoxInitForGame();
}

void WorldDisposeForGame()
{
    // Worlds go first, while their pool still exists. WorldDestroy asserts that its world is not
    // the game's current one, so that must have been changed or cleared by now.
    WorldDestroyAll();
    SkyBoxDisposeForGame();
    gpWorldGameData->~WorldGameData();
    XFree(gpWorldGameData);
    gpWorldGameData = nullptr;
}

DataArray<World>* WorldGetDataArray()
{
    return &gpWorldGameData->worlds;
}

World* WorldGet(WorldID id)
{
    return DataArrayGet(&gpWorldGameData->worlds, id);
}

WorldID WorldGetId(const World* pWorld)
{
    return DataArrayGetId(pWorld);
}

WorldID WorldCreate(XAsset* assetWorld)
{
    DefWorld* pDefWorld = nullptr;
    // Held until the function returns, because the loop below reads the region places from the
    // definition.
    DefAutoLock autolock(assetWorld, ASSET_TYPE_WORLD, (void**)&pDefWorld);
    World* pWorld = DataArrayAlloc(&gpWorldGameData->worlds);
    WorldID id = WorldGetId(pWorld);
    SphereTreeInit(&pWorld->sphereTree);
    pWorld->assetWorld = assetWorld;
    pWorld->idDefaultLight =
        LightCreateDirectional(Norm(WORLD_DEFAULT_LIGHT_FACING), ColorRgba{1.0f, 1.0f, 1.0f, 1.0f}, (int32_t)id);
    for (int i = 0; i < pDefWorld->regionPlaceCount; i++)
    {
        const DefRegionPlace& region = pDefWorld->pRegionPlaces[i];
        // A full pool costs the world its remaining marker sets but not its creation; each place
        // skipped is logged.
        if (MarkerSetPoolIsFull())
        {
            XDebugLogPrintf("World '%s': region place %d skipped, more marker sets than %d",
                            AssetGetPath(assetWorld).CStr(), i, MARKER_SET_POOL_SIZE);
            continue;
        }
        WorldPlace place = {(int32_t)id, QUAT_IDENTITY, region.position};
        QuatFromYawPitchRoll(&place.rotation, region.rotation.yaw, region.rotation.pitch, region.rotation.roll);
        MarkerSetCreate(region.assetMarkerSet, (int32_t)id, place);
    }
    return id;
}

void WorldDestroy(WorldID id)
{
    XASSERT(id != GameGetCurrentWorld());
    World* pWorld = WorldGet(id);
    LightDestroy(pWorld->idDefaultLight);
    LightDestroyAllInWorld((int32_t)id);
    StructureDestroyAllInWorld((int32_t)id);
    SphereTreeDispose(&pWorld->sphereTree);
    DataArrayFree(&gpWorldGameData->worlds, pWorld);
}

void WorldDestroyAll()
{
    DataId id = DataArrayFirstId(&gpWorldGameData->worlds);
    // The id moves on to the next world before WorldDestroy frees this one, so the walk never
    // continues from a freed item.
    while (id != DATAID_NULL)
        WorldDestroy(WorldGetId(DataArrayNextItemById(&gpWorldGameData->worlds, &id)));
}

void WorldActivate(WorldID id)
{
    SkyBoxInitForWorld((int32_t)id);
}

void WorldDeactivate()
{
    SkyBoxDisposeForWorld();
}

// Takes the first world in the pool and does not ask GameGetCurrentWorld; at least one world must
// exist.
World* WorldGetCurrent()
{
    DataId id = DataArrayFirstId(&gpWorldGameData->worlds);
    XASSERT(id != DATAID_NULL);
    return WorldGet(id);
}

LightID WorldGetDefaultLight()
{
    // Answers 0 before WorldInitForGame or without worlds, where WorldGetCurrent would assert.
    if (gpWorldGameData == nullptr || DataArrayFirstId(&gpWorldGameData->worlds) == DATAID_NULL)
        return 0;
    return WorldGetCurrent()->idDefaultLight;
}

void WorldUpdateAll()
{
    DataId id = DataArrayFirstId(&gpWorldGameData->worlds);
    while (id != DATAID_NULL)
    {
        World* pWorld = DataArrayNextItemById(&gpWorldGameData->worlds, &id);
        SphereTreeUpdate(&pWorld->sphereTree);
        DefWorld* pDefWorld = nullptr;
        DefAutoLock autolock(pWorld->assetWorld, ASSET_TYPE_WORLD, (void**)&pDefWorld);
    }
}
