// The sprite batcher over the recording back end: batches, buffers, colours, the material cache.
#include "render/Sprite.h"

#include "RenderFixture.h"

#include "app/GameState.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/ShaderSchema.h"
#include "data/TextureSchema.h"
#include "render/GraphicsInterface.h"
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/VertexFormat.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include "math/MathExpect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// Corner order is top left, top right, bottom left, bottom right, the same as the points in Quad,
// so corner i of one array goes with corner i of the other.
const Vec2 kUVs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

class SpriteTest : public RenderFixture
{
protected:
    // A unit quad with its top left at (x, 0).
    void Quad(float x, XAsset* pTexture, XAsset* pMaterial = nullptr, SpriteColor color = gSpriteColorDefault)
    {
        // Each test gives its quads different x values, so a drawn quad can be traced back to the
        // call that made it. The false below means one colour for all four corners, read through
        // the pointer to color.
        const Vec2 points[4] = {{x, 0}, {x + 1, 0}, {x, 1}, {x + 1, 1}};
        SpriteDrawVerts(points, kUVs, &color, false, pTexture, pMaterial);
    }

    const std::vector<TestGraphics::DrawRecord>& Draws() const { return mGraphics->mDraws; }
};

TEST_F(SpriteTest, AnEmptySpanMakesTheBuffersAndDrawsNothing)
{
    // No quad is submitted, so any buffer found below was made by opening or closing the span and
    // not by drawing.
    SpriteDrawBegin();
    SpriteDrawEnd();
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(mGraphics->mSetups.empty());
    EXPECT_EQ(gpRendererAppData->spriteDrawCalls, 0);
    // Two vertex buffers of 1024 quads and the index buffer, two triangles a quad sharing 1-2.
    ASSERT_EQ(mGraphics->mBuffers.size(), 3u);
    // The map holds vertex and index buffers alike, so size tells them apart: 1024 quads * 4
    // vertices * 24 bytes = 98304, and 1024 quads * 6 indices * 2 bytes = 12288.
    int vertexBuffers = 0;
    for (const auto& [handle, bytes] : mGraphics->mBuffers)
    {
        if (bytes.size() == 98304u)
        {
            vertexBuffers++;
            continue;
        }
        ASSERT_EQ(bytes.size(), 12288u);
        const uint16_t* pIndices = (const uint16_t*)bytes.data();
        // The first two quads show the step of four vertices from one to the next. The last has
        // base 1023 * 4 = 4092, so its highest index is 4095, which still fits 16 bits.
        for (int sprite : {0, 1, 1023})
        {
            uint16_t base = (uint16_t)(sprite * 4);
            std::vector<uint16_t> expected = {base, (uint16_t)(base + 1), (uint16_t)(base + 2),
                                              (uint16_t)(base + 2), (uint16_t)(base + 1), (uint16_t)(base + 3)};
            EXPECT_EQ(std::vector<uint16_t>(pIndices + sprite * 6, pIndices + sprite * 6 + 6), expected);
        }
    }
    EXPECT_EQ(vertexBuffers, 2);
}

TEST_F(SpriteTest, BuffersTheBackEndDroppedAreMadeAgainAtTheNextSpan)
{
    SpriteDrawBegin();
    SpriteDrawEnd();
    // Emptying the map makes the handles kept from the first span stale. The draw below must use
    // handles that are in the map again, not the old ones.
    mGraphics->mBuffers.clear();
    SpriteDrawBegin();
    Quad(0, nullptr);
    SpriteDrawEnd();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(mGraphics->mBuffers.size(), 3u);
    EXPECT_EQ(mGraphics->mBuffers.count(Draws()[0].mVertexBuffer), 1u);
    EXPECT_EQ(mGraphics->mBuffers.count(Draws()[0].mIndexBuffer), 1u);
}

