#include "TextWrap.h"

#include "Alignment.h"
#include "Font.h"
#include "Texture.h"

#include "core/XAssert.h"
#include "core/XUtf8.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/FontSchema.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

constexpr float FANCY_MEASURE_HEIGHT = 1000000.0f;

static int sWrapperColumn(int alignment)
{
    return (alignment - 1) % 3;
}

static int sWrapperRow(int alignment)
{
    return (alignment - 1) / 3;
}

// A style may name a font variable still holding null: the font type's null asset stands in.
static const Font* sWrapperFontDef(XAsset* pFont)
{
    return (const Font*)AssetGetPtr(pFont != nullptr ? pFont : AssetGetNullAsset(ASSET_TYPE_FONT));
}

// ---- Tags ----

const FancyStyle* WrapperLookupEscapeTag(const FancyStyle* pStyles, const char* name, int length)
{
    for (int i = 0; i < FANCY_STYLE_MAX_ENTRIES; i++)
    {
        const char* entry = pStyles[i].mName;
        if (entry == nullptr)
            return &pStyles[i];
        if ((int)strlen(entry) == length && strncasecmp(entry, name, (size_t)length) == 0)
            return &pStyles[i];
    }
    XASSERTFAIL("style table without its terminating entry");
    return nullptr;
}

// A tag is "{" name "}" with no "\r" or "{" in the name; a "{" not closed that way is a character.
static bool WrapperParseTag(const WrapperData& w, const FancyStyle** ppStyle, int* pTagLength)
{
    const char* text = w.mTextData;
    int start = w.mCurrentTextPtr;
    if (text[start] != '{')
        return false;
    for (int i = start + 1; i < w.mTextLength; i++)
    {
        if (text[i] == '\r' || text[i] == '{')
            return false;
        if (text[i] == '}')
        {
            *ppStyle = WrapperLookupEscapeTag(w.mStyles, text + start + 1, i - start - 1);
            *pTagLength = i + 1 - start;
            return true;
        }
    }
    return false;
}

static float sWrapperImageScale(const FancyStyle& style)
{
    return style.mScale != 0.0f ? style.mScale : 1.0f;
}

static float WrapperImageWidth(const FancyStyle& style)
{
    if (style.mImage == nullptr)
        return 0.0f;
    return TextureGetSize(*style.mImage).x * sWrapperImageScale(style);
}

static void WrapperApplyStyle(WrapperData& w, const FancyStyle& style, float imageWidth)
{
    if (style.mImage == nullptr)
    {
        if (style.mScale != 0.0f)
            w.mScale = style.mScale;
        if (style.mColor.a != 0)
            w.mColor = style.mColor;
    }
    if (style.mTextAlignment != 0)
        w.mTextAlignment = style.mTextAlignment;
    if (style.mFont != nullptr)
    {
        w.mFont = *style.mFont;
        w.mYOffset = style.mYOffset;
    }
    if (w.mDraw && style.mImage != nullptr)
    {
        float s = sWrapperImageScale(style);
        Vec2 size = TextureGetSize(*style.mImage);
        // The image's bottom sits on the line's baseline.
        float y = (float)style.mYOffset + (float)sWrapperFontDef(w.mFont)->fontAscent + w.mLineY - size.y * s;
        FontGetDrawSink()->mImage(*style.mImage, w.mParent, w.mOriginX + w.mCursorX, y, s,
                                  SpriteColorFromRgbaI(style.mColor));
    }
    w.mCursorX += imageWidth;
}

// True when the line is full: an image that does not fit after other content moves, with its tag,
// to the next line; on an empty line everything is placed.
static bool WrapperApplyTag(WrapperData& w, const FancyStyle& style, int tagLength)
{
    float imageWidth = WrapperImageWidth(style);
    bool fits = w.mCursorX + imageWidth <= w.mLineWidth;
    if (fits || w.mCursorX == 0.0f)
    {
        WrapperApplyStyle(w, style, imageWidth);
        w.mCurrentTextPtr += tagLength;
    }
    return !fits;
}

