/*
 * Holds one structure id and moves that structure to the camera's position. The calls nest: game
 * start, world start, updates, world end, game end, and asserts check that the id is null where a
 * level begins or ends. Without the asset the id stays null and the later calls do nothing.
 */
#include "SkyBox.h"

#include "Camera.h"
#include "Structure.h"

#include "core/XAssert.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"

struct SkyBoxGameData
{
    StructureID idSkyBoxStructure;
};

static SkyBoxGameData* gpSkyBoxGameData = nullptr;   // from SkyBoxInitForGame to SkyBoxDisposeForGame

void SkyBoxInitForGame()
{
    XASSERT(gpSkyBoxGameData == nullptr);
    // Zeroed so that the id starts as STRUCTUREID_NULL, which SkyBoxInitForWorld asserts.
    gpSkyBoxGameData = (SkyBoxGameData*)XMallocZero((int)sizeof(SkyBoxGameData));
}

void SkyBoxDisposeForGame()
{
    XASSERT(gpSkyBoxGameData->idSkyBoxStructure == STRUCTUREID_NULL);
    XFree(gpSkyBoxGameData);
    gpSkyBoxGameData = nullptr;
}

void SkyBoxInitForWorld(int32_t idWorld)
{
    if (!AssetExists(SKYBOX_STRUCTURE_PATH))
        return;
    XAsset* asset = AssetPtrFromPath(SKYBOX_STRUCTURE_PATH, ASSET_TYPE_STRUCTURE);
    XASSERT(gpSkyBoxGameData->idSkyBoxStructure == STRUCTUREID_NULL);
    WorldPlace place;
    WorldPlaceSet(&place, 0.0f, 0.0f, 0.0f, QUAT_IDENTITY, idWorld);
    gpSkyBoxGameData->idSkyBoxStructure = StructureCreate(asset, place);
}

void SkyBoxDisposeForWorld()
{
    if (gpSkyBoxGameData->idSkyBoxStructure == STRUCTUREID_NULL)
        return;
    StructureDestroy(gpSkyBoxGameData->idSkyBoxStructure);
    gpSkyBoxGameData->idSkyBoxStructure = STRUCTUREID_NULL;
}

void SkyBoxUpdate()
{
    if (gpSkyBoxGameData == nullptr)
        return;
    Structure* pStructure = StructureTryToGet(gpSkyBoxGameData->idSkyBoxStructure);
    // Only the position follows the camera; the rotation stays the identity given at creation, so
    // the box does not turn with the view.
    if (pStructure != nullptr)
        pStructure->place.position = CameraGet()->transform.translation;
}

uint32_t SkyBoxGetStructure()
{
    return gpSkyBoxGameData != nullptr ? gpSkyBoxGameData->idSkyBoxStructure : STRUCTUREID_NULL;
}
