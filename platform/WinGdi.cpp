/*
 * Draws and measures text in memory bitmaps in the manner of GDI, with fontconfig finding the
 * faces and FreeType rendering them. A caller creates a memory context, selects a bitmap and a
 * font into it, then measures or draws; the pixels land in the memory that CreateDIBSection handed
 * out. Contexts only point at what is selected and own none of it, so each bitmap and font lives
 * until DeleteObject. Measuring and drawing render through the same glyph slot of the selected
 * face, so their advances agree, and a slot's content lasts only until the next render.
 */
#include "WinGdi.h"
#include "WinGdiLocal.h"

#include "WinDebug.h"
#include "WinFile.h"
#include "WinProcess.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <utility>
#include <vector>

enum GdiKind
{
    GDI_BITMAP,
    GDI_FONT,
    GDI_BRUSH,
};

// Common base of the objects behind the handles. A handle is the object's address, so SelectObject
// and DeleteObject read the kind here before casting to the full type; the base must stay at the
// start of each object.
struct GdiObject
{
    GdiKind mKind;
};

struct GdiBitmap : GdiObject
{
    int mWidth;
    int mHeight;
    std::vector<uint32_t> mPixels;           // 0x00RRGGBB, top row first
};

// A face already set to its pixel size, with the line metrics in pixels worked out once at
// creation. The font owns the face, and the face owns the bytes of its file.
struct GdiFont : GdiObject
{
    FT_Face mFace;
    int mAscent;
    int mDescent;
    int mExternalLeading;
};

struct GdiBrush : GdiObject
{
    COLORREF mColor;
};

// What a memory context has selected; it starts with nothing drawable selected.
struct GdiContext
{
    GdiBitmap* mpBitmap;
    GdiFont* mpFont;
    COLORREF mTextColor;
    COLORREF mBkColor;
    int mBkMode;
};

constexpr int GDI_SCREEN_DPI = 96;
constexpr FT_Fixed GDI_OBLIQUE_SHEAR = 0x3333;   // 0.2 in 16.16, the slant of synthesised italics

static GdiBrush sGrayBrush = {{GDI_BRUSH}, RGB(128, 128, 128)};
static GdiBrush sBlackBrush = {{GDI_BRUSH}, RGB(0, 0, 0)};

// Valid only for handles from CreateCompatibleDC. A window's device context from GetDC is a
// different structure behind the same handle type, and must not reach the calls that read a
// GdiContext.
static GdiContext* sContext(HDC dc)
{
    return reinterpret_cast<GdiContext*>(dc);
}

// Initialised once, on first use, and kept for the life of the process. Null when FreeType could
// not start; CreateFontIndirectA tests for that before it opens a face.
static FT_Library sFreeType()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

HDC CreateCompatibleDC(HDC)
{
    return reinterpret_cast<HDC>(new GdiContext{nullptr, nullptr, RGB(0, 0, 0), RGB(255, 255, 255), OPAQUE});
}

// Frees the context alone; the bitmap and font selected in it stay with their owner.
BOOL DeleteDC(HDC dc)
{
    delete sContext(dc);
    return TRUE;
}

int SetMapMode(HDC, int mode)
{
    return mode == MM_TEXT ? MM_TEXT : 0;
}

int GetDeviceCaps(HDC, int index)
{
    return index == LOGPIXELSY ? GDI_SCREEN_DPI : 0;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product is formed in double, so it cannot overflow an int, and halves round away from
    // zero. A 10 point size at 96 dpi is MulDiv(10, 96, 72): 13.33, so 13.
    return (int)llround((double)number * numerator / denominator);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pInfo, UINT, void** ppBits, HANDLE, DWORD)
{
    const BITMAPINFOHEADER& header = pInfo->bmiHeader;
    // Only uncompressed 32-bit top-down sections are made. A negative height means top row first:
    // -256 gives 256 rows.
    if (header.biBitCount != 32 || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight >= 0)
        return nullptr;
    GdiBitmap* pBitmap = new GdiBitmap{{GDI_BITMAP}, header.biWidth, -header.biHeight, {}};
    // Sized once here and not resized afterwards, because the caller keeps the pointer to these
    // pixels. It stays good until the bitmap is deleted.
    pBitmap->mPixels.assign((size_t)pBitmap->mWidth * pBitmap->mHeight, 0);
    *ppBits = pBitmap->mPixels.data();
    return pBitmap;
}

