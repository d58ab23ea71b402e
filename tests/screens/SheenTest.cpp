/*
 * Checks the sheen, a sprite drawn with a second texture sliding across it, from the draw calls
 * that reach a recording graphics back end. Shaders, materials and textures are made in memory and
 * registered under paths in the asset catalog, so no content files are needed. A test draws
 * through DrawFrame, then Vertices and TextureOf turn a recorded draw back into positions,
 * coordinates, colours and bound textures. The back end and the assets must exist before
 * SheenInitForApp, and the sheen is disposed of while both are still there.
 */
#include "code/screens/Sheen.h"

#include "ScreenFixture.h"

#include "code/GameAssets.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefParseRead.h"
#include "data/DefXML.h"
#include "data/Definition.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"
#include "data/TextureSchema.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/VertexFormat.h"
#include "support/AssertCapture.h"
#include "support/ImageFiles.h"
#include "support/TestGraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The sheen's pixel stage samples the sprite and the mask; the vertex stage takes the projection.
const DefShaderConstant kPixelConstants[] = {{0, 1, MATERIAL_ATTRIB_TEX_DIFFUSE}, {1, 1, MATERIAL_ATTRIB_TEX_DIFFUSE2}};
const DefShaderConstant kVertexConstants[] = {{0, 4, MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ}};

// The colour channels of each part differ from one another, so red and blue swapped on the way to
// the vertex would show.
constexpr SpriteColor TINT = {{200, 150, 100, 250}, {10, 20, 30, 0}};

// Registers a shader with no compiled code. Each stage still gets its own import data, so the
// stage entries do not hold null pointers.
XAsset* MemoryShader(const char* path)
{
    DefHeader* pHeader = DefHeaderNew(gpShaderDefMap);
    Shader* pShader = (Shader*)pHeader->pDefinition;
    for (DefShaderType& stage : pShader->shaders)
        stage.pShaderImportData = (DefShaderImportData*)DefinitionNew(gpDefShaderImportDataDefMap);
    return AssetCatalogNewAsset(path, ASSET_TYPE_SHADER, pHeader);
}

// Builds a material with one pass and one variation by way of the definition parser, as if the XML
// had been read from a file. Both of its shader references name res/test.shader, which SetUp
// registers first.
void MemoryMaterial(const char* path)
{
    std::string text = "<Material><pPassArray><pVariationArray><RenderLayer>Sprite</RenderLayer>"
                       "<VertexShader>res/test.shader</VertexShader><PixelShader>res/test.shader</PixelShader>"
                       "<AlphaBlendEnable>1</AlphaBlendEnable></pVariationArray></pPassArray></Material>";
    DefParseTree* pTree = DefXMLReadParseTreeFromMemory(gpMaterialDefMap, text.c_str());
    // This header is put together by hand because it has to carry the parse tree along with the
    // definition made from it.
    DefHeader* pHeader = (DefHeader*)XMallocZero((int)sizeof(DefHeader));
    pHeader->pDefMap = gpMaterialDefMap;
    pHeader->pParseTree = pTree;
    pHeader->pDefinition = DefinitionNewFromParseTree(pTree, gpMaterialDefMap);
    AssetCatalogNewAsset(path, ASSET_TYPE_MATERIAL, pHeader);
}

// A texture of that size with no pixels; on an atlas page when one is given.
XAsset* SizedTexture(const char* path, int width, int height, XAsset* pPage = nullptr, Vec2I offset = {})
{
    DefHeader* pHeader = DefHeaderNew(gpTextureDefMap);
    DefTextureImportData* pData = (DefTextureImportData*)DefinitionNew(gpDefTextureImportDataDefMap);
    pData->width = width;
    pData->height = height;
    // Without a page this stays null and the texture stands alone, whatever the key and offset
    // say.
    pData->atlasTexture = pPage;
    pData->atlasKey = 7;
    pData->atlasOffset = offset;
    ((Texture*)pHeader->pDefinition)->pTextureImportData = pData;
    return AssetCatalogNewAsset(path, ASSET_TYPE_TEXTURE, pHeader);
}

