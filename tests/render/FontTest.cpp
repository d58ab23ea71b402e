/*
 * Checks how a font finds glyphs, measures, aligns and draws text in layers, and what becomes of a
 * font whose stored data is faulty. Each test starts with a newly made font "test", draws through
 * the DrawString family and reads the result from mQuads, which gathers one quad per drawn glyph
 * and layer until a test clears it. Faulty fonts are built from TestFontOptions, loaded through
 * Def, and judged by their widths, their asset location or the captured debug output. The last
 * tests alter a loaded font's atlas link and check whether the font is kept, reloaded or compiled
 * again.
 */
#include "render/Font.h"

#include "core/XPlatform.h"
#include "core/XUtf8.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefBinPack.h"
#include "data/DefLoad.h"
#include "data/FontSchema.h"
#include "data/TextureSchema.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

// Green is 0 here, so a quad that took the text colour can be told from one that kept its own
// colour, whose green stays 255.
constexpr ColorRgbaI RED = {255, 0, 0, 255};

// Binary mode keeps the bytes as stored, so two reads can be compared exactly. A file that does
// not open gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Glyphs 0 to 94 of a layer are the characters ' ' to '~', so an index there is the code less 32:
// 'A' is 65 - 32 = 33. The é follows as glyph 95, which makes a glyph added by a test number 96.
class FontTest : public TextFixture
{
protected:
    XAsset* mpFont = nullptr;
    void SetUp() override
    {
        TextFixture::SetUp();
        mpFont = MakeFont("test");
    }
    // Every layer draws the whole string, so position checks pick out the quads textured with the
    // first page of "test" and see each character once. Text in another font does not show up
    // here.
    std::vector<TextQuad> Layer0() const { return QuadsOf(Page("test", 0)); }
};

TEST_F(FontTest, GlyphsFollowTheFirstCharacterAndTheMap)
{
    const Font* pFont = Def(mpFont);
    EXPECT_EQ(FontUnicodeToGlyph(pFont, 0, ' '), &pFont->pLayers[0].pGlyphs[0]);
    EXPECT_EQ(FontUnicodeToGlyph(pFont, 0, '!'), &pFont->pLayers[0].pGlyphs[1]);
    EXPECT_EQ(FontUnicodeToGlyph(pFont, 1, '~'), &pFont->pLayers[1].pGlyphs[94]);
    EXPECT_EQ(FontUnicodeToGlyph(pFont, 0, 0xE9), &pFont->pLayers[0].pGlyphs[95]) << "above 127 through the map";
    EXPECT_EQ(FontUnicodeToGlyph(pFont, 0, 0xDF), nullptr);
    // Code 127 falls in the gap between '~' (126), the last glyph found by counting from the first
    // character, and the codes above 127 that go through the map.
    EXPECT_EQ(FontUnicodeToGlyph(pFont, 0, 127), nullptr);
    EXPECT_EQ(FontUnicodeToGlyph(pFont, 0, -3), nullptr);
    EXPECT_TRUE(FontHasCharacter(mpFont, 0xE9));
    EXPECT_FALSE(FontHasCharacter(mpFont, '\n'));
    EXPECT_EQ(FontGetHeight(mpFont), 10);
}

struct WidthCase
{
    const char* mText;
    float mWidth;
};

// Each glyph advances 8 pixels and the pair A, V takes 2 back, in that order only. "AVAV" is 4 * 8
// - 2 * 2 = 28, since the V, A in its middle is no pair.
TEST_F(FontTest, WidthsSumAdvancesWithKerning)
{
    const WidthCase cases[] = {
        {"", 0.0f},
        {"A", 8.0f},
        {"AV", 14.0f},                       // the pair counts
        {"VA", 16.0f},
        {"AVAV", 28.0f},
        {"A\xC3\x9FV", 16.0f},               // ß is missing: A is kerned against it, not against V
        {"h\xC3\xA9llo", 40.0f},
        {"AW", 16.0f},                       // the scan of A's pairs ends with the array
        {"\xA9\x80V", 8.0f},                 // stray continuation bytes are characters the font lacks
    };
    for (const WidthCase& c : cases)
        EXPECT_EQ(FontGetStringWidth(mpFont, c.mText), c.mWidth) << c.mText;
    // The V after the cut must not pull the A in: counting the pair would give 6 instead of 8.
    EXPECT_EQ(FontGetStringWidthN(mpFont, "AVA", 1), 8.0f) << "the last character of a cut has no pair";
}