TEST_F(SpriteTest, QuadsBeyondOneBufferGoToTheOtherBuffer)
{
    XAsset* pTexture = TextureHandle("res/a.texture");
    SpriteDrawBegin();
    // One quad more than a buffer holds: quads 0 to 1023 fill the first, and quad 1024 has to
    // start the second.
    for (int i = 0; i < MAX_SPRITE_PER_DRAW + 1; i++)
        Quad((float)i, pTexture);
    SpriteDrawEnd();
    ASSERT_EQ(Draws().size(), 2u);
    const TestGraphics::DrawRecord& full = Draws()[0];
    const TestGraphics::DrawRecord& rest = Draws()[1];
    EXPECT_EQ(full.mPrimitiveType, GRAPHICS_PRIMITIVE_TRIANGLE_LIST);
    EXPECT_EQ(full.mVertexFormat, VERTEX_FORMAT_SPRITE);
    EXPECT_EQ(full.mPrimitiveCount, 2048);
    EXPECT_EQ(full.mVertexCount, 4096);
    EXPECT_EQ(rest.mPrimitiveCount, 2);
    EXPECT_EQ(rest.mVertexCount, 4);
    EXPECT_NE(full.mVertexBuffer, rest.mVertexBuffer);
    EXPECT_EQ(full.mIndexBuffer, rest.mIndexBuffer);
    // The first quad of the second draw is number 1024, so none was lost or repeated at the change
    // of buffer.
    EXPECT_EQ(Quads(rest)[0].points[0], (Vec2{1024, 0}));
    EXPECT_EQ(gpRendererAppData->spriteDraws, 1025);
    EXPECT_EQ(gpRendererAppData->spriteDrawCalls, 2);
    // A split caused by a full buffer is not counted as a swap, since the texture stayed the same.
    EXPECT_EQ(gpRendererAppData->textureSwaps, 0);
}

TEST_F(SpriteTest, AlternatingTexturesDrawEveryQuadApartInAlternatingBuffers)
{
    XAsset* pTextures[2] = {TextureHandle("res/a.texture"), TextureHandle("res/b.texture")};
    // An odd count leaves the two buffers with unequal shares: draws 0, 2, 4 and 6 use one, draws
    // 1, 3 and 5 the other.
    const int n = 7;
    SpriteDrawBegin();
    for (int i = 0; i < n; i++)
        Quad((float)i, pTextures[i % 2]);
    SpriteDrawEnd();
    ASSERT_EQ(Draws().size(), (size_t)n);
    for (int i = 0; i < n; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(DrawTexture(Draws()[i]), pTextures[i % 2]);
        EXPECT_EQ(Draws()[i].mVertexCount, 4);
        EXPECT_EQ(Draws()[i].mVertexBuffer, Draws()[i % 2].mVertexBuffer);
    }
    EXPECT_NE(Draws()[0].mVertexBuffer, Draws()[1].mVertexBuffer);
    // The first quad has nothing before it to differ from, so seven quads give six swaps.
    EXPECT_EQ(gpRendererAppData->textureSwaps, n - 1);
    EXPECT_EQ(gpRendererAppData->spriteDrawCalls, n);
}

TEST_F(SpriteTest, AMaterialChangeBreaksTheBatchAndDrawsWithThatMaterial)
{
    XAsset* pTexture = TextureHandle("res/a.texture");
    SpriteDrawBegin();
    Quad(0, pTexture);
    Quad(1, pTexture, mpAdditiveMaterial);
    Quad(2, pTexture, mpAdditiveMaterial);
    SpriteDrawEnd();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Quads(Draws()[1]).size(), 2u);
    // The texture is the same for all three quads, so the one swap counted is the change of
    // material.
    EXPECT_EQ(gpRendererAppData->textureSwaps, 1);
    // The additive pass's blend is its own: One as the destination factor.
    auto destBlend = [](const MaterialState& state) {
        // The factor is looked up by tag, so the test does not depend on where it stands in the
        // array. A state that does not set it gives -1.
        for (int i = 0; i < state.renderStateCount; i++)
            if (state.renderStates[i].tag == MATERIAL_ATTRIB_DEST_BLEND)
                return (int)state.renderStates[i].value;
        return -1;
    };
    EXPECT_NE(destBlend(DrawState(Draws()[0])), destBlend(DrawState(Draws()[1])));
    EXPECT_EQ(SpriteGetMaterialInCache(mpAdditiveMaterial)->renderStateCount,
              DrawState(Draws()[1]).renderStateCount);
}

// An untextured batch after a textured one: the material's own texture, or the white pixel,
// never the one the earlier batch left in the cached state.
TEST_F(SpriteTest, ABatchWithoutATextureDrawsTheMaterialsOwnOrTheWhitePixel)
{
    // The text of pTextured names this same path, so this is the handle the fourth draw must show.
    XAsset* pOwn = TextureHandle("res/own.texture");
    XAsset* pTextured = NewSpriteMaterial("res/textured.material", "<texDiffuse>res/own.texture</texDiffuse>");
    XAsset* pOther = TextureHandle("res/other.texture");
    SpriteDrawBegin();
    // Each untextured quad follows a textured one. Quad 2 replaces the texture of pTextured with
    // pOther for its own batch, so quad 3 proves that the material's own texture is put back.
    Quad(0, pOther);
    Quad(1, nullptr);
    Quad(2, pOther, pTextured);
    Quad(3, nullptr, pTextured);
    SpriteDrawEnd();
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_EQ(DrawTexture(Draws()[0]), pOther);
    EXPECT_EQ(DrawTexture(Draws()[1]), AssetPtrFromPath("sys/white_pixel.texture", ASSET_TYPE_TEXTURE));
    EXPECT_EQ(DrawTexture(Draws()[2]), pOther);
    EXPECT_EQ(DrawTexture(Draws()[3]), pOwn);
}

