// Text drawn through the sprite batch and the OpenGL back end and read back from the window: the
// debug font's glyphs land as their page holds them, alignments place the box as the font module
// says, and every shipped font draws its whole set (the frames are saved as shots).
#include "GraphicsDisplay.h"

#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/FontSchema.h"
#include "import/Image.h"
#include "import/Png.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "support/Shots.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr ColorRgbaI WHITE = {255, 255, 255, 255};
constexpr ColorRgbaI BLACK = {0, 0, 0, 255};
constexpr ColorRgbaI SKY = {79, 163, 199, 255};
// The 192 characters checked below for each font make 192 / 16 = 12 full rows.
constexpr int CHARS_PER_ROW = 16;

// A glyph as drawn: where its cell landed on the screen.
struct PlacedGlyph
{
    // Borrowed from the font and never freed here, so a PlacedGlyph is of use only while the font
    // stays loaded.
    const DefFontGlyph* mpGlyph;
    // Window pixels of the cell's top left, with the glyph's own offsets already added.
    int mX;
    int mY;
};

// The glyphs of a one-line string drawn with its top left at (x, y), by the font's own advances.
std::vector<PlacedGlyph> PlaceGlyphs(XAsset* pFont, const std::vector<int>& codes, int x, int y)
{
    // The layout is worked out again here from the font's data, apart from what DrawString does,
    // so the tests know where to look for each glyph.
    const Font* pDef = FontGetDef(pFont);
    std::vector<PlacedGlyph> placed;
    int pen = 0;
    for (size_t i = 0; i < codes.size(); i++)
    {
        // A code without a glyph is left out and does not move the pen, so the result can be
        // shorter than codes and an index into one is not an index into the other.
        const DefFontGlyph* pGlyph = FontUnicodeToGlyph(pDef, 0, codes[i]);
        if (pGlyph == nullptr)
            continue;
        // The offsets shift this cell alone; adding them to the pen would push every later glyph
        // along as well.
        placed.push_back(PlacedGlyph{pGlyph, x + pen + (int)pGlyph->nOffsetX, y + (int)pGlyph->nOffsetY});
        // The advance is asked for with the following code too, and 0 after the last: in "Hi"
        // first with 'H' and 'i', then with 'i' and 0.
        pen += FontGetAdvance(pGlyph, pDef, codes[i], i + 1 < codes.size() ? codes[i + 1] : 0);
    }
    return placed;
}

std::string Utf8(const std::vector<int>& codes)
{
    std::string text;
    for (int code : codes)
    {
        // A new string for each code, so that CStr() gives this character alone; a shared one
        // would add the earlier characters again on every pass.
        XString one;
        one.AppendCodePoint(code);
        text += one.CStr();
    }
    return text;
}

// Runs the shell with the OpenGL back end on a scratch tree that holds copies of the shipped
// fonts, and keeps the page images a test loads until it ends.
class FontDisplay : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        // A skip in the base's SetUp returns from that function alone; without this check the
        // copying and the shell's start would still run.
        if (IsSkipped())
            return;
        std::filesystem::path root = TEST_DATA_DIR "/../../..";
        // copy_file makes no folders, so the target has to exist before the loop.
        std::filesystem::create_directories(mTree.Path() / "res/font");
        for (const auto& entry : std::filesystem::directory_iterator(root / "res/font"))
            std::filesystem::copy_file(entry.path(), mTree.Path() / "res/font" / entry.path().filename());
        for (const char* name : {"debugfont.font.xml", "debugfont-0.png"})
            std::filesystem::copy_file(root / "sys" / name, mTree.Path() / "sys" / name);
        // Last, so that the fonts are in the tree before the shell runs. A failure here is fatal,
        // and googletest then leaves the test's body out.
        ASSERT_TRUE(StartShell(true));
    }
    void TearDown() override
    {
        // The pages go while the base fixture is still up; its TearDown comes after them.
        for (ImageSpec& page : mPages)
            ImageSpecFree(&page);
        GraphicsDisplay::TearDown();
    }


    // Reads the PNG named after the texture's asset, so the expected pixels come from the file and
    // not from what was uploaded. The path is relative to the current folder. The reference lasts
    // until the next call, as push_back may move the vector's elements.
    const ImageSpec& Page(XAsset* pTexture)
    {
        ImageSpec page = {};
        std::string png = std::string(AssetNameFromPath(pTexture->assetPath.CStr()).CStr()) + ".png";
        EXPECT_TRUE(PngImportFileToImageSpec(&page, png.c_str())) << png;
        // The vector's copy holds the pixel pointer from here on and is the one TearDown frees;
        // the local is dropped without a free.
        mPages.push_back(page);
        return mPages.back();
    }

    std::vector<ImageSpec> mPages;
};

