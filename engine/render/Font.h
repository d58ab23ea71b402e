// Bitmap fonts: the glyph lookup built when a font is attached, measuring UTF-8 strings, and
// one-line strings drawn through the sprite batch, one quad per glyph per layer, under any 2-D
// transform and with an alignment code (1 top left .. 9 bottom right). Characters a font lacks are
// skipped in drawing and in measuring.
#pragma once

#include "math/Mat3.h"
#include "math/Rect.h"
#include "render/Color.h"

struct DefFontGlyph;
struct Font;
struct XAsset;

void FontInitForApp();
void FontDisposeForApp();

// The layer's glyph for the code point, or null when the font (or that layer) has none.
const DefFontGlyph* FontUnicodeToGlyph(const Font* pFont, int layer, int code);
bool FontHasCharacter(XAsset* pFont, int code);
// The pen advance after the glyph: its spacing plus the kerning of (code, nextCode); nextCode 0
// for the last character.
int FontGetAdvance(const DefFontGlyph* pGlyph, const Font* pFont, int code, int nextCode);
float FontGetStringWidth(XAsset* pFont, const char* text);
float FontGetStringWidthN(XAsset* pFont, const char* text, int length);   // the first length bytes
int FontGetHeight(XAsset* pFont);
// A font built against an atlas page whose key has since changed is reloaded, once.
void FontCheckAtlas(XAsset* pFont);

// The pen starts at the origin of m; y = 0 of m is the top of the line.
void DrawStringGlyphs(const Mat3& m, XAsset* pFont, ColorRgbaI color, const char* text);
void DrawStringGlyphsScaled(Vec2 position, XAsset* pFont, ColorRgbaI color, const char* text, float scale);
// One line whose alignment point is the origin of m; the offsets are in font pixels.
void DrawStringMatrix(const char* text, const Mat3& m, XAsset* pFont, ColorRgbaI color, int alignment);
void DrawParentedString(const char* text, const Mat3& parent, float x, float y, XAsset* pFont, ColorRgbaI color,
                        int alignment, float scale);
void DrawParentedStringN(const char* text, int length, const Mat3& parent, float x, float y, XAsset* pFont,
                         ColorRgbaI color, int alignment, float scale);
void DrawStringScaled(const char* text, float x, float y, XAsset* pFont, ColorRgbaI color, int alignment,
                      float scale);
// One line at scale 1 whose alignment point (code 1-9) is (x, y).
void DrawString(const char* text, float x, float y, XAsset* pFont, ColorRgbaI color, int alignment);
// The text's box meets the rectangle's point of the same alignment (corner, edge middle, centre).
void DrawStringInRect(const char* text, XAsset* pFont, RectF rect, ColorRgbaI color, int alignment);
void DrawStringInRectScaled(const char* text, XAsset* pFont, RectF rect, ColorRgbaI color, float scale,
                            int alignment);
void FontDebugDrawTexture(XAsset* pFont);   // the first layer's page at (10, 100)

// Where drawn text ends: glyph quads (strip order: top left, top right, bottom left, bottom right)
// and the inline images of wrapped text go to the sprite batch; a test may take them instead.
struct FontDrawSink
{
    void (*mQuad)(const Vec2 points[4], const Vec2 uvs[4], SpriteColor color, XAsset* pTexture);
    // The image's top left at (x, y) in the parent's space, scaled by scale.
    void (*mImage)(XAsset* pImage, const Mat3& parent, float x, float y, float scale, SpriteColor color);
};
void FontSetDrawSink(const FontDrawSink* pSink);   // null: the sprite batch
const FontDrawSink* FontGetDrawSink();