TEST_F(FontTest, EachLayerDrawsTheWholeStringInTurn)
{
    DrawString("AVé", 0.0f, 0.0f, mpFont, RED, 1);
    // Three characters on two layers give six quads. The order matters to the loops below: quads 0
    // to 2 belong to the first layer and 3 to 5 to the second.
    ASSERT_EQ(mQuads.size(), 6u);
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(mQuads[i].mTexture, Page("test", 0));
        EXPECT_EQ(mQuads[i + 3].mTexture, Page("test", 1));
        EXPECT_EQ(mQuads[i].mColor.mColorNormal.r, 255);
        EXPECT_EQ(mQuads[i].mColor.mColorNormal.g, 0) << "coloured";
        EXPECT_EQ(mQuads[i + 3].mColor.mColorNormal.g, 255) << "the second layer keeps its own colours";
    }
    // A starts at 0, V at 8 - 2 = 6, and é at 6 + 8 = 14.
    const float lefts[] = {0.0f, 6.0f, 14.0f};   // V kerned 2 pixels in
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(mQuads[i].mPoints[0].x, lefts[i]);
        EXPECT_EQ(mQuads[i].mPoints[3].x, lefts[i] + TEST_FONT_CELL_W);
        EXPECT_EQ(mQuads[i].mPoints[3].y, TEST_FONT_CELL_H);
    }
    // 'A' sits in cell (1, 2) of the 128 × 64 page; 'é' in cell (15, 5).
    EXPECT_FLOAT_EQ(mQuads[0].mUVs[0].x, 8.0f / 128.0f);
    // Cells are 8 × 10 pixels, 16 to a row. 'A' is glyph 33 = 2 * 16 + 1, so its left is 1 * 8 and
    // its top 2 * 10. é is glyph 95 = 5 * 16 + 15, so its right is 16 * 8 = 128 and its bottom 6 *
    // 10 = 60.
    EXPECT_FLOAT_EQ(mQuads[0].mUVs[0].y, 20.0f / 64.0f);
    EXPECT_FLOAT_EQ(mQuads[2].mUVs[3].x, 128.0f / 128.0f);
    EXPECT_FLOAT_EQ(mQuads[2].mUVs[3].y, 60.0f / 64.0f);
}

TEST_F(FontTest, TheSpriteOffsetMovesEveryGlyphBeforeTheTransform)
{
    // The offset is in font pixels and is scaled with the glyph: x is 100 + 5 * 2 = 110 and y is
    // 50 + 7 * 2 = 64. Added after the scale it would give 105 and 57.
    SpriteSetOffset(5.0f, 7.0f);
    DrawStringScaled("A", 100.0f, 50.0f, mpFont, RED, 1, 2.0f);
    ASSERT_EQ(Layer0().size(), 1u);
    EXPECT_EQ(Layer0()[0].mPoints[0].x, 110.0f);
    EXPECT_EQ(Layer0()[0].mPoints[0].y, 64.0f);
}

// The second string is a lone ß, which the font lacks: a missing character is skipped without a
// substitute glyph.
TEST_F(FontTest, NothingIsDrawnForEmptyOrMissingText)
{
    DrawString("", 10.0f, 10.0f, mpFont, RED, 5);
    DrawString("\xC3\x9F", 10.0f, 10.0f, mpFont, RED, 1);
    EXPECT_TRUE(mQuads.empty());
}

// The alignments 1 to 9 run through left, centre and right, for top, then middle, then bottom.
// Number 5 puts the middle of the box on the point: 100 - 24 / 2 = 88 and 50 - 10 / 2 = 45. The
// value 0 acts as 1.
struct AlignCase
{
    int mAlignment;
    Vec2 mTopLeft;
};