// ---- Fonts ----

static bool sPatternHasString(FcPattern* pPattern, const char* object, const char* value)
{
    FcChar8* pText = nullptr;
    // A font can list several names for one property, such as its family in several languages, so
    // each value is compared, ignoring case.
    for (int i = 0; FcPatternGetString(pPattern, object, i, &pText) == FcResultMatch; i++)
    {
        if (strcasecmp((const char*)pText, value) == 0)
            return true;
    }
    return false;
}

// The installed face of that family (and style, when named), or false: no other face stands in
// unless substitutes are allowed.
static bool sFindFace(const char* faceName, bool allowSubstitute, std::string* pFile, int* pIndex)
{
    if (!FcInit())
        return false;
    // The name is read in fontconfig's syntax, so "DejaVu Sans:style=Bold" asks for a style as
    // well as a family.
    FcPattern* pRequest = FcNameParse((const FcChar8*)faceName);
    if (pRequest == nullptr)
        return false;
    FcChar8* pFamily = nullptr;
    FcChar8* pStyle = nullptr;
    bool found = false;
    if (FcPatternGetString(pRequest, FC_FAMILY, 0, &pFamily) == FcResultMatch)
    {
        FcPatternGetString(pRequest, FC_STYLE, 0, &pStyle);
        // Substitution adds families to the pattern, so it works on a copy. pFamily and pStyle
        // point into the request, which must stay unchanged and alive until the comparison below.
        FcPattern* pSearch = FcPatternDuplicate(pRequest);
        FcConfigSubstitute(nullptr, pSearch, FcMatchPattern);
        FcDefaultSubstitute(pSearch);
        FcResult result;
        // fontconfig returns its nearest font even when the family is not installed; the names are
        // therefore checked against the request unless a substitute is allowed.
        FcPattern* pMatch = FcFontMatch(nullptr, pSearch, &result);
        FcChar8* pFile8 = nullptr;
        if (pMatch != nullptr &&
            (allowSubstitute || (sPatternHasString(pMatch, FC_FAMILY, (const char*)pFamily) &&
                                 (pStyle == nullptr || sPatternHasString(pMatch, FC_STYLE, (const char*)pStyle)))) &&
            FcPatternGetString(pMatch, FC_FILE, 0, &pFile8) == FcResultMatch)
        {
            *pFile = (const char*)pFile8;
            *pIndex = 0;
            // Leaves the 0 set above when the match carries no index; a collection file holds
            // several faces and needs it.
            FcPatternGetInteger(pMatch, FC_INDEX, 0, pIndex);
            found = true;
        }
        // The file name belongs to the match, and was copied to the caller's string before this.
        if (pMatch != nullptr)
            FcPatternDestroy(pMatch);
        FcPatternDestroy(pSearch);
    }
    FcPatternDestroy(pRequest);
    return found;
}

// Font units to pixels, rounded up so the line box does not cut a glyph: 1854 units at 16 pixels
// per em of 2048 units are 14.48, so 15.
static int sScaleUp(int units, int em, int unitsPerEm)
{
    return (int)ceil((double)units * em / unitsPerEm);
}