// ---- Words ----

// Spaces, then everything up to the next " ", "\r" or "{". A "{" at the index itself is no tag
// (tags are taken before words), so it belongs to the word.
static int WrapperNextWordEnd(const WrapperData& w)
{
    const char* text = w.mTextData;
    int end = w.mCurrentTextPtr;
    if (text[end] == '{')
        end++;
    while (end < w.mTextLength && text[end] == ' ')
        end++;
    while (end < w.mTextLength && text[end] != ' ' && text[end] != '\r' && text[end] != '{')
        end++;
    return end;
}

static float sWrapperWidth(const WrapperData& w, int start, int end)
{
    return FontGetStringWidthN(w.mFont, w.mTextData + start, end - start) * w.mScale;
}

// Each word is measured once a line: the drawing pass replays the measuring pass's words in order
// and takes their widths; anything else is measured.
static float sWrapperWordWidth(WrapperData& w, int end)
{
    int start = w.mCurrentTextPtr;
    if (w.mDraw)
    {
        const WrapperWord* pWord = &w.mWords[w.mWordsDrawn];
        if (w.mWordsDrawn < w.mWordCount && pWord->mStart == start && pWord->mEnd == end)
        {
            w.mWordsDrawn++;
            return pWord->mWidth;
        }
        return sWrapperWidth(w, start, end);
    }
    float width = sWrapperWidth(w, start, end);
    if (w.mWordCount < WRAPPER_LINE_WORDS)
        w.mWords[w.mWordCount++] = WrapperWord{start, end, width};
    return width;
}

// The longest run of whole characters from the index, up to end, that fits the line; at least one.
static int WrapperFitPrefix(const WrapperData& w, int end)
{
    const char* text = w.mTextData;
    int fitted = (int)(Xutf8_next_tolerant(text + w.mCurrentTextPtr) - text);
    while (fitted < end)
    {
        int next = (int)(Xutf8_next_tolerant(text + fitted) - text);
        if (next > end || sWrapperWidth(w, w.mCurrentTextPtr, next) > w.mLineWidth)
            break;
        fitted = next;
    }
    return std::min(fitted, end);
}

static void WrapperEmitText(WrapperData& w, int start, int end)
{
    if (!w.mDraw)
        return;
    DrawParentedStringN(w.mTextData + start, end - start, w.mParent, w.mOriginX + w.mCursorX,
                        (float)w.mYOffset + w.mLineY, w.mFont, w.mColor, TA_TOP_LEFT, w.mScale);
}

static void sWrapperPlace(WrapperData& w, int end, float width)
{
    WrapperEmitText(w, w.mCurrentTextPtr, end);
    w.mCurrentTextPtr = end;
    w.mCursorX += width;
}

// One line, measured or drawn; ends at a "\r" (left unread), a full line or the end of the text.
static void WrapperLine(WrapperData& w)
{
    for (;;)
    {
        XASSERT(w.mCurrentTextPtr <= w.mTextLength);
        if (w.mCurrentTextPtr >= w.mTextLength)
            return;
        const FancyStyle* pStyle = nullptr;
        int tagLength = 0;
        if (WrapperParseTag(w, &pStyle, &tagLength))
        {
            if (WrapperApplyTag(w, *pStyle, tagLength))
                return;
            continue;
        }
        int end = WrapperNextWordEnd(w);
        float width = sWrapperWordWidth(w, end);
        if (w.mCursorX + width <= w.mLineWidth)
        {
            sWrapperPlace(w, end, width);
            if (w.mCurrentTextPtr < w.mTextLength && w.mTextData[w.mCurrentTextPtr] == '\r')
                return;
            continue;
        }
        // A word wider than the whole line is cut; any other moves to the next line.
        if (w.mCursorX == 0.0f)
        {
            int cut = WrapperFitPrefix(w, end);
            sWrapperPlace(w, cut, sWrapperWidth(w, w.mCurrentTextPtr, cut));
        }
        return;
    }
}