TEST_F(SpriteTest, QuadsWithoutATextureBatchTogether)
{
    SpriteDrawBegin();
    // Two null textures count as equal, so the second quad does not end the batch.
    Quad(0, nullptr);
    Quad(1, nullptr);
    SpriteDrawEnd();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Quads(Draws()[0]).size(), 2u);
}

// Textures on one atlas page draw from the page, their coordinates moved into their place on it,
// and batch together; one whose page no longer holds it draws on its own with its own coordinates.
TEST_F(SpriteTest, TexturesOfOneAtlasPageShareADraw)
{
    XAsset* pPage = SizedTexture("res/page.texture", 128, 64);
    XAsset* pA = SizedTexture("res/a.texture", 16, 16);
    XAsset* pB = SizedTexture("res/b.texture", 32, 16);
    XAsset* pStale = SizedTexture("res/stale.texture", 16, 16);
    // A texture's place on the page counts only while its key equals the page's. Below, pA and pB
    // carry 7 and match, while pStale carries 6 and does not.
    TextureGetDef(pPage)->pTextureImportData->atlasKey = 7;
    struct Placed
    {
        XAsset* pTexture;
        int key;
        Vec2I offset;
    };
    for (const Placed& placed : {Placed{pA, 7, {0, 0}}, Placed{pB, 7, {64, 32}}, Placed{pStale, 6, {16, 0}}})
    {
        DefTextureImportData* pData = TextureGetDef(placed.pTexture)->pTextureImportData;
        pData->atlasTexture = pPage;
        pData->atlasKey = placed.key;
        pData->atlasOffset = placed.offset;
    }
    SpriteDrawBegin();
    Quad(0, pA);
    Quad(1, pB);
    Quad(2, pStale);
    SpriteDrawEnd();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(DrawTexture(Draws()[0]), pPage);
    std::vector<DrawnQuad> quads = Quads(Draws()[0]);
    ASSERT_EQ(quads.size(), 2u);
    // Offset and size are divided by the 128 by 64 page. For pA, 16 / 128 = 0.125 and 16 / 64 =
    // 0.25. For pB, u runs from 64 / 128 = 0.5 to 96 / 128 = 0.75, and v from 32 / 64 = 0.5 to 48
    // / 64 = 0.75.
    const Vec2 a[4] = {{0, 0}, {0.125f, 0}, {0, 0.25f}, {0.125f, 0.25f}};
    const Vec2 b[4] = {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.75f}, {0.75f, 0.75f}};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(quads[0].uvs[i], a[i]) << i;
        EXPECT_EQ(quads[1].uvs[i], b[i]) << i;
        EXPECT_EQ(Quads(Draws()[1])[0].uvs[i], kUVs[i]) << i;
    }
    EXPECT_EQ(DrawTexture(Draws()[1]), pStale);
    // Going from pA to pB is no swap, because both draw from the page. Only the step from the page
    // to pStale counts.
    EXPECT_EQ(gpRendererAppData->textureSwaps, 1);
}

