// The fonts the game ships (res/font/ and sys/debugfont), as the font maker left them: every
// character of the set on every layer, none empty, none reaching the edge of its cell.
#include "render/Font.h"

#include "data/AssetCatalog.h"
#include "data/AssetPath.h"
#include "data/AssetType.h"
#include "data/AssetUtil.h"
#include "data/FontSchema.h"
#include "import/Image.h"
#include "import/Png.h"
#include "render/Texture.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Asset paths without their extension; the test adds .font. A font missing from this list is not
// checked, so a newly shipped one has to be added here.
const char* const kFonts[] = {
    "sys/debugfont",          "res/font/almanac",        "res/font/button15",       "res/font/button15nooutline",
    "res/font/copperplate20", "res/font/copperplate20nooutline", "res/font/empireofdirt36",
    "res/font/empireofdirt36nooutline", "res/font/empireofdirt44", "res/font/empireofdirt44nooutline",
    "res/font/flavor",        "res/font/franklin16",     "res/font/impact13",       "res/font/impact13nooutline",
    "res/font/manatee12",     "res/font/manatee12nooutline", "res/font/manatee18", "res/font/manatee18nooutline",
    "res/font/manatee22",     "res/font/manatee22nooutline", "res/font/manatee36", "res/font/manatee36nooutline",
};

// Characters whose glyph has no ink.
bool IsBlank(int code)
{
    // Space and soft hyphen. They may be empty but still face the other checks: a cell of some
    // height and no ink on its edge.
    return code == ' ' || code == 0xAD;
}

// The shipped fonts copied into the test's tree with their pages.
class FontContentTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        // The repository root, three folders above this area's data folder.
        std::filesystem::path root = std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
        for (const char* folder : {"res/font", "sys"})
        {
            std::filesystem::create_directories(mTree.Path() / folder);
            for (const auto& entry : std::filesystem::directory_iterator(root / folder))
            {
                std::string name = entry.path().filename().string();
                // Takes everything in res/font, but from sys only names containing "font". The
                // first letter of the folder tells the two apart.
                if (name.find("font") != std::string::npos || folder[0] == 'r')
                    std::filesystem::copy_file(entry.path(), mTree.Path() / folder / name,
                                               std::filesystem::copy_options::overwrite_existing);
            }
        }
        // Started after the copy, so the fonts are in the tree before a test looks one up.
        StartSources();
    }
    void TearDown() override
    {
        for (ImageSpec& image : mPages)
            ImageSpecFree(&image);
        TextFixture::TearDown();
    }

    // Reads the PNG that shares the texture asset's name and keeps it in mPages, which holds the
    // pixels until TearDown frees them. The reference is good only until the next call, since
    // push_back may move the vector's elements.
    const ImageSpec& ReadPage(XAsset* pTexture)
    {
        ImageSpec image = {};
        std::string png = AssetNameFromPath(pTexture->assetPath.CStr()).CStr();
        EXPECT_TRUE(PngImportFileToImageSpec(&image, TreePath(png + ".png").c_str())) << png;
        mPages.push_back(image);
        return mPages.back();
    }

    std::vector<ImageSpec> mPages;
};

// Treats anything outside the page as clear, so a cell reaching over the border adds no ink there.
// Rows are pitch bytes apart and pixels 4 bytes, alpha last.
uint8_t Alpha(const ImageSpec& page, int x, int y)
{
    if (x < 0 || y < 0 || x >= page.width || y >= page.height)
        return 0;
    return page.pImage[(size_t)y * page.pitch + x * 4 + 3];
}

// Walks the cell with x1 and y1 left out and counts pixels with nonzero alpha, in the whole cell
// and on its outermost ring. Ink on that ring is taken as a glyph cut off by its cell. A cell
// without pixels fails the ink check unless the character is blank.
void ExpectGlyphInk(const ImageSpec& page, const DefFontGlyph& glyph, const char* font, int layer)
{
    int x0 = (int)glyph.rectGlyph.x0, y0 = (int)glyph.rectGlyph.y0;
    int x1 = (int)glyph.rectGlyph.x1, y1 = (int)glyph.rectGlyph.y1;
    int ink = 0;
    int edge = 0;
    for (int y = y0; y < y1; y++)
    {
        for (int x = x0; x < x1; x++)
        {
            bool onEdge = x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1;
            ink += Alpha(page, x, y) != 0;
            edge += onEdge && Alpha(page, x, y) != 0;
        }
    }
    SCOPED_TRACE(testing::Message() << font << " layer " << layer << " U+" << std::hex << glyph.unicodeChar);
    EXPECT_EQ(glyph.rectGlyph.y1 - glyph.rectGlyph.y0 > 0, true);
    if (!IsBlank(glyph.unicodeChar))
    {
        EXPECT_GT(ink, 0) << "an empty glyph";
    }
    EXPECT_EQ(edge, 0) << "ink on the edge of its cell: clipped";
}

TEST_F(FontContentTest, EveryFontHoldsTheWholeSetUnclipped)
{
    for (const char* name : kFonts)
    {
        XAsset* pFont = AssetPtrFromPath((std::string(name) + ".font").c_str(), ASSET_TYPE_FONT);
        // Checked before the definition is read, so a missing file is reported as such and not as
        // a font without layers.
        ASSERT_TRUE(AssetExists(pFont->assetPath)) << name;
        const Font* pDef = FontGetDef(pFont);
        ASSERT_GE(pDef->layerCount, 1) << name;
        EXPECT_GT(pDef->fontHeight, 0) << name;
        for (int l = 0; l < pDef->layerCount; l++)
        {
            const DefFontLayer& layer = pDef->pLayers[l];
            EXPECT_EQ(layer.glyphCount, 192) << name;
            const ImageSpec& page = ReadPage(layer.assetTexture);
            for (int g = 0; g < layer.glyphCount; g++)
                ExpectGlyphInk(page, layer.pGlyphs[g], name, l);
        }
    }
}

TEST_F(FontContentTest, TheCentSignIsWhereTheGamePrintsIt)
{
    for (const char* name : {"res/font/manatee22nooutline.font", "res/font/copperplate20.font"})
    {
        XAsset* pFont = AssetPtrFromPath(name, ASSET_TYPE_FONT);
        EXPECT_TRUE(FontHasCharacter(pFont, 0xA2)) << name;
        // The bytes C2 A2 are U+00A2 in UTF-8. A wider string shows that the sign is decoded and
        // takes up room, beyond merely being in the set.
        EXPECT_GT(FontGetStringWidth(pFont, "25\xC2\xA2"), FontGetStringWidth(pFont, "25")) << name;
    }
}

}  // namespace
