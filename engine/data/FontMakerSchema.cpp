/*
 * Describes the font maker's settings file to the definition system: one DefFontMaker record
 * holding an array of layers, each of which tells how one texture is to be generated. Both maps
 * are registered before main, and the layer map is found by its name string.
 */
#include "FontMakerSchema.h"

#include "DefMap.h"
#include "TextureSchema.h"

// Must be the value of a row in gTextureFormatTable, because the field's default is given as a
// number and not as a name.
constexpr int32_t FONT_MAKER_DEFAULT_TEXTURE_FORMAT = 10;   // A8

static DefField sDefFontMakerLayerFields[] = {
    DEF_ENUM(DefFontMakerLayer, generatedTextureFormat, FONT_MAKER_DEFAULT_TEXTURE_FORMAT, gTextureFormatTable),
    DEF_INT(DefFontMakerLayer, generatedBorderSpace, 0),
    DEF_INT(DefFontMakerLayer, generatedStrokeSize, 0),
    DEF_BOOL(DefFontMakerLayer, generateWithEdges, false),
    DEF_STRUCT(DefFontMakerLayer, generateColor, ColorRgbaI, nullptr),
};
static DefMap sDefFontMakerLayerDefMap = DefMapMake("DefFontMakerLayer", sizeof(DefFontMakerLayer),
                                                    sDefFontMakerLayerFields);
DefMap* gpDefFontMakerLayerDefMap = RegisterDefMapBeforeMain(&sDefFontMakerLayerDefMap);

static DefField sDefFontMakerFields[] = {
    DEF_STRING(DefFontMaker, fontTypefaceName, ""),
    DEF_INT(DefFontMaker, fontPoints, 0),
    DEF_BOOL(DefFontMaker, generateNoOutline, false),
    DEF_BOOL(DefFontMaker, usePhotoshopPointSize, false),
    DEF_BOOL(DefFontMaker, italic, false),
    DEF_INT(DefFontMaker, antiAliasTechnique, 0),
    DEF_INT(DefFontMaker, softLineBreakOffset, 0),
    DEF_INT(DefFontMaker, lineSpacingOffset, 0),
    DEF_INT(DefFontMaker, smallCapsPoints, 0),
    DEF_ARRAY(DefFontMaker, pFontLayers, fontLayerCount, "DefFontMakerLayer"),
};
// No asset type is passed, which keeps these settings out of the asset system.
static DefMap sDefFontMakerDefMap = DefMapMake("DefFontMaker", sizeof(DefFontMaker), sDefFontMakerFields);
DefMap* gpDefFontMakerDefMap = RegisterDefMapBeforeMain(&sDefFontMakerDefMap);
