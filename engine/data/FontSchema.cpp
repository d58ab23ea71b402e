/*
 * Describes the Font asset to the definition system: a font owns layers, a layer owns its glyphs,
 * and the kerning pairs belong to the font as a whole. The stored fields come first in Font; the
 * lookup tables behind them are marked as run-time data and have no field rows.
 */
#include "FontSchema.h"

#include "AssetType.h"
#include "DefMap.h"

// With unicodeChar left at 0 and a firstGlyphChar of 32, the glyph at index 33 stands for 32 + 33
// = 65, "A". kerningIndex defaults to -1 because 0 is a valid index, that of the first pair.
static DefField sDefFontGlyphFields[] = {
    DEF_INT(DefFontGlyph, unicodeChar, 0),
    DEF_STRUCT(DefFontGlyph, rectGlyph, RectF, nullptr),
    DEF_FLOAT(DefFontGlyph, nOffsetX, 0.0f),
    DEF_FLOAT(DefFontGlyph, nOffsetY, 0.0f),
    DEF_INT(DefFontGlyph, nSpacingWidth, 0),
    DEF_INT(DefFontGlyph, kerningIndex, -1),
};
static DefMap sDefFontGlyphDefMap = DefMapMake("DefFontGlyph", sizeof(DefFontGlyph), sDefFontGlyphFields);
DefMap* gpDefFontGlyphDefMap = RegisterDefMapBeforeMain(&sDefFontGlyphDefMap);

// Glyphs refer to these pairs by index, so reordering the array means updating each kerningIndex.
static DefField sDefFontKerningPairFields[] = {
    DEF_INT(DefFontKerningPair, firstChar, 0),
    DEF_INT(DefFontKerningPair, secondChar, 0),
    DEF_INT(DefFontKerningPair, kernPixels, 0),
};
static DefMap sDefFontKerningPairDefMap = DefMapMake("DefFontKerningPair", sizeof(DefFontKerningPair),
                                                     sDefFontKerningPairFields);
DefMap* gpDefFontKerningPairDefMap = RegisterDefMapBeforeMain(&sDefFontKerningPairDefMap);

static DefField sDefFontLayerFields[] = {
    DEF_ASSET(DefFontLayer, assetTexture, ASSET_TYPE_TEXTURE, ""),
    DEF_ASSET(DefFontLayer, assetTextureAtlas, ASSET_TYPE_TEXTURE, ""),
    // The atlas maker's build stamp: stored in the binary form only, outside the layout hash.
    DefFlags(DEF_INT(DefFontLayer, textureAtlasKey, 0), DEF_FLAG_NO_TEXT | DEF_FLAG_NO_HASH),
    DEF_INT(DefFontLayer, firstGlyphChar, 0),
    DEF_ARRAY(DefFontLayer, pGlyphs, glyphCount, "DefFontGlyph"),
    DEF_BOOL(DefFontLayer, dontColorize, false),
};
static DefMap sDefFontLayerDefMap = DefMapMake("DefFontLayer", sizeof(DefFontLayer), sDefFontLayerFields);
DefMap* gpDefFontLayerDefMap = RegisterDefMapBeforeMain(&sDefFontLayerDefMap);

static DefField sFontFields[] = {
    DEF_INT(Font, fontHeight, 0),
    DEF_INT(Font, fontAscent, 0),
    DEF_INT(Font, fontLineSpacing, 0),
    DEF_INT(Font, fontLineBreakSpacing, 0),
    DEF_ARRAY(Font, pLayers, layerCount, "DefFontLayer"),
    DEF_ARRAY(Font, pKerningPairs, kerningPairCount, "DefFontKerningPair"),
};
// Everything from glyphMap to the end of the struct counts as run-time data: with 8-byte pointers,
// 8 + 128 * 4 = 520 bytes. A new stored member must therefore stand before glyphMap.
static DefMap sFontDefMap = DefMapRunTime(DefMapMake("Font", sizeof(Font), sFontFields, 0, ASSET_TYPE_FONT),
                                          offsetof(Font, glyphMap), sizeof(Font) - offsetof(Font, glyphMap));
DefMap* gpFontDefMap = RegisterDefMapBeforeMain(&sFontDefMap);
