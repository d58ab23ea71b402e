/*
 * Writes font maker settings into a small asset tree, runs the maker on them, and checks the
 * resulting fonts, page pixels, messages and files. Most tests go through Make, which writes the
 * settings before it starts the sources and calls the maker; ReadPage then decodes a page, which
 * the fixture frees at the end of the test. The stroke functions are also checked directly on a
 * hand-made page. Later tests drive the maker step by step, remake fonts to see which files are
 * touched, and run the atlas maker over the results.
 */
#include "Editor/AtlasMaker.h"
#include "Editor/FontMaker.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/DefLoad.h"
#include "data/FontSchema.h"
#include "data/TextureSchema.h"
#include "import/Image.h"
#include "import/Png.h"
#include "render/Font.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"
#include "Editor/ToolRun.h"
#include "support/DebugOutputCapture.h"
#include "support/MakerSettingsCases.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

// One pFontLayers element of the settings. Tests fill it by position, as in {"ARGB8888", 3, 2,
// false} for border 3 and stroke 2, so reordering the fields would silently change what they ask
// for.
struct MakerLayer
{
    // Null leaves the element out of the text altogether, which is how a test asks for the maker's
    // own default format.
    const char* mFormat = "ARGB8888";
    int mBorder = 1;
    int mStroke = 0;
    bool mEdges = false;
    const char* mColor = "255 255 255 255";
};

// The settings of one font, also filled by position: {"DejaVu Sans", 140, {MakerLayer{}}, false,
// 2} sets the face, points, layers, no-outline flag and anti-aliasing. A new field belongs at the
// end, or those lists shift.
struct MakerSettings
{
    std::string mFace = "DejaVu Sans";
    int mPoints = 15;
    // One plain layer unless a test says otherwise; an explicit {} here gives an empty list, as
    // the "no layers" case needs.
    std::vector<MakerLayer> mLayers = {MakerLayer{}};
    bool mNoOutline = false;
    int mAntiAlias = 1;
    int mSmallCaps = 0;
};

// Builds the settings file's XML by plain concatenation. Nothing is escaped, so a face or colour
// must not contain markup characters.
std::string SettingsText(const MakerSettings& settings)
{
    std::string text = "<DefFontMaker><fontTypefaceName>" + settings.mFace + "</fontTypefaceName><fontPoints>" +
                       std::to_string(settings.mPoints) + "</fontPoints><antiAliasTechnique>" +
                       std::to_string(settings.mAntiAlias) + "</antiAliasTechnique><smallCapsPoints>" +
                       std::to_string(settings.mSmallCaps) + "</smallCapsPoints>";
    // Written only when set, unlike smallCapsPoints, which is written even when it is 0.
    if (settings.mNoOutline)
        text += "<generateNoOutline>1</generateNoOutline>";
    // The order of the vector is the order of the font's layers, and so decides the number in each
    // page's name: the second layer of "pair" is drawn on pair-1.png.
    for (const MakerLayer& layer : settings.mLayers)
    {
        text += "<pFontLayers>";
        // The test must come first, because adding a null pointer to a std::string is undefined.
        if (layer.mFormat != nullptr)
            text += std::string("<generatedTextureFormat>") + layer.mFormat + "</generatedTextureFormat>";
        text += "<generatedBorderSpace>" + std::to_string(layer.mBorder) + "</generatedBorderSpace>" +
                "<generatedStrokeSize>" + std::to_string(layer.mStroke) + "</generatedStrokeSize>" +
                "<generateWithEdges>" + (layer.mEdges ? "1" : "0") + "</generateWithEdges>" +
                "<generateColor>" + layer.mColor + "</generateColor></pFontLayers>";
    }
    return text + "</DefFontMaker>\n";
}

// Fonts made inside a small asset tree, and their pages read back.
class FontMakerTest : public TextFixture
{
protected:
    // Writes the settings under res/font and makes the font at once, returning what the maker
    // returns: null when it refused or failed. The name decides every output, so "kerned" gives
    // kerned-0.png and kerned.font.xml, and a second call with the same name is a remake over the
    // first one's files.
    XAsset* Make(const char* name, const MakerSettings& settings)
    {
        std::string path = std::string("res/font/") + name + ".fontmaker";
        WriteFile(path, SettingsText(settings));
        // On a test's first call the settings file is already in the tree when the sources start,
        // unless the test called StartOnce itself.
        StartOnce();
        return FontMakerMakeFontFromFile(path.c_str());
    }