// ---- Layout ----

static void sWrapperSetDefaultStyle(WrapperData& w, const FancyStyle& style)
{
    w.mScale = style.mScale != 0.0f ? style.mScale : 1.0f;
    w.mFont = style.mFont != nullptr ? *style.mFont : nullptr;
    w.mYOffset = style.mYOffset;
    w.mColor = style.mColor;
    w.mTextAlignment = style.mTextAlignment;
}

// The style fields of the layout state, kept across a pass without copying its word list.
struct WrapperStyle
{
    float mScale;
    XAsset* mFont;
    int mYOffset;
    ColorRgbaI mColor;
    int mTextAlignment;
};

static WrapperStyle sWrapperGetStyle(const WrapperData& w)
{
    return WrapperStyle{w.mScale, w.mFont, w.mYOffset, w.mColor, w.mTextAlignment};
}

static void sWrapperSetStyle(WrapperData& w, const WrapperStyle& style)
{
    w.mScale = style.mScale;
    w.mFont = style.mFont;
    w.mYOffset = style.mYOffset;
    w.mColor = style.mColor;
    w.mTextAlignment = style.mTextAlignment;
}

static void sWrapperAlignLine(WrapperData& w)
{
    int column = w.mTextAlignment >= 1 && w.mTextAlignment <= 9 ? sWrapperColumn(w.mTextAlignment) : 0;
    if (column == 1)
    {
        float shift = std::max(w.mLineWidth - w.mCursorX, 0.0f) * 0.5f;
        w.mOriginX += w.mScale == 1.0f ? floorf(shift) : shift;
    }
    else if (column == 2)
    {
        w.mOriginX += w.mLineWidth - w.mCursorX;
    }
}

// Measures the line, then (when drawing) aligns it by the alignment in force at its end and draws
// it from the style it started with, so both passes see the same widths.
static void sWrapperLayoutLine(WrapperData& w, float x0, bool draw)
{
    WrapperStyle startStyle = sWrapperGetStyle(w);
    int start = w.mCurrentTextPtr;
    w.mCursorX = 0.0f;
    w.mOriginX = x0;
    w.mDraw = false;
    w.mWordCount = 0;
    WrapperLine(w);
    if (!draw)
        return;
    sWrapperAlignLine(w);
    WrapperStyle endStyle = sWrapperGetStyle(w);
    sWrapperSetStyle(w, startStyle);
    w.mCurrentTextPtr = start;
    w.mCursorX = 0.0f;
    w.mDraw = true;
    w.mWordsDrawn = 0;
    WrapperLine(w);
    sWrapperSetStyle(w, endStyle);
}

struct WrapperAdvance
{
    float mAfterBreak;          // after a line ended by "\r"
    float mAfterWrap;           // after a wrapped line
};

static WrapperAdvance sWrapperAdvance(XAsset* pFont, float scale)
{
    const Font* pDefFont = sWrapperFontDef(pFont);
    if (pDefFont->fontLineBreakSpacing == 0)
        return WrapperAdvance{pDefFont->fontHeight * scale, pDefFont->fontHeight * scale};
    return WrapperAdvance{pDefFont->fontLineSpacing * scale, pDefFont->fontLineBreakSpacing * scale};
}