// "abc" is 24 × 10; its alignment point is (100, 50).
TEST_F(FontTest, AlignmentPlacesTheBoxAroundThePoint)
{
    const AlignCase cases[] = {
        {1, {100, 50}}, {2, {88, 50}}, {3, {76, 50}}, {4, {100, 45}}, {5, {88, 45}},
        {6, {76, 45}},  {7, {100, 40}}, {8, {88, 40}}, {9, {76, 40}}, {0, {100, 50}},
    };
    for (const AlignCase& c : cases)
    {
        // Quads pile up over draws, so without this the first quad would still be that of the
        // first case.
        mQuads.clear();
        DrawString("abc", 100.0f, 50.0f, mpFont, RED, c.mAlignment);
        ASSERT_FALSE(mQuads.empty());
        EXPECT_EQ(mQuads[0].mPoints[0].x, c.mTopLeft.x) << "alignment " << c.mAlignment;
        EXPECT_EQ(mQuads[0].mPoints[0].y, c.mTopLeft.y) << "alignment " << c.mAlignment;
    }
    mQuads.clear();
    DrawString("abcde", 100.0f, 50.0f, mpFont, RED, 5);   // 40 wide: half of it is whole
    EXPECT_EQ(mQuads[0].mPoints[0].x, 80.0f);
}

TEST_F(FontTest, ScaleAndParentApplyAfterTheAlignmentOffset)
{
    Mat3 parent;
    Mat3FromTranslation(&parent, 5.0f, 7.0f);
    // The parent moves the point (100, 50) to (105, 57). The alignment offset of (-16, -10) is
    // taken in font pixels and then doubled, which puts the top left at 105 - 32 = 73 and 57 - 20
    // = 37.
    DrawParentedString("ab", parent, 100.0f, 50.0f, mpFont, RED, 9, 2.0f);
    ASSERT_EQ(Layer0().size(), 2u);
    // The box is 16 × 10 font pixels, 32 × 20 on screen, its bottom right at (105, 57).
    EXPECT_EQ(Layer0()[0].mPoints[0].x, 73.0f);
    EXPECT_EQ(Layer0()[0].mPoints[0].y, 37.0f);
    EXPECT_EQ(Layer0()[1].mPoints[3].x, 105.0f);
    mQuads.clear();
    // Alignment 6 is the right edge at middle height, here of the rectangle: x is 200 - 16 = 184
    // and y is 100 / 2 - 10 / 2 = 45.
    DrawStringInRect("ab", mpFont, RectF{0.0f, 0.0f, 200.0f, 100.0f}, RED, 6);
    EXPECT_EQ(Layer0()[0].mPoints[0].x, 184.0f);
    EXPECT_EQ(Layer0()[0].mPoints[0].y, 45.0f);
}

TEST_F(FontTest, ALayerWithoutTextureEndsTheString)
{
    TestFontOptions options;
    options.mSecondLayerTexture = false;
    XAsset* pFont = MakeFont("onepage", options);
    DrawString("Hi", 0.0f, 0.0f, pFont, RED, 1);
    // Both quads come from the first layer, one for each letter. The layer without a texture adds
    // none.
    EXPECT_EQ(mQuads.size(), 2u);
}

// ---- Faults of stored fonts ----

TEST_F(FontTest, KerningIndexesAreCheckedAtAttach)
{
    TestFontOptions options;
    // A's index points past the pairs, and B's (the pair of A) at another character's.
    options.mKerningIndexOfA = 7;
    // The new glyph is 'B' (66). Its index 0 names a pair whose first character is A, so the pair
    // B, V appended below is not reached from there.
    options.mExtraGlyphs = "<pGlyphs><unicodeChar>66</unicodeChar><rectGlyph>0 0 8 10</rectGlyph>"
                           "<nSpacingWidth>8</nSpacingWidth><kerningIndex>0</kerningIndex></pGlyphs>";
    options.mKerning += "<pKerningPairs><firstChar>66</firstChar><secondChar>86</secondChar>"
                        "<kernPixels>-1</kernPixels></pKerningPairs>";
    DebugOutputCapture output;
    XAsset* pFont = MakeFont("badkern", options);
    // Both widths are the plain 8 + 8. A pair read through the bad index of A would give 14, and
    // the pair of B would give 15.
    EXPECT_EQ(FontGetStringWidth(pFont, "AV"), 16.0f);
    EXPECT_EQ(FontGetStringWidth(pFont, "BV"), 16.0f);
    EXPECT_NE(output.Text().find("bad kerning index 7"), std::string::npos) << output.Text();
    // The index past the pairs is replaced by -1 in the loaded font, so later measuring finds no
    // pairs for A (glyph 33).
    EXPECT_EQ(Def(pFont)->pLayers[0].pGlyphs[33].kerningIndex, -1);
}