    // Lets a test make several fonts, or start the sources before its first Make, without starting
    // them twice.
    void StartOnce()
    {
        if (!mSourcesStarted)
            StartSources();
        mSourcesStarted = true;
    }

    bool Exists(const std::string& relativePath) const { return std::filesystem::exists(TreePath(relativePath)); }

    // The page as written: ARGB8888, rows top first.
    ImageSpec ReadPage(const char* name, int layer)
    {
        ImageSpec image = {};
        std::string path = TreePath(std::string("res/font/") + name + "-" + std::to_string(layer) + ".png");
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After a
        // failed import the test goes on with whatever the image holds.
        EXPECT_TRUE(PngImportFileToImageSpec(&image, path.c_str())) << path;
        // The fixture keeps the image for release, so a test must not free the one it gets, nor
        // use its pixels after TearDown.
        mImages.push_back(image);
        return image;
    }

    // Alpha is the last of a pixel's four bytes, and the pitch counts bytes: with a pitch of 64,
    // pixel (2, 1) has its alpha at 64 + 8 + 3 = 75. The coordinates are not checked against the
    // page.
    static uint8_t Alpha(const ImageSpec& image, int x, int y)
    {
        return image.pImage[(size_t)y * image.pitch + x * 4 + 3];
    }

    void TearDown() override
    {
        for (ImageSpec& image : mImages)
            ImageSpecFree(&image);
        TextFixture::TearDown();
    }

    std::vector<ImageSpec> mImages;
    bool mSourcesStarted = false;
};

// The layer is an index from 0. Tests that cannot rely on the glyph being there check the result
// for null before using it.
const DefFontGlyph* GlyphOf(const Font* pFont, int layer, int code)
{
    return FontUnicodeToGlyph(pFont, layer, code);
}

TEST_F(FontMakerTest, KerningPairsComeFromTheFaceAndGlyphsPointAtTheirFirst)
{
    XAsset* pFont = Make("kerned", MakerSettings{});
    ASSERT_NE(pFont, nullptr);
    const Font* pDef = FontGetDef(pFont);
    ASSERT_EQ(pDef->layerCount, 1);
    EXPECT_EQ(pDef->pLayers[0].glyphCount, FONT_MAKER_CHARACTER_COUNT);
    // Stays -1 if no pair begins with T, which no valid kerning index would match below.
    int firstT = -1;
    bool foundTo = false;
    for (int i = 0; i < pDef->kerningPairCount; i++)
    {
        const DefFontKerningPair& pair = pDef->pKerningPairs[i];
        if (i > 0)
        {
            const DefFontKerningPair& before = pDef->pKerningPairs[i - 1];
            // Strictly ascending by first and then second character, so (T, a) comes before (T, o)
            // and no pair occurs twice. Pairs of one first character therefore lie together, and a
            // glyph needs only the index of the first.
            EXPECT_TRUE(before.firstChar < pair.firstChar ||
                        (before.firstChar == pair.firstChar && before.secondChar < pair.secondChar));
        }
        // A pair that moves nothing has no place in the table.
        EXPECT_NE(pair.kernPixels, 0);
        if (pair.firstChar == 'T' && firstT < 0)
            firstT = i;
        foundTo = foundTo || (pair.firstChar == 'T' && pair.secondChar == 'o');
    }
    EXPECT_TRUE(foundTo) << "DejaVu Sans kerns T and o";
    // The index recorded in the glyph must be the one the loop found for the first T pair.
    EXPECT_EQ(GlyphOf(pDef, 0, 'T')->kerningIndex, firstT);
    // Kerning pulls the o under the bar of the T, so the pair is narrower than its letters
    // measured singly.
    EXPECT_LT(FontGetStringWidth(pFont, "To"), FontGetStringWidth(pFont, "T") + FontGetStringWidth(pFont, "o"));
    EXPECT_TRUE(Exists("res/font/kerned-0.png"));
    EXPECT_TRUE(Exists("res/font/kerned.font.xml"));
}