float WrapperLayout(const char* text, const Mat3& parent, RectF rect, const FancyStyle* pStyles, bool draw)
{
    WrapperData w = {};
    w.mTextData = text;
    w.mTextLength = (int)strlen(text);
    w.mLineWidth = RectWidth(rect);
    w.mStyles = pStyles;
    w.mParent = parent;
    sWrapperSetDefaultStyle(w, pStyles[0]);
    float defaultScale = w.mScale;
    float y = rect.y0;
    while (w.mCurrentTextPtr < w.mTextLength)
    {
        w.mLineY = y;
        sWrapperLayoutLine(w, rect.x0, draw);
        WrapperAdvance advance = sWrapperAdvance(w.mFont, defaultScale);
        // A line break is always consumed, or every later line would start on it.
        bool brokeLine = w.mCurrentTextPtr < w.mTextLength && text[w.mCurrentTextPtr] == '\r';
        if (brokeLine)
            w.mCurrentTextPtr++;
        y += brokeLine ? advance.mAfterBreak : advance.mAfterWrap;
        if (rect.y1 < y + advance.mAfterWrap)
            break;
        while (w.mCurrentTextPtr < w.mTextLength && text[w.mCurrentTextPtr] == ' ')
            w.mCurrentTextPtr++;
    }
    return y;
}

float MeasureFancyHeight(const char* text, float width, const FancyStyle* pStyles)
{
    return WrapperLayout(text, MAT3_IDENTITY, RectF{0.0f, 0.0f, width, FANCY_MEASURE_HEIGHT}, pStyles, false);
}

void DrawParentedStringFancy(const char* text, const Mat3& parent, RectF rect, const FancyStyle* pStyles)
{
    const FancyStyle* pDefault = &pStyles[0];
    XASSERT(pDefault->mTextAlignment != TA_NONE);
    XASSERT(pDefault->mImage == NULL);
    XASSERT(pDefault->mFont != NULL);
    int row = pDefault->mTextAlignment >= 1 && pDefault->mTextAlignment <= 9 ? sWrapperRow(pDefault->mTextAlignment)
                                                                             : 0;
    if (row > 0)
    {
        float height = MeasureFancyHeight(text, RectWidth(rect), pStyles);
        float room = RectHeight(rect) - height;
        if (room > 0.0f)
            rect.y0 += row == 1 ? floorf(room * 0.5f) : room;
    }
    WrapperLayout(text, parent, rect, pStyles, true);
}

void DrawStringFancy(const char* text, RectF rect, const FancyStyle* pStyles)
{
    DrawParentedStringFancy(text, MAT3_IDENTITY, rect, pStyles);
}

// ---- One-style forms ----

struct WrapperOneStyle
{
    XAsset* mFont;
    FancyStyle mStyles[2];

    WrapperOneStyle(XAsset* pFont, ColorRgbaI color, int alignment, float scale)
        : mFont(pFont), mStyles{{"NORMAL", &mFont, nullptr, 0, alignment, color, scale}, {}}
    {
    }
    WrapperOneStyle(const WrapperOneStyle&) = delete;
    WrapperOneStyle& operator=(const WrapperOneStyle&) = delete;
};

void DrawStringWrapped(const char* text, RectF rect, XAsset* pFont, ColorRgbaI color, int alignment)
{
    DrawStringWrappedScaled(text, rect, pFont, color, alignment, 1.0f);
}

void DrawStringWrappedScaled(const char* text, RectF rect, XAsset* pFont, ColorRgbaI color, int alignment,
                             float scale)
{
    WrapperOneStyle table(pFont, color, alignment, scale);
    DrawStringFancy(text, rect, table.mStyles);
}

void DrawParentedStringWrapped(const char* text, const Mat3& parent, RectF rect, XAsset* pFont, ColorRgbaI color,
                               int alignment, float scale)
{
    WrapperOneStyle table(pFont, color, alignment, scale);
    DrawParentedStringFancy(text, parent, rect, table.mStyles);
}

float MeasureStringWrappedHeight(const char* text, float width, XAsset* pFont, float scale)
{
    WrapperOneStyle table(pFont, ColorRgbaI{255, 255, 255, 255}, TA_TOP_LEFT, scale);
    return MeasureFancyHeight(text, width, table.mStyles);
}
