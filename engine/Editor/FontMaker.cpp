#include "FontMaker.h"

#include "core/EnumTable.h"
#include "core/XFileReplace.h"
#include "core/XLog.h"
#include "core/XMemory.h"
#include "core/XPlatform.h"
#include "core/XTime.h"
#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetSource.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefHeader.h"
#include "data/DefLoad.h"
#include "data/Definition.h"
#include "data/FontMakerSchema.h"
#include "data/FontSchema.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/TextureImport.h"
#include "render/TextureFormat.h"

#include "WinGdi.h"
#include "WinSignal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

static constexpr std::array<int, FONT_MAKER_CHARACTER_COUNT> sFontMakerCharacterSet()
{
    std::array<int, FONT_MAKER_CHARACTER_COUNT> codes = {};
    int n = 0;
    for (int c = 0x20; c <= 0x7E; c++)
        codes[n++] = c;
    for (int c = 0xA1; c <= 0xFF; c++)
        codes[n++] = c;
    codes[n++] = 0x20AC;
    codes[n++] = 0x3B1;
    return codes;
}

const std::array<int, FONT_MAKER_CHARACTER_COUNT> gFontMakerCharacters = sFontMakerCharacterSet();

static FontMakerResult gFontMakerResult;     // of the last font asked for; handles live with the catalog

// One font being made: its settings file (every message names it) and the output base.
struct FontMakerJob
{
    const DefFontMaker* mpSettings;
    XString mBase;                           // the settings' asset path without its extension
};

static bool sFontMakerFail(const FontMakerJob& job, const char* reason)
{
    XDebugLogPrintf("font maker: %s.fontmaker: %s", job.mBase.CStr(), reason);
    return false;
}

// ---- GDI set-up ----

static HFONT sFontMakerCreateFont(const DefFontMaker* pSettings, HDC dc, bool smallCaps, int sampleWidth)
{
    LOGFONTA logFont = {};
    int size = smallCaps && pSettings->smallCapsPoints != 0 ? pSettings->smallCapsPoints : pSettings->fontPoints;
    logFont.lfHeight = pSettings->usePhotoshopPointSize ? -size : -MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    logFont.lfHeight *= sampleWidth;
    logFont.lfItalic = pSettings->italic ? 1 : 0;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    logFont.lfQuality = pSettings->antiAliasTechnique != 0 ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    strncpy(logFont.lfFaceName, pSettings->fontTypefaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&logFont);
}

// The drawing fonts of one layer: the main one, the small-caps one, and their supersampled twins
// (the same fonts when not supersampling). Null members were not asked for.
struct FontMakerFonts
{
    HFONT mMain = nullptr;
    HFONT mMainBig = nullptr;
    HFONT mSmallCaps = nullptr;
    HFONT mSmallCapsBig = nullptr;
    int mSampleWidth = 1;
    int mSmallCapsOffset = 0;

    ~FontMakerFonts()
    {
        for (HFONT font : {mMain, mMainBig, mSmallCaps, mSmallCapsBig})
        {
            if (font != nullptr)
                DeleteObject(font);
        }
    }
};

static int sFontMakerSampleWidth(int antiAliasTechnique)
{
    return antiAliasTechnique == 2 ? 2 : antiAliasTechnique == 3 ? 4 : 1;
}

// False when a font asked for could not be made.
static bool sFontMakerCreateFontsFor(const DefFontMaker* pSettings, HDC dc, FontMakerFonts* pFonts)
{
    pFonts->mSampleWidth = sFontMakerSampleWidth(pSettings->antiAliasTechnique);
    pFonts->mMain = sFontMakerCreateFont(pSettings, dc, false, 1);
    bool big = pFonts->mSampleWidth > 1;
    if (big && pFonts->mMain != nullptr)
        pFonts->mMainBig = sFontMakerCreateFont(pSettings, dc, false, pFonts->mSampleWidth);
    bool smallCaps = pSettings->smallCapsPoints != 0;
    if (smallCaps)
        pFonts->mSmallCaps = sFontMakerCreateFont(pSettings, dc, true, 1);
    if (smallCaps && big)
        pFonts->mSmallCapsBig = sFontMakerCreateFont(pSettings, dc, true, pFonts->mSampleWidth);
    return pFonts->mMain != nullptr && (!big || pFonts->mMainBig != nullptr) &&
           (!smallCaps || (pFonts->mSmallCaps != nullptr && (!big || pFonts->mSmallCapsBig != nullptr)));
}

static bool sFontMakerCreateFonts(const FontMakerJob& job, HDC dc, FontMakerFonts* pFonts)
{
    const DefFontMaker* pSettings = job.mpSettings;
    if (sFontMakerCreateFontsFor(pSettings, dc, pFonts))
        return true;
    std::string reason = std::string("the face '") + pSettings->fontTypefaceName + "' at " +
                         std::to_string(pSettings->fontPoints) + " points is not installed";
    return sFontMakerFail(job, reason.c_str());
}

// ---- Laying out the glyphs ----

static int sFontMakerGlyphWidth(HDC dc, int code)
{
    ABC abc = {};
    return GetCharABCWidthsW(dc, (UINT)code, (UINT)code, &abc) ? (int)abc.abcB : 0;
}

static bool sFontMakerIsSmallCapsLetter(int code)
{
    return (code >= 'a' && code <= 'z') || (code >= 0xDF && code <= 0xFE && code != 0xF7);
}

static int sFontMakerUpper(int code)
{
    if (code == 0xDF)
        return code;                         // no single upper-case letter
    return code - 0x20;                      // a..z and à..þ sit 32 below their capitals
}