// Both colour orders, one colour for the quad or one a vertex: the bytes come back as given.
TEST_F(SpriteTest, ColoursAreWrittenInTheBackEndsOrder)
{
    // The first two entries have a different value in every channel, so a swapped pair would show.
    // The others add the extremes 0 and 255.
    const SpriteColor colors[4] = {{{1, 2, 3, 4}, {5, 6, 7, 8}},
                                   {{10, 20, 30, 40}, {50, 60, 70, 80}},
                                   {{255, 0, 128, 255}, {0, 0, 0, 0}},
                                   {{9, 99, 199, 250}, {1, 0, 1, 0}}};
    for (bool rgba : {false, true})
    {
        SCOPED_TRACE(rgba ? "bytes r, g, b, a" : "A8R8G8B8 words");
        // The order flag changes while the renderer is down, so the renderer starts with the order
        // under test. The draws are cleared so that the count below covers this pass alone.
        RendererDisposeForApp();
        mGraphics->mRgbaVertexColors = rgba;
        mGraphics->mDraws.clear();
        RendererInitForApp();
        const Vec2 points[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        SpriteDrawBegin();
        // With true, colors is read as four entries, one a corner. With false, only the entry
        // pointed to is used for the whole quad. Both kinds share one batch, hence the single
        // draw.
        SpriteDrawVerts(points, kUVs, colors, true, nullptr, nullptr);
        SpriteDrawVerts(points, kUVs, &colors[1], false, nullptr, nullptr);
        SpriteDrawEnd();
        ASSERT_EQ(Draws().size(), 1u);
        std::vector<DrawnQuad> quads = Quads(Draws()[0]);
        ASSERT_EQ(quads.size(), 2u);
        for (int i = 0; i < 4; i++)
        {
            EXPECT_TRUE(quads[0].colors[i] == colors[i]) << i;
            EXPECT_TRUE(quads[1].colors[i] == colors[1]) << i;
        }
        // The raw word: a on top either way, r below it or at the bottom.
        uint32_t word = ((const DefVertexSprite*)Draws()[0].mVertexBytes.data())->color0.argb;
        // The first vertex has r 1, g 2, b 3, a 4. As bytes in that order, read as a little-endian
        // word, they give 0x04030201; as an A8R8G8B8 word they give 0x04010203.
        EXPECT_EQ(word, rgba ? 0x04030201u : 0x04010203u);
    }
}

TEST_F(SpriteTest, PointsAndCoordinatesKeepTheirStripOrder)
{
    // No two corners share an x or a y, so a quad rebuilt from only two of its corners, or with
    // two corners exchanged, would not match.
    const Vec2 points[4] = {{10, 20}, {42, 21}, {11, 36}, {43, 37}};
    const Vec2 uvs[4] = {{0.25f, 0}, {0.5f, 0}, {0.25f, 1}, {0.5f, 1}};
    SpriteDrawBegin();
    SpriteDrawVerts(points, uvs, &gSpriteColorDefault, false, nullptr, nullptr);
    SpriteDrawEnd();
    DrawnQuad quad = Quads(Draws().at(0)).at(0);
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(quad.points[i], points[i]);
        EXPECT_EQ(quad.uvs[i], uvs[i]);
    }
}

// A batch whose material cannot be set up is not drawn with the program bound before; the next
// batch still takes the other buffer.
TEST_F(SpriteTest, ABatchWhoseSetUpFailsIsNotDrawn)
{
    XAsset* pBroken = NewMaterial("res/broken.material", MaterialText("<VertexShader>res/none.shader</VertexShader>"
                                                                      "<PixelShader>res/none.shader</PixelShader>"));
    // The shader is in the catalog but has only a newly made definition, so the broken material
    // names an asset that exists and its batch still cannot be drawn.
    AssetCatalogNewAsset("res/none.shader", ASSET_TYPE_SHADER, DefHeaderNew(gpShaderDefMap));
    SpriteDrawBegin();
    Quad(0, nullptr);
    Quad(1, nullptr, pBroken);
    Quad(2, nullptr);
    SpriteDrawEnd();
    EXPECT_EQ(mGraphics->mSetups.size(), 3u);
    ASSERT_EQ(Draws().size(), 2u);
    // These are the first and third batches. The failed one between them used up its turn with the
    // other buffer, so the third is back on the first batch's buffer.
    EXPECT_EQ(Draws()[0].mVertexBuffer, Draws()[1].mVertexBuffer);
    // The counter goes up for the failed batch too, so it reads 3 while only 2 draws were
    // recorded.
    EXPECT_EQ(gpRendererAppData->spriteDrawCalls, 3);
}

TEST_F(SpriteTest, ADetachedMaterialOrShaderIsBoundAgainAtTheNextUse)
{
    // This span puts the default and the additive material in the cache, so the detach has bound
    // states to drop.
    SpriteDrawBegin();
    Quad(0, nullptr, mpAdditiveMaterial);
    SpriteDrawEnd();
    SpriteOnMaterialDetach();
    // Until the next SpriteDrawBegin the default material is not bound, and asking for its state
    // asserts.
    EXPECT_XASSERT(SpriteGetDefaultMaterialInCache(), "materialBound");

    // The shader goes too; its next device shader comes with another table, which the states
    // built again must take.
    ShaderUnload(mpShader, mpShader->pAssetData->pDefinition);
    SetConstants(GRAPHICS_STAGE_PIXEL, {{5, 1, MATERIAL_ATTRIB_TEX_DIFFUSE}});
    SpriteDrawBegin();
    // Opening the span is enough to bind the default material again, before any quad. The additive
    // one is bound again when its quad is drawn, which the last check covers.
    EXPECT_EQ(SpriteGetDefaultMaterialInCache()->pixelShader.constants[0].registerIndex, 5);
    Quad(0, nullptr, mpAdditiveMaterial);
    SpriteDrawEnd();
    EXPECT_EQ(DrawState(Draws().back()).pixelShader.constants[0].registerIndex, 5);
}

