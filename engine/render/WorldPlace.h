// World places: the world a thing belongs to, its rotation and its position. Places nest by
// composition (a structure on a hard point of another, a marker in a marker set).
#pragma once

#include "math/Quat.h"
#include "math/Vector.h"

#include <cstdint>

struct WorldPlace
{
    int32_t idWorld;                 // 0: no world (what the edit mode places)
    Quat rotation;
    Vec3 position;
};

// The local place1 inside the parent place2 of the same world: the local rotation applies first.
WorldPlace* WorldPlaceCompose(WorldPlace* pOut, const WorldPlace& place1, const WorldPlace& place2);
WorldPlace* WorldPlaceSet(WorldPlace* pOut, float x, float y, float z, Quat rotation, int32_t idWorld);