// A vertex in plain form, with colours already brought to r, g, b, a, so that tests compare it
// without knowing the back end's byte order.
struct SheenVertex
{
    Vec2 mPos;
    Vec2 mUV;
    Vec2 mMaskUV;
    ColorRgbaI mNormal;
    ColorRgbaI mAdditive;
};

class SheenTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mpGraphics = new TestGraphics();
        gGraphicsInterface = mpGraphics;
        // These tables stand in for what compiled shaders would declare. The two pixel entries
        // carry the same attributes that TextureOf is later asked for.
        mpGraphics->mConstantTables[GRAPHICS_STAGE_PIXEL].assign(std::begin(kPixelConstants), std::end(kPixelConstants));
        mpGraphics->mConstantTables[GRAPHICS_STAGE_VERTEX].assign(std::begin(kVertexConstants),
                                                                  std::end(kVertexConstants));
        MemoryShader("res/test.shader");
        MemoryMaterial("sys/sprite.material");
        MemoryMaterial("res/effects/sheen.material");
        mpSprite = SizedTexture("res/test/sprite.texture", 32, 16);
        mpMask = SizedTexture("res/effects/sheen.texture", 64, 64);
        // Comes last in the setup, once the sheen's material and the back end are in place.
        SheenInitForApp();
    }

    void TearDown() override
    {
        SheenDisposeForApp();
        // The catalog's dispose releases the shaders through the back end, so it goes last.
        ScreenFixture::TearDown();
        delete mpGraphics;
        gGraphicsInterface = nullptr;
    }

    // A sheen centred on (300, 200) with its sweep at the given step. With the 32 × 16 sprite it
    // covers x 284..316 and y 192..208. The step is set explicitly, so the game clock has no
    // influence on the result.
    SheenSprite Sheen(int step)
    {
        SheenSprite sheen;
        SheenSpriteInit(sheen);
        sheen.mSprite = mpSprite;
        sheen.mMask = mpMask;
        Mat3FromTranslation(&sheen.mTransform, 300.0f, 200.0f);
        sheen.mColor = TINT;
        sheen.mStep = step;
        return sheen;
    }

    void DrawFrame(const std::function<void()>& draw)
    {
        // Draws and setups are cleared together because a draw refers to its setup by index. After
        // the frame, mDraws[0] is the first draw of this frame.
        mpGraphics->mDraws.clear();
        mpGraphics->mSetups.clear();
        SpriteDrawBegin();
        draw();
        SpriteDrawEnd();
    }

    std::vector<SheenVertex> Vertices(const TestGraphics::DrawRecord& draw) const
    {
        std::vector<SheenVertex> vertices;
        // Reads the recorded bytes as multitexture vertices, so it fits the sheen's own draws and
        // not those of the sprite batch, which use another format.
        const DefVertexMutlitextureSprite* pVertex = (const DefVertexMutlitextureSprite*)draw.mVertexBytes.data();
        for (int i = 0; i < draw.mVertexCount; i++, pVertex++)
        {
            // Bytes r, g, b, a are the memory order of ColorRgbaI itself.
            auto color = [this](uint32_t word) {
                ColorRgbaI bytes;
                memcpy(&bytes, &word, sizeof(bytes));
                // A back end that takes RGBA words leaves the bytes as they lie in memory;
                // otherwise the word is ARGB and has to be taken apart.
                return mpGraphics->mRgbaVertexColors ? bytes : ColorRgbaIFromArgb8888(word);
            };
            vertices.push_back(SheenVertex{{pVertex->position.x, pVertex->position.y},
                                           {pVertex->tex0.u, pVertex->tex0.v},
                                           {pVertex->tex1.u, pVertex->tex1.v},
                                           color(pVertex->color0.argb),
                                           color(pVertex->color1.argb)});
        }
        return vertices;
    }

    XAsset* TextureOf(const TestGraphics::DrawRecord& draw, int tag) const
    {
        // A setup index out of range throws here instead of reading past the list.
        const MaterialShaderBinding& pixel = mpGraphics->mSetups.at((size_t)draw.mSetupIndex).pixelShader;
        for (int i = 0; i < pixel.constantCount; i++)
        {
            if (pixel.constants[i].tag == tag)
                return pixel.constants[i].value.pAsset;
        }
        // Null means that the pixel stage has no constant with that tag, so a comparison with an
        // expected texture fails.
        return nullptr;
    }

    TestGraphics* mpGraphics = nullptr;
    XAsset* mpSprite = nullptr;
    XAsset* mpMask = nullptr;
};