TEST_F(SpriteTest, TheCacheKeepsTheDefaultMaterialFirstAndEachMaterialOnce)
{
    SpriteDrawBegin();
    MaterialState* pDefault = SpriteGetDefaultMaterialInCache();
    MaterialState* pAdditive = SpriteGetMaterialInCache(mpAdditiveMaterial);
    EXPECT_NE(pDefault, pAdditive);
    EXPECT_EQ(SpriteGetMaterialInCache(mpAdditiveMaterial), pAdditive);
    // The sprite material is the default one, so looking it up by handle must find the first entry
    // and not add a second.
    EXPECT_EQ(SpriteGetMaterialInCache(mpSpriteMaterial), pDefault);
    EXPECT_EQ(SpriteGetDefaultMaterialInCache(), pDefault);
    SpriteDrawEnd();
}

TEST_F(SpriteTest, MisuseIsCaught)
{
    // No span is open yet, so both submitting a quad and closing a span assert.
    EXPECT_XASSERT(Quad(0, nullptr), "spritesDrawing");
    EXPECT_XASSERT(SpriteDrawEnd(), "spritesDrawing");
    SpriteDrawBegin();
    // Spans do not nest. The first one stays open through the caught assert, and the SpriteDrawEnd
    // below closes it.
    EXPECT_XASSERT(SpriteDrawBegin(), "!gpSpriteAppData->spritesDrawing");
    SpriteDrawEnd();
}

TEST_F(SpriteTest, TheSwapTraceNamesWhatChanged)
{
    GameData game = {};
    game.mDebugFlags = GAME_DEBUG_SPRITE_SWAP_TRACE;
    // The trace flag is read through this global. It points at a local, so it is set back to null
    // before the test ends.
    gpGameData = &game;
    XAsset* pA = SizedTexture("res/a.texture", 1, 1);
    XAsset* pB = SizedTexture("res/b.texture", 1, 1);
    DebugOutputCapture output;
    SpriteDrawBegin();
    Quad(0, pA);
    Quad(1, pB);
    Quad(2, nullptr);
    Quad(3, nullptr, mpAdditiveMaterial);
    Quad(4, pA);
    SpriteDrawEnd();
    gpGameData = nullptr;
    // Four changes give four lines; the first quad has nothing before it and gives none. Quad 4
    // changes both material and texture, yet only the material line is written.
    EXPECT_EQ(output.Text(), "Texture Swap: res/a.texture res/b.texture\n"
                             "Texture Swap with null\n"
                             "Material change: Default to  sys/spriteadditive.material\n"
                             "Material change: sys/spriteadditive.material to  Default\n");
}

TEST_F(SpriteTest, TheScreenQuadTransformDrawsWhatIsPendingFirst)
{
    // The corners are in strip order and form an uneven quad, so the map is more than a move and a
    // scale.
    const Vec2 corners[4] = {{100, 50}, {900, 0}, {0, 700}, {1024, 768}};
    SpriteDrawBegin();
    Quad(0, nullptr);
    // The waiting quad was submitted under the old transform, so it has to be drawn before the new
    // one takes effect. That is why a draw exists before the span is closed.
    SpriteSetScreenQuadTransform(corners);
    EXPECT_EQ(Draws().size(), 1u);
    Mat3 map;
    Mat4 expected;
    // The expected matrix comes from the same maths helpers with a 1024 by 768 screen, so this
    // checks which map the batcher stores, not the maths itself.
    Mat4FromMat3(&expected, *Mat3ScreenToQuad(&map, 1024, 768, corners));
    EXPECT_EQ(gpRendererAppData->spriteTransform, expected);
    Quad(1, nullptr);
    // The reset draws what is pending for the same reason: quad 1 must still go out under the
    // corner map.
    SpriteResetScreenTransform();
    EXPECT_EQ(Draws().size(), 2u);
    EXPECT_EQ(gpRendererAppData->spriteTransform, MAT4_IDENTITY);
    SpriteDrawEnd();
}

} // namespace