TEST_F(FontMakerTest, EdgesFrameEachCellAndMoveThePen)
{
    MakerSettings settings;
    // Border 2, no stroke, with edges. The additions and subtractions of 2 below take this border
    // off the glyph rectangles again.
    settings.mLayers = {MakerLayer{"ARGB8888", 2, 0, true}};
    XAsset* pFont = Make("edged", settings);
    ASSERT_NE(pFont, nullptr);
    const DefFontLayer& layer = FontGetDef(pFont)->pLayers[0];
    const DefFontGlyph& first = layer.pGlyphs[0];
    const DefFontGlyph& second = layer.pGlyphs[1];
    // The rectangle includes the border, so it starts at 1 and the letter's own cell at 1 + 2 = 3.
    EXPECT_EQ(first.rectGlyph.x0 + 2, 3.0f) << "the pen starts at (3, 3)";
    EXPECT_EQ(first.rectGlyph.y0 + 2, 3.0f);
    // Between the two cells lie two borders of 2 pixels and one pixel more: 2 + 1 + 2 = 5.
    EXPECT_EQ((second.rectGlyph.x0 + 2) - (first.rectGlyph.x1 - 2), 5.0f) << "cells 5 pixels apart";
    // The glyph is lifted by its border, so that the letter itself stays on its line.
    EXPECT_EQ(first.nOffsetY, -2.0f);
    ImageSpec page = ReadPage("edged", 0);
    // The first rectangle starts at (1, 1), so the frame at (0, 0) lies just outside it and is not
    // drawn with the glyph.
    EXPECT_EQ(Alpha(page, 0, 0), 128) << "the grey frame, coloured";
    EXPECT_EQ(Alpha(page, 2, 2), 0) << "inside the frame of the space";
}

TEST_F(FontMakerTest, AnOutlineIsOpaqueWithinItsRadiusAndFadesWithinAPixel)
{
    // One opaque pixel at (5, 5) of a small page.
    std::vector<uint32_t> pixels(11 * 11, 0);
    // Row 5, column 5 of a page 11 pixels wide: index 5 * 11 + 5 = 60.
    pixels[5 * 11 + 5] = 0xFFFFFFFFu;
    struct Case
    {
        int x, y;
        uint8_t alpha;
    };
    // Opaque up to distance 2, then falling linearly to nothing at 3. (7, 6) is sqrt(5) = 2.236
    // away, which leaves 0.764 of 255, or 195; (7, 7) is 2.828 away, which leaves 0.172, or 44;
    // (8, 5) is exactly 3 away and gets 0.
    const Case cases[] = {{5, 5, 255}, {7, 5, 255}, {6, 6, 255}, {7, 6, 195}, {8, 5, 0}, {7, 7, 44}, {9, 5, 0}};
    for (const Case& c : cases)
    {
        float d = FontStrokeDistance(pixels.data(), 11, 11, 11, c.x, c.y, 2.0f);
        EXPECT_EQ(FontStrokeAlpha(d, 2.0f), c.alpha) << c.x << ", " << c.y;
    }
    // Half-covered pixels count as further away.
    pixels[5 * 11 + 5] = 0x80FFFFFFu;
    // An alpha of 0x80 is 128, so the pixel lacks 127 of 255. That share is added to its distance,
    // giving 2.498 in place of 2.
    EXPECT_NEAR(FontStrokeDistance(pixels.data(), 11, 11, 11, 7, 5, 2.0f), 2.0f + 127.0f / 255.0f, 1e-5f);

    MakerSettings settings;
    // Stroke 2 inside a border of 3 leaves one pixel for the fade.
    settings.mLayers = {MakerLayer{"ARGB8888", 3, 2, false}};
    XAsset* pFont = Make("stroked", settings);
    ASSERT_NE(pFont, nullptr);
    ImageSpec page = ReadPage("stroked", 0);
    const DefFontGlyph* pGlyph = GlyphOf(FontGetDef(pFont), 0, 'l');
    ASSERT_NE(pGlyph, nullptr);
    // Beside the stem of 'l', along its middle row: fully covered out to 2 pixels, clear from 3.
    int y = (int)((pGlyph->rectGlyph.y0 + pGlyph->rectGlyph.y1) / 2);
    int left = -1;
    // Finds the leftmost run of three opaque pixels in the row and stops there. Asking for three
    // in a row keeps a lone dark pixel from being taken for the outlined stem.
    for (int x = (int)pGlyph->rectGlyph.x0; x < (int)pGlyph->rectGlyph.x1 && left < 0; x++)
    {
        if (Alpha(page, x, y) == 255 && Alpha(page, x + 2, y) == 255 && Alpha(page, x + 1, y) == 255)
            left = x;
    }
    // Stops the test when no run was found, since left - 2 would otherwise be a negative column.
    ASSERT_GE(left, 0);
    // The pixel at left - 1 may be partly covered by the fade, so the first one that has to be
    // clear is left - 2.
    EXPECT_EQ(Alpha(page, left - 2, y), 0) << "the fade ends within a pixel of the opaque outline";
}

