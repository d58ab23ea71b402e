// Worlds: the 3-D scene of a world asset, its marker sets placed at its region places and one
// directional light of its own, in a pool that lives while a game runs. A game started with a
// world asset creates and activates one; a game without one has no world, and the structures
// placed in world 0 are the ones drawn.
#pragma once

#include "render/Light.h"

#include "core/DataArray.h"
#include "math/SphereTree.h"

#include <cstdint>

struct XAsset;

typedef uint32_t WorldID;                        // of the world pool; 0 is none
constexpr int WORLD_POOL_SIZE = 32;

struct World
{
    XAsset* assetWorld;
    SphereTree sphereTree;                       // made empty; nothing here adds spheres
    LightID idDefaultLight;
};

// The facing of every world's directional light before normalising.
constexpr Vec3 WORLD_DEFAULT_LIGHT_FACING = {-0.3f, -0.8f, -0.6f};

void WorldInitForGame();                         // the pool, then the sky box's data
void WorldDisposeForGame();                      // every world, the sky box's data, the pool

DataArray<World>* WorldGetDataArray();
World* WorldGet(WorldID id);                     // asserts a live id
WorldID WorldGetId(const World* pWorld);

// Creates the default light, then each region place's marker set in array order. A region place
// that finds the marker-set pool full is skipped with a message naming the world.
WorldID WorldCreate(XAsset* assetWorld);
// Its default light, its lights and its structures; the marker sets stay until the game ends.
void WorldDestroy(WorldID id);
void WorldDestroyAll();
void WorldActivate(WorldID id);                  // the sky box
void WorldDeactivate();

World* WorldGetCurrent();                        // the first live world in pool order; asserts one
LightID WorldGetDefaultLight();                  // the current world's directional light; 0 without a world
void WorldUpdateAll();                           // once per fixed step
