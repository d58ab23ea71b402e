/*
 * Keeps a game's lights in one fixed-size pool and answers questions about them by id.
 * LightInitForGame must run before lights are created and LightDisposeForGame ends the pool; in
 * between, creation fills a light's own parameter map, from an asset or directly, and the getters
 * read that map through the light attribute table. Destroying a light frees its map and then its
 * pool slot. LightTryToGet and LightGetNonDirectional also work while no pool exists.
 */
#include "Light.h"

#include "core/XAssert.h"
#include "core/XMemory.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/DefValueType.h"
#include "data/Definition.h"

struct LightGameData
{
    DataArray<Light> lights;
};

static LightGameData* gpLightGameData = nullptr;   // from LightInitForGame to LightDisposeForGame

void LightInitForGame()
{
    XASSERT(gpLightGameData == nullptr);
    // Constructed in place in zeroed memory from the engine's allocator, which is why disposal
    // calls the destructor by hand and then XFree instead of delete.
    gpLightGameData = new (XMallocZero((int)sizeof(LightGameData))) LightGameData();
    DataArrayInitialize(&gpLightGameData->lights, LIGHT_POOL_SIZE, "Lights");
}

void LightDisposeForGame()
{
    DataId id = DataArrayFirstId(&gpLightGameData->lights);
    // The step to the next id is taken before the light is destroyed, so freeing it does not break
    // the walk. The global must still be set here, since LightDestroy finds the light through it.
    while (id != DATAID_NULL)
        LightDestroy(LightGetId(DataArrayNextItemById(&gpLightGameData->lights, &id)));
    gpLightGameData->~LightGameData();
    XFree(gpLightGameData);
    gpLightGameData = nullptr;
}

DataArray<Light>* LightGetDataArray()
{
    return &gpLightGameData->lights;
}

Light* LightGet(LightID id)
{
    return DataArrayGet(&gpLightGameData->lights, id);
}

Light* LightTryToGet(LightID id)
{
    return gpLightGameData != nullptr ? DataArrayTryToGet(&gpLightGameData->lights, id) : nullptr;
}

LightID LightGetId(const Light* pLight)
{
    return DataArrayGetId(pLight);
}

bool LightPoolIsFull()
{
    return gpLightGameData->lights.mUsedCount >= gpLightGameData->lights.mMaxSize;
}

LightID LightCreate(XAsset* assetLight, const WorldPlace& place)
{
    Light* pLight = DataArrayAlloc(&gpLightGameData->lights);
    pLight->assetLight = assetLight;
    pLight->place = place;
    // Without an asset the light has no parameters of its own: every getter answers its default.
    if (assetLight == nullptr)
        return LightGetId(pLight);
    DefLight* pDefLight = nullptr;
    // The lock lasts until the function returns, so the asset's definition is held while its
    // parameters are copied.
    DefAutoLock autolock(assetLight, ASSET_TYPE_LIGHT, (void**)&pDefLight);
    // A deep copy gives the light a map of its own; LightDestroy frees it without touching the
    // asset's.
    DefinitionDeepCopyReplaceBlock(&pDefLight->lightParams, &pLight->lightParams, gpLightParamsDefMap);
    return LightGetId(pLight);
}

LightID LightCreateDirectional(Vec3 facing, ColorRgba color, int32_t idWorld)
{
    Light* pLight = DataArrayAlloc(&gpLightGameData->lights);
    // The position is only a placeholder: the direction comes from the facing attribute set below.
    // The world id matters, as LightDestroyAllInWorld finds the light by it.
    pLight->place = WorldPlace{idWorld, QUAT_IDENTITY, Vec3{0.0f, 0.0f, 0.0f}};
    AttribMap* pMap = &pLight->lightParams.paramMap;
    AttribMapSetInt(&gLightAttribTable, pMap, LIGHT_ATTRIB_TYPE, LIGHT_TYPE_DIRECTIONAL);
    AttribMapSetDef(&gLightAttribTable, pMap, LIGHT_ATTRIB_FACING, &facing);
    AttribMapSetDef(&gLightAttribTable, pMap, LIGHT_ATTRIB_COLOR, &color);
    return LightGetId(pLight);
}

void LightDestroy(LightID id)
{
    Light* pLight = LightTryToGet(id);
    if (pLight == nullptr)
        return;
    // The map goes first, while the light that holds it is still allocated.
    AttribMapFree(&gLightAttribTable, &pLight->lightParams.paramMap);
    DataArrayFree(&gpLightGameData->lights, pLight);
}

void LightDestroyAllInWorld(int32_t idWorld)
{
    DataId id = DataArrayFirstId(&gpLightGameData->lights);
    while (id != DATAID_NULL)
    {
        // Advances id past this light before it may be destroyed, as in LightDisposeForGame.
        Light* pLight = DataArrayNextItemById(&gpLightGameData->lights, &id);
        if (pLight->place.idWorld == idWorld)
            LightDestroy(LightGetId(pLight));
    }
}

void LightSetPlace(LightID id, const WorldPlace& place)
{
    LightGet(id)->place = place;
}

// Ambient, point and spot lights all qualify. With maxCount 4 and six such lights, the first four
// in pool order are written and the walk stops there. Without a pool the answer is 0, so drawing
// works when no game runs.
int LightGetNonDirectional(LightID* pOut, int maxCount)
{
    int count = 0;
    if (gpLightGameData == nullptr)
        return 0;
    DataId id = DataArrayFirstId(&gpLightGameData->lights);
    while (id != DATAID_NULL && count < maxCount)
    {
        Light* pLight = DataArrayNextItemById(&gpLightGameData->lights, &id);
        if (LightGetType(pLight) != LIGHT_TYPE_DIRECTIONAL)
            pOut[count++] = LightGetId(pLight);
    }
    return count;
}

// ---- Parameters ----

int LightGetType(const Light* pLight)
{
    return AttribMapGetInt(&gLightAttribTable, &pLight->lightParams.paramMap, LIGHT_ATTRIB_TYPE);
}

Vec3 LightGetPosition(const Light* pLight)
{
    return pLight->place.position;
}

ColorRgba LightGetColor(const Light* pLight)
{
    const ColorRgba* pColor = (const ColorRgba*)AttribMapGetDef(&gLightAttribTable, &pLight->lightParams.paramMap,
                                                                 gpColorRgbaDefMap, LIGHT_ATTRIB_COLOR);
    // Colour is the one getter that supplies its own fallback for a null result.
    return pColor != nullptr ? *pColor : ColorRgba{1.0f, 1.0f, 1.0f, 1.0f};
}

Vec4 LightGetAttenuation(const Light* pLight)
{
    // Dereferenced without a null test, so the attribute table has to supply a default
    // attenuation; LightGetFacing relies on the table in the same way.
    return *(const Vec4*)AttribMapGetDef(&gLightAttribTable, &pLight->lightParams.paramMap, gpVec4DefMap,
                                         LIGHT_ATTRIB_ATTENUATION);
}

Vec3 LightGetFacing(const Light* pLight)
{
    return *(const Vec3*)AttribMapGetDef(&gLightAttribTable, &pLight->lightParams.paramMap, gpVec3DefMap,
                                         LIGHT_ATTRIB_FACING);
}