static bool sFontMakerHasGlyph(HDC dc, int code)
{
    WCHAR text = (WCHAR)code;
    WORD glyph = 0;
    return GetGlyphIndicesW(dc, &text, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != GDI_MISSING_GLYPH;
}

struct FontMakerCursor
{
    int mBorder;
    int mSpacing;
    int mEdgeOffset;
    int mPageWidth;
    int mX;
    int mY;
};

static int sFontMakerPageWidth(HDC dc, int spacing)
{
    int width = 0;
    for (int c = 'A'; c <= 'M'; c++)
        width += spacing + sFontMakerGlyphWidth(dc, c);
    int power = 1;
    while (power < width && power < FONT_MAKER_BITMAP_SIZE)
        power *= 2;
    return power;
}

// At the page's top left, inside the layer's border; the main font is left selected.
static FontMakerCursor sFontMakerCursorStart(HDC dc, const FontMakerFonts& fonts, const DefFontMakerLayer& layer)
{
    FontMakerCursor cursor = {};
    cursor.mBorder = layer.generatedBorderSpace;
    cursor.mSpacing = 2 * cursor.mBorder + (layer.generateWithEdges ? 1 : 0);
    cursor.mEdgeOffset = cursor.mBorder + (layer.generateWithEdges ? 1 : 0);
    cursor.mX = cursor.mY = cursor.mEdgeOffset;
    SelectObject(dc, fonts.mMain);
    cursor.mPageWidth = sFontMakerPageWidth(dc, cursor.mSpacing);
    return cursor;
}

// A character as it is drawn: a small-caps letter upper-cased in the small-caps font.
struct FontMakerGlyphSize
{
    int mDrawCode;
    bool mSmallCaps;
    SIZE mExtent;
    ABC mAbc;                                // a pixel wider each side when supersampled
};

// Selects the font that draws the character and measures it; false when the face has no glyph.
static bool sFontMakerMeasure(HDC dc, const FontMakerFonts& fonts, int code, FontMakerGlyphSize* pSize)
{
    pSize->mSmallCaps = fonts.mSmallCaps != nullptr && sFontMakerIsSmallCapsLetter(code);
    pSize->mDrawCode = pSize->mSmallCaps ? sFontMakerUpper(code) : code;
    SelectObject(dc, pSize->mSmallCaps ? fonts.mSmallCaps : fonts.mMain);
    if (!sFontMakerHasGlyph(dc, pSize->mDrawCode))
        return false;
    WCHAR text = (WCHAR)pSize->mDrawCode;
    GetTextExtentPoint32W(dc, &text, 1, &pSize->mExtent);
    GetCharABCWidthsW(dc, (UINT)pSize->mDrawCode, (UINT)pSize->mDrawCode, &pSize->mAbc);
    if (fonts.mSampleWidth > 1)
    {
        pSize->mAbc.abcA -= 1;
        pSize->mAbc.abcB += 2;
    }
    return true;
}

// Where the glyph goes: the cursor moves to a new row when it does not fit on this one. Why it
// cannot go anywhere, or null: too tall for the line, past the page, or, supersampled, too large
// for the supersampling area or reaching it.
static const char* sFontMakerPlace(FontMakerCursor* pCursor, const FontMakerGlyphSize& size, int fontHeight,
                                   int sampleWidth)
{
    int width = (int)size.mAbc.abcB;
    if (size.mExtent.cy > fontHeight)
        return "a glyph is taller than the line";
    if (pCursor->mX + width + pCursor->mEdgeOffset >= pCursor->mPageWidth)
    {
        pCursor->mY += pCursor->mSpacing + fontHeight;
        pCursor->mX = pCursor->mEdgeOffset;
    }
    if (pCursor->mY + fontHeight + pCursor->mEdgeOffset > FONT_MAKER_BITMAP_SIZE)
        return "the glyphs do not fit on the 2048 × 2048 page";
    if (sampleWidth == 1)
        return nullptr;
    if (width * sampleWidth >= FONT_MAKER_BIG_CHAR_SIZE || fontHeight * sampleWidth >= FONT_MAKER_BIG_CHAR_SIZE)
        return "a supersampled glyph is 1000 pixels or more";
    int clear = FONT_MAKER_BITMAP_SIZE - FONT_MAKER_BIG_CHAR_SIZE - FONT_MAKER_OVERDRAW_SPACE;
    if (pCursor->mX + width + pCursor->mBorder + 1 >= clear && pCursor->mY + fontHeight + pCursor->mBorder + 1 >= clear)
        return "the glyphs reach the supersampling area";
    return nullptr;
}

static const char* const kFontMakerNoCharacters = "the face has none of the characters";

// The layer's glyphs laid out as they will be drawn, nothing drawn: why they cannot be, or null.
static const char* sFontMakerLayOut(HDC dc, const FontMakerFonts& fonts, const DefFontMakerLayer& layer,
                                    int fontHeight)
{
    FontMakerCursor cursor = sFontMakerCursorStart(dc, fonts, layer);
    int count = 0;
    for (int code : gFontMakerCharacters)
    {
        FontMakerGlyphSize size = {};
        if (!sFontMakerMeasure(dc, fonts, code, &size))
            continue;
        const char* problem = sFontMakerPlace(&cursor, size, fontHeight, fonts.mSampleWidth);
        if (problem != nullptr)
            return problem;
        cursor.mX += (int)size.mAbc.abcB + cursor.mSpacing;
        count++;
    }
    return count > 0 ? nullptr : kFontMakerNoCharacters;
}

// ---- Settings ----

// A field's bounds as the other settings make them; why, when not null, says what sets them.
struct FontMakerRange
{
    int mLow;
    int mHigh;
    const char* mWhy;
};

struct FontMakerIntField
{
    const char* mName;
    int32_t (*mValue)(const DefFontMaker& settings, const DefFontMakerLayer& layer);
    FontMakerRange (*mRange)(const DefFontMaker& settings, const DefFontMakerLayer& layer, int dpi);
};

// The face is drawn em pixels tall, s times that when supersampled, which must stay under the
// supersampling area; unsampled, the em must fit the page.
static FontMakerRange sFontMakerPointsRange(const DefFontMaker& settings, const DefFontMakerLayer&, int dpi)
{
    int sample = sFontMakerSampleWidth(settings.antiAliasTechnique);
    int em = sample > 1 ? (FONT_MAKER_BIG_CHAR_SIZE - 1) / sample : FONT_MAKER_BITMAP_SIZE;
    int points = settings.usePhotoshopPointSize ? em : em * 72 / dpi;
    const char* why = sample > 1 ? "antiAliasTechnique 2 and 3 draw each glyph 2 and 4 times as large, under 1000 pixels"
                                 : nullptr;
    return FontMakerRange{1, points, why};
}

static const FontMakerIntField kFontMakerFields[] = {
    {"antiAliasTechnique", [](const DefFontMaker& s, const DefFontMakerLayer&) { return s.antiAliasTechnique; },
     [](const DefFontMaker&, const DefFontMakerLayer&, int) { return FontMakerRange{0, FONT_MAKER_MAX_ANTI_ALIAS, nullptr}; }},
    {"fontPoints", [](const DefFontMaker& s, const DefFontMakerLayer&) { return s.fontPoints; }, sFontMakerPointsRange},
    {"smallCapsPoints", [](const DefFontMaker& s, const DefFontMakerLayer&) { return s.smallCapsPoints; },
     [](const DefFontMaker& s, const DefFontMakerLayer&, int) {
         return FontMakerRange{0, s.fontPoints, "small capitals are no larger than fontPoints"};
     }},
    {"lineSpacingOffset", [](const DefFontMaker& s, const DefFontMakerLayer&) { return s.lineSpacingOffset; },
     [](const DefFontMaker&, const DefFontMakerLayer&, int) {
         return FontMakerRange{-FONT_MAKER_MAX_LINE_OFFSET, FONT_MAKER_MAX_LINE_OFFSET, nullptr};
     }},
    {"softLineBreakOffset", [](const DefFontMaker& s, const DefFontMakerLayer&) { return s.softLineBreakOffset; },
     [](const DefFontMaker&, const DefFontMakerLayer&, int) {
         return FontMakerRange{-FONT_MAKER_MAX_LINE_OFFSET, FONT_MAKER_MAX_LINE_OFFSET, nullptr};
     }},
};

static const FontMakerIntField kFontMakerLayerFields[] = {
    {"generatedBorderSpace", [](const DefFontMaker&, const DefFontMakerLayer& l) { return l.generatedBorderSpace; },
     [](const DefFontMaker&, const DefFontMakerLayer&, int) { return FontMakerRange{0, FONT_MAKER_MAX_BORDER, nullptr}; }},
    {"generatedStrokeSize", [](const DefFontMaker&, const DefFontMakerLayer& l) { return l.generatedStrokeSize; },
     [](const DefFontMaker&, const DefFontMakerLayer& l, int) {
         if (l.generatedBorderSpace >= FONT_MAKER_MAX_STROKE)
             return FontMakerRange{0, FONT_MAKER_MAX_STROKE, nullptr};
         return FontMakerRange{0, l.generatedBorderSpace, "an outline wider than generatedBorderSpace leaves its glyph's cell"};
     }},
};

static bool sFontMakerRefuse(XString* pRefusal, const char* path, const XString& what)
{
    *pRefusal = XStringFormat("%s: %s", path, what.CStr());
    return false;
}

// The first field of the table outside its range, said; true when none is.
static bool sFontMakerCheckFields(const FontMakerIntField* pFields, size_t count, const DefFontMaker& settings,
                                  const DefFontMakerLayer& layer, int dpi, const char* where, XString* pWhat)
{
    for (size_t i = 0; i < count; i++)
    {
        int32_t value = pFields[i].mValue(settings, layer);
        FontMakerRange range = pFields[i].mRange(settings, layer, dpi);
        if (value >= range.mLow && value <= range.mHigh)
            continue;
        *pWhat = XStringFormat("%s %d is outside %d..%d%s%s%s", pFields[i].mName, value, range.mLow, range.mHigh, where,
                               range.mWhy != nullptr ? ": " : "", range.mWhy != nullptr ? range.mWhy : "");
        return false;
    }
    return true;
}

// A page is written as ARGB8888 and stored in its texture's format: one with pixels of its own.
static bool sFontMakerCheckLayer(const DefFontMaker& settings, int index, int dpi, XString* pWhat)
{
    const DefFontMakerLayer& layer = settings.pFontLayers[index];
    XString where = XStringFormat(" (layer %d)", index);
    int format = layer.generatedTextureFormat;
    if (!ImageFormatHasPixels(format))
    {
        const char* name = EnumTableGetName(gTextureFormatTable, format);
        XString value = name[0] != 0 ? XString(name) : XStringFormat("%d", format);
        *pWhat = XStringFormat("generatedTextureFormat %s%s is no format a page is stored in", value.CStr(),
                               where.CStr());
        return false;
    }
    return sFontMakerCheckFields(kFontMakerLayerFields, std::size(kFontMakerLayerFields), settings, layer, dpi,
                                 where.CStr(), pWhat);
}

// The glyphs of each layer must fit where they are drawn at the settings' size, laid out before any
// is drawn: on the page with the layer's border, and supersampled, in the supersampling area.
static bool sFontMakerCheckLayOut(const DefFontMaker& settings, HDC dc, const FontMakerFonts& fonts, XString* pWhat)
{
    HGDIOBJ old = SelectObject(dc, fonts.mMain);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const char* problem = nullptr;
    int layer = 0;
    for (int i = 0; i < settings.fontLayerCount && problem == nullptr; i++)
    {
        problem = sFontMakerLayOut(dc, fonts, settings.pFontLayers[i], metrics.tmHeight);
        layer = i;
    }
    SelectObject(dc, old);
    if (problem == nullptr)
        return true;
    *pWhat = XStringFormat("fontPoints %d at antiAliasTechnique %d with generatedBorderSpace %d (layer %d): %s",
                           settings.fontPoints, settings.antiAliasTechnique,
                           settings.pFontLayers[layer].generatedBorderSpace, layer, problem);
    return false;
}

static bool sFontMakerCheckFace(const DefFontMaker& settings, HDC dc, XString* pWhat)
{
    const char* face = settings.fontTypefaceName != nullptr ? settings.fontTypefaceName : "";
    XString quoted = XStringQuoted(face);
    if (face[0] == 0)
        *pWhat = "fontTypefaceName '' names no face";
    else if (strlen(face) > (size_t)FONT_MAKER_MAX_FACE_NAME)
        *pWhat = XStringFormat("fontTypefaceName %s is longer than the %d characters a face name holds", quoted.CStr(),
                               FONT_MAKER_MAX_FACE_NAME);
    else
    {
        FontMakerFonts fonts;
        if (sFontMakerCreateFontsFor(&settings, dc, &fonts))
            return sFontMakerCheckLayOut(settings, dc, fonts, pWhat);
        *pWhat = XStringFormat("fontTypefaceName %s at %d points is not installed", quoted.CStr(), settings.fontPoints);
    }
    return false;
}

bool FontMakerCheckSettings(const DefFontMaker* pSettings, const char* path, XString* pRefusal)
{
    const DefFontMaker& settings = *pSettings;
    int layers = settings.fontLayerCount;
    if (layers < 1 || layers > FONT_MAKER_MAX_LAYERS)
    {
        XString count = layers == 0 ? XString("no layers") : XStringFormat("%d layers", layers);
        return sFontMakerRefuse(pRefusal, path,
                                XStringFormat("pFontLayers holds %s, outside 1..%d", count.CStr(), FONT_MAKER_MAX_LAYERS));
    }
    if (settings.generateNoOutline && layers < 2)
        return sFontMakerRefuse(pRefusal, path, "generateNoOutline 1 needs a second layer in pFontLayers");
    HDC dc = CreateCompatibleDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    XString what;
    bool taken = sFontMakerCheckFields(kFontMakerFields, std::size(kFontMakerFields), settings, settings.pFontLayers[0],
                                       dpi, "", &what);
    for (int i = 0; i < layers && taken; i++)
        taken = sFontMakerCheckLayer(settings, i, dpi, &what);
    taken = taken && sFontMakerCheckFace(settings, dc, &what);
    DeleteDC(dc);
    return taken || sFontMakerRefuse(pRefusal, path, what);
}

// ---- Drawing the glyphs ----

// The supersampled glyph is drawn in the bottom-right area and box-filtered into its cell.
static void sFontMakerDownsample(uint32_t* pPage, int sampleWidth, int x, int y, int width, int height)
{
    int area = FONT_MAKER_BITMAP_SIZE - FONT_MAKER_BIG_CHAR_SIZE;
    int samples = sampleWidth * sampleWidth;
    for (int row = 0; row < height; row++)
    {
        for (int column = 0; column < width; column++)
        {
            int sums[4] = {};
            for (int sy = 0; sy < sampleWidth; sy++)
            {
                const uint32_t* pRow = pPage + (size_t)(area + row * sampleWidth + sy) * FONT_MAKER_BITMAP_SIZE;
                for (int sx = 0; sx < sampleWidth; sx++)
                {
                    uint32_t pixel = pRow[area + column * sampleWidth + sx];
                    for (int c = 0; c < 4; c++)
                        sums[c] += (int)(pixel >> (8 * c)) & 0xFF;
                }
            }
            uint32_t out = 0;
            for (int c = 0; c < 4; c++)
                out |= (uint32_t)(sums[c] / samples) << (8 * c);
            pPage[(size_t)(y + row) * FONT_MAKER_BITMAP_SIZE + x + column] = out;
        }
    }
    int clear = area - FONT_MAKER_OVERDRAW_SPACE;
    for (int row = clear; row < FONT_MAKER_BITMAP_SIZE; row++)
        std::fill_n(pPage + (size_t)row * FONT_MAKER_BITMAP_SIZE + clear, FONT_MAKER_BITMAP_SIZE - clear, 0u);
}

struct FontMakerLayerState
{
    const FontMakerJob* mpJob;
    const DefFontMakerLayer* mpLayerSettings;
    HDC mDC;
    uint32_t* mpPage;
    FontMakerFonts* mpFonts;
    Font* mpFont;
    DefFontLayer* mpLayer;
};

static void sFontMakerDraw(const FontMakerLayerState& state, const FontMakerCursor& cursor, int drawCode, bool smallCaps,
                           ABC abc)
{
    const FontMakerFonts& fonts = *state.mpFonts;
    int s = fonts.mSampleWidth;
    WCHAR text = (WCHAR)drawCode;
    int offset = smallCaps ? fonts.mSmallCapsOffset : 0;
    if (s == 1)
    {
        TextOutW(state.mDC, cursor.mX - abc.abcA, cursor.mY + offset, &text, 1);
        return;
    }
    SelectObject(state.mDC, smallCaps ? fonts.mSmallCapsBig : fonts.mMainBig);
    int area = FONT_MAKER_BITMAP_SIZE - FONT_MAKER_BIG_CHAR_SIZE;
    TextOutW(state.mDC, area - abc.abcA * s - s / 2, area + offset * s, &text, 1);
    sFontMakerDownsample(state.mpPage, s, cursor.mX + 1, cursor.mY, (int)abc.abcB, state.mpFont->fontHeight);
}

static bool sFontMakerGlyph(const FontMakerLayerState& state, FontMakerCursor* pCursor, int code, int* pCount)
{
    FontMakerGlyphSize size = {};
    if (!sFontMakerMeasure(state.mDC, *state.mpFonts, code, &size))
        return true;
    const char* problem = sFontMakerPlace(pCursor, size, state.mpFont->fontHeight, state.mpFonts->mSampleWidth);
    if (problem != nullptr)
        return sFontMakerFail(*state.mpJob, problem);
    const ABC& abc = size.mAbc;
    int x = pCursor->mX;
    int y = pCursor->mY;
    int b = pCursor->mBorder;
    int height = state.mpFont->fontHeight;
    DefFontGlyph& glyph = state.mpLayer->pGlyphs[(*pCount)++];
    glyph.unicodeChar = code;
    glyph.rectGlyph = RectF{(float)(x - b), (float)(y - b), (float)(x + (int)abc.abcB + b), (float)(y + height + b)};
    glyph.nOffsetX = (float)(abc.abcA - b);
    glyph.nOffsetY = (float)-b;
    glyph.nSpacingWidth = size.mExtent.cx;
    glyph.kerningIndex = -1;
    sFontMakerDraw(state, *pCursor, size.mDrawCode, size.mSmallCaps, abc);
    if (state.mpLayerSettings->generateWithEdges)
    {
        RECT frame = {x - b - 1, y - b - 1, x + (LONG)abc.abcB + b + 1, y + height + b + 1};
        FrameRect(state.mDC, &frame, (HBRUSH)GetStockObject(GRAY_BRUSH));
    }
    pCursor->mX += (int)abc.abcB + pCursor->mSpacing;
    return true;
}

static bool sFontCreateTexturePage(const FontMakerLayerState& state)
{
    FontMakerCursor cursor = sFontMakerCursorStart(state.mDC, *state.mpFonts, *state.mpLayerSettings);
    XASSERT(state.mpLayer->pGlyphs == NULL);
    state.mpLayer->pGlyphs = (DefFontGlyph*)XMallocZero(FONT_MAKER_CHARACTER_COUNT * (int)sizeof(DefFontGlyph));
    int count = 0;
    bool made = true;
    // A stop signal ends the page between two glyphs, the font unmade.
    for (int i = 0; i < FONT_MAKER_CHARACTER_COUNT && made; i++)
        made = PlatformStopSignal() == 0 && sFontMakerGlyph(state, &cursor, gFontMakerCharacters[i], &count);
    state.mpLayer->glyphCount = count;
    if (count == 0)
    {
        XFree(state.mpLayer->pGlyphs);
        state.mpLayer->pGlyphs = nullptr;
    }
    SelectObject(state.mDC, state.mpFonts->mMain);
    return made && (count > 0 || sFontMakerFail(*state.mpJob, kFontMakerNoCharacters));
}

// ---- Colour and outline ----

// Samples of the outline one step weighs, some rows of the page: a fraction of a second.
constexpr int64_t FONT_MAKER_STROKE_STEP_SAMPLES = 1 << 23;

static void FontApplyColor(uint32_t* pPage, int width, int height, ColorRgbaI color)
{
    uint32_t rgb = ((uint32_t)color.r << 16) | ((uint32_t)color.g << 8) | color.b;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            uint32_t& pixel = pPage[(size_t)y * FONT_MAKER_BITMAP_SIZE + x];
            if (pixel == 0)
                continue;
            uint32_t alpha = ((uint32_t)color.a * (pixel & 0xFF) + 128) / 255;
            pixel = (alpha << 24) | rgb;
        }
    }
}