struct GlyphRectCase
{
    const char* mLabel;
    const char* mRect;         // of one more glyph of layer 0 (number 96)
    int mPageWidth;            // of layer 0's page
    int mPageHeight;
    const char* mRefusal;      // after "font 'res/font/<label>.font': "; null: the font reads
};

// A glyph that is no rectangle is refused as the font is read, and one past its page once the page
// has loaded: either way the font stands as its failure copy.
TEST_F(FontTest, AGlyphThatIsNoRectangleOrLeavesItsPageRefusesTheFont)
{
    // Right and bottom edges are exclusive: 128 and 64 may equal the page's size, while 129 or 65
    // leaves it. A rectangle without area is accepted, even at the far corner. On the 2 x 2 page
    // glyph 0 already fails, so it is named before the added glyph 96.
    const GlyphRectCase cases[] = {
        {"edges", "120 54 128 64", 128, 64, nullptr},
        {"empty", "128 64 128 64", 128, 64, nullptr},
        {"lowbottom", "0 0 8 -2147483648", 128, 64, "glyph 96 of layer 0 (0 0 8 -2147483648) is no rectangle"},
        {"leftpastright", "9 0 8 10", 128, 64, "glyph 96 of layer 0 (9 0 8 10) is no rectangle"},
        {"negative", "-1 0 8 10", 128, 64, "glyph 96 of layer 0 (-1 0 8 10) is no rectangle"},
        {"wide", "0 0 129 10", 128, 64,
         "glyph 96 of layer 0 (0 0 129 10) lies outside its page res/font/wide-0.texture of 128 x 64"},
        {"tall", "0 0 8 65", 128, 64,
         "glyph 96 of layer 0 (0 0 8 65) lies outside its page res/font/tall-0.texture of 128 x 64"},
        {"smallpage", "0 0 8 10", 2, 2,
         "glyph 0 of layer 0 (0 0 8 10) lies outside its page res/font/smallpage-0.texture of 2 x 2"},
    };
    for (const GlyphRectCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        TestFontOptions options;
        options.mExtraGlyphs = std::string("<pGlyphs><unicodeChar>66</unicodeChar><rectGlyph>") + c.mRect +
                               "</rectGlyph></pGlyphs>";
        XAsset* pFont = MakeFont(c.mLabel, options);
        // The page gets its size before Def loads the font, so the check measures the glyphs
        // against this picture.
        MakeImage((std::string("res/font/") + c.mLabel + "-0.texture").c_str(), c.mPageWidth, c.mPageHeight);
        DebugOutputCapture output;
        Def(pFont);
        if (c.mRefusal == nullptr)
        {
            EXPECT_NE(pFont->assetLocation, ASSET_LOCATION_FAILURE) << output.Text();
            // A font that reads must also leave no refusal in the output.
            EXPECT_EQ(output.Text().find("the font is not read"), std::string::npos) << output.Text();
            continue;
        }
        EXPECT_EQ(pFont->assetLocation, ASSET_LOCATION_FAILURE);
        std::string line = std::string("font 'res/font/") + c.mLabel + ".font': " + c.mRefusal +
                           "; the font is not read";
        EXPECT_NE(output.Text().find(line), std::string::npos) << output.Text();
    }
}

