/*
 * Describes worlds and marker sets as data through field tables. Each struct gets a DefField
 * table, a DefMap made from that table and the struct's size, and a global pointer set when the
 * map is registered during static initialisation. A world holds region places, which refer to
 * marker sets as assets, while a marker set holds its markers directly.
 */
#include "WorldSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "LightSchema.h"
#include "core/EnumTable.h"

static const EnumTableEntry sWorldTypeTable[] = {
    {0, "Normal"}, {1, "Loading"}, {0, nullptr},
};

static const EnumTableEntry sMarkerTypeTable[] = {
    {0, "Light"}, {1, "Structure"}, {0, nullptr},
};

static DefField sDefRegionPlaceFields[] = {
    DEF_STRUCT(DefRegionPlace, position, Vec3, nullptr),
    DEF_STRUCT(DefRegionPlace, rotation, EulerRotation, nullptr),
    DEF_ASSET(DefRegionPlace, assetMarkerSet, ASSET_TYPE_MARKERSET, ""),
};
static DefMap sDefRegionPlaceDefMap = DefMapMake("DefRegionPlace", sizeof(DefRegionPlace), sDefRegionPlaceFields);
// Initialisers in one file run from top to bottom, so the map must stay defined above the line
// that registers it.
DefMap* gpDefRegionPlaceDefMap = RegisterDefMapBeforeMain(&sDefRegionPlaceDefMap);

static DefField sWorldFields[] = {
    DEF_ARRAY(DefWorld, pRegionPlaces, regionPlaceCount, "DefRegionPlace"),
    DEF_ENUM(DefWorld, worldType, 0, sWorldTypeTable),
};
static DefMap sWorldDefMap = DefMapMake("World", sizeof(DefWorld), sWorldFields, 0, ASSET_TYPE_WORLD);
DefMap* gpWorldDefMap = RegisterDefMapBeforeMain(&sWorldDefMap);

// The marker type is given 1, which sMarkerTypeTable names "Structure", so renumbering that table
// changes what this line means. "LightParams" is named by text and has no map in this file.
static DefField sDefMarkerFields[] = {
    DEF_STRUCT(DefMarker, position, Vec3, nullptr),
    DEF_FLOAT(DefMarker, scale, 1.0f),
    DEF_STRUCT(DefMarker, rotation, EulerRotation, nullptr),
    DEF_ENUM(DefMarker, markerType, 1, sMarkerTypeTable),
    DEF_HASHED_NAME(DefMarker, markerName, markerNameHash, ""),
    DEF_ASSET(DefMarker, assetLight, ASSET_TYPE_LIGHT, ""),
    DEF_SUBDEF(DefMarker, pLightParams, "LightParams", nullptr),
    DEF_ASSET(DefMarker, assetStructure, ASSET_TYPE_STRUCTURE, ""),
};
static DefMap sDefMarkerDefMap = DefMapMake("DefMarker", sizeof(DefMarker), sDefMarkerFields);
DefMap* gpDefMarkerDefMap = RegisterDefMapBeforeMain(&sDefMarkerDefMap);

static DefField sMarkerSetFields[] = {
    DEF_ARRAY(DefMarkerSet, pMarkers, markerCount, "DefMarker"),
};
static DefMap sMarkerSetDefMap = DefMapMake("MarkerSet", sizeof(DefMarkerSet), sMarkerSetFields, 0, ASSET_TYPE_MARKERSET);
DefMap* gpMarkerSetDefMap = RegisterDefMapBeforeMain(&sMarkerSetDefMap);