float FontStrokeDistance(const uint32_t* pPixels, int width, int height, int pitch, int x, int y, float radius)
{
    int reach = (int)ceilf(radius);
    float best = radius + 1.0f;
    for (int dy = -reach; dy <= reach; dy++)
    {
        if (y + dy < 0 || y + dy >= height)
            continue;
        for (int dx = -reach; dx <= reach; dx++)
        {
            if (x + dx < 0 || x + dx >= width)
                continue;
            float squared = (float)(dx * dx + dy * dy);
            if (squared >= (best + 1.0f) * (best + 1.0f))
                continue;
            uint32_t alpha = pPixels[(size_t)(y + dy) * pitch + x + dx] >> 24;
            if (alpha != 0)
                best = std::min(best, sqrtf(squared) + (float)(255 - alpha) / 255.0f);
        }
    }
    return best;
}

uint8_t FontStrokeAlpha(float distance, float radius)
{
    if (distance <= radius)
        return 255;
    if (distance >= radius + 1.0f)
        return 0;
    return (uint8_t)(255 - (int)((distance - radius) * 255.0f));
}

static uint32_t sFontStrokePixel(uint32_t old, uint8_t alpha)
{
    uint32_t oldAlpha = old >> 24;
    uint32_t out = (uint32_t)alpha << 24;
    for (int c = 0; c < 3; c++)
    {
        uint32_t channel = (old >> (8 * c)) & 0xFF;
        out |= std::min(255u, (channel * oldAlpha + 128) / 255) << (8 * c);
    }
    return out;
}