// A font's page alone replaced by a smaller one: the font's compiled file stays fresh (its source
// did not change), and a pack made since holds the font's old record beside the new page. Loaded
// from either, the font is held to its page as an import holds it, and stands as its failure copy.
TEST_F(FontTest, AFontOffItsShrunkPageIsRefusedFromItsCompiledFileAndItsPackRecord)
{
    Def(mpFont);
    ASSERT_NE(mpFont->assetLocation, ASSET_LOCATION_FAILURE);
    ASSERT_FALSE(DefLoadXbinIsStale(mpFont)) << "its compiled file was written";
    const std::filesystem::path png = TreePath("res/font/test-0.png");
    const std::filesystem::file_time_type madeAt = std::filesystem::last_write_time(png);
    XAsset* pPage = MakeImage("res/font/test-0.texture", 16, 16);
    // Moving the file time two seconds on makes the new picture clearly newer than the old one,
    // even if both were written within one tick of the file clock.
    std::filesystem::last_write_time(png, madeAt + std::chrono::seconds(2));
    AssetCatalogPurgeAsset(pPage);
    // Reading the page here brings in the new picture, so the pack written below holds the 16 x 16
    // page.
    ASSERT_EQ(TextureGetDef(pPage)->pTextureImportData->width, 16);
    ASSERT_FALSE(DefLoadXbinIsStale(mpFont)) << "the font's own sources did not change";
    const std::string pack = TreePath("fonts.xpack");
    XList<XAsset*> packed;
    for (XAsset* pAsset : {mpFont, pPage, Page("test", 1)})
        packed.AddTail(pAsset);
    ASSERT_TRUE(DefBinWritePack(packed, pack.c_str()));
    // Glyphs 0 and 1 span x from 0 to 8 and from 8 to 16 and still fit 16 pixels. Glyph 2, from 16
    // to 24, is the first outside and the one reported.
    const std::string refusal = "font 'res/font/test.font': glyph 2 of layer 0 (16 0 24 10) lies outside its page "
                                "res/font/test-0.texture of 16 x 16; the font is not read";
    for (bool fromPack : {false, true})
    {
        SCOPED_TRACE(fromPack ? "its pack record" : "its compiled file");
        // Resetting all packed assets makes each round load anew, so the pack round does not go by
        // what the first round left in memory.
        for (XListNode<XAsset*>* pNode = packed.GetHeadIter(); pNode != nullptr; pNode = pNode->mpNext)
            AssetCatalogResetAsset(pNode->mValue);
        // The font comes from its compiled file in compiling mode and from the registered pack out
        // of it. The mode is set back right after the load.
        gCompilingMode = !fromPack;
        ASSERT_TRUE(!fromPack || DefBinRegisterPackAssets(pack.c_str()));
        DebugOutputCapture output;
        // The load itself reports success even for a refused font. The refusal shows in the asset
        // location and the output.
        ASSERT_TRUE(AssetCatalogLoadAsset(mpFont, false, true));
        gCompilingMode = true;
        EXPECT_EQ(mpFont->assetLocation, ASSET_LOCATION_FAILURE);
        EXPECT_NE(output.Text().find(refusal), std::string::npos) << output.Text();
    }
}

TEST_F(FontTest, ANegativeCodeIsIgnored)
{
    TestFontOptions options;
    options.mExtraGlyphs = "<pGlyphs><unicodeChar>-5</unicodeChar><rectGlyph>0 0 8 10</rectGlyph></pGlyphs>";
    XAsset* pFont = MakeFont("negative", options);
    // The é is found through the glyph map, so its width shows that the entry with code -5 did not
    // disturb the map.
    EXPECT_EQ(FontGetStringWidth(pFont, "\xC3\xA9"), 8.0f) << "the glyph map is intact";
    EXPECT_EQ(FontUnicodeToGlyph(Def(pFont), 0, -5), nullptr);
}

TEST_F(FontTest, ALayerShorterThanTheFirstLacksTheGlyphsPastItsEnd)
{
    TestFontOptions options;
    options.mSecondLayerGlyphs = 40;         // ' ' .. 'G'
    XAsset* pFont = MakeFont("short", options);
    AssertCapture asserts;
    DrawString("AZ", 0.0f, 0.0f, pFont, RED, 1);
    EXPECT_EQ(QuadsOf(Page("short", 0)).size(), 2u);
    // The second layer ends at glyph 39. 'A' (33) is drawn there, while 'Z' (90 - 32 = 58) is left
    // out of this layer alone.
    ASSERT_EQ(QuadsOf(Page("short", 1)).size(), 1u);
    EXPECT_EQ(FontUnicodeToGlyph(Def(pFont), 1, 'Z'), nullptr);
}

