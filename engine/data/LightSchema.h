// Light schemas: light assets and the attribute table of a light's parameters.
#pragma once

#include "AttribMap.h"
#include "AttribTable.h"

struct DefMap;

enum LightAttrib
{
    LIGHT_ATTRIB_TYPE = 0,
    LIGHT_ATTRIB_COLOR = 1,
    LIGHT_ATTRIB_RANGE = 2,
    LIGHT_ATTRIB_ATTENUATION = 3,
    LIGHT_ATTRIB_FACING = 4
};

extern AttribTable gLightAttribTable;

struct LightParams
{
    AttribMap paramMap;                      // over gLightAttribTable
};

struct DefLight
{
    LightParams lightParams;
};

extern DefMap* gpLightParamsDefMap;
extern DefMap* gpLightDefMap;