// Rows from first to end of the outline: each pixel from the page as drawn (source, the page's
// first height rows); only the part the glyphs and their outline can reach is walked, the rest
// stays 0.
static void FontApplyStroke(uint32_t* pPage, const uint32_t* pSource, int width, int height, float radius, int first,
                            int end)
{
    for (int y = first; y < end; y++)
    {
        for (int x = 0; x < width; x++)
        {
            float d = FontStrokeDistance(pSource, width, height, FONT_MAKER_BITMAP_SIZE, x, y, radius);
            pPage[(size_t)y * FONT_MAKER_BITMAP_SIZE + x] =
                sFontStrokePixel(pSource[(size_t)y * FONT_MAKER_BITMAP_SIZE + x], FontStrokeAlpha(d, radius));
        }
    }
}

// The used part of the page: up to the largest glyph edge, and what an outline adds beyond it; a
// pixel at least (a face may hold nothing but blank glyphs of the set).
static void sFontMakerUsedSize(const DefFontLayer* pLayer, int margin, int* pWidth, int* pHeight)
{
    float right = 0.0f;
    float bottom = 0.0f;
    for (int i = 0; i < pLayer->glyphCount; i++)
    {
        right = std::max(right, pLayer->pGlyphs[i].rectGlyph.x1);
        bottom = std::max(bottom, pLayer->pGlyphs[i].rectGlyph.y1);
    }
    *pWidth = std::clamp((int)ceilf(right) + margin, 1, FONT_MAKER_BITMAP_SIZE);
    *pHeight = std::clamp((int)ceilf(bottom) + margin, 1, FONT_MAKER_BITMAP_SIZE);
}