uint8_t PageAlpha(const ImageSpec& page, int x, int y)
{
    // Four bytes a pixel with alpha last, and pitch counts bytes per row: with a pitch of 64,
    // pixel (2, 1) has its alpha at 64 + 8 + 3 = 75.
    return page.pImage[(size_t)y * page.pitch + x * 4 + 3];
}

TEST_F(FontDisplay, TheDebugFontDrawsItsPageAlphaGlyphByGlyph)
{
    XAsset* pFont = AssetPtrFromPath("sys/debugfont.font", ASSET_TYPE_FONT);
    const std::vector<int> codes = {'H', 'i', ' ', 't', 'h', 'e', 'r', 'e'};
    // White blended over black leaves each colour channel equal to the glyph's alpha, which makes
    // the window directly comparable with the page.
    WindowImage window = Frame(BLACK, [&] { DrawString("Hi there", 100.0f, 100.0f, pFont, WHITE, 1); });
    // The cover map below uses 1024 as its row length, so another width has to stop the test here.
    ASSERT_EQ(window.width, 1024);
    const ImageSpec& page = Page(FontGetDef(pFont)->pLayers[0].assetTexture);
    std::vector<PlacedGlyph> placed = PlaceGlyphs(pFont, codes, 100, 100);
    // Pixels inside one glyph's cell only: a neighbour's border may lie over the edge of a cell.
    std::vector<int> cover(1024 * 768, 0);
    for (const PlacedGlyph& glyph : placed)
    {
        // rectGlyph is in page texels, and the text is drawn at one texel a pixel, so the same
        // size serves for the cell on the screen.
        const RectF& r = glyph.mpGlyph->rectGlyph;
        for (int y = 0; y < (int)(r.y1 - r.y0); y++)
            for (int x = 0; x < (int)(r.x1 - r.x0); x++)
                cover[(glyph.mY + y) * 1024 + glyph.mX + x]++;
    }
    int compared = 0;
    for (const PlacedGlyph& glyph : placed)
    {
        const RectF& r = glyph.mpGlyph->rectGlyph;
        SCOPED_TRACE(testing::Message() << "glyph '" << (char)glyph.mpGlyph->unicodeChar << "'");
        for (int y = 0; y < (int)(r.y1 - r.y0); y++)
        {
            for (int x = 0; x < (int)(r.x1 - r.x0); x++)
            {
                // A pixel that two cells share counts 2 and is passed over, since its colour mixes
                // both glyphs and matches neither one's alpha.
                if (cover[(glyph.mY + y) * 1024 + glyph.mX + x] != 1)
                    continue;
                int want = PageAlpha(page, (int)r.x0 + x, (int)r.y0 + y);
                const uint8_t* pDrawn = window.At(glyph.mX + x, glyph.mY + y);
                // One step of tolerance leaves room for rounding in the blend.
                EXPECT_NEAR(pDrawn[0], want, 1) << "at " << x << ", " << y;
                EXPECT_NEAR(pDrawn[2], want, 1) << "at " << x << ", " << y;
                // Only pixels with ink count, as a blank page would agree with a blank window
                // everywhere; the check after the loops then fails.
                compared += want != 0;
            }
        }
    }
    EXPECT_GT(compared, 40);
    TestSavePixels("font_debug_hi_there", window.rgb, window.width, window.height);
}

TEST_F(FontDisplay, CentredAndBottomRightTextLandWhereItsBoxSays)
{
    XAsset* pFont = AssetPtrFromPath("res/font/manatee18.font", ASSET_TYPE_FONT);
    float width = FontGetStringWidth(pFont, "Hi there");
    float height = (float)FontGetHeight(pFont);
    // Alignment 5 takes half the box back from (512, 384), alignment 9 all of it. The halves are
    // floored to keep the text on whole pixels: a width of 51 gives 512 - 25 = 487.
    struct Case
    {
        int mAlignment;
        float mX, mY;   // where alignment 1 puts the same box
    } cases[] = {{5, 512.0f - floorf(width * 0.5f), 384.0f - floorf(height * 0.5f)},
                 {9, 512.0f - width, 384.0f - height}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "alignment " << c.mAlignment);
        WindowImage aligned = Frame(SKY, [&] { DrawString("Hi there", 512.0f, 384.0f, pFont, WHITE, c.mAlignment); });
        WindowImage placed = Frame(SKY, [&] { DrawString("Hi there", c.mX, c.mY, pFont, WHITE, 1); });
        EXPECT_TRUE(aligned.rgb == placed.rgb);
        // The same text one pixel to the right must differ, which shows that the comparison above
        // can fail at all.
        WindowImage moved = Frame(SKY, [&] { DrawString("Hi there", c.mX + 1.0f, c.mY, pFont, WHITE, 1); });
        EXPECT_FALSE(aligned.rgb == moved.rgb) << "a pixel off shows";
    }
}

