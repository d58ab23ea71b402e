// World schemas: worlds placing marker sets, and marker sets placing lights and structures.
#pragma once

#include "math/Quat.h"
#include "math/Vector.h"

#include <cstdint>

struct DefMap;
struct LightParams;
struct XAsset;

struct DefRegionPlace
{
    Vec3 position;
    EulerRotation rotation;
    XAsset* assetMarkerSet;
};

struct DefWorld
{
    int32_t regionPlaceCount;
    DefRegionPlace* pRegionPlaces;
    int32_t worldType;                       // world-type table
};

struct DefMarker
{
    Vec3 position;
    float scale;
    EulerRotation rotation;
    int32_t markerType;                      // marker-type table
    const char* markerName;                  // hashed name
    uint32_t markerNameHash;
    XAsset* assetLight;
    LightParams* pLightParams;               // null: the light asset's own parameters
    XAsset* assetStructure;
};

struct DefMarkerSet
{
    int32_t markerCount;
    DefMarker* pMarkers;
};

extern DefMap* gpDefRegionPlaceDefMap;
extern DefMap* gpWorldDefMap;
extern DefMap* gpDefMarkerDefMap;
extern DefMap* gpMarkerSetDefMap;