TEST_F(FontMakerTest, NoOutlineFontsShareTheKerningOfTheSecondLayer)
{
    MakerSettings settings;
    settings.mNoOutline = true;
    // A stroked layer under a plain one. The no-outline font is made from the second alone.
    settings.mLayers = {MakerLayer{"ARGB8888", 3, 2, false}, MakerLayer{"ARGB8888", 3, 0, false}};
    XAsset* pMade = Make("pair", settings);
    // Make hands back only the no-outline font, so the two-layer one is looked up by its path. The
    // other's name has "nooutline" put before the extension.
    XAsset* pRegular = AssetPtrFromPath("res/font/pair.font", ASSET_TYPE_FONT);
    XAsset* pNoOutline = AssetPtrFromPath("res/font/pairnooutline.font", ASSET_TYPE_FONT);
    EXPECT_EQ(pMade, pNoOutline);
    const Font* pBoth = FontGetDef(pRegular);
    const Font* pOne = FontGetDef(pNoOutline);
    ASSERT_EQ(pBoth->layerCount, 2);
    ASSERT_EQ(pOne->layerCount, 1);
    ASSERT_GT(pBoth->kerningPairCount, 0);
    // An ASSERT, because the loop reads both tables by the same index.
    ASSERT_EQ(pOne->kerningPairCount, pBoth->kerningPairCount);
    for (int i = 0; i < pOne->kerningPairCount; i++)
        EXPECT_EQ(pOne->pKerningPairs[i].kernPixels, pBoth->pKerningPairs[i].kernPixels);
    EXPECT_EQ(pOne->fontHeight, pBoth->fontHeight);
    // The single layer uses the second page of the two-layer font; no page of its own is drawn for
    // it.
    EXPECT_EQ(pOne->pLayers[0].assetTexture, AssetPtrFromPath("res/font/pair-1.texture", ASSET_TYPE_TEXTURE));
    EXPECT_EQ(pOne->pLayers[0].glyphCount, pBoth->pLayers[1].glyphCount);
    // Equal indices are right only because the two tables match entry for entry.
    EXPECT_EQ(GlyphOf(pOne, 0, 'T')->kerningIndex, GlyphOf(pBoth, 1, 'T')->kerningIndex);
    EXPECT_EQ(FontGetStringWidth(pNoOutline, "To Vo"), FontGetStringWidth(pRegular, "To Vo"));
}

TEST_F(FontMakerTest, SmallCapsDrawCapitalsButRecordTheLetter)
{
    MakerSettings settings;
    settings.mFace = "Liberation Serif";
    settings.mPoints = 20;
    // Small letters are drawn as capitals at 14 points, beside real capitals at 20.
    settings.mSmallCaps = 14;
    XAsset* pFont = Make("caps", settings);
    ASSERT_NE(pFont, nullptr);
    const Font* pDef = FontGetDef(pFont);
    const DefFontGlyph* pSmall = GlyphOf(pDef, 0, 'a');
    const DefFontGlyph* pCapital = GlyphOf(pDef, 0, 'A');
    ASSERT_NE(pSmall, nullptr);
    // The glyph keeps the code of the small letter although it shows a capital. Text lookups go by
    // this code, so recording 'A' would leave 'a' without a glyph.
    EXPECT_EQ(pSmall->unicodeChar, 'a');
    // The same shape at 14 points must advance less than at 20.
    EXPECT_LT(pSmall->nSpacingWidth, pCapital->nSpacingWidth);
    EXPECT_GT(pSmall->nSpacingWidth, GlyphOf(pDef, 0, 'i')->nSpacingWidth) << "a small A, wider than an i";
}

TEST_F(FontMakerTest, SupersamplingDrawsLargerAndAveragesIntoTheCell)
{
    MakerSettings settings;
    settings.mAntiAlias = 3;
    settings.mPoints = 20;
    XAsset* pFont = Make("sampled", settings);
    ASSERT_NE(pFont, nullptr);
    ImageSpec page = ReadPage("sampled", 0);
    const DefFontGlyph* pGlyph = GlyphOf(FontGetDef(pFont), 0, 'O');
    // Counts the pixels of the glyph's rectangle with any alpha at all. The limit below is a loose
    // floor: it shows that the averaged drawing landed in the cell, not what it looks like.
    int covered = 0;
    for (int y = (int)pGlyph->rectGlyph.y0; y < (int)pGlyph->rectGlyph.y1; y++)
    {
        for (int x = (int)pGlyph->rectGlyph.x0; x < (int)pGlyph->rectGlyph.x1; x++)
            covered += Alpha(page, x, y) != 0;
    }
    EXPECT_GT(covered, 40) << "the O reached its cell";
}