// GDI's metrics of a TrueType face: ascent and descent from the Windows metrics of the OS/2 table
// (they bound every glyph), the external leading from what the line gap adds beyond them.
static void sFontMetrics(GdiFont* pFont, int em)
{
    FT_Face face = pFont->mFace;
    int upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    TT_OS2* pOs2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    TT_HoriHeader* pHhea = (TT_HoriHeader*)FT_Get_Sfnt_Table(face, FT_SFNT_HHEA);
    int ascent = pOs2 != nullptr ? pOs2->usWinAscent : face->ascender;
    int descent = pOs2 != nullptr ? pOs2->usWinDescent : -face->descender;
    int leading = 0;
    // With a line gap of 67 and both tables giving ascent and descent a sum of 2288, the leading
    // is 67 units. If the Windows sum were 100 larger, the gap would be used up and the leading 0.
    if (pHhea != nullptr)
        leading = std::max(0, pHhea->Line_Gap - ((ascent + descent) - (pHhea->Ascender - pHhea->Descender)));
    pFont->mAscent = sScaleUp(ascent, em, upem);
    pFont->mDescent = sScaleUp(descent, em, upem);
    pFont->mExternalLeading = (int)lround((double)leading * em / upem);
}

// The em size in pixels for a requested height. A negative height is the em itself: -16 gives 16.
// A zero height gives 0, which CreateFontIndirectA rejects.
static int sEmPixels(const LOGFONTA* pLogFont, FT_Face face)
{
    if (pLogFont->lfHeight < 0)
        return -pLogFont->lfHeight;
    // A positive height is the cell's: ascent and descent together.
    TT_OS2* pOs2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    int cell = pOs2 != nullptr ? pOs2->usWinAscent + pOs2->usWinDescent : face->ascender - face->descender;
    // Height 20 with a cell of 2288 units and an em of 2048 gives 17.9, cut to 17, so the cell
    // does not outgrow the request before the metrics are rounded up.
    return cell > 0 ? (int)((double)pLogFont->lfHeight * face->units_per_EM / cell) : pLogFont->lfHeight;
}

// A memory face reads its bytes for as long as it lives.
static void sFreeFaceBytes(void* object)
{
    delete (std::string*)((FT_Face)object)->generic.data;
}

// The face from the font file's bytes, read first: the file is never opened by FreeType, which would
// wait on a named pipe put in its place.
static FT_Face sOpenFace(const std::string& file, int index)
{
    std::string* pBytes = new std::string;
    FT_Face face = nullptr;
    bool read = PlatformReadWholeFile(file.c_str(), pBytes);
    if (!read)
        OutputDebugStringA((PlatformOpenFailure(file.c_str(), GetLastError()) + "; the font is not read\n").c_str());
    // FreeType does not copy the buffer, so the string is on the heap and must outlive this call.
    // On failure no face exists to free it, hence the delete below.
    if (!read || FT_New_Memory_Face(sFreeType(), (const FT_Byte*)pBytes->data(), (FT_Long)pBytes->size(), index,
                                    &face) != 0)
    {
        delete pBytes;
        return nullptr;
    }
    face->generic.data = pBytes;
    // From here FT_Done_Face frees the bytes too, through this finalizer; callers release only the
    // face.
    face->generic.finalizer = sFreeFaceBytes;
    return face;
}

HFONT CreateFontIndirectA(const LOGFONTA* pLogFont)
{
    char faceName[LF_FACESIZE + 1] = {};
    // The array has one more byte than the field, already zero, so a name filling the whole field
    // still ends.
    memcpy(faceName, pLogFont->lfFaceName, LF_FACESIZE);
    std::string file;
    int index = 0;
    if (sFreeType() == nullptr || !sFindFace(faceName, pLogFont->lfOutPrecision == OUT_OUTLINE_PRECIS, &file, &index))
        return nullptr;
    FT_Face face = sOpenFace(file, index);
    if (face == nullptr)
        return nullptr;
    int em = sEmPixels(pLogFont, face);
    // A width of 0 tells FreeType to use the height for both.
    if (em <= 0 || FT_Set_Pixel_Sizes(face, 0, (FT_UInt)em) != 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }
    // Slants the glyphs only when the face found is not already italic. The shear moves a point
    // right by 0.2 of its height, so one 10 pixels above the baseline shifts by 2. A horizontal
    // advance has no height and keeps its length.
    if (pLogFont->lfItalic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0)
    {
        FT_Matrix shear = {0x10000, GDI_OBLIQUE_SHEAR, 0, 0x10000};
        FT_Set_Transform(face, &shear, nullptr);
    }
    GdiFont* pFont = new GdiFont{{GDI_FONT}, face, 0, 0, 0};
    sFontMetrics(pFont, em);
    return pFont;
}