// ---- Kerning ----

static bool sFontMakerLayerHas(const DefFontLayer& layer, int code)
{
    for (int i = 0; i < layer.glyphCount; i++)
    {
        if (layer.pGlyphs[i].unicodeChar == code)
            return true;
    }
    return false;
}

static void FontCreateKerningInfo(HDC dc, Font* pFont)
{
    std::vector<KERNINGPAIR> found(FONT_MAKER_MAX_KERNING_PAIRS);
    DWORD count = GetKerningPairsA(dc, FONT_MAKER_MAX_KERNING_PAIRS, found.data());
    XASSERT(pFont->layerCount > 0);
    std::vector<DefFontKerningPair> pairs;
    for (DWORD i = 0; i < count; i++)
    {
        const KERNINGPAIR& pair = found[i];
        if (pair.iKernAmount != 0 && sFontMakerLayerHas(pFont->pLayers[0], pair.wFirst) &&
            sFontMakerLayerHas(pFont->pLayers[0], pair.wSecond))
            pairs.push_back(DefFontKerningPair{pair.wFirst, pair.wSecond, pair.iKernAmount});
    }
    if (pairs.empty())
        return;
    std::sort(pairs.begin(), pairs.end(), [](const DefFontKerningPair& a, const DefFontKerningPair& b) {
        return a.firstChar != b.firstChar ? a.firstChar < b.firstChar : a.secondChar < b.secondChar;
    });
    for (int l = 0; l < pFont->layerCount; l++)
    {
        DefFontLayer& layer = pFont->pLayers[l];
        for (int g = 0; g < layer.glyphCount; g++)
        {
            auto first = std::find_if(pairs.begin(), pairs.end(), [&](const DefFontKerningPair& pair) {
                return pair.firstChar == layer.pGlyphs[g].unicodeChar;
            });
            layer.pGlyphs[g].kerningIndex = first != pairs.end() ? (int)(first - pairs.begin()) : -1;
        }
    }
    pFont->kerningPairCount = (int)pairs.size();
    pFont->pKerningPairs = (DefFontKerningPair*)XMalloc(pFont->kerningPairCount * (int)sizeof(DefFontKerningPair));
    std::copy(pairs.begin(), pairs.end(), pFont->pKerningPairs);
}

// ---- Layers ----

// One layer's page as drawn, ARGB8888 (0xAARRGGBB) in its used size.
struct FontMakerPage
{
    std::vector<uint32_t> mPixels;
    int mWidth = 0;
    int mHeight = 0;
    int mFormat = TEXTUREFORMAT_ARGB8888;    // what the texture is to hold
};

struct FontMakerDC
{
    HDC mDC = nullptr;
    HBITMAP mBitmap = nullptr;
    HGDIOBJ mOldBitmap = nullptr;
    uint32_t* mpBits = nullptr;

    FontMakerDC()
    {
        mDC = CreateCompatibleDC(nullptr);
        XASSERT(mDC);
        SetMapMode(mDC, MM_TEXT);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), FONT_MAKER_BITMAP_SIZE, -FONT_MAKER_BITMAP_SIZE, 1, 32, BI_RGB,
                          0, 0, 0, 0, 0};
        mBitmap = CreateDIBSection(mDC, &info, DIB_RGB_COLORS, (void**)&mpBits, nullptr, 0);
        XASSERT(mBitmap);
        mOldBitmap = SelectObject(mDC, mBitmap);
    }
    ~FontMakerDC()
    {
        SelectObject(mDC, mOldBitmap);
        DeleteObject(mBitmap);
        DeleteDC(mDC);
    }
    FontMakerDC(const FontMakerDC&) = delete;
    FontMakerDC& operator=(const FontMakerDC&) = delete;
};

// A layer from its drawing until its page is copied out: the page, its fonts (the main one
// selected) and, while the outline is drawn, the page as it was before.
struct FontMakerLayerWork
{
    FontMakerDC mPage;
    FontMakerFonts mFonts;
    HGDIOBJ mOldFont = nullptr;
    std::vector<uint32_t> mStrokeSource;
    int mWidth = 0;                          // the part the outline walks
    int mHeight = 0;
    int mNextRow = 0;
    int mRowsPerStep = 0;
    float mRadius = 0.0f;
    uint64_t mStrokeStart = 0;

    // The fonts are deleted after this, once none is selected.
    ~FontMakerLayerWork()
    {
        if (mOldFont != nullptr)
            SelectObject(mPage.mDC, mOldFont);
    }
};

static void sFontMakerMetrics(const FontMakerJob& job, HDC dc, HFONT smallCaps, Font* pFont, FontMakerFonts* pFonts)
{
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    pFont->fontHeight = metrics.tmHeight;
    pFont->fontAscent = metrics.tmAscent;
    pFont->fontLineSpacing = metrics.tmHeight + metrics.tmExternalLeading + job.mpSettings->lineSpacingOffset;
    pFont->fontLineBreakSpacing = metrics.tmHeight + metrics.tmExternalLeading + job.mpSettings->softLineBreakOffset;
    if (smallCaps == nullptr)
        return;
    SelectObject(dc, smallCaps);
    TEXTMETRICA small = {};
    GetTextMetricsA(dc, &small);
    pFonts->mSmallCapsOffset = pFont->fontAscent - small.tmAscent;
}

