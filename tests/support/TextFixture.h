// Text tests: a hand-written font in a small asset tree, and the glyph quads and inline images
// that drawing hands to the sprite batch, recorded instead.
//
// The font has glyphs 32..126 in 8 × 10 cells of a 128 × 64 page (16 to a row, in code order),
// each advancing 8 pixels, then 'é' in the next cell; the pair (A, V, -2); height 10, ascent 8,
// line spacing 14. Its second layer repeats the glyphs on a second page, drawn uncoloured.
#pragma once

#include "render/Color.h"
#include "render/Font.h"
#include "support/AssetFixture.h"

#include <string>
#include <vector>

struct Font;
struct XAsset;

struct TextQuad
{
    Vec2 mPoints[4];            // top left, top right, bottom left, bottom right
    Vec2 mUVs[4];
    SpriteColor mColor;
    XAsset* mTexture;
};

struct TextImage
{
    XAsset* mImage;
    Vec2 mPosition;             // after the parent transform
    float mScale;
    SpriteColor mColor;
};

// How the hand-written font is cut.
struct TestFontOptions
{
    int mLineBreakSpacing = 0;  // fontLineBreakSpacing
    int mLineSpacing = 14;
    int mLayers = 2;
    int mSecondLayerGlyphs = -1;   // -1: all of them
    bool mSecondLayerTexture = true;
    std::string mKerning = "<pKerningPairs><firstChar>65</firstChar><secondChar>86</secondChar>"
                           "<kernPixels>-2</kernPixels></pKerningPairs>";
    int mKerningIndexOfA = 0;
    std::string mExtraGlyphs;      // more <pGlyphs> of layer 0, after 'é'
};

constexpr float TEST_FONT_ADVANCE = 8.0f;
constexpr float TEST_FONT_CELL_W = 8.0f;
constexpr float TEST_FONT_CELL_H = 10.0f;
constexpr int TEST_FONT_GLYPHS = 96;  // 95 ASCII and 'é'

class TextFixture : public AssetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // What drawing needs, started last and stopped first: the sprite module's state.
    virtual void StartDrawing();
    virtual void StopDrawing();

    // Writes the font (res/font/<name>.font.xml) and its pages, starts the sources when not yet
    // started and returns the handle.
    XAsset* MakeFont(const char* name, const TestFontOptions& options = {});
    XAsset* MakeImage(const char* path, int width, int height);   // a texture of that size
    Font* Def(XAsset* pFont);

    // The quads of one layer's texture, in drawing order.
    std::vector<TextQuad> QuadsOf(XAsset* pTexture) const;
    XAsset* Page(const char* name, int layer) const;    // res/font/<name>-<layer>.texture

public:
    std::vector<TextQuad> mQuads;
    std::vector<TextImage> mImages;

private:
    bool mStarted = false;
};

std::string TestFontText(const char* name, const TestFontOptions& options);
