#include "LightSchema.h"

#include "AssetType.h"
#include "DefMap.h"
#include "core/EnumTable.h"
#include "math/Vector.h"

static const EnumTableEntry sLightTypeTable[] = {
    {0, "Ambient"}, {1, "Directional"}, {2, "Point"}, {3, "Spot"}, {0, nullptr},
};

static const Vec4 sLightAttenuationDefault = {1.0f, 0.2f, 0.0f, 0.0f};
static const Vec3 sLightFacingDefault = {0.0f, 0.0f, 1.0f};

// As with materials, the layout hash cannot see an attribute's value type: bump the Light version
// by hand when one changes.
// Color has no default block: a value set without one takes the ColorRgba defaults (white).
static AttribField sLightAttribFields[] = {
    ATTRIB_ENUM(LIGHT_ATTRIB_TYPE, "Type", 0, sLightTypeTable),
    ATTRIB_DEF(LIGHT_ATTRIB_COLOR, "Color", "ColorRgba", nullptr),
    ATTRIB_FLOAT(LIGHT_ATTRIB_RANGE, "Range", 1.0f),
    ATTRIB_DEF(LIGHT_ATTRIB_ATTENUATION, "Attenuation", "Vec4", &sLightAttenuationDefault),
    ATTRIB_DEF(LIGHT_ATTRIB_FACING, "Facing", "Vec3", &sLightFacingDefault),
};
AttribTable gLightAttribTable = AttribTableMake("Light", sLightAttribFields);
[[maybe_unused]] static AttribTable* sLightAttribTableRegistered = RegisterAttribTableBeforeMain(&gLightAttribTable);

static DefField sLightParamsFields[] = {
    DEF_ATTRIB_MAP(LightParams, paramMap, &gLightAttribTable),
};
static DefMap sLightParamsDefMap = DefMapMake("LightParams", sizeof(LightParams), sLightParamsFields);
DefMap* gpLightParamsDefMap = RegisterDefMapBeforeMain(&sLightParamsDefMap);

static DefField sLightFields[] = {
    DEF_STRUCT(DefLight, lightParams, LightParams, nullptr),
};
static DefMap sLightDefMap = DefMapMake("Light", sizeof(DefLight), sLightFields, 0, ASSET_TYPE_LIGHT);
DefMap* gpLightDefMap = RegisterDefMapBeforeMain(&sLightDefMap);