// The glyphs laid out, drawn and coloured; the outline, when the layer has one, is made ready.
static bool FontMakerMakeLayer(const FontMakerJob& job, const DefFontMakerLayer* pLayerSettings, Font* pFont,
                               DefFontLayer* pLayer, FontMakerLayerWork* pWork)
{
    HDC dc = pWork->mPage.mDC;
    if (!sFontMakerCreateFonts(job, dc, &pWork->mFonts))
        return false;
    pWork->mOldFont = SelectObject(dc, pWork->mFonts.mMain);
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(255, 255, 255));
    sFontMakerMetrics(job, dc, pWork->mFonts.mSmallCaps, pFont, &pWork->mFonts);
    SelectObject(dc, pWork->mFonts.mMain);
    RECT whole = {0, 0, FONT_MAKER_BITMAP_SIZE, FONT_MAKER_BITMAP_SIZE};
    FillRect(dc, &whole, (HBRUSH)GetStockObject(BLACK_BRUSH));
    FontMakerLayerState state = {&job, pLayerSettings, dc, pWork->mPage.mpBits, &pWork->mFonts, pFont, pLayer};
    if (!sFontCreateTexturePage(state))
        return false;
    int stroke = pLayerSettings->generatedStrokeSize;
    sFontMakerUsedSize(pLayer, stroke > 0 ? stroke + 2 : 0, &pWork->mWidth, &pWork->mHeight);
    FontApplyColor(pWork->mPage.mpBits, pWork->mWidth, pWork->mHeight, pLayerSettings->generateColor);
    if (stroke == 0)
        return true;
    pWork->mRadius = (float)stroke;
    const uint32_t* pBits = pWork->mPage.mpBits;
    pWork->mStrokeSource.assign(pBits, pBits + (size_t)FONT_MAKER_BITMAP_SIZE * pWork->mHeight);
    int reach = 2 * stroke + 1;
    int64_t rowSamples = (int64_t)pWork->mWidth * reach * reach;
    pWork->mRowsPerStep = (int)std::max<int64_t>(1, FONT_MAKER_STROKE_STEP_SAMPLES / rowSamples);
    pWork->mStrokeStart = TimerGetTicks();
    return true;
}

// One step of the outline; true while rows are left.
static bool sFontMakerStrokeStep(FontMakerLayerWork* pWork)
{
    int end = std::min(pWork->mNextRow + pWork->mRowsPerStep, pWork->mHeight);
    FontApplyStroke(pWork->mPage.mpBits, pWork->mStrokeSource.data(), pWork->mWidth, pWork->mHeight, pWork->mRadius,
                    pWork->mNextRow, end);
    pWork->mNextRow = end;
    return end < pWork->mHeight;
}

// The page copied out in its used size; after the last layer, the face's kerning pairs.
static void sFontMakerFinishLayer(const FontMakerJob& job, const DefFontMakerLayer* pLayerSettings, Font* pFont,
                                  int layerIndex, const FontMakerLayerWork& work, FontMakerPage* pPage)
{
    DefFontLayer* pLayer = &pFont->pLayers[layerIndex];
    XString texturePath;
    texturePath.Format("%s-%d.texture", job.mBase.CStr(), layerIndex);
    pLayer->assetTexture = AssetPtrFromPath(texturePath, ASSET_TYPE_TEXTURE);
    sFontMakerUsedSize(pLayer, 0, &pPage->mWidth, &pPage->mHeight);
    pPage->mFormat = pLayerSettings->generatedTextureFormat;
    pPage->mPixels.resize((size_t)pPage->mWidth * pPage->mHeight);
    for (int y = 0; y < pPage->mHeight; y++)
        std::copy_n(work.mPage.mpBits + (size_t)y * FONT_MAKER_BITMAP_SIZE, pPage->mWidth,
                    pPage->mPixels.data() + (size_t)y * pPage->mWidth);
    if (layerIndex == pFont->layerCount - 1)
        FontCreateKerningInfo(work.mPage.mDC, pFont);
}

// ---- Pages and saving ----

// The page is written from its ARGB8888 pixels whatever the texture is to hold; another format is
// asked of the texture import by the settings beside the image.
static bool FontCreateTextureFromBits(const FontMakerJob& job, const FontMakerPage& page, int layerIndex)
{
    XString pngPath;
    pngPath.Format("%s-%d.png", job.mBase.CStr(), layerIndex);
    if (!TextureWritePngFile(FullPathFromAssetPath(pngPath), TEXTUREFORMAT_ARGB8888, page.mPixels.data(),
                             page.mWidth * 4, page.mWidth, page.mHeight))
    {
        XDebugLogPrintf("failed to write %s", pngPath.CStr());
        return false;
    }
    XString texturePath;
    texturePath.Format("%s-%d.texture", job.mBase.CStr(), layerIndex);
    XString sideCar = FullPathFromAssetPath(texturePath + ".xml");
    bool ok = true;
    if (page.mFormat != TEXTUREFORMAT_ARGB8888)
    {
        XString text;
        text.Format("<Texture>\n  <textureStorageEncoding>RawBits</textureStorageEncoding>\n"
                    "  <textureFormat>%s</textureFormat>\n</Texture>\n",
                    EnumTableGetName(gTextureFormatTable, page.mFormat));
        ok = XFileReplaceWithBytesKeepingSame(sideCar, text.CStr(), (size_t)text.Length());
    }
    else
    {
        ok = XFileReplaceRemove(sideCar);
    }
    XAsset* pTexture = AssetPtrFromPath(texturePath, ASSET_TYPE_TEXTURE);
    if (pTexture->lockCount == 0)
        AssetCatalogResetAsset(pTexture);
    return ok;
}

static bool sFontMakerFileIsNewer(const char* path, uint64_t time)
{
    uint64_t fileTime = 0;
    return XGetFileLastWriteTime(path, &fileTime) && fileTime > time;
}

// A compiled font may hold its place on an atlas page, made from the pages as they were: a page
// written since makes that place wrong, so the file goes and the save writes it without one. An
// unchanged remake keeps it, place and time included, and the atlas maker finds nothing new.
// False when the file cannot go.
static bool sFontMakerDropStalePlace(const XString& outputPath, const Font* pFont)
{
    XString compiledPath = DefLoadXbinPathFromAssetPath(outputPath);
    uint64_t compiledTime = 0;
    if (!XGetFileLastWriteTime(compiledPath, &compiledTime))
        return true;
    for (int i = 0; i < pFont->layerCount; i++)
    {
        XAsset* pPage = pFont->pLayers[i].assetTexture;
        if (pPage != nullptr &&
            sFontMakerFileIsNewer(AssetSourceGetFullPath(pPage->assetPath, ASSET_TYPE_TEXTURE), compiledTime))
            return XFileReplaceRemove(compiledPath);
    }
    return true;
}

