#include "Font.h"

#include "Alignment.h"
#include "Sprite.h"
#include "Texture.h"

#include "core/Profiler.h"
#include "core/XAlloc.h"
#include "core/XLog.h"
#include "core/XMap.h"
#include "core/XUtf8.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefAutoLock.h"
#include "data/FontSchema.h"
#include "data/TextureSchema.h"
#include "math/Scalar.h"

#include <cmath>
#include <cstring>
#include <new>

constexpr int FONT_GLYPH_MAP_BUCKETS = 256;
constexpr int FONT_ASCII_COUNT = 128;

struct FontKey
{
    const XAsset* pAsset;
};

struct FontAppData
{
    // Fonts whose stale atlas link was reported (and reloaded when unlocked): reported once, and
    // a reload that cannot mend the link is not tried again at every draw.
    XMap<FontKey, bool> mAtlasNoted;
};

static FontAppData* gpFontAppData = nullptr;
static const FontDrawSink* gpFontDrawSink = nullptr;

static void FontAssetAttach(const char* assetPath, void* pDefinition);
static void FontAssetDetach(XAsset* pAsset, void* pDefinition);
static bool FontAssetCheck(const char* assetPath, const void* pDefinition);

static const bool sFontTypeRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_FONT,
                               AssetTypeOps{FontAssetAttach, FontAssetDetach, nullptr, nullptr, FontAssetCheck});
    return true;
}();

void FontInitForApp()
{
    XASSERT(gpFontAppData == nullptr);
    gpFontAppData = new (XAllocZero((int)sizeof(FontAppData))) FontAppData();
    gpFontAppData->mAtlasNoted.SetNumBuckets(16);
}

void FontDisposeForApp()
{
    if (gpFontAppData == nullptr)
        return;
    gpFontAppData->~FontAppData();
    XAllocFree(gpFontAppData, (int)sizeof(FontAppData));
    gpFontAppData = nullptr;
}

// ---- Attach and detach ----

static int sFontGlyphCode(const DefFontLayer& layer, int index)
{
    int code = layer.pGlyphs[index].unicodeChar;
    return code != 0 ? code : layer.firstGlyphChar + index;
}

// A glyph's first pair must be a pair of its own character; anything else would kern from another
// character's pairs or read past the array.
static bool sFontKerningIndexIsValid(const Font* pFont, int kerningIndex, int code)
{
    return kerningIndex == -1 ||
           (kerningIndex >= 0 && kerningIndex < pFont->kerningPairCount &&
            pFont->pKerningPairs[kerningIndex].firstChar == code);
}

static void sFontCheckKerningIndexes(const char* assetPath, Font* pFont)
{
    for (int l = 0; l < pFont->layerCount; l++)
    {
        DefFontLayer& layer = pFont->pLayers[l];
        for (int i = 0; i < layer.glyphCount; i++)
        {
            DefFontGlyph& glyph = layer.pGlyphs[i];
            if (sFontKerningIndexIsValid(pFont, glyph.kerningIndex, sFontGlyphCode(layer, i)))
                continue;
            XDebugLogPrintf("font '%s': glyph %d of layer %d has a bad kerning index %d; it is not kerned", assetPath, i,
                       l, glyph.kerningIndex);
            glyph.kerningIndex = -1;
        }
    }
}

// ---- Glyph rectangles ----

