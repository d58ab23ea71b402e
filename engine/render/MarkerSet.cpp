/*
 * Turns a marker-set asset into live lights and structures, and keeps a pool record of each set
 * created. Creation fills the record, locks the asset's definition, then takes the markers in
 * order: each is first checked for a reason to refuse it, then its local place is composed with
 * the set's and passed to the game path or the edit-mode path. The record holds only asset, world
 * and place, not what the markers made. The pool is reached through one static pointer without a
 * null test, so its functions may run only between init and dispose.
 */
#include "MarkerSet.h"

#include "Light.h"

#include "app/AppInterface.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/WorldSchema.h"

#include <cstring>

struct MarkerSetGameData
{
    DataArray<MarkerSet> markerSets;
};

static MarkerSetGameData* gpMarkerSetGameData = nullptr;   // from MarkerSetInitForGame to MarkerSetDisposeForGame

MarkerCreatedCallback gMarkerCreatedCallback = nullptr;    // set by the edit mode at its start

static const char kLightPlaceHolder[] = "res/first.structure";

void MarkerSetInitForGame()
{
    XASSERT(gpMarkerSetGameData == nullptr);
    // The object is constructed in place in a zeroed block, so dispose must run the destructor by
    // hand before it frees the memory.
    gpMarkerSetGameData = new (XMallocZero((int)sizeof(MarkerSetGameData))) MarkerSetGameData();
    DataArrayInitialize(&gpMarkerSetGameData->markerSets, MARKER_SET_POOL_SIZE, "MarkerSets");
}

void MarkerSetDisposeForGame()
{
    DataArrayFreeAll(&gpMarkerSetGameData->markerSets);
    gpMarkerSetGameData->~MarkerSetGameData();
    XFree(gpMarkerSetGameData);
    // Back to null, so that the assert in the next MarkerSetInitForGame holds.
    gpMarkerSetGameData = nullptr;
}

DataArray<MarkerSet>* MarkerSetGetDataArray()
{
    return &gpMarkerSetGameData->markerSets;
}

MarkerSetID MarkerSetGetId(const MarkerSet* pMarkerSet)
{
    return DataArrayGetId(pMarkerSet);
}

void MarkerSetFree(MarkerSet* pMarkerSet)
{
    DataArrayFree(&gpMarkerSetGameData->markerSets, pMarkerSet);
}

bool MarkerSetPoolIsFull()
{
    return gpMarkerSetGameData->markerSets.mUsedCount >= gpMarkerSetGameData->markerSets.mMaxSize;
}

// Why the marker cannot be made here, or null when it can.
static const char* sMarkerRefusal(const DefMarker& marker)
{
    // A light needs only room in its pool. For a structure the content is checked before the pool,
    // so a marker without a structure gets that message even when the pool is full as well.
    if (marker.markerType == MARKER_TYPE_LIGHT)
        return LightPoolIsFull() ? "the light pool is full" : nullptr;
    if (marker.markerType != MARKER_TYPE_STRUCTURE)
        return "unknown marker type";
    if (marker.assetStructure == nullptr)
        return "structure marker without a structure";
    return StructurePoolIsFull() ? "the structure pool is full" : nullptr;
}

