// Lights: placed sets of lighting parameters (type, colour, range, attenuation, facing) over the
// "Light" attribute table, in a pool that lives while a game runs. Light markers create them from
// light assets; every world makes one directional light of its own. The renderer hands the first
// four lights that are not directional to every structure it draws.
#pragma once

#include "WorldPlace.h"

#include "core/DataArray.h"
#include "data/LightSchema.h"
#include "math/Vector.h"
#include "render/Color.h"

#include <cstdint>

struct XAsset;

typedef uint32_t LightID;                        // of the light pool; 0 is none
constexpr int LIGHT_POOL_SIZE = 1024;

enum LightType
{
    LIGHT_TYPE_AMBIENT = 0,
    LIGHT_TYPE_DIRECTIONAL = 1,
    LIGHT_TYPE_POINT = 2,
    LIGHT_TYPE_SPOT = 3,
};

struct Light
{
    XAsset* assetLight;                          // null for a world's directional light
    LightParams lightParams;                     // the light's own copy, owned
    WorldPlace place;
};

void LightInitForGame();
void LightDisposeForGame();                      // destroys every live light first

DataArray<Light>* LightGetDataArray();
Light* LightGet(LightID id);                     // asserts a live id
Light* LightTryToGet(LightID id);                // null for a stale id
LightID LightGetId(const Light* pLight);
bool LightPoolIsFull();

// Copies the asset's parameters: later changes to the asset do not reach the light. A null asset
// gives a light of default parameters (ambient, white).
LightID LightCreate(XAsset* assetLight, const WorldPlace& place);
// At the world's origin, unrotated, without an asset.
LightID LightCreateDirectional(Vec3 facing, ColorRgba color, int32_t idWorld);
void LightDestroy(LightID id);                   // a stale id is ignored
void LightDestroyAllInWorld(int32_t idWorld);
void LightSetPlace(LightID id, const WorldPlace& place);   // the place's rotation does not turn the facing

// The first lights in pool order that are not directional, at most maxCount; the renderer hands
// them to every structure it draws. The count written.
int LightGetNonDirectional(LightID* pOut, int maxCount);

// Each reads the light's own map and falls back to the table default.
int LightGetType(const Light* pLight);
Vec3 LightGetPosition(const Light* pLight);
ColorRgba LightGetColor(const Light* pLight);    // white when the map has no colour
Vec4 LightGetAttenuation(const Light* pLight);
Vec3 LightGetFacing(const Light* pLight);