TEST_F(FontMakerTest, DefaultA8PagesAreWrittenAndLoadAsA8)
{
    MakerSettings settings;
    // No format is named, so the maker has to choose one.
    settings.mLayers = {MakerLayer{nullptr, 1, 0, false}};
    XAsset* pFont = Make("alpha", settings);
    ASSERT_NE(pFont, nullptr);
    // The page is read back through the same ARGB8888 import as the others, so the file alone does
    // not show its format. The texture's import data, checked below, does.
    ImageSpec page = ReadPage("alpha", 0);
    EXPECT_GT(page.width, 0);
    XAsset* pPage = FontGetDef(pFont)->pLayers[0].assetTexture;
    ASSERT_NE(TextureGetDef(pPage)->pTextureImportData, nullptr);
    EXPECT_EQ(TextureGetDef(pPage)->pTextureImportData->texFormat, TEXTUREFORMAT_A8);
}

// Settings the maker must turn down, with a piece of the message it should print.
struct RefusedCase
{
    const char* mLabel;
    MakerSettings mSettings;
    const char* mMessage;
};

TEST_F(FontMakerTest, SettingsThatCannotBeMadeFailNamingTheFileAndSaveNothing)
{
    // Each case leaves the fields it does not name at their defaults, so "unknown face" is asked
    // for at 15 points, as its message says.
    const RefusedCase cases[] = {
        {"unknown face", MakerSettings{"No Such Face"}, "'No Such Face' at 15 points is not installed"},
        {"unknown style", MakerSettings{"DejaVu Sans:style=Wobbly"}, "is not installed"},
        {"page full", MakerSettings{"DejaVu Sans", 400}, "do not fit"},
        // Within the bound of fontPoints, whose em fits the supersampling area, but not its line.
        {"supersampled too large", MakerSettings{"DejaVu Sans", 180, {MakerLayer{}}, false, 3},
         "1000 pixels or more"},
        {"into the supersampling area", MakerSettings{"DejaVu Sans", 140, {MakerLayer{}}, false, 2},
         "reach the supersampling area"},
        {"no layers", MakerSettings{"DejaVu Sans", 15, {}}, "no layers"},
    };
    // All cases share the name "refused", so a file left behind by one would also fail the checks
    // of those after it.
    for (const RefusedCase& c : cases)
    {
        // A new capture for each case, so that a message from an earlier one cannot satisfy the
        // search.
        DebugOutputCapture output;
        EXPECT_EQ(Make("refused", c.mSettings), nullptr) << c.mLabel;
        EXPECT_NE(output.Text().find("res/font/refused.fontmaker: "), std::string::npos) << c.mLabel;
        EXPECT_NE(output.Text().find(c.mMessage), std::string::npos) << c.mLabel << ": " << output.Text();
        EXPECT_FALSE(Exists("res/font/refused.font.xml")) << c.mLabel;
        EXPECT_FALSE(Exists("res/font/refused-0.png")) << c.mLabel;
    }
    DebugOutputCapture output;
    StartOnce();
    // With no settings file to read, the failure is reported as a read error instead of a
    // complaint about a setting.
    EXPECT_EQ(FontMakerMakeFontFromFile("res/font/missing.fontmaker"), nullptr);
    EXPECT_NE(output.Text().find("failed to read res/font/missing.fontmaker"), std::string::npos);
}