static XAsset* sFontMakerSave(const XString& outputPath, Font* pFont)
{
    if (!sFontMakerDropStalePlace(outputPath, pFont))
    {
        DefinitionDelete(pFont, gpFontDefMap);
        return nullptr;
    }
    AssetSourceSetRelativeDir(DirectoryPathFromAssetPath(outputPath));
    bool saved = AssetUtilSaveNewAsset(outputPath, pFont, ASSET_TYPE_FONT);
    AssetSourceSetRelativeDir(XString());
    if (!saved)
        return nullptr;
    XAsset* pAsset = AssetPtrFromPath(outputPath, ASSET_TYPE_FONT);
    if (pAsset->lockCount == 0)
        AssetCatalogPurgeAsset(pAsset);
    return pAsset;
}

// The second layer alone, with the regular font's metrics and kerning.
static XAsset* sFontMakerCopyNoOutline(const FontMakerJob& job, const Font* pSource)
{
    if (pSource->layerCount < 2)
    {
        sFontMakerFail(job, "the font to copy has fewer than 2 layers");
        return nullptr;
    }
    Font* pFont = (Font*)DefinitionNew(gpFontDefMap);
    pFont->fontHeight = pSource->fontHeight;
    pFont->fontAscent = pSource->fontAscent;
    pFont->fontLineSpacing = pSource->fontLineSpacing;
    pFont->fontLineBreakSpacing = pSource->fontLineBreakSpacing;
    pFont->kerningPairCount = pSource->kerningPairCount;
    if (pSource->kerningPairCount > 0)
    {
        int bytes = pSource->kerningPairCount * (int)sizeof(DefFontKerningPair);
        pFont->pKerningPairs = (DefFontKerningPair*)XMalloc(bytes);
        memcpy(pFont->pKerningPairs, pSource->pKerningPairs, (size_t)bytes);
    }
    pFont->layerCount = 1;
    pFont->pLayers = (DefFontLayer*)XMallocZero((int)sizeof(DefFontLayer));
    DefinitionDeepCopyReplaceBlock(&pSource->pLayers[1], pFont->pLayers, gpDefFontLayerDefMap);
    return sFontMakerSave(job.mBase + "nooutline.font", pFont);
}

// The regular font as its text holds it: its compiled file may hold its place on an atlas page,
// which is no place of the copy's.
static DefHeader* sFontMakerReadRegular(const FontMakerJob& job)
{
    XString regularPath = job.mBase + ".font";
    AssetSourceSetRelativeDir(DirectoryPathFromAssetPath(regularPath));
    DefHeader* pHeader =
        DefHeaderLoadFromXMLFile(gpFontDefMap, AssetSourceGetFullPath(regularPath, ASSET_TYPE_FONT));
    AssetSourceSetRelativeDir(XString());
    if (pHeader == nullptr)
        sFontMakerFail(job, "the font to copy cannot be read");
    return pHeader;
}

static XAsset* sFontMakerMakeNoOutline(const FontMakerJob& job)
{
    DefHeader* pRegular = sFontMakerReadRegular(job);
    if (pRegular == nullptr)
        return nullptr;
    XAsset* pMade = sFontMakerCopyNoOutline(job, (const Font*)pRegular->pDefinition);
    DefHeaderFree(pRegular);
    return pMade;
}

// ---- A font under way ----

// The font made a piece at a time: each layer drawn, its outline some rows at a time, then the
// files written. The run holds the settings read from their file and the font's definition until
// it ends or is stopped, which frees them.
struct FontMakerRun
{
    DefHeader* mpHeader = nullptr;           // the settings read from their file
    FontMakerJob mJob;
    bool mNoOutline = false;                 // the no-outline font is made after the regular one
    Font* mpFont = nullptr;                  // until the save takes it over
    std::vector<FontMakerPage> mPages;
    std::unique_ptr<FontMakerLayerWork> mpWork;   // the layer drawn or outlined
    FontMakerPhase mPhase = FONT_MAKER_DRAWING;
    int mLayer = 0;
    int mOutlineTenths = 0;                  // of the layer's outline said so far
    uint64_t mStart = 0;
};

static FontMakerRun* gpFontMakerRun = nullptr;   // from its start to its end or stop

static void sFontMakerEndRun(XAsset* pFont)
{
    FontMakerRun* pRun = gpFontMakerRun;
    gpFontMakerRun = nullptr;
    if (pFont != nullptr)
        XDebugLogPrintf("Font %s generation time: %d ms", pFont->assetPath.CStr(), TimerGetElapsedMs(pRun->mStart));
    pRun->mpWork.reset();
    if (pRun->mpFont != nullptr)
        DefinitionDelete(pRun->mpFont, gpFontDefMap);
    DefHeaderFree(pRun->mpHeader);
    delete pRun;
    gFontMakerResult.pFont = pFont;
}

// The settings checked and the run set up; false, said, when the maker cannot take them. The run
// owns the settings' header, freed here on a refusal. One font is made at a time: the menu waits
// for the one under way.
static bool sFontMakerBegin(DefHeader* pHeader, const XString& base)
{
    XASSERT(gpFontMakerRun == nullptr);
    const DefFontMaker* pSettings = (const DefFontMaker*)pHeader->pDefinition;
    XString refusal;
    if (!FontMakerCheckSettings(pSettings, base + ".fontmaker", &refusal))
    {
        XDebugLogPrintf("font maker: %s", refusal.CStr());
        gFontMakerResult = FontMakerResult{nullptr, refusal.CStr()};
        DefHeaderFree(pHeader);
        return false;
    }
    FontMakerRun* pRun = new FontMakerRun;
    pRun->mpHeader = pHeader;
    pRun->mJob = FontMakerJob{pSettings, base};
    pRun->mNoOutline = pSettings->generateNoOutline;
    pRun->mpFont = (Font*)DefinitionNew(gpFontDefMap);
    pRun->mpFont->layerCount = pSettings->fontLayerCount;
    pRun->mpFont->pLayers = (DefFontLayer*)XMallocZero(pSettings->fontLayerCount * (int)sizeof(DefFontLayer));
    pRun->mPages.resize((size_t)pSettings->fontLayerCount);
    pRun->mStart = TimerGetTicks();
    gpFontMakerRun = pRun;
    return true;
}

// The layer's page copied out; the next layer, or the files, follow.
static void sFontMakerNextLayer(FontMakerRun* pRun)
{
    const DefFontMakerLayer* pLayerSettings = &pRun->mJob.mpSettings->pFontLayers[pRun->mLayer];
    sFontMakerFinishLayer(pRun->mJob, pLayerSettings, pRun->mpFont, pRun->mLayer, *pRun->mpWork,
                          &pRun->mPages[(size_t)pRun->mLayer]);
    pRun->mpWork.reset();
    pRun->mLayer++;
    pRun->mOutlineTenths = 0;
    pRun->mPhase = pRun->mLayer < pRun->mpFont->layerCount ? FONT_MAKER_DRAWING : FONT_MAKER_WRITING;
}