HGDIOBJ GetStockObject(int object)
{
    if (object == GRAY_BRUSH)
        return &sGrayBrush;
    return object == BLACK_BRUSH ? &sBlackBrush : nullptr;
}

// Returns the object of the same kind selected before, which is null for the first one in a new
// context. Passing null changes nothing. Brushes are not selected: FillRect and FrameRect take
// theirs as an argument.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    GdiContext* pContext = sContext(dc);
    GdiObject* pObject = (GdiObject*)object;
    if (pContext == nullptr || pObject == nullptr)
        return nullptr;
    if (pObject->mKind == GDI_BITMAP)
        return std::exchange(pContext->mpBitmap, (GdiBitmap*)pObject);
    if (pObject->mKind == GDI_FONT)
        return std::exchange(pContext->mpFont, (GdiFont*)pObject);
    return nullptr;
}

// Lends the face without passing ownership: it is good only until its font is deleted. Null when
// there is no context or no font in it.
FT_Face GdiSelectedFace(HDC dc)
{
    const GdiFont* pFont = dc != nullptr ? sContext(dc)->mpFont : nullptr;
    return pFont != nullptr ? pFont->mFace : nullptr;
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* pObject = (GdiObject*)object;
    // The stock brushes are static objects, not heap ones, so they must never reach a delete.
    if (pObject == nullptr || pObject == &sGrayBrush || pObject == &sBlackBrush)
        return FALSE;
    if (pObject->mKind == GDI_FONT)
    {
        // Also frees the font file's bytes through the face's finalizer. Contexts are not searched
        // for the object, so none that still has it selected may be used for text afterwards.
        FT_Done_Face(((GdiFont*)pObject)->mFace);
        delete (GdiFont*)pObject;
    }
    else if (pObject->mKind == GDI_BITMAP)
    {
        delete (GdiBitmap*)pObject;
    }
    return TRUE;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return std::exchange(sContext(dc)->mBkColor, color);
}

int SetBkMode(HDC dc, int mode)
{
    return std::exchange(sContext(dc)->mBkMode, mode);
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return std::exchange(sContext(dc)->mTextColor, color);
}

// ---- Measuring ----

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* pMetrics)
{
    const GdiFont* pFont = sContext(dc)->mpFont;
    if (pFont == nullptr)
        return FALSE;
    *pMetrics = TEXTMETRICA{pFont->mAscent + pFont->mDescent, pFont->mAscent, pFont->mDescent, pFont->mExternalLeading};
    return TRUE;
}

DWORD GetGlyphIndicesW(HDC dc, const WCHAR* text, int count, WORD* pIndices, DWORD flags)
{
    const GdiFont* pFont = sContext(dc)->mpFont;
    if (pFont == nullptr)
        return (DWORD)-1;
    for (int i = 0; i < count; i++)
    {
        FT_UInt glyph = FT_Get_Char_Index(pFont->mFace, text[i]);
        // Without the flag a missing character stays 0, the index of the font's own missing-glyph
        // shape.
        pIndices[i] = glyph == 0 && (flags & GGI_MARK_NONEXISTING_GLYPHS) ? GDI_MISSING_GLYPH : (WORD)glyph;
    }
    return (DWORD)count;
}

// The character's glyph rendered into the face's slot; null when it cannot be.
static FT_GlyphSlot sRender(const GdiFont* pFont, UINT code)
{
    FT_Face face = pFont->mFace;
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return nullptr;
    return face->glyph;
}

static int sAdvance(FT_GlyphSlot slot)
{
    // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 416 is 6.5 pixels and
    // gives 7.
    return (int)((slot->advance.x + 32) >> 6);
}

BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* pSize)
{
    const GdiFont* pFont = sContext(dc)->mpFont;
    if (pFont == nullptr)
        return FALSE;
    LONG width = 0;
    for (int i = 0; i < count; i++)
    {
        FT_GlyphSlot slot = sRender(pFont, text[i]);
        // A character that cannot be rendered adds nothing, just as TextOutW does not move its pen
        // for it, so the width matches what is drawn.
        width += slot != nullptr ? sAdvance(slot) : 0;
    }
    *pSize = SIZE{width, pFont->mAscent + pFont->mDescent};
    return TRUE;
}

// Splits each advance into the space before the glyph, its bitmap width and the space after. An
// advance of 10 with left 1 and width 8 leaves 1 after; a glyph reaching past its advance makes
// the last part negative. On failure, entries before the failing character are already written.
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* pWidths)
{
    const GdiFont* pFont = sContext(dc)->mpFont;
    if (pFont == nullptr || last < first)
        return FALSE;
    for (UINT code = first; code <= last; code++)
    {
        FT_GlyphSlot slot = sRender(pFont, code);
        if (slot == nullptr)
            return FALSE;
        int advance = sAdvance(slot);
        int width = (int)slot->bitmap.width;
        // A blank such as the space has no bitmap, so its whole advance goes to the last part.
        int left = width > 0 ? slot->bitmap_left : 0;
        pWidths[code - first] = ABC{left, (UINT)width, advance - left - width};
    }
    return TRUE;
}

// Bounds the search, which tries every ordered pair: the ranges hold 752 codes, so at most about
// 565,000 lookups.
static const struct
{
    UINT mFirst;
    UINT mLast;
} kKerningRanges[] = {{0x20, 0x24F}, {0x370, 0x3FF}, {0x20A0, 0x20CF}};

// With a null array it counts the pairs, so a caller can size its array and call again. With an
// array it stops at count entries and returns the number written.
DWORD GetKerningPairsA(HDC dc, DWORD count, KERNINGPAIR* pPairs)
{
    const GdiFont* pFont = sContext(dc)->mpFont;
    if (pFont == nullptr || !FT_HAS_KERNING(pFont->mFace))
        return 0;
    std::vector<std::pair<UINT, FT_UInt>> mapped;
    for (const auto& range : kKerningRanges)
    {
        for (UINT code = range.mFirst; code <= range.mLast; code++)
        {
            FT_UInt glyph = FT_Get_Char_Index(pFont->mFace, code);
            // Characters the font lacks are dropped first, so that their shared glyph 0 forms no
            // pairs.
            if (glyph != 0)
                mapped.emplace_back(code, glyph);
        }
    }
    DWORD found = 0;
    for (const auto& first : mapped)
    {
        for (const auto& second : mapped)
        {
            FT_Vector kern = {};
            if (FT_Get_Kerning(pFont->mFace, first.second, second.second, FT_KERNING_DEFAULT, &kern) != 0)
                continue;
            // From 64ths to whole pixels; pairs that come to 0 are left out of both the count and
            // the array.
            int amount = (int)(kern.x >> 6);
            if (amount == 0)
                continue;
            if (pPairs != nullptr && found >= count)
                return found;
            if (pPairs != nullptr)
                pPairs[found] = KERNINGPAIR{(WORD)first.first, (WORD)second.first, amount};
            found++;
        }
    }
    return found;
}

// ---- Drawing ----

static uint32_t sBlend(uint32_t under, COLORREF color, int coverage)
{
    uint32_t out = 0;
    // COLORREF holds R in its low byte; the page holds B there.
    int channels[3] = {(int)(color >> 16) & 0xFF, (int)(color >> 8) & 0xFF, (int)color & 0xFF};
    for (int c = 0; c < 3; c++)
    {
        int below = (int)(under >> (8 * c)) & 0xFF;
        // Moves the channel towards the text colour in proportion to coverage, with 127 added for
        // rounding. From 0 towards 255 at coverage 128: (32640 + 127) / 255 is 128.
        int mixed = below + ((channels[c] - below) * coverage + 127) / 255;
        out |= (uint32_t)mixed << (8 * c);
    }
    // The top byte of the pixel is kept as it was.
    return out | (under & 0xFF000000u);
}

