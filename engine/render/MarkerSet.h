// Marker sets: reusable layouts of markers, each placing a light or a structure at a local place
// and scale. A world creates one per region place; creating it creates every marker's light or
// structure in the world at the composed place. In the edit mode each structure marker reports
// what it made through gMarkerCreatedCallback, and shows its structure unscaled.
#pragma once

#include "Structure.h"
#include "WorldPlace.h"

#include "core/DataArray.h"
#include "core/XString.h"

#include <cstdint>

struct DefMarker;
struct DefMarkerSet;
struct XAsset;

typedef uint32_t MarkerSetID;                    // of the marker-set pool; 0 is none
constexpr int MARKER_SET_POOL_SIZE = 32;

enum MarkerType
{
    MARKER_TYPE_LIGHT = 0,
    MARKER_TYPE_STRUCTURE = 1,
};

struct MarkerSet
{
    XAsset* assetMarkerSet;
    int32_t idWorld;
    WorldPlace place;
};

// Arguments: the structure made, the marker set, the marker's name, the object made (light or
// structure), the marker type and the marker's asset.
typedef void (*MarkerCreatedCallback)(StructureID idStructure, MarkerSetID idMarkerSet, const XString& name,
                                      uint32_t idCreated, int markerType, XAsset* asset);
extern MarkerCreatedCallback gMarkerCreatedCallback;   // null until the edit mode installs its own

void MarkerSetInitForGame();
void MarkerSetDisposeForGame();                  // the records only: what they made has its own pools

DataArray<MarkerSet>* MarkerSetGetDataArray();
MarkerSetID MarkerSetGetId(const MarkerSet* pMarkerSet);
void MarkerSetFree(MarkerSet* pMarkerSet);
bool MarkerSetPoolIsFull();

// A null asset has no markers. A marker the pools or its content cannot take (a full light or
// structure pool, an unknown type, a structure marker without a structure) is skipped with a
// message naming the marker set.
MarkerSetID MarkerSetCreate(XAsset* assetMarkerSet, int32_t idWorld, const WorldPlace& place);
// The game's: a structure takes the marker's scale times its own.
void MarkerCreate(const DefMarker& marker, MarkerSetID idMarkerSet, const WorldPlace& place);
void MarkerCreateForEditMode(const DefMarker& marker, MarkerSetID idMarkerSet, const WorldPlace& place);
// What shows a marker in the edit mode: "res/first.structure" for a light, else the structure.
XAsset* MarkerGetPlaceHolderStructure(int markerType, XAsset* assetStructure);
// The first marker of that exact name, or null.
const DefMarker* MarkerSetFindMarker(const DefMarkerSet* pDefMarkerSet, const char* name);