static bool sFontMakerStepDraw(FontMakerRun* pRun)
{
    const DefFontMakerLayer* pLayerSettings = &pRun->mJob.mpSettings->pFontLayers[pRun->mLayer];
    pRun->mpWork = std::make_unique<FontMakerLayerWork>();
    if (!FontMakerMakeLayer(pRun->mJob, pLayerSettings, pRun->mpFont, &pRun->mpFont->pLayers[pRun->mLayer],
                            pRun->mpWork.get()))
        return false;
    if (pLayerSettings->generatedStrokeSize > 0)
        pRun->mPhase = FONT_MAKER_OUTLINING;
    else
        sFontMakerNextLayer(pRun);
    return true;
}

// An outline of more than one step says how far it got at each tenth.
static void sFontMakerSayOutline(FontMakerRun* pRun)
{
    const FontMakerLayerWork& work = *pRun->mpWork;
    int tenths = work.mNextRow * 10 / work.mHeight;
    if (work.mRowsPerStep >= work.mHeight || tenths == pRun->mOutlineTenths)
        return;
    pRun->mOutlineTenths = tenths;
    XDebugPrintf("font maker: %s.fontmaker: outline of layer %d: %d%% (%d of %d rows)", pRun->mJob.mBase.CStr(),
                 pRun->mLayer, tenths * 10, work.mNextRow, work.mHeight);
}

static bool sFontMakerStepOutline(FontMakerRun* pRun)
{
    bool more = sFontMakerStrokeStep(pRun->mpWork.get());
    sFontMakerSayOutline(pRun);
    if (more)
        return true;
    XDebugLogPrintf("stroke time: %d ms", TimerGetElapsedMs(pRun->mpWork->mStrokeStart));
    sFontMakerNextLayer(pRun);
    return true;
}

// Every page, then the font (the save takes its definition over), then the no-outline copy.
static XAsset* sFontMakerStepWrite(FontMakerRun* pRun)
{
    for (int i = 0; i < pRun->mpFont->layerCount; i++)
    {
        if (!FontCreateTextureFromBits(pRun->mJob, pRun->mPages[(size_t)i], i))
            return nullptr;
    }
    Font* pFont = std::exchange(pRun->mpFont, nullptr);
    XAsset* pMade = sFontMakerSave(pRun->mJob.mBase + ".font", pFont);
    if (pMade != nullptr && pRun->mNoOutline)
        pMade = sFontMakerMakeNoOutline(pRun->mJob);
    return pMade;
}

// What the catalog holds of the font's files is read from them again.
static void sFontMakerForget(const FontMakerJob& job)
{
    std::vector<XString> paths = {job.mBase + ".font", job.mBase + "nooutline.font"};
    for (int i = 0; i < job.mpSettings->fontLayerCount; i++)
        paths.push_back(XStringFormat("%s-%d.texture", job.mBase.CStr(), i));
    for (const XString& path : paths)
    {
        XAsset* pAsset = AssetCatalogFindAsset(path);
        if (pAsset != nullptr && pAsset->lockCount == 0)
            AssetCatalogResetAsset(pAsset);
    }
}

// The pages, their side-cars and the fonts with their compiled files are one set: every file
// changes, or none does, whichever write fails. An old file the commit could not let go fails the
// run too, the line before naming it.
static XAsset* sFontMakerWriteSet(FontMakerRun* pRun)
{
    XFileReplaceSet* pSet = XFileReplaceSetBegin();
    XAsset* pMade = sFontMakerStepWrite(pRun);
    if (pMade != nullptr)
    {
        if (XFileReplaceSetCommit(pSet))
            return pMade;
        sFontMakerFail(pRun->mJob, "its pages and fonts are made, but an old file of theirs is left beside them");
        return nullptr;
    }
    bool back = XFileReplaceSetAbort(pSet);
    sFontMakerForget(pRun->mJob);
    sFontMakerFail(pRun->mJob, back ? "its pages and fonts are left as they were"
                                    : "its pages and fonts are not all put back: the line before says which");
    return nullptr;
}

bool FontMakerStep()
{
    FontMakerRun* pRun = gpFontMakerRun;
    if (pRun == nullptr)
        return false;
    // A stop signal ends it between two steps, before its first page is written: nothing is saved.
    // Once writing, the font is written whole, its no-outline copy included.
    if (PlatformStopSignal() != 0)
    {
        sFontMakerEndRun(nullptr);
        return false;
    }
    if (pRun->mPhase == FONT_MAKER_WRITING)
    {
        sFontMakerEndRun(sFontMakerWriteSet(pRun));
        return false;
    }
    bool going = pRun->mPhase == FONT_MAKER_DRAWING ? sFontMakerStepDraw(pRun) : sFontMakerStepOutline(pRun);
    if (!going)
        sFontMakerEndRun(nullptr);
    return going;
}

FontMakerProgress FontMakerGetProgress()
{
    const FontMakerRun* pRun = gpFontMakerRun;
    if (pRun == nullptr)
        return FontMakerProgress{FONT_MAKER_IDLE, 0, 0, 0, 0};
    bool outlining = pRun->mPhase == FONT_MAKER_OUTLINING;
    return FontMakerProgress{pRun->mPhase, pRun->mLayer, pRun->mpFont != nullptr ? pRun->mpFont->layerCount : 0,
                             outlining ? pRun->mpWork->mNextRow : 0, outlining ? pRun->mpWork->mHeight : 0};
}

void FontMakerStop()
{
    if (gpFontMakerRun == nullptr)
        return;
    XDebugPrintf("font maker: %s.fontmaker: stopped", gpFontMakerRun->mJob.mBase.CStr());
    sFontMakerEndRun(nullptr);
}

static XAsset* sFontMakerRunToTheEnd()
{
    while (FontMakerStep())
    {
    }
    return gFontMakerResult.pFont;
}

// The output base, the settings' asset path without its extension; false, said, when none.
static bool sFontMakerBase(const char* path, XString* pBase)
{
    XString assetPath = AssetPathNormalize(path);
    const char* dot = strrchr(assetPath.CStr(), '.');
    const char* slash = strrchr(assetPath.CStr(), '/');
    if (dot == nullptr || (slash != nullptr && dot < slash))
    {
        XDebugLogPrintf("font maker: %s: the settings file has no extension", path);
        return false;
    }
    *pBase = XString(assetPath.CStr(), (int)(dot - assetPath.CStr()));
    if (AssetPathIsValid(*pBase + "nooutline.font"))
        return true;
    XDebugLogPrintf("font maker: %s: not a path under res/ or sys/", path);
    return false;
}

bool FontMakerStart(const char* path)
{
    gFontMakerResult = FontMakerResult{nullptr, std::string()};
    XString base;
    if (!sFontMakerBase(path, &base))
        return false;
    DefHeader* pHeader = AssetUtilReadSettingsFile(gpDefFontMakerDefMap, path);
    return pHeader != nullptr && sFontMakerBegin(pHeader, base);
}

XAsset* FontMakerMakeFontFromFile(const char* path)
{
    return FontMakerStart(path) ? sFontMakerRunToTheEnd() : nullptr;
}

const FontMakerResult& FontMakerGetResult()
{
    return gFontMakerResult;
}
