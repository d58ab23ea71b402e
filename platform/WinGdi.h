// GDI text on memory bitmaps, as the font maker uses it: a memory device context with a 32-bit
// top-down DIB section selected, fonts named by face (found through fontconfig, rasterised by
// FreeType), their metrics, glyph presence, extents, ABC widths and kerning pairs, white-on-black
// antialiased text, and brush fills and frames.
//
// Face names are fontconfig names ("DejaVu Sans:style=Bold"); a face that is not installed makes
// no font (no other face stands in), except with OUT_OUTLINE_PRECIS, where fontconfig's match
// stands in as Windows' font mapper would (outlines only need some face of that design). Kerning
// pairs name characters by code point.
#pragma once

#include "WinTypes.h"
#include "WinWindow.h"

typedef void* HGDIOBJ;
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBRUSH;
typedef DWORD COLORREF;

constexpr COLORREF RGB(int r, int g, int b)
{
    return (COLORREF)(r & 0xFF) | ((COLORREF)(g & 0xFF) << 8) | ((COLORREF)(b & 0xFF) << 16);
}

constexpr int MM_TEXT = 1;
constexpr int OPAQUE = 2;
constexpr int LOGPIXELSY = 90;
constexpr int GRAY_BRUSH = 2;
constexpr int BLACK_BRUSH = 4;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_OUTLINE_PRECIS = 8;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr LONG FW_NORMAL = 400;
constexpr DWORD GGI_MARK_NONEXISTING_GLYPHS = 1;
constexpr WORD GDI_MISSING_GLYPH = 0xFFFF;   // the glyph index of a character the font lacks
constexpr int LF_FACESIZE = 32;

struct LOGFONTA
{
    LONG lfHeight;                           // negative: the em height in pixels
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA
{
    LONG tmHeight;                           // ascent + descent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmExternalLeading;
};

struct SIZE
{
    LONG cx;
    LONG cy;
};

struct ABC
{
    int abcA;                                // pen to the glyph's left edge
    UINT abcB;                               // the glyph's width
    int abcC;                                // its right edge to the next pen position
};

struct KERNINGPAIR
{
    WORD wFirst;
    WORD wSecond;
    int iKernAmount;
};

struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;                           // negative: rows top down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
};

HDC CreateCompatibleDC(HDC dc);             // a memory context; the argument is not used
BOOL DeleteDC(HDC dc);
int SetMapMode(HDC dc, int mode);           // MM_TEXT only
int GetDeviceCaps(HDC dc, int index);       // LOGPIXELSY: 96
int MulDiv(int number, int numerator, int denominator);   // rounded; -1 for a zero denominator
// 32 bits per pixel (B, G, R, unused), zeroed; *ppBits points at the top row.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* pInfo, UINT usage, void** ppBits, HANDLE section, DWORD offset);
HFONT CreateFontIndirectA(const LOGFONTA* pLogFont);   // null when the face is not installed
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);   // the previous object of that kind
BOOL DeleteObject(HGDIOBJ object);          // not stock objects

COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF color);

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* pMetrics);
DWORD GetGlyphIndicesW(HDC dc, const WCHAR* text, int count, WORD* pIndices, DWORD flags);
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* pSize);
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* pWidths);
// Pairs of the characters the font maps below U+0250 and in the Greek and currency blocks, in
// code order; with a null array the number there is.
DWORD GetKerningPairsA(HDC dc, DWORD count, KERNINGPAIR* pPairs);
// (x, y) is the top left of the first character's cell. Text is blended in as coverage: the page
// under it is taken to be the background already.
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int count);
int FillRect(HDC dc, const RECT* pRect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* pRect, HBRUSH brush);   // one pixel inside the rectangle