// Within a sweep the mask slides from one width right of the sprite to nearly one width left;
// from the sweep's length on, the sprite draws plainly through the sprite batch.
TEST_F(SheenTest, TheMaskSlidesAcrossDuringASweepAndThePlainSpriteDrawsBetween)
{
    // The mask's left edge follows from the step within a period of 200: 1 - 2 × step / 50 while
    // that step is below 50. Step 49 gives 1 - 1.96 = -0.96. Step 412 is 12 into its period,
    // giving 1 - 0.48 = 0.52. Step -190 wraps up to 10, giving 1 - 0.4 = 0.6, so negative steps
    // must not keep their sign. Steps 50 and 199 are the first and last without a sweep.
    struct Case
    {
        int mStep;
        bool mSweep;
        float mMaskLeft;
    } cases[] = {
        {0, true, 1.0f},    {25, true, 0.0f},    {49, true, -0.96f}, {50, false, 0.0f},
        {199, false, 0.0f}, {200, true, 1.0f},   {412, true, 0.52f}, {-190, true, 0.6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("step " + std::to_string(c.mStep));
        DrawFrame([&] { SheenSpriteDraw(Sheen(c.mStep)); });
        ASSERT_EQ(mpGraphics->mDraws.size(), 1u);
        const TestGraphics::DrawRecord& draw = mpGraphics->mDraws[0];
        if (!c.mSweep)
        {
            EXPECT_EQ(draw.mVertexFormat, VERTEX_FORMAT_SPRITE);
            EXPECT_EQ(TextureOf(draw, MATERIAL_ATTRIB_TEX_DIFFUSE), mpSprite);
            continue;
        }
        EXPECT_EQ(draw.mVertexFormat, VERTEX_FORMAT_MULTITEXTURE_SPRITE);
        EXPECT_EQ(draw.mPrimitiveType, GRAPHICS_PRIMITIVE_TRIANGLE_LIST);
        EXPECT_EQ(draw.mPrimitiveCount, 2);
        EXPECT_EQ(draw.mVertexCount, 4);
        // Four vertices of 32 bytes each.
        EXPECT_EQ(draw.mVertexBytes.size(), 128u);
        EXPECT_EQ(TextureOf(draw, MATERIAL_ATTRIB_TEX_DIFFUSE), mpSprite);
        EXPECT_EQ(TextureOf(draw, MATERIAL_ATTRIB_TEX_DIFFUSE2), mpMask);
        std::vector<SheenVertex> vertices = Vertices(draw);
        // Half of 32 × 16 on either side of (300, 200), in the order top left, top right, bottom
        // left, bottom right. The index test below relies on the same order.
        const Vec2 corners[4] = {{284.0f, 192.0f}, {316.0f, 192.0f}, {284.0f, 208.0f}, {316.0f, 208.0f}};
        const Vec2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        for (int i = 0; i < 4; i++)
        {
            SCOPED_TRACE("vertex " + std::to_string(i));
            EXPECT_EQ(vertices[i].mPos, corners[i]);
            EXPECT_EQ(vertices[i].mUV, uvs[i]);
            // The mask is as wide as the sprite, so each corner's mask coordinate is the left edge
            // plus the sprite's own 0 or 1. The tolerance allows for rounding in values such as
            // 0.52; the vertical coordinate does not move and is compared exactly.
            EXPECT_NEAR(vertices[i].mMaskUV.x, c.mMaskLeft + uvs[i].x, 1e-5f);
            EXPECT_EQ(vertices[i].mMaskUV.y, uvs[i].y);
            EXPECT_EQ(vertices[i].mNormal, TINT.mColorNormal);
            EXPECT_EQ(vertices[i].mAdditive, TINT.mColorAdditive);
        }
    }
}

TEST_F(SheenTest, TheQuadIsIndexedAsTwoTrianglesAndColouredInTheBackEndsOrder)
{
    // Makes Vertices take the colour bytes as they lie, so the sheen must have written them in
    // RGBA order for the tint to come back right.
    mpGraphics->mRgbaVertexColors = true;
    DrawFrame([&] { SheenSpriteDraw(Sheen(10)); });
    ASSERT_EQ(mpGraphics->mDraws.size(), 1u);
    const TestGraphics::DrawRecord& draw = mpGraphics->mDraws[0];
    const std::vector<uint8_t>& indexBytes = mpGraphics->mBuffers.at(draw.mIndexBuffer);
    // Six indices of two bytes each.
    ASSERT_EQ(indexBytes.size(), 12u);
    const uint16_t* pIndices = (const uint16_t*)indexBytes.data();
    // The triangles share the diagonal between corners 1 and 2: top left, top right, bottom left,
    // then bottom left, top right, bottom right.
    EXPECT_EQ(std::vector<uint16_t>(pIndices, pIndices + 6), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    for (const SheenVertex& vertex : Vertices(draw))
    {
        EXPECT_EQ(vertex.mNormal, TINT.mColorNormal);
        EXPECT_EQ(vertex.mAdditive, TINT.mColorAdditive);
    }
    // The buffers are made once and filled again for each sheen.
    DrawFrame([&] { SheenSpriteDraw(Sheen(11)); });
    ASSERT_EQ(mpGraphics->mDraws.size(), 1u);
    EXPECT_EQ(mpGraphics->mDraws[0].mVertexBuffer, draw.mVertexBuffer);
    EXPECT_EQ(mpGraphics->mDraws[0].mIndexBuffer, draw.mIndexBuffer);
    GraphicsHandle vertexBuffer = draw.mVertexBuffer;
    GraphicsHandle indexBuffer = draw.mIndexBuffer;
    SheenDisposeForApp();
    EXPECT_FALSE(mpGraphics->IsVertexBufferValid(vertexBuffer));
    EXPECT_FALSE(mpGraphics->IsIndexBufferValid(indexBuffer));
    // TearDown disposes of the sheen once more, so it is set up again to keep each dispose paired
    // with an init.
    SheenInitForApp();
}

// Sprites before the sheen are drawn before it; the ones after it, after.
TEST_F(SheenTest, TheSpriteBatchIsFlushedFirst)
{
    XAsset* pOther = SizedTexture("res/test/other.texture", 8, 8);
    DrawFrame([&] {
        SpriteDraw(pOther, 10.0f, 10.0f);
        SpriteDraw(pOther, 20.0f, 10.0f);
        SheenSpriteDraw(Sheen(0));
        SpriteDraw(pOther, 30.0f, 10.0f);
    });
    // The two sprites before the sheen share one draw of 2 × 2 = 4 triangles. The sheen must send
    // that batch out before its own quad, or it would land beneath sprites that were drawn
    // earlier. The sprite after it starts a new batch of 2 triangles.
    ASSERT_EQ(mpGraphics->mDraws.size(), 3u);
    EXPECT_EQ(mpGraphics->mDraws[0].mVertexFormat, VERTEX_FORMAT_SPRITE);
    EXPECT_EQ(mpGraphics->mDraws[0].mPrimitiveCount, 4);
    EXPECT_EQ(mpGraphics->mDraws[1].mVertexFormat, VERTEX_FORMAT_MULTITEXTURE_SPRITE);
    EXPECT_EQ(mpGraphics->mDraws[2].mVertexFormat, VERTEX_FORMAT_SPRITE);
    EXPECT_EQ(mpGraphics->mDraws[2].mPrimitiveCount, 2);
}

// A sprite on an atlas page draws from the page, through its own part of it.
TEST_F(SheenTest, AnAtlasSpriteDrawsItsPartOfThePage)
{
    XAsset* pPage = SizedTexture("res/test/page.texture", 256, 128);
    XAsset* pOnPage = SizedTexture("res/test/onpage.texture", 32, 16, pPage, Vec2I{64, 32});
    DrawFrame([&] {
        // Step 25 is the middle of the sweep, where the mask lies exactly over the sprite and its
        // coordinates run from 0 to 1.
        SheenSprite sheen = Sheen(25);
        sheen.mSprite = pOnPage;
        SheenSpriteDraw(sheen);
    });
    ASSERT_EQ(mpGraphics->mDraws.size(), 1u);
    const TestGraphics::DrawRecord& draw = mpGraphics->mDraws[0];
    EXPECT_EQ(TextureOf(draw, MATERIAL_ATTRIB_TEX_DIFFUSE), pPage);
    std::vector<SheenVertex> vertices = Vertices(draw);
    // The sprite starts at (64, 32) on a 256 × 128 page: 64 / 256 = 0.25 and 32 / 128 = 0.25. Its
    // far corner is (96, 48), which gives 96 / 256 = 0.375 and 48 / 128 = 0.375.
    EXPECT_EQ(vertices[0].mUV, (Vec2{0.25f, 0.25f}));
    EXPECT_EQ(vertices[3].mUV, (Vec2{0.375f, 0.375f}));
    // The mask is never on a page: its coordinates are the sweep's.
    EXPECT_EQ(vertices[0].mMaskUV, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(vertices[3].mMaskUV, (Vec2{1.0f, 1.0f}));

    SheenSprite sheen = Sheen(25);
    // A mask on a page is refused. Its coordinates leave 0..1 during the sweep, running from 1 to
    // 2 at step 0, and on a page that would reach into the textures beside it.
    sheen.mMask = pOnPage;
    SpriteDrawBegin();
    EXPECT_XASSERT(SheenSpriteDraw(sheen), "sSheenIsOnAtlas");
    SpriteDrawEnd();
}

TEST_F(SheenTest, ASheenStartsFromTheDefaultsAtTheCurrentStep)
{
    // A step is 10 ms and the division drops the rest, so 12345 ms is step 1234.
    mGameData.mGameTimeMs = 12345;
    SheenSprite sheen;
    SheenSpriteInit(sheen);
    EXPECT_EQ(sheen.mSprite, nullptr);
    EXPECT_EQ(sheen.mMask, nullptr);
    EXPECT_EQ(sheen.mStep, 1234);
    EXPECT_EQ(sheen.mPeriod, 200);
    EXPECT_EQ(sheen.mSweepLength, 50);
    EXPECT_EQ(sheen.mColor.mColorNormal, gSpriteColorDefault.mColorNormal);
    EXPECT_EQ(sheen.mColor.mColorAdditive, gSpriteColorDefault.mColorAdditive);
    // A point that comes back unchanged shows that the transform starts as the identity.
    EXPECT_EQ(Mat3TransformPoint2D(sheen.mTransform, Vec2{3.0f, 4.0f}), (Vec2{3.0f, 4.0f}));

    struct Case
    {
        // The centre is where the sprite's middle must land in the rectangle 100..200. Alignment 5
        // centres it at 150. Alignment 1 puts it at the top left, 100 + 16 = 116 and 100 + 8 =
        // 108, and alignment 9 at the bottom right, 200 - 16 = 184 and 200 - 8 = 192. For 31 × 15
        // the halves are cut to 15 and 7, which gives 115 and 107 and keeps the centre on whole
        // pixels.
        int mWidth, mHeight, mAlignment;
        Vec2 mCentre;
    } cases[] = {
        {32, 16, 5, {150.0f, 150.0f}},
        {32, 16, 1, {116.0f, 108.0f}},
        {31, 15, 1, {115.0f, 107.0f}},
        {32, 16, 9, {184.0f, 192.0f}},
    };
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mWidth) + " × " + std::to_string(c.mHeight) + " aligned " +
                     std::to_string(c.mAlignment));
        // The counter gives each texture a path of its own in the catalog, as two of the cases
        // have the same size and alignment alone would not show in the name.
        std::string path = "res/test/sized" + std::to_string(made++) + ".texture";
        XAsset* pTexture = SizedTexture(path.c_str(), c.mWidth, c.mHeight);
        SheenSpriteSetRect(sheen, pTexture, RectF{100.0f, 100.0f, 200.0f, 200.0f}, c.mAlignment);
        EXPECT_EQ(Mat3TransformPoint2D(sheen.mTransform, Vec2{0.0f, 0.0f}), c.mCentre);
        // An offset from the middle arrives unchanged, so the transform moves the sprite without
        // scaling or turning it.
        EXPECT_EQ(Mat3TransformPoint2D(sheen.mTransform, Vec2{1.0f, 2.0f}), (c.mCentre + Vec2{1.0f, 2.0f}));
    }
}

} // namespace