static void sDrawGlyph(GdiBitmap* pBitmap, FT_GlyphSlot slot, int left, int top, COLORREF color)
{
    const FT_Bitmap& glyph = slot->bitmap;
    for (int row = 0; row < (int)glyph.rows; row++)
    {
        int y = top + row;
        if (y < 0 || y >= pBitmap->mHeight)
            continue;
        // Rows are pitch bytes apart, which can differ from the width.
        const uint8_t* pSource = glyph.buffer + (ptrdiff_t)row * glyph.pitch;
        for (int column = 0; column < (int)glyph.width; column++)
        {
            int x = left + column;
            // Columns off the bitmap are skipped one by one, so a glyph can straddle an edge; no
            // coverage leaves the pixel untouched.
            if (x < 0 || x >= pBitmap->mWidth || pSource[column] == 0)
                continue;
            uint32_t& pixel = pBitmap->mPixels[(size_t)y * pBitmap->mWidth + x];
            pixel = sBlend(pixel, color, pSource[column]);
        }
    }
}

// Draws with the text colour over what the bitmap holds; no background is painted behind the
// cells. Needs both a font and a bitmap selected.
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int count)
{
    GdiContext* pContext = sContext(dc);
    if (pContext->mpFont == nullptr || pContext->mpBitmap == nullptr)
        return FALSE;
    int pen = x;
    // y is the top of the text cell, while FreeType places glyphs from the baseline. With y 10,
    // ascent 15 and bitmap_top 12, the baseline is 25 and the glyph's first row 13.
    int baseline = y + pContext->mpFont->mAscent;
    for (int i = 0; i < count; i++)
    {
        FT_GlyphSlot slot = sRender(pContext->mpFont, text[i]);
        if (slot == nullptr)
            continue;
        sDrawGlyph(pContext->mpBitmap, slot, pen + slot->bitmap_left, baseline - slot->bitmap_top, pContext->mTextColor);
        pen += sAdvance(slot);
    }
    return TRUE;
}

static void sFill(GdiBitmap* pBitmap, RECT r, COLORREF color)
{
    // Swaps red and blue: RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 in the bitmap.
    uint32_t pixel = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    // Right and bottom are exclusive, and the clipping lets a rectangle lie partly or wholly
    // outside the bitmap.
    for (LONG y = std::max(r.top, (LONG)0); y < std::min(r.bottom, (LONG)pBitmap->mHeight); y++)
    {
        for (LONG x = std::max(r.left, (LONG)0); x < std::min(r.right, (LONG)pBitmap->mWidth); x++)
            pBitmap->mPixels[(size_t)y * pBitmap->mWidth + x] = pixel;
    }
}

int FillRect(HDC dc, const RECT* pRect, HBRUSH brush)
{
    GdiContext* pContext = sContext(dc);
    if (pContext->mpBitmap == nullptr || brush == nullptr)
        return 0;
    sFill(pContext->mpBitmap, *pRect, ((GdiBrush*)brush)->mColor);
    return 1;
}

int FrameRect(HDC dc, const RECT* pRect, HBRUSH brush)
{
    GdiContext* pContext = sContext(dc);
    if (pContext->mpBitmap == nullptr || brush == nullptr)
        return 0;
    COLORREF color = ((GdiBrush*)brush)->mColor;
    const RECT& r = *pRect;
    // Four strips one pixel thick, all inside the rectangle. For 0, 0, 10, 5 the bottom strip is
    // row 4 and the right one column 9. Corners are filled twice, which is harmless as the fill is
    // opaque.
    sFill(pContext->mpBitmap, RECT{r.left, r.top, r.right, r.top + 1}, color);
    sFill(pContext->mpBitmap, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
    sFill(pContext->mpBitmap, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
    sFill(pContext->mpBitmap, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
    return 1;
}
