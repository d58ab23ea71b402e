// The font maker: a ".fontmaker" settings file to a bitmap font asset. A fixed set of 192
// characters is drawn with a GDI font onto one 2048 × 2048 page per layer (optionally
// supersampled, coloured and outlined); every glyph's rectangle, offsets and advance are recorded,
// the kerning pairs taken from the face, each page written as "<base>-<layer>.png" (its texture
// "<base>-<layer>.texture") and the font saved as "<base>.font"; optionally a second font of the
// second layer alone, "<base>nooutline.font".
//
// Every check comes first: a face that is not installed, a glyph taller than the line, a full
// page, a supersampled glyph too large, or a page that cannot be written fail the font with a
// message naming the settings file, and nothing is saved. A stop signal (PlatformStopSignal)
// before its first page is written ends it between two glyphs or outline rows: nothing is saved.
#pragma once

#include "core/XString.h"

#include <array>
#include <cstdint>

struct DefFontLayer;
struct DefFontMaker;
struct DefFontMakerLayer;
struct Font;
struct XAsset;

constexpr int FONT_MAKER_BITMAP_SIZE = 2048;
constexpr int FONT_MAKER_BIG_CHAR_SIZE = 1000;      // the supersampling area, bottom right
constexpr int FONT_MAKER_OVERDRAW_SPACE = 8;        // kept clear between glyphs and that area
constexpr int FONT_MAKER_MAX_KERNING_PAIRS = 5000;
constexpr int FONT_MAKER_CHARACTER_COUNT = 192;

// The character set in page order: U+0020-U+007E, U+00A1-U+00FF, U+20AC, U+03B1.
extern const std::array<int, FONT_MAKER_CHARACTER_COUNT> gFontMakerCharacters;

// Null, with "failed to read %s", when the settings do not parse; logs the time taken.
XAsset* FontMakerMakeFontFromFile(const char* path);
// path is the settings' asset path ("res/font/x.fontmaker"); the no-outline font's handle when it
// is made, else the font's; null on failure.
XAsset* FontMakerMakeFont(const DefFontMaker* pSettings, const char* path);
XAsset* FontMakerMakeFontType(const DefFontMaker* pSettings, const XString& base, bool noOutline);

// Outline pass helpers over 0xAARRGGBB pixels, rows pitch words apart.
// The distance of a pixel to the glyph for an outline of radius r: from r + 1 down to the
// nearest visible pixel's distance plus its transparency.
float FontStrokeDistance(const uint32_t* pPixels, int width, int height, int pitch, int x, int y, float radius);
uint8_t FontStrokeAlpha(float distance, float radius);
