// Palette assets: lists of asset filters stored as data. Palettes have no file extension.
#pragma once

#include <cstdint>

struct DefMap;

struct DefFilter
{
    int32_t filterType;                      // filter-kind table
    const char* value;
};

struct Palette
{
    int32_t filterCount;
    DefFilter* filters;
};

extern DefMap* gpDefFilterDefMap;
extern DefMap* gpPaletteDefMap;
