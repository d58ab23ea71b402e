// The font maker: a ".fontmaker" settings file to a bitmap font asset. A fixed set of 192
// characters is drawn with a GDI font onto one 2048 × 2048 page per layer (optionally
// supersampled, coloured and outlined); every glyph's rectangle, offsets and advance are recorded,
// the kerning pairs taken from the face, each page written as "<base>-<layer>.png" (its texture
// "<base>-<layer>.texture") and the font saved as "<base>.font"; optionally a second font of the
// second layer alone, "<base>nooutline.font".
//
// Every check comes first. Each setting is held against what the maker can do before anything is
// drawn (FontMakerCheckSettings: the bounds below, a format a page can be stored in, an installed
// face, and every layer's glyphs laid out at the settings' size: none taller than the line, all on
// the page and, supersampled, each under 1000 pixels drawn large and clear of the supersampling
// area); then a file that cannot be written fails the font. Each failure is one line naming the
// settings file, and nothing is saved: the pages, their side-cars and the fonts with their compiled
// files change together or not at all. A stop signal (PlatformStopSignal) before its first page is
// written ends it between two glyphs or outline rows: nothing is saved.
#pragma once

#include "core/XString.h"

#include <array>
#include <cstdint>
#include <string>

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

// What the settings may hold. A layer's page stays in memory until every layer is drawn.
constexpr int FONT_MAKER_MAX_LAYERS = 8;
constexpr int FONT_MAKER_MAX_FACE_NAME = 31;        // characters of a GDI face name
constexpr int FONT_MAKER_MAX_ANTI_ALIAS = 3;        // 2 and 3 draw glyphs 2 and 4 times as large
// Pixels around each glyph: beyond some 70 the 192 cells of even one-pixel glyphs outgrow the page.
constexpr int FONT_MAKER_MAX_BORDER = 64;
// An outline of radius r weighs (2r + 1)² pixels for each pixel of the page: at 32, some 4,200
// for each of up to 4 million. It must also stay inside its glyph's cell, the layer's border.
constexpr int FONT_MAKER_MAX_STROKE = 32;
// A line moved by more than the page is tall.
constexpr int FONT_MAKER_MAX_LINE_OFFSET = FONT_MAKER_BITMAP_SIZE;

// The character set in page order: U+0020-U+007E, U+00A1-U+00FF, U+20AC, U+03B1.
extern const std::array<int, FONT_MAKER_CHARACTER_COUNT> gFontMakerCharacters;

// What the last font asked for gave: the font made (the no-outline one when made), or null and,
// when the settings were refused, the line saying why ("res/font/x.fontmaker: generatedBorderSpace
// -40 is outside 0..64 (layer 0)"). Held outside the engine's heap, as it outlives the run.
struct FontMakerResult
{
    XAsset* pFont;
    std::string refusal;                     // "" when the settings were taken
};

// True when every setting is one the maker can make a font of; otherwise false with the one line
// naming the settings file (path), the field and its value. Nothing is drawn or written.
bool FontMakerCheckSettings(const DefFontMaker* pSettings, const char* path, XString* pRefusal);

// Null, with "failed to read %s", when the settings do not parse, or with the refusal's line when
// they hold a value the maker cannot take; logs the time taken. FontMakerStart and its steps to
// the end.
XAsset* FontMakerMakeFontFromFile(const char* path);
const FontMakerResult& FontMakerGetResult();

// The font made a piece at a time, so the tools' window goes on drawing and shows how far it got.
enum FontMakerPhase
{
    FONT_MAKER_IDLE,                         // none started, or the last one ended
    FONT_MAKER_DRAWING,                      // a layer's glyphs are laid out and drawn
    FONT_MAKER_OUTLINING,                    // a layer's outline is drawn, rows at a time
    FONT_MAKER_WRITING,                      // the pages and fonts are written
};

struct FontMakerProgress
{
    FontMakerPhase phase;
    int layer;                               // the layer drawn or outlined, from 0
    int layerCount;
    int rowsDone;                            // of the layer's outline; 0 when not outlining
    int rows;
};

// Reads and checks the settings: false when it ended there (the result says why). One font at a
// time: none may be under way.
bool FontMakerStart(const char* path);
// One piece: a layer drawn, some rows of its outline (an outline that takes several says how far
// it got at each tenth), or the files written. True while there is more to do.
bool FontMakerStep();
FontMakerProgress FontMakerGetProgress();
void FontMakerStop();                        // drops the font under way: nothing is written

// Outline pass helpers over 0xAARRGGBB pixels, rows pitch words apart.
// The distance of a pixel to the glyph for an outline of radius r: from r + 1 down to the
// nearest visible pixel's distance plus its transparency.
float FontStrokeDistance(const uint32_t* pPixels, int width, int height, int pitch, int x, int y, float radius);
uint8_t FontStrokeAlpha(float distance, float radius);