// Read as the menu's Font Maker reads them (strictly, as a tool run), settings the maker cannot
// take are refused before anything is drawn: the maker says the one line naming the file, the
// field and its value, keeps it for the popup, and writes nothing.
TEST_F(FontMakerTest, EverySettingIsCheckedBeforeAnythingIsMade)
{
    StartOnce();
    for (const MakerSettingsCase& c : MakerFontSettingsCases())
    {
        SCOPED_TRACE(c.mLabel);
        // Takes the good settings with one piece exchanged. An empty result means the piece was
        // not found, and the case would test nothing.
        std::string text = MakerSettingsWith(MakerGoodFontSettings(), c);
        ASSERT_FALSE(text.empty()) << "the piece is not in the good settings";
        WriteFile(MAKER_FONT_SETTINGS, text);
        // Taken after the settings are written, so that they are not themselves counted as a new
        // file.
        auto before = MakerTreeFiles(TreePath(""));
        DebugOutputCapture output;
        ToolRunBegin();
        XAsset* pFont = FontMakerMakeFontFromFile(MAKER_FONT_SETTINGS);
        ToolRunEnd();
        EXPECT_EQ(pFont, nullptr);
        // Some values are already turned down by the reader, whose line is printed as it stands;
        // the maker's own lines carry the prefix "font maker: ".
        EXPECT_NE(output.Text().find(c.mByReader ? c.mLine : "font maker: " + c.mLine + "\n"), std::string::npos)
            << output.Text();
        // Only the maker's own refusals are kept for the popup; after a reader's error the text is
        // empty.
        EXPECT_EQ(FontMakerGetResult().refusal, c.mByReader ? std::string() : c.mLine);
        EXPECT_EQ(MakerTreeFiles(TreePath("")), before) << "a file was written";
    }
    // The unchanged settings must succeed, which shows that each refusal came from the exchanged
    // piece. It also shows that success clears the last refusal.
    WriteFile(MAKER_FONT_SETTINGS, MakerGoodFontSettings());
    ToolRunBegin();
    EXPECT_NE(FontMakerMakeFontFromFile(MAKER_FONT_SETTINGS), nullptr) << "the good settings make a font";
    ToolRunEnd();
    EXPECT_EQ(FontMakerGetResult().refusal, "");
}

// The lines saying how far an outline got, in order.
std::vector<std::string> OutlineLines(const std::string& output)
{
    std::vector<std::string> lines;
    const std::string kStart = "font maker: res/font/slow.fontmaker: outline of layer 0: ";
    // Each hit yields the rest of its line after the prefix, such as "100% (40 of 40 rows)". The
    // search resumes one character on, so the same hit is not found twice. If the last line has no
    // newline, substr stops at the end of the output.
    for (size_t at = output.find(kStart); at != std::string::npos; at = output.find(kStart, at + 1))
        lines.push_back(output.substr(at + kStart.size(), output.find('\n', at) - at - kStart.size()));
    return lines;
}

// A long outline is drawn some rows a step, and says at each tenth how far it got; a font stopped
// on the way writes nothing, and the next one starts afresh.
TEST_F(FontMakerTest, ALongOutlineIsDrawnInStepsThatSayHowFarTheyGot)
{
    MakerSettings settings;
    settings.mPoints = 8;
    // A stroke this wide makes the outline slow enough for several steps, while 8 points keep the
    // page small.
    settings.mLayers = {MakerLayer{"ARGB8888", 16, 16, false}};
    WriteFile("res/font/slow.fontmaker", SettingsText(settings));
    StartOnce();
    auto before = MakerTreeFiles(TreePath(""));
    DebugOutputCapture output;
    // Starting only sets the work up; the drawing waits for the first step.
    ASSERT_TRUE(FontMakerStart("res/font/slow.fontmaker"));
    EXPECT_EQ(FontMakerGetProgress().phase, FONT_MAKER_DRAWING);
    // The first step draws the layer's glyphs and ends with the outline ready to begin, at 0 rows.
    ASSERT_TRUE(FontMakerStep());
    FontMakerProgress drawn = FontMakerGetProgress();
    EXPECT_EQ(drawn.phase, FONT_MAKER_OUTLINING);
    EXPECT_EQ(drawn.layerCount, 1);
    EXPECT_EQ(drawn.rowsDone, 0);
    ASSERT_TRUE(FontMakerStep());
    FontMakerProgress outlined = FontMakerGetProgress();
    EXPECT_EQ(outlined.rows, drawn.rows);
    EXPECT_GT(outlined.rowsDone, 0);
    EXPECT_LT(outlined.rowsDone, outlined.rows) << "the outline takes more than one step";
    // Stopping in the middle of the outline must discard the font and leave the maker idle, so
    // that it can be started again.
    FontMakerStop();
    EXPECT_EQ(FontMakerGetProgress().phase, FONT_MAKER_IDLE);
    EXPECT_EQ(FontMakerGetResult().pFont, nullptr);
    EXPECT_NE(output.Text().find("font maker: res/font/slow.fontmaker: stopped"), std::string::npos);
    EXPECT_EQ(MakerTreeFiles(TreePath("")), before) << "a stopped font wrote a file";
    EXPECT_FALSE(FontMakerStep()) << "nothing is under way";

    // Drops the first run's lines, whose percentages would break the rising order checked below.
    output.Clear();
    ASSERT_TRUE(FontMakerStart("res/font/slow.fontmaker"));
    int steps = 0;
    // Each turn takes one step, and the loop ends when a step reports that nothing is left.
    // Starting from -1 lets the 0 rows after the drawing step count as progress.
    for (int rowsDone = -1; FontMakerStep(); steps++)
    {
        FontMakerProgress progress = FontMakerGetProgress();
        if (progress.phase != FONT_MAKER_OUTLINING)
            continue;
        // Every step seen in the outlining phase must finish at least one more row, or the loop
        // might never end.
        EXPECT_GT(progress.rowsDone, rowsDone);
        rowsDone = progress.rowsDone;
    }
    EXPECT_GT(steps, 3);
    XAsset* pFont = FontMakerGetResult().pFont;
    ASSERT_NE(pFont, nullptr) << output.Text();
    EXPECT_STREQ(AssetGetPath(pFont).CStr(), "res/font/slow.font");
    std::vector<std::string> lines = OutlineLines(output.Text());
    ASSERT_GE(lines.size(), 3u) << output.Text();
    for (size_t i = 0; i < lines.size(); i++)
    {
        // atoi stops at the percent sign, so "30% (...)" reads as 30.
        int percent = atoi(lines[i].c_str());
        EXPECT_EQ(percent % 10, 0) << lines[i];
        EXPECT_TRUE(i == 0 || percent > atoi(lines[i - 1].c_str())) << lines[i];
    }
    // The row count comes from the stopped run; the same settings must give the same number again.
    std::string rows = std::to_string(outlined.rows);
    EXPECT_EQ(lines.back(), "100% (" + rows + " of " + rows + " rows)");
    EXPECT_TRUE(Exists("res/font/slow-0.png"));
}

