// Font assets: metrics, layers of glyphs cut from textures, and kerning pairs.
#pragma once

#include "math/Rect.h"

#include <cstdint>

struct DefMap;
struct XAsset;
template <typename Key, typename Value>
class XMap;

struct DefFontGlyph
{
    int32_t unicodeChar;                     // 0: firstGlyphChar + the glyph's index
    RectF rectGlyph;                         // pixels in the layer's texture
    float nOffsetX;
    float nOffsetY;
    int32_t nSpacingWidth;                   // pen advance
    int32_t kerningIndex;                    // first pair of this glyph, -1 for none
};

struct DefFontKerningPair
{
    int32_t firstChar;
    int32_t secondChar;
    int32_t kernPixels;
};

struct DefFontLayer
{
    XAsset* assetTexture;
    XAsset* assetTextureAtlas;
    int32_t textureAtlasKey;                 // the atlas page's build stamp; binary form only
    int32_t firstGlyphChar;
    int32_t glyphCount;
    DefFontGlyph* pGlyphs;
    bool dontColorize;
};

struct Font
{
    int32_t fontHeight;
    int32_t fontAscent;
    int32_t fontLineSpacing;
    int32_t fontLineBreakSpacing;
    int32_t layerCount;
    DefFontLayer* pLayers;
    int32_t kerningPairCount;
    DefFontKerningPair* pKerningPairs;
    // Run time only, built by the font module when the font is attached.
    XMap<int, int>* glyphMap;                // code points above 127 -> glyph index
    int32_t asciiGlyphs[128];                // glyph index of code points 0..127, -1 for none
};

extern DefMap* gpDefFontGlyphDefMap;
extern DefMap* gpDefFontKerningPairDefMap;
extern DefMap* gpDefFontLayerDefMap;
extern DefMap* gpFontDefMap;
