/*
 * Checks the defaults of a new font, glyph and layer, each built by DefinitionNew from its own map
 * and deleted through that same map.
 */
#include "data/FontSchema.h"

#include "DataFixture.h"
#include "data/AssetType.h"

#include <gtest/gtest.h>

namespace
{

class FontSchemaTest : public DataFixture
{
};

TEST_F(FontSchemaTest, NewFontAndGlyphDefaults)
{
    Font* pFont = (Font*)DefinitionNew(gpFontDefMap);
    EXPECT_EQ(pFont->fontHeight, 0);
    EXPECT_EQ(pFont->pLayers, nullptr);
    EXPECT_EQ(pFont->layerCount, 0);
    EXPECT_EQ(pFont->pKerningPairs, nullptr);
    EXPECT_EQ(pFont->glyphMap, nullptr);
    EXPECT_EQ(gpFontDefMap->assetType, ASSET_TYPE_FONT);
    DefinitionDelete(pFont, gpFontDefMap);

    DefFontGlyph* pGlyph = (DefFontGlyph*)DefinitionNew(gpDefFontGlyphDefMap);
    // Minus one cannot be taken for an index, whereas zero would name the first entry of an array.
    EXPECT_EQ(pGlyph->kerningIndex, -1);
    EXPECT_EQ(pGlyph->rectGlyph.x1, 0.0f);
    DefinitionDelete(pGlyph, gpDefFontGlyphDefMap);

    DefFontLayer* pLayer = (DefFontLayer*)DefinitionNew(gpDefFontLayerDefMap);
    EXPECT_EQ(pLayer->assetTexture, nullptr);
    EXPECT_FALSE(pLayer->dontColorize);
    DefinitionDelete(pLayer, gpDefFontLayerDefMap);
}

} // namespace