TEST_F(FontMakerTest, APageThatCannotBeWrittenSavesNothing)
{
    // A directory in the page's place makes the write fail.
    std::filesystem::create_directories(TreePath("res/font/blocked-0.png"));
    DebugOutputCapture output;
    EXPECT_EQ(Make("blocked", MakerSettings{}), nullptr);
    EXPECT_NE(output.Text().find("failed to write res/font/blocked-0.png"), std::string::npos) << output.Text();
    // No definition may be left that refers to a page which was never written.
    EXPECT_FALSE(Exists("res/font/blocked.font.xml"));
}

// The files the maker writes beside its settings, by their paths in the tree. (The compiled files
// follow their sources' times, which the test moves.)
std::map<std::string, std::filesystem::file_time_type> MadeFiles(const std::filesystem::path& tree)
{
    std::map<std::string, std::filesystem::file_time_type> files;
    for (const auto& entry : std::filesystem::directory_iterator(tree / "res/font"))
    {
        std::string name = entry.path().filename().string();
        // Takes names that begin with "kept", which covers keptnooutline.font.xml too. The
        // settings are left out because Make writes them anew each time.
        if (name.rfind("kept", 0) == 0 && name.find(".fontmaker") == std::string::npos)
            files["res/font/" + name] = entry.last_write_time();
    }
    return files;
}

// A remake that gives a file the bytes it holds leaves its time, so the atlas maker finds nothing
// new; a page whose layer changed is written again.
TEST_F(FontMakerTest, ARemakeLeavesUnchangedFilesAloneAndRewritesAChangedPage)
{
    MakerSettings settings;
    // The second layer names no format, and its page comes with a kept-1.texture.xml, which puts
    // that file under the check as well.
    settings.mLayers = {MakerLayer{"ARGB8888", 1, 0, false}, MakerLayer{nullptr, 1, 0, false}};
    settings.mNoOutline = true;
    ASSERT_NE(Make("kept", settings), nullptr);
    std::map<std::string, std::filesystem::file_time_type> made = MadeFiles(TreePath(""));
    for (const char* expected : {"res/font/kept-0.png", "res/font/kept-1.png", "res/font/kept-1.texture.xml",
                                 "res/font/kept.font.xml", "res/font/keptnooutline.font.xml"})
        ASSERT_EQ(made.count(expected), 1u) << expected;
    // Older than any write the remake could give them.
    for (auto& [path, time] : made)
    {
        // The loop variable refers into the map, so the map and the files move back together. A
        // day is far more than the file clock's resolution, so even a quick rewrite shows.
        time -= std::chrono::hours(24);
        std::filesystem::last_write_time(TreePath(path), time);
    }

    ASSERT_NE(Make("kept", settings), nullptr);
    // Compares names as well as times, so a file added or lost by the remake fails here too.
    EXPECT_EQ(MadeFiles(TreePath("")), made);

    // Only the second layer changes, so page 1 must be written again while page 0 keeps its old
    // time.
    settings.mLayers[1].mBorder = 2;
    ASSERT_NE(Make("kept", settings), nullptr);
    std::map<std::string, std::filesystem::file_time_type> remade = MadeFiles(TreePath(""));
    EXPECT_EQ(remade["res/font/kept-0.png"], made["res/font/kept-0.png"]);
    EXPECT_GT(remade["res/font/kept-1.png"], made["res/font/kept-1.png"]);
}