MarkerSetID MarkerSetCreate(XAsset* assetMarkerSet, int32_t idWorld, const WorldPlace& place)
{
    // A free record is a precondition, as the result is written to without a test;
    // MarkerSetPoolIsFull answers that beforehand.
    MarkerSet* pMarkerSet = DataArrayAlloc(&gpMarkerSetGameData->markerSets);
    MarkerSetID id = MarkerSetGetId(pMarkerSet);
    *pMarkerSet = MarkerSet{assetMarkerSet, idWorld, place};
    DefMarkerSet* pDefMarkerSet = nullptr;
    // Held until the function returns, because the loop reads the markers and their names straight
    // from the definition.
    DefAutoLock autolock(assetMarkerSet, ASSET_TYPE_MARKERSET, (void**)&pDefMarkerSet);
    // Asked once before the loop, so all markers of a set take the same path. Without an app
    // interface it is the game's path.
    bool editMode = gAppInterface != nullptr && gAppInterface->UpcallIsEditMode();
    for (int i = 0; i < pDefMarkerSet->markerCount; i++)
    {
        const DefMarker& marker = pDefMarkerSet->pMarkers[i];
        // Asked again for each marker, since each one made uses up a slot. With one structure slot
        // left and two structure markers, the first is made and the second skipped, while a light
        // after them can still be made.
        if (const char* refusal = sMarkerRefusal(marker))
        {
            XDebugLogPrintf("Marker set '%s': marker %d ('%s') skipped, %s", AssetGetPath(assetMarkerSet).CStr(), i,
                            marker.markerName != nullptr ? marker.markerName : "", refusal);
            continue;
        }
        WorldPlace placeMarker = {place.idWorld, QUAT_IDENTITY, marker.position};
        QuatFromYawPitchRoll(&placeMarker.rotation, marker.rotation.yaw, marker.rotation.pitch, marker.rotation.roll);
        WorldPlace placeResult;
        WorldPlaceCompose(&placeResult, placeMarker, place);
        if (editMode)
            MarkerCreateForEditMode(marker, id, placeResult);
        else
            MarkerCreate(marker, id, placeResult);
    }
    return id;
}

void MarkerCreate(const DefMarker& marker, MarkerSetID, const WorldPlace& place)
{
    if (marker.markerType == MARKER_TYPE_LIGHT)
    {
        LightCreate(marker.assetLight, place);
        return;
    }
    XASSERT(marker.markerType == MARKER_TYPE_STRUCTURE);
    // The hard points "center" and "top" read height and radius: they scale with the structure.
    Structure* pStructure = StructureGet(StructureCreate(marker.assetStructure, place));
    // The marker's scale multiplies what the structure already has: a marker scale of 1.5 turns
    // scale 2 into 3 and height 4 into 6.
    pStructure->scale *= marker.scale;
    pStructure->height *= marker.scale;
    pStructure->radius *= marker.scale;
}

void MarkerCreateForEditMode(const DefMarker& marker, MarkerSetID idMarkerSet, const WorldPlace& place)
{
    // Stays null for a light, which keeps the callback below from being called for it.
    StructureID idStructure = STRUCTUREID_NULL;
    uint32_t idCreated = 0;
    XAsset* asset = nullptr;
    if (marker.markerType == MARKER_TYPE_LIGHT)
    {
        idCreated = LightCreate(marker.assetLight, place);
        asset = marker.assetLight;
    }
    else
    {
        XASSERT(marker.markerType == MARKER_TYPE_STRUCTURE);
        idStructure = StructureCreate(MarkerGetPlaceHolderStructure(marker.markerType, marker.assetStructure), place);
        idCreated = idStructure;
        asset = marker.assetStructure;
    }
    // For a structure marker idCreated equals idStructure. A marker without a name reports an
    // empty string.
    if (idStructure != STRUCTUREID_NULL && gMarkerCreatedCallback != nullptr)
        gMarkerCreatedCallback(idStructure, idMarkerSet, XString(marker.markerName != nullptr ? marker.markerName : ""),
                               idCreated, marker.markerType, asset);
}

XAsset* MarkerGetPlaceHolderStructure(int markerType, XAsset* assetStructure)
{
    XASSERT(markerType == MARKER_TYPE_LIGHT || markerType == MARKER_TYPE_STRUCTURE);
    return markerType == MARKER_TYPE_LIGHT ? AssetPtrFromPath(kLightPlaceHolder, ASSET_TYPE_STRUCTURE) : assetStructure;
}

const DefMarker* MarkerSetFindMarker(const DefMarkerSet* pDefMarkerSet, const char* name)
{
    for (int i = 0; i < pDefMarkerSet->markerCount; i++)
    {
        // Unnamed markers are passed over before strcmp, which must not be given null; for the
        // same reason name must not be null.
        const char* markerName = pDefMarkerSet->pMarkers[i].markerName;
        if (markerName != nullptr && strcmp(markerName, name) == 0)
            return &pDefMarkerSet->pMarkers[i];
    }
    return nullptr;
}
