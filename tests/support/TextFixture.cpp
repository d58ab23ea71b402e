/*
 * Writes a small XML font and its PNG pages into the test's asset tree and captures what drawing
 * text hands on. TestFontText builds the text from Layer and Glyph; MakeFont stores it beside the
 * pages and returns the asset's handle. SetUp installs a sink of two plain functions that reach
 * the running fixture through gpRecording, so one fixture records at a time, in the order of the
 * calls.
 */
#include "support/TextFixture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/FontSchema.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/ImageFiles.h"

#include <sstream>

namespace
{

// Set from SetUp to TearDown; the sink's functions get no context argument and use it unchecked.
TextFixture* gpRecording = nullptr;

void RecordQuad(const Vec2 points[4], const Vec2 uvs[4], SpriteColor color, XAsset* pTexture)
{
    TextQuad quad = {};
    for (int i = 0; i < 4; i++)
    {
        quad.mPoints[i] = points[i];
        quad.mUVs[i] = uvs[i];
    }
    quad.mColor = color;
    quad.mTexture = pTexture;
    gpRecording->mQuads.push_back(quad);
}

void RecordImage(XAsset* pImage, const Mat3& parent, float x, float y, float scale, SpriteColor color)
{
    gpRecording->mImages.push_back(TextImage{pImage, Mat3TransformPoint2D(parent, Vec2{x, y}), scale, color});
}

const FontDrawSink kRecordingSink = {RecordQuad, RecordImage};

// Leaves the pGlyphs element open so that Layer can add a kerning index before closing it. Code 0
// omits unicodeChar. 'A' is index 33: column 1, row 2, rectangle 8 20 16 30.
std::string Glyph(int index, int code)
{
    int column = index % 16;
    int row = index / 16;
    std::ostringstream out;
    out << "<pGlyphs>";
    if (code != 0)
        out << "<unicodeChar>" << code << "</unicodeChar>";
    out << "<rectGlyph>" << column * 8 << " " << row * 10 << " " << column * 8 + 8 << " " << row * 10 + 10
        << "</rectGlyph><nSpacingWidth>8</nSpacingWidth>";
    return out.str();
}

std::string Layer(const char* name, int layer, int glyphs, const TestFontOptions& options)
{
    std::ostringstream out;
    out << "<pLayers>";
    if (layer == 0 || options.mSecondLayerTexture)
        out << "<assetTexture>res/font/" << name << "-" << layer << ".texture</assetTexture>";
    out << "<firstGlyphChar>32</firstGlyphChar>";
    for (int i = 0; i < glyphs; i++)
    {
        // Indexes 0 to 94 are characters 32 to 126, counted from firstGlyphChar; index 95 would
        // come out as 127, so it states its own code.
        int code = i < 95 ? 0 : 0xE9;
        out << Glyph(i, code);
        if (i + 32 == 'A' && options.mKerningIndexOfA != -1)
            out << "<kerningIndex>" << options.mKerningIndexOfA << "</kerningIndex>";
        out << "</pGlyphs>";
    }
    if (layer == 0)
        out << options.mExtraGlyphs;
    if (layer > 0)
        out << "<dontColorize>1</dontColorize>";
    out << "</pLayers>";
    return out.str();
}

}  // namespace

std::string TestFontText(const char* name, const TestFontOptions& options)
{
    std::ostringstream out;
    out << "<Font><fontHeight>10</fontHeight><fontAscent>8</fontAscent><fontLineSpacing>" << options.mLineSpacing
        << "</fontLineSpacing><fontLineBreakSpacing>" << options.mLineBreakSpacing << "</fontLineBreakSpacing>";
    for (int layer = 0; layer < options.mLayers; layer++)
    {
        // A count below zero means the full set; layer 0 has the full set whatever the option
        // says.
        int glyphs = layer > 0 && options.mSecondLayerGlyphs >= 0 ? options.mSecondLayerGlyphs : TEST_FONT_GLYPHS;
        out << Layer(name, layer, glyphs, options);
    }
    out << options.mKerning << "</Font>\n";
    return out.str();
}

void TextFixture::SetUp()
{
    AssetFixture::SetUp();
    TextureInitForApp();
    FontInitForApp();
    gpRecording = this;
    FontSetDrawSink(&kRecordingSink);
    StartDrawing();
}

void TextFixture::TearDown()
{
    StopDrawing();
    // The sink goes before the pointer it relies on, so that RecordQuad and RecordImage are not
    // called with gpRecording null.
    FontSetDrawSink(nullptr);
    gpRecording = nullptr;
    FontDisposeForApp();
    TextureDisposeForApp();
    AssetFixture::TearDown();
}

void TextFixture::StartDrawing()
{
    SpriteInitForApp();
}

void TextFixture::StopDrawing()
{
    SpriteDisposeForApp();
}

XAsset* TextFixture::MakeFont(const char* name, const TestFontOptions& options)
{
    std::string base = std::string("res/font/") + name;
    std::filesystem::create_directories(mTree.Path() / "res/font");
    // The names match the assetTexture entries that Layer writes. 96 glyphs, 16 to a row, take 6
    // rows of 10 pixels: 60 of the page's 64.
    for (int layer = 0; layer < options.mLayers; layer++)
        TestWriteBytes(TreePath(base + "-" + std::to_string(layer) + ".png"), TestPngFile(TEST_PNG_RGBA, 128, 64).bytes);
    WriteFile(base + ".font.xml", TestFontText(name, options));
    // The first asset's files are on disk before the sources start; MakeImage shares mStarted, so
    // they start once per fixture.
    if (!mStarted)
        StartSources();
    mStarted = true;
    return AssetPtrFromPath((base + ".font").c_str(), ASSET_TYPE_FONT);
}

XAsset* TextFixture::MakeImage(const char* path, int width, int height)
{
    std::string png = std::string(path).substr(0, std::string(path).rfind('.')) + ".png";
    std::filesystem::create_directories(std::filesystem::path(TreePath(png)).parent_path());
    TestWriteBytes(TreePath(png), TestPngFile(TEST_PNG_RGBA, width, height).bytes);
    if (!mStarted)
        StartSources();
    mStarted = true;
    return AssetPtrFromPath(path, ASSET_TYPE_TEXTURE);
}

Font* TextFixture::Def(XAsset* pFont)
{
    return FontGetDef(pFont);
}

std::vector<TextQuad> TextFixture::QuadsOf(XAsset* pTexture) const
{
    std::vector<TextQuad> quads;
    for (const TextQuad& quad : mQuads)
    {
        if (quad.mTexture == pTexture)
            quads.push_back(quad);
    }
    return quads;
}

XAsset* TextFixture::Page(const char* name, int layer) const
{
    std::string path = std::string("res/font/") + name + "-" + std::to_string(layer) + ".texture";
    return AssetPtrFromPath(path.c_str(), ASSET_TYPE_TEXTURE);
}