// A font the atlas maker put on a page keeps its place through an unchanged remake: its compiled
// files (which hold the place) are left as they are, times included, and the atlas maker finds
// nothing to rebuild. A remake whose page came out otherwise, with the same definitions, drops the
// place: the compiled files are written again and the atlas maker rebuilds the page.
TEST_F(FontMakerTest, AnUnchangedRemakeKeepsTheFontsPlaceOnItsAtlasPage)
{
    MakerSettings settings;
    settings.mLayers = {MakerLayer{"ARGB8888", 1, 1, false}, MakerLayer{"ARGB8888", 1, 0, false}};
    settings.mNoOutline = true;
    ASSERT_NE(Make("placed", settings), nullptr);
    const char* maker = "res/atlas/fonts.atlasmaker";
    // The pattern matches both placed.font and placednooutline.font, so both get a place on the
    // page.
    WriteFile(maker, "<DefAtlasMaker><pAtlasPages><pageName>fonts</pageName><pFileMatch>res/font/placed*.font"
                     "</pFileMatch></pAtlasPages></DefAtlasMaker>\n");
    ASSERT_TRUE(AtlasMakerMake(maker));
    const std::vector<std::string> compiled = {"placed.font", "placednooutline.font"};
    // The write times of the two compiled files, in the order of the names above, so that two
    // readings can be compared directly.
    auto times = [&] {
        std::vector<std::filesystem::file_time_type> found;
        for (const std::string& name : compiled)
        {
            XString path = DefLoadXbinPathFromAssetPath(("res/font/" + name).c_str());
            found.push_back(std::filesystem::last_write_time(path.CStr()));
        }
        return found;
    };
    // Purging the asset first makes FontGetDef load the compiled file again; otherwise the answer
    // could come from a definition still in memory. A key other than 0 means the font has its
    // place.
    auto placed = [&](const std::string& name) {
        XAsset* pFont = AssetPtrFromPath(("res/font/" + name).c_str(), ASSET_TYPE_FONT);
        AssetCatalogPurgeAsset(pFont);
        return FontGetDef(pFont)->pLayers[0].textureAtlasKey != 0;
    };
    for (const std::string& name : compiled)
        ASSERT_TRUE(placed(name)) << name;
    // Taken after the atlas maker has run, since it writes the places into the compiled files.
    std::vector<std::filesystem::file_time_type> made = times();
    std::filesystem::file_time_type text = std::filesystem::last_write_time(TreePath("res/font/placed.font.xml"));

    ASSERT_NE(Make("placed", settings), nullptr);
    EXPECT_EQ(times(), made);
    for (const std::string& name : compiled)
        EXPECT_TRUE(placed(name)) << name;
    {
        DebugOutputCapture output;
        ASSERT_TRUE(AtlasMakerMake(maker));
        EXPECT_NE(output.Text().find("AtlasMaker: atlas is up to date."), std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find("rebuilding"), std::string::npos) << output.Text();
    }

    // The colour alters pixels but no measure, so the definitions stay the same. Both fonts use
    // this layer: one as its second, the other as its only one.
    settings.mLayers[1].mColor = "255 200 200 255";
    ASSERT_NE(Make("placed", settings), nullptr);
    EXPECT_EQ(std::filesystem::last_write_time(TreePath("res/font/placed.font.xml")), text) << "the same definition";
    std::vector<std::filesystem::file_time_type> remade = times();
    for (size_t i = 0; i < compiled.size(); i++)
    {
        EXPECT_NE(remade[i], made[i]) << compiled[i];
        // For placed.font this looks at layer 0, whose own page did not change: one changed page
        // costs the whole font its place.
        EXPECT_FALSE(placed(compiled[i])) << compiled[i];
    }
    DebugOutputCapture output;
    ASSERT_TRUE(AtlasMakerMake(maker));
    EXPECT_NE(output.Text().find("AtlasMaker: rebuilding page because image is new"), std::string::npos)
        << output.Text();
}

}  // namespace