// Every shipped font's characters in rows of 16, as many frames as it takes; each character that
// has ink changes some pixel of its cell.
TEST_F(FontDisplay, EveryShippedFontDrawsItsWholeSet)
{
    // The debug font lives in sys, so the listing of res/font does not find it.
    std::vector<std::string> fonts = {"sys/debugfont"};
    for (const auto& entry : std::filesystem::directory_iterator("res/font"))
    {
        std::string name = entry.path().filename().string();
        // The suffix is 9 characters long, and the name must be longer: "manatee18.font.xml" has
        // 18 and leaves "manatee18", while the page images are passed over.
        if (name.size() > 9 && name.substr(name.size() - 9) == ".font.xml")
            fonts.push_back("res/font/" + name.substr(0, name.size() - 9));
    }
    // A directory lists its entries in no fixed order; sorting keeps the order of the fonts the
    // same on every run.
    std::sort(fonts.begin(), fonts.end());
    // The debug font and 21 from the folder. A font that goes missing fails here instead of going
    // untested, and adding one means raising this number.
    ASSERT_EQ(fonts.size(), 22u);
    for (const std::string& name : fonts)
    {
        SCOPED_TRACE(name);
        XAsset* pFont = AssetPtrFromPath((name + ".font").c_str(), ASSET_TYPE_FONT);
        const DefFontLayer& layer = FontGetDef(pFont)->pLayers[0];
        std::vector<int> codes;
        for (int g = 0; g < layer.glyphCount; g++)
            codes.push_back(layer.pGlyphs[g].unicodeChar);
        ASSERT_EQ(codes.size(), 192u);
        int rowHeight = FontGetHeight(pFont) + 12;
        // Rows that fit the window's height, at most 12. A font 50 high has rows of 62, so 740 /
        // 62 = 11 fit, and its 12 rows take two frames.
        int rowsPerFrame = std::min(12, 740 / rowHeight);
        // Rounded up so that a last, partly filled row is drawn too: (192 + 15) / 16 = 12.
        int rows = (int)(codes.size() + CHARS_PER_ROW - 1) / CHARS_PER_ROW;
        for (int first = 0, frame = 0; first < rows; first += rowsPerFrame, frame++)
        {
            // Filled by the lambda as it draws, and new for each frame, so that only glyphs drawn
            // in this window image are looked for in it.
            std::vector<PlacedGlyph> placed;
            WindowImage window = Frame(SKY, [&] {
                for (int row = first; row < std::min(rows, first + rowsPerFrame); row++)
                {
                    std::vector<int> line(codes.begin() + row * CHARS_PER_ROW,
                                          codes.begin() + std::min((int)codes.size(), (row + 1) * CHARS_PER_ROW));
                    // Counted from the frame's first row, so every frame starts again at 10.
                    int y = 10 + (row - first) * rowHeight;
                    DrawString(Utf8(line).c_str(), 16.0f, (float)y, pFont, WHITE, 1);
                    std::vector<PlacedGlyph> more = PlaceGlyphs(pFont, line, 16, y);
                    placed.insert(placed.end(), more.begin(), more.end());
                }
            });
            for (const PlacedGlyph& glyph : placed)
            {
                // The space and the soft hyphen (U+00AD) are not required to leave ink.
                if (glyph.mpGlyph->unicodeChar == ' ' || glyph.mpGlyph->unicodeChar == 0xAD)
                    continue;
                const RectF& r = glyph.mpGlyph->rectGlyph;
                int changed = 0;
                for (int y = glyph.mY; y < glyph.mY + (int)(r.y1 - r.y0); y++)
                {
                    // Cut off at the screen's edge so that no pixel past the row is read; the
                    // check below reports a cell that reaches that far.
                    for (int x = glyph.mX; x < std::min(1024, glyph.mX + (int)(r.x1 - r.x0)); x++)
                    {
                        const uint8_t* p = window.At(x, y);
                        changed += p[0] != SKY.r || p[1] != SKY.g || p[2] != SKY.b;
                    }
                }
                EXPECT_GT(changed, 0) << "U+" << std::hex << glyph.mpGlyph->unicodeChar << " drew nothing";
                EXPECT_LT(glyph.mX + (int)(r.x1 - r.x0), 1024) << "the row leaves the screen";
            }
            // The part after the last slash, then the frame: "res/font/manatee18" at frame 0 is
            // saved as "font_manatee18_0".
            std::string shot = "font_" + name.substr(name.rfind('/') + 1) +
                               "_" + std::to_string(frame);
            TestSavePixels(shot.c_str(), window.rgb, window.width, window.height);
        }
    }
}

}  // namespace
