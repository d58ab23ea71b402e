/*
 * Builds world places from plain values or by carrying a child's place into its parent's frame.
 */
#include "WorldPlace.h"

#include "core/XAssert.h"

WorldPlace* WorldPlaceCompose(WorldPlace* pOut, const WorldPlace& place1, const WorldPlace& place2)
{
    XASSERT(place1.idWorld == place2.idWorld);
    // Working in locals until the single write lets pOut be place1 or place2 itself.
    Vec3 offset;
    QuatRotateVec3(&offset, place2.rotation, place1.position);
    Quat rotation;
    QuatMultiply(&rotation, place1.rotation, place2.rotation);
    *pOut = WorldPlace{place1.idWorld, rotation, place2.position + offset};
    return pOut;
}

WorldPlace* WorldPlaceSet(WorldPlace* pOut, float x, float y, float z, Quat rotation, int32_t idWorld)
{
    *pOut = WorldPlace{idWorld, rotation, Vec3{x, y, z}};
    return pOut;
}