static bool sFontRectIsRect(const RectF& r)
{
    return r.x0 >= 0.0f && r.y0 >= 0.0f && r.x0 <= r.x1 && r.y0 <= r.y1 && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// The page a layer's rectangles lie on, loaded: its atlas page while the link holds, else its own
// texture. Null when there is nothing to measure: no texture, one that does not read (which says so
// itself) or a link the page lost, which is mended from the sources and measured then.
static XAsset* sFontMeasuredPage(const DefFontLayer& layer)
{
    XAsset* pPage = layer.assetTextureAtlas != nullptr ? layer.assetTextureAtlas : layer.assetTexture;
    if (pPage == nullptr)
        return nullptr;
    const DefTextureImportData* pData = TextureGetDef(pPage)->pTextureImportData;
    if (pPage->assetLocation == ASSET_LOCATION_FAILURE || pData == nullptr)
        return nullptr;
    bool lost = layer.assetTextureAtlas != nullptr && layer.textureAtlasKey != 0 &&
                pData->atlasKey != layer.textureAtlasKey;
    return lost ? nullptr : pPage;
}

static bool sFontRefuseGlyph(const char* assetPath, int layer, int index, const RectF& r, const char* why)
{
    XDebugPrintf("font '%s': glyph %d of layer %d (%.10g %.10g %.10g %.10g) %s; the font is not read", assetPath, index,
                 layer, (double)r.x0, (double)r.y0, (double)r.x1, (double)r.y1, why);
    return false;
}

// A glyph rectangle that is none, or that reaches past its page, would draw from beyond the
// picture: the font is refused as a whole. The page is loaded only for a layer with glyphs.
static bool FontAssetCheck(const char* assetPath, const void* pDefinition)
{
    const Font* pFont = (const Font*)pDefinition;
    for (int l = 0; l < pFont->layerCount; l++)
    {
        const DefFontLayer& layer = pFont->pLayers[l];
        XAsset* pPage = nullptr;
        Vec2 size = {0.0f, 0.0f};
        for (int i = 0; i < layer.glyphCount; i++)
        {
            const RectF& r = layer.pGlyphs[i].rectGlyph;
            if (!sFontRectIsRect(r))
                return sFontRefuseGlyph(assetPath, l, i, r, "is no rectangle");
            if (i == 0 && (pPage = sFontMeasuredPage(layer)) != nullptr)
                size = TextureGetSize(pPage);
            if (pPage != nullptr && (r.x1 > size.x || r.y1 > size.y))
            {
                XString why = XStringFormat("lies outside its page %s of %g x %g", pPage->assetPath.CStr(),
                                            (double)size.x, (double)size.y);
                return sFontRefuseGlyph(assetPath, l, i, r, why.CStr());
            }
        }
    }
    return true;
}

static void FontAssetAttach(const char* assetPath, void* pDefinition)
{
    Font* pFont = (Font*)pDefinition;
    for (int i = 0; i < FONT_ASCII_COUNT; i++)
        pFont->asciiGlyphs[i] = -1;
    pFont->glyphMap = new (XAllocZero((int)sizeof(XMap<int, int>))) XMap<int, int>();
    pFont->glyphMap->SetNumBuckets(FONT_GLYPH_MAP_BUCKETS);
    sFontCheckKerningIndexes(assetPath, pFont);
    if (pFont->layerCount < 1)
        return;
    const DefFontLayer& layer = pFont->pLayers[0];
    for (int i = 0; i < layer.glyphCount; i++)
    {
        int code = sFontGlyphCode(layer, i);
        if (code >= FONT_ASCII_COUNT)
            pFont->glyphMap->Set(code, i);
        else if (code >= 0)
            pFont->asciiGlyphs[code] = i;
    }
}

static void FontAssetDetach(XAsset*, void* pDefinition)
{
    Font* pFont = (Font*)pDefinition;
    if (pFont->glyphMap == nullptr)
        return;
    pFont->glyphMap->~XMap();
    XAllocFree(pFont->glyphMap, (int)sizeof(XMap<int, int>));
    pFont->glyphMap = nullptr;
}

// ---- Lookup and measuring ----

static int sFontGlyphIndex(const Font* pFont, int code)
{
    if (code >= FONT_ASCII_COUNT)
    {
        const int* pIndex = pFont->glyphMap != nullptr ? pFont->glyphMap->Find(code) : nullptr;
        return pIndex != nullptr ? *pIndex : -1;
    }
    return code >= 0 && pFont->glyphMap != nullptr ? pFont->asciiGlyphs[code] : -1;
}

const DefFontGlyph* FontUnicodeToGlyph(const Font* pFont, int layer, int code)
{
    int glyphIndex = sFontGlyphIndex(pFont, code);
    if (glyphIndex < 0 || layer < 0 || layer >= pFont->layerCount)
        return nullptr;
    // Layers are made alike; one cut short lacks the glyphs past its end.
    const DefFontLayer* pLayer = &pFont->pLayers[layer];
    return glyphIndex < pLayer->glyphCount ? &pLayer->pGlyphs[glyphIndex] : nullptr;
}

bool FontHasCharacter(XAsset* pFont, int code)
{
    XASSERT(code >= 0);
    Font* pDefFont = nullptr;
    DefAutoLock lock(pFont, ASSET_TYPE_FONT, (void**)&pDefFont);
    return sFontGlyphIndex(pDefFont, code) >= 0;
}

int FontGetAdvance(const DefFontGlyph* pGlyph, const Font* pFont, int code, int nextCode)
{
    int advance = pGlyph->nSpacingWidth;
    if (nextCode == 0 || pGlyph->kerningIndex < 0)
        return advance;
    for (int i = pGlyph->kerningIndex; i < pFont->kerningPairCount && pFont->pKerningPairs[i].firstChar == code;
         i++)
    {
        if (pFont->pKerningPairs[i].secondChar == nextCode)
            return advance + pFont->pKerningPairs[i].kernPixels;
    }
    return advance;
}

// Walks the code points of the first length bytes, each with the one after it (0 after the last).
// Broken UTF-8 reads as U+FFFD a byte at a time, so no walk crosses the end or asserts.
class FontCodeWalk
{
public:
    FontCodeWalk(const char* text, int length) : mpNext(text), mpEnd(text + length) { mNext = Read(); }
    bool Next(int* pCode, int* pNextCode)
    {
        if (mNext == 0)
            return false;
        *pCode = mNext;
        mNext = Read();
        *pNextCode = mNext;
        return true;
    }

private:
    int Read()
    {
        if (mpNext >= mpEnd)
            return 0;
        // Most text is ASCII: a byte below 0x80 is its own code point.
        unsigned char byte = (unsigned char)*mpNext;
        if (byte != 0 && byte < 0x80)
        {
            mpNext++;
            return byte;
        }
        int code = Xutf8_decode_next_tolerant(&mpNext);
        return code != 0 ? code : XUTF8_REPLACEMENT_CHAR;
    }
    const char* mpNext;
    const char* mpEnd;
    int mNext;
};

static int sFontWidth(const Font* pFont, const char* text, int length)
{
    if (pFont->layerCount < 1)
        return 0;
    int width = 0;
    int code, nextCode;
    for (FontCodeWalk walk(text, length); walk.Next(&code, &nextCode);)
    {
        const DefFontGlyph* pGlyph = FontUnicodeToGlyph(pFont, 0, code);
        if (pGlyph != nullptr)
            width += FontGetAdvance(pGlyph, pFont, code, nextCode);
    }
    return width;
}

float FontGetStringWidthN(XAsset* pFont, const char* text, int length)
{
    Font* pDefFont = nullptr;
    DefAutoLock lock(pFont, ASSET_TYPE_FONT, (void**)&pDefFont);
    return (float)sFontWidth(pDefFont, text, length);
}

float FontGetStringWidth(XAsset* pFont, const char* text)
{
    return FontGetStringWidthN(pFont, text, (int)strlen(text));
}

int FontGetHeight(XAsset* pFont)
{
    return FontGetDef(pFont)->fontHeight;
}

// ---- Atlas links ----

static bool sFontAtlasIsStale(const Font* pFont)
{
    if (pFont->layerCount < 1 || pFont->pLayers[0].textureAtlasKey == 0)
        return false;
    XAsset* pPage = pFont->pLayers[0].assetTextureAtlas;
    if (pPage == nullptr)
        return false;
    const DefTextureImportData* pPageData = TextureGetDef(pPage)->pTextureImportData;
    return pPageData != nullptr && pPageData->atlasKey != pFont->pLayers[0].textureAtlasKey;
}

void FontCheckAtlas(XAsset* pFont)
{
    if (pFont == nullptr || !sFontAtlasIsStale(FontGetDef(pFont)))
        return;
    if (gpFontAppData != nullptr)
    {
        if (gpFontAppData->mAtlasNoted.Find(FontKey{pFont}) != nullptr)
            return;
        gpFontAppData->mAtlasNoted.Set(FontKey{pFont}, true);
    }
    XDebugLogPrintf("didn't find asset in atlas forcing a reimport %s", pFont->assetPath.CStr());
    // Someone holds the data: it stays, and the text is drawn with it.
    if (pFont->lockCount > 0)
        return;
    // Its compiled file still holds the place the page lost.
    AssetReloadFromSources(pFont);
}

// ---- Drawing ----

static void sFontSpriteQuad(const Vec2 points[4], const Vec2 uvs[4], SpriteColor color, XAsset* pTexture)
{
    SpriteDrawVerts(points, uvs, &color, false, pTexture, nullptr);
}

static void sFontSpriteImage(XAsset* pImage, const Mat3& parent, float x, float y, float scale, SpriteColor color)
{
    SpriteDrawParentedScaled(pImage, parent, x, y, scale, scale, color);
}

static const FontDrawSink kFontSpriteSink = {sFontSpriteQuad, sFontSpriteImage};

void FontSetDrawSink(const FontDrawSink* pSink)
{
    gpFontDrawSink = pSink;
}

const FontDrawSink* FontGetDrawSink()
{
    return gpFontDrawSink != nullptr ? gpFontDrawSink : &kFontSpriteSink;
}

// The page a layer draws from, or null when it holds no image data.
static XAsset* sFontLayerPage(const DefFontLayer& layer)
{
    XAsset* pPage = layer.assetTextureAtlas != nullptr ? layer.assetTextureAtlas : layer.assetTexture;
    if (pPage == nullptr || TextureGetDef(pPage)->pTextureImportData == nullptr)
        return nullptr;
    return pPage;
}

// The rectangle's corners through m, in strip order. Without rotation or shear (every string the
// wrap and the plain calls draw) the cross terms are zero: two products an edge give the same
// numbers as the whole transform of each corner.
static void sFontCorners(const Mat3& m, RectF rect, Vec2 points[4])
{
    if (m.m12 != 0.0f || m.m21 != 0.0f)
    {
        points[0] = Mat3TransformPoint2D(m, Vec2{rect.x0, rect.y0});
        points[1] = Mat3TransformPoint2D(m, Vec2{rect.x1, rect.y0});
        points[2] = Mat3TransformPoint2D(m, Vec2{rect.x0, rect.y1});
        points[3] = Mat3TransformPoint2D(m, Vec2{rect.x1, rect.y1});
        return;
    }
    float left = m.m11 * rect.x0 + m.m13, right = m.m11 * rect.x1 + m.m13;
    float top = m.m22 * rect.y0 + m.m23, bottom = m.m22 * rect.y1 + m.m23;
    points[0] = Vec2{left, top};
    points[1] = Vec2{right, top};
    points[2] = Vec2{left, bottom};
    points[3] = Vec2{right, bottom};
}

static void sFontDrawGlyph(const Mat3& m, const DefFontGlyph& glyph, float penX, Vec2 offset, Vec2 pageSize,
                           SpriteColor color, XAsset* pPage)
{
    const RectF& r = glyph.rectGlyph;
    float left = penX + glyph.nOffsetX + offset.x;
    float top = glyph.nOffsetY + offset.y;
    Vec2 points[4];
    sFontCorners(m, RectF{left, top, left + RectWidth(r), top + RectHeight(r)}, points);
    Vec2 uvs[4] = {{r.x0 / pageSize.x, r.y0 / pageSize.y},
                   {r.x1 / pageSize.x, r.y0 / pageSize.y},
                   {r.x0 / pageSize.x, r.y1 / pageSize.y},
                   {r.x1 / pageSize.x, r.y1 / pageSize.y}};
    FontGetDrawSink()->mQuad(points, uvs, color, pPage);
}

static void sFontDrawLayer(const Mat3& placed, const Font* pFont, int layerIndex, Vec2 offset, SpriteColor color,
                           XAsset* pPage, const char* text, int length)
{
    // A copy no quad's drawing can reach, so the glyph loop keeps it in registers.
    const Mat3 m = placed;
    Vec2 pageSize = TextureGetSize(pPage);
    float penX = 0.0f;
    int code, nextCode;
    for (FontCodeWalk walk(text, length); walk.Next(&code, &nextCode);)
    {
        const DefFontGlyph* pGlyph = FontUnicodeToGlyph(pFont, layerIndex, code);
        if (pGlyph == nullptr)
            continue;
        sFontDrawGlyph(m, *pGlyph, penX, offset, pageSize, color, pPage);
        penX += (float)FontGetAdvance(pGlyph, pFont, code, nextCode);
    }
}

static void sFontDrawGlyphs(const Mat3& m, XAsset* pFont, ColorRgbaI color, const char* text, int length)
{
    FontCheckAtlas(pFont);
    Font* pDefFont = nullptr;
    DefAutoLock lock(pFont, ASSET_TYPE_FONT, (void**)&pDefFont);
    Vec2 offset = SpriteGetOffset();
    for (int l = 0; l < pDefFont->layerCount; l++)
    {
        const DefFontLayer& layer = pDefFont->pLayers[l];
        XAsset* pPage = sFontLayerPage(layer);
        if (pPage == nullptr)
            return;
        SpriteColor layerColor = layer.dontColorize ? gSpriteColorDefault : SpriteColorFromRgbaI(color);
        sFontDrawLayer(m, pDefFont, l, offset, layerColor, pPage, text, length);
    }
}

void DrawStringGlyphs(const Mat3& m, XAsset* pFont, ColorRgbaI color, const char* text)
{
    sFontDrawGlyphs(m, pFont, color, text, (int)strlen(text));
}

void DrawStringGlyphsScaled(Vec2 position, XAsset* pFont, ColorRgbaI color, const char* text, float scale)
{
    Mat3 m;
    Mat3FromTranslationScale(&m, position.x, position.y, scale, scale);
    DrawStringGlyphs(m, pFont, color, text);
}

// Where the pen starts relative to the alignment point, in font pixels.
static Vec2 sFontAlignmentOffset(XAsset* pFont, const char* text, int length, int alignment)
{
    Vec2 offset = {0.0f, 0.0f};
    if (alignment < 2 || alignment > 9)
        return offset;
    float width = FontGetStringWidthN(pFont, text, length);
    int column = (alignment - 1) % 3;
    int row = (alignment - 1) / 3;
    if (column == 1)
        offset.x -= floorf(width * 0.5f);
    else if (column == 2)
        offset.x -= width;
    float height = (float)FontGetHeight(pFont);
    if (row == 1)
        offset.y -= floorf(height * 0.5f);
    else if (row == 2)
        offset.y -= height;
    return offset;
}

static void sFontDrawMatrix(const char* text, int length, const Mat3& m, XAsset* pFont, ColorRgbaI color,
                            int alignment)
{
    static int sPerfSlot = -1;
    PerfEvent perf("DrawStringMatrix", "", &sPerfSlot);
    Vec2 offset = sFontAlignmentOffset(pFont, text, length, alignment);
    // Moving by nothing (top-left text) leaves m as it is.
    if (offset.x == 0.0f && offset.y == 0.0f)
    {
        sFontDrawGlyphs(m, pFont, color, text, length);
        return;
    }
    Mat3 translation, placed;
    Mat3FromTranslation(&translation, offset.x, offset.y);
    Mat3Multiply(&placed, m, translation);
    sFontDrawGlyphs(placed, pFont, color, text, length);
}

void DrawStringMatrix(const char* text, const Mat3& m, XAsset* pFont, ColorRgbaI color, int alignment)
{
    sFontDrawMatrix(text, (int)strlen(text), m, pFont, color, alignment);
}

void DrawParentedStringN(const char* text, int length, const Mat3& parent, float x, float y, XAsset* pFont,
                         ColorRgbaI color, int alignment, float scale)
{
    Mat3 local, m;
    Mat3FromTranslationScale(&local, x, y, scale, scale);
    // Under the identity (every unparented string) the product is the local matrix itself.
    if (memcmp(&parent, &MAT3_IDENTITY, sizeof(Mat3)) == 0)
    {
        sFontDrawMatrix(text, length, local, pFont, color, alignment);
        return;
    }
    Mat3Multiply(&m, parent, local);
    sFontDrawMatrix(text, length, m, pFont, color, alignment);
}

void DrawParentedString(const char* text, const Mat3& parent, float x, float y, XAsset* pFont, ColorRgbaI color,
                        int alignment, float scale)
{
    DrawParentedStringN(text, (int)strlen(text), parent, x, y, pFont, color, alignment, scale);
}

void DrawStringScaled(const char* text, float x, float y, XAsset* pFont, ColorRgbaI color, int alignment,
                      float scale)
{
    DrawParentedString(text, MAT3_IDENTITY, x, y, pFont, color, alignment, scale);
}

void DrawString(const char* text, float x, float y, XAsset* pFont, ColorRgbaI color, int alignment)
{
    DrawStringScaled(text, x, y, pFont, color, alignment, 1.0f);
}

void DrawStringInRect(const char* text, XAsset* pFont, RectF rect, ColorRgbaI color, int alignment)
{
    DrawStringInRectScaled(text, pFont, rect, color, 1.0f, alignment);
}

void DrawStringInRectScaled(const char* text, XAsset* pFont, RectF rect, ColorRgbaI color, float scale,
                            int alignment)
{
    Vec2 point = RectPointAtPercent(rect, AlignmentGetOffsetPercent(alignment));
    DrawStringScaled(text, point.x, point.y, pFont, color, alignment, scale);
}

void FontDebugDrawTexture(XAsset* pFont)
{
    Font* pDefFont = nullptr;
    DefAutoLock lock(pFont, ASSET_TYPE_FONT, (void**)&pDefFont);
    if (pDefFont->layerCount > 0 && pDefFont->pLayers[0].assetTexture != nullptr)
        SpriteDraw(pDefFont->pLayers[0].assetTexture, 10.0f, 100.0f);
}
