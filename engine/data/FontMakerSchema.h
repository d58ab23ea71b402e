// Font maker settings (".fontmaker" text files): the typeface, its size and style switches, line
// layout offsets, a small-caps size and the texture layers to generate. A tool file, never an asset.
#pragma once

#include "render/Color.h"

#include <cstdint>

struct DefMap;

struct DefFontMakerLayer
{
    int32_t generatedTextureFormat;          // texture-format table; A8 by default
    int32_t generatedBorderSpace;
    int32_t generatedStrokeSize;
    bool generateWithEdges;
    ColorRgbaI generateColor;                // white unless given
};

struct DefFontMaker
{
    const char* fontTypefaceName;
    int32_t fontPoints;
    DefFontMakerLayer* pFontLayers;
    int32_t fontLayerCount;
    bool generateNoOutline;
    bool usePhotoshopPointSize;
    bool italic;
    int32_t antiAliasTechnique;
    int32_t softLineBreakOffset;
    int32_t lineSpacingOffset;
    int32_t smallCapsPoints;
};

extern DefMap* gpDefFontMakerLayerDefMap;
extern DefMap* gpDefFontMakerDefMap;