TEST_F(FontTest, AnAtlasLinkIsCheckedOnlyAgainstAPage)
{
    XAsset* pPage = Page("test", 0);
    // A key without an atlas page beside it is no link yet, so the text is drawn and the key is
    // not compared with anything.
    Def(mpFont)->pLayers[0].textureAtlasKey = 7;
    AssertCapture asserts;
    DrawString("A", 0.0f, 0.0f, mpFont, RED, 1);   // no page: nothing to check
    EXPECT_EQ(mQuads.size(), 2u);

    // A stale key while the font is locked: reported once, the data kept, the text drawn.
    TextureGetDef(pPage)->pTextureImportData->atlasKey = 3;
    Def(mpFont)->pLayers[0].assetTextureAtlas = pPage;
    // The lock keeps the font's data where it is, so the check may not reload it. The same pointer
    // must still be there after the draws.
    DefHeader* pHeader = AssetCatalogLockAsset(mpFont);
    DebugOutputCapture output;
    for (int i = 0; i < 3; i++)
        DrawString("A", 0.0f, 0.0f, mpFont, RED, 1);
    EXPECT_EQ(mpFont->pAssetData, pHeader);
    // Two quads from the first draw and three more draws of two quads each.
    EXPECT_EQ(mQuads.size(), 8u);
    std::string text = output.Text();
    size_t first = text.find("didn't find asset in atlas forcing a reimport res/font/test.font");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("didn't find asset", first + 1), std::string::npos) << "once";
    AssetCatalogUnlockAsset(mpFont);
}

// The page holds key 3 and the font key 7, so the link is stale. With no lock held the font is
// loaded again, and the edits made in memory are gone. Def is called anew afterwards because the
// reload can replace the data behind an earlier pointer.
TEST_F(FontTest, AStaleAtlasLinkOfAnUnlockedFontReloadsIt)
{
    XAsset* pPage = Page("test", 0);
    TextureGetDef(pPage)->pTextureImportData->atlasKey = 3;
    Def(mpFont)->pLayers[0].textureAtlasKey = 7;
    Def(mpFont)->pLayers[0].assetTextureAtlas = pPage;
    DebugOutputCapture output;
    FontCheckAtlas(mpFont);
    EXPECT_NE(output.Text().find("forcing a reimport"), std::string::npos);
    EXPECT_EQ(Def(mpFont)->pLayers[0].textureAtlasKey, 0) << "the stored font came back";
    EXPECT_EQ(Def(mpFont)->pLayers[0].assetTextureAtlas, nullptr);
}

// A font's compiled file that holds a place on a page made again without it: the compiled file is
// what loads, so the font is compiled afresh from its source, into memory, and its text drawn from
// its own layer textures; the compiled file stays as the atlas maker wrote it.
TEST_F(FontTest, APlaceThePageLostIsMendedFromTheSourceLeavingTheCompiledFile)
{
    XAsset* pPage = MakeImage("res/atlas/page.texture", 16, 16);
    Font* pDef = Def(mpFont);
    // All layers are moved to the page, so the compiled file written next holds no layer with its
    // own texture alone.
    for (int i = 0; i < pDef->layerCount; i++)
    {
        pDef->pLayers[i].assetTextureAtlas = pPage;
        pDef->pLayers[i].textureAtlasKey = 7;
    }
    ASSERT_TRUE(DefLoadWriteCompiledFile(mpFont));
    const std::string xbin = DefLoadXbinPathFromAssetPath(mpFont->assetPath).CStr();
    const std::string written = FileBytes(xbin);
    const std::filesystem::file_time_type writtenTime = std::filesystem::last_write_time(xbin);
    // Purging drops the font from memory, so the next Def has to take the link from the compiled
    // file. That also ends the use of pDef.
    AssetCatalogPurgeAsset(mpFont);
    ASSERT_EQ(Def(mpFont)->pLayers[0].assetTextureAtlas, pPage) << "loaded as compiled";
    DebugOutputCapture output;
    DrawString("A", 0.0f, 0.0f, mpFont, RED, 1);
    EXPECT_NE(output.Text().find("didn't find asset in atlas forcing a reimport res/font/test.font"), std::string::npos)
        << output.Text();
    EXPECT_TRUE(QuadsOf(pPage).empty());
    EXPECT_EQ(Layer0().size(), 1u);
    EXPECT_EQ(Def(mpFont)->pLayers[0].textureAtlasKey, 0);
    EXPECT_EQ(FileBytes(xbin), written);
    // The time is compared as well as the bytes, since a rewrite with equal content would show
    // only in the time.
    EXPECT_EQ(std::filesystem::last_write_time(xbin), writtenTime);
}

}  // namespace
