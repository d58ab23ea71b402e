// Materials drawn through the OpenGL back end from the engine's own content, in a scratch asset
// tree: the shaders compile through the shader import and the states come from the material files.
#include "OpenGLFixture.h"

#include "Windows/GLMaterial.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "core/XMemory.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{

// A white texel leaves the vertex colour unchanged in the product, so the tests that use it check
// the blending alone.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The drawing tests start the shell themselves, bind a state by material path, clear, draw and
// read pixels back with no present in between. Textures and vertex buffers are collected on the
// way, as they have to be released before the shell stops.
class MaterialDisplay : public OpenGLDisplay
{
protected:
    void SetUp() override
    {
        // A skip in the base only returns from the base's SetUp, so it has to be asked about here
        // before any file is touched.
        OpenGLDisplay::SetUp();
        if (IsSkipped())
            return;
        // Nothing is copied into res, so res/missing.material has no file behind it.
        std::filesystem::create_directories(mTree.Path() / "res");
        std::filesystem::create_directories(mTree.Path() / "sys");
        for (const char* name : {"sprite.hlsl", "sprite.material.xml", "spriteadditive.material.xml",
                                 "defaultstructure.hlsl", "defaultstructure.material.xml"})
            std::filesystem::copy_file(std::filesystem::path(TEST_DATA_DIR "/../../../sys") / name,
                                       mTree.Path() / "sys" / name);
        // Asset paths such as sys/sprite.material are relative, so the scratch tree becomes the
        // working folder before a test starts the shell. The old folder is kept for TearDown.
        mPreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(mTree.Path());
    }

    void TearDown() override
    {
        // Textures go first, while the context still exists; the base's TearDown stops the shell.
        // After a skip the list is empty and mGL is not touched.
        for (GraphicsHandle texture : mTextures)
            mGL->ReleaseTextureBuffer(texture);
        OpenGLDisplay::TearDown();
        if (!mPreviousFolder.empty())
            std::filesystem::current_path(mPreviousFolder);
    }

    MaterialState Bind(const char* materialPath)
    {
        MaterialState state = {};
        MaterialSimpleStateBind(&state, AssetPtrFromPath(materialPath, ASSET_TYPE_MATERIAL));
        return state;
    }

    GraphicsHandle Texture(uint32_t argb)
    {
        mTextures.push_back(MakeTexture(1, 1, {argb}));
        return mTextures.back();
    }

    void Clear(ColorRgbaI color)
    {
        // BeginScene clears to this colour, so it is set first. A failed assertion here returns
        // from the helper only; the test goes on.
        gpRendererAppData->clearColor = color;
        ASSERT_TRUE(mGL->BeginScene());
    }

    // Until textures come from assets, the test binds the texture to the state's sampler itself.
    void DrawSprite(const MaterialState& state, GraphicsHandle texture, Rgba normal, Rgba additive)
    {
        // Two triangles cover the window's top left 64 × 64 pixels. Both use the same two corners
        // for the diagonal, so a pixel on it, such as the (32, 32) the tests read, is filled by
        // just one of them; filled twice, it would be blended twice.
        DefVertexSprite vertices[6] = {
            SpriteVertex(0, 0, 0, 0, normal),    SpriteVertex(64, 0, 1, 0, normal), SpriteVertex(64, 64, 1, 1, normal),
            SpriteVertex(0, 0, 0, 0, normal),    SpriteVertex(64, 64, 1, 1, normal), SpriteVertex(0, 64, 0, 1, normal),
        };
        // SpriteVertex leaves color1 zero, so the additive colour is filled in afterwards. A
        // throwaway vertex packs it in the same byte order as color0.
        uint32_t added = SpriteVertex(0, 0, 0, 0, additive).color0.argb;
        for (DefVertexSprite& vertex : vertices)
            vertex.color1.argb = added;
        MaterialSetupParams context = {};
        context.pMaterialState = &state;
        mGL->Get2DProjection(&context.worldViewProj);
        ASSERT_TRUE(mGL->GraphicsMaterialSetup(&context));
        // The sampler is found by its tag, not its place, so the order of the shader's constants
        // does not matter; a state without a diffuse texture binds none.
        for (int i = 0; i < state.pixelShader.constantCount; i++)
        {
            const MaterialRenderState& item = state.pixelShader.constants[i];
            if (item.tag == MATERIAL_ATTRIB_TEX_DIFFUSE)
                GLSetTextureUniform(texture, item.registerCount, item.registerIndex, &state);
        }
        Draw(vertices, sizeof(vertices), VERTEX_FORMAT_SPRITE);
    }

    // A square of half-width 0.25 about (0, 0, z) before the matrix, in one colour.
    void DrawStructureQuad(const MaterialState& state, const Mat4& worldViewProj, float z, Rgba color,
                           ColorRgba materialColor = {1, 1, 1, 1})
    {
        // With the identity matrix the corners are clip coordinates: in a 1024 × 768 window, ±0.25
        // spans x from 384 to 640 and y from 288 to 480.
        DefVertexPosNormColTex vertices[6];
        const float corners[6][2] = {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f},
                                     {-0.25f, -0.25f}, {0.25f, 0.25f},  {-0.25f, 0.25f}};
        for (int i = 0; i < 6; i++)
        {
            vertices[i] = {};
            vertices[i].position = DefVertPos{corners[i][0], corners[i][1], z};
            vertices[i].normal = DefVertNorm{0, 0, -1};
            vertices[i].diffuse.argb = SpriteVertex(0, 0, 0, 0, color).color0.argb;
        }
        MaterialSetupParams context = {};
        context.pMaterialState = &state;
        context.worldViewProj = worldViewProj;
        context.materialColor = materialColor;
        ASSERT_TRUE(mGL->GraphicsMaterialSetup(&context));
        Draw(vertices, sizeof(vertices), VERTEX_FORMAT_POS_NORM_COL_TEX);
    }

    // Takes exactly two triangles: the counts 2 and 6 are fixed here, whatever the size of the
    // data. The buffer is listed in mBuffers for the base's TearDown to release.
    void Draw(const void* pVertices, int bytes, int vertexFormat)
    {
        GraphicsHandle buffer = mGL->CreateVertexBuffer(pVertices, bytes, vertexFormat, false);
        mBuffers.push_back(buffer);
        mGL->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, buffer, 0, vertexFormat, 2, 6);
    }

    ScratchFolder mTree{"material-draw"};
    std::filesystem::path mPreviousFolder;
    std::vector<GraphicsHandle> mTextures;
};

Mat4 Translation(float x, float y, float z)
{
    Mat4 m;
    return *Mat4FromTranslation(&m, Vec3{x, y, z});
}

TEST_F(MaterialDisplay, SpriteShaderCompilesWithItsTextureAndProjectionConstants)
{
    ASSERT_TRUE(StartShell());
    XAsset* pShader = AssetPtrFromPath("sys/sprite.shader", ASSET_TYPE_SHADER);
    EXPECT_NE(ShaderGetShaderBuffer(pShader, GRAPHICS_STAGE_VERTEX), 0u);
    const DefShaderConstantTable& table = ((Shader*)AssetGetPtr(pShader))->shaders[GRAPHICS_STAGE_PIXEL].constantTable;
    std::vector<int> tags;
    for (int i = 0; i < table.constantCount; i++)
        tags.push_back(table.pConstants[i].materialTag);
    // The tags are sorted so that the table's order does not matter; the expected list has to
    // ascend by value too. Comparing whole vectors also catches an extra or a repeated constant.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int>{MATERIAL_ATTRIB_TEX_DIFFUSE, MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ}));
}

// rgb = texture × normal + additive; alpha = texture × normal alone, so opaque here.
TEST_F(MaterialDisplay, SpriteMaterialCombinesTextureNormalAndAdditiveColours)
{
    ASSERT_TRUE(StartShell());
    MaterialState state = Bind("sys/sprite.material");
    Clear(ColorRgbaI{0, 0, 0, 255});
    // The texel is (200, 100, 50). Red: 200 × 128 / 255 + 10 ≈ 110; green: 100 × 1 + 20 = 120;
    // blue: 50 × 64 / 255 + 30 ≈ 43.
    DrawSprite(state, Texture(0xFFC86432), Rgba{128, 255, 64, 255}, Rgba{10, 20, 30, 0});
    EXPECT_RGBA_NEAR(ReadPixel(32, 32), 110, 120, 43);
}

// The additive colour's alpha must not make the sprite opaque.
TEST_F(MaterialDisplay, HalfTransparentWhiteOverBlackIsHalfGrey)
{
    ASSERT_TRUE(StartShell());
    MaterialState state = Bind("sys/sprite.material");
    Clear(ColorRgbaI{0, 0, 0, 255});
    // Source alpha is 128 / 255, so white over black gives about 128, or 127 by rounding. Were the
    // additive alpha of 255 counted in, the result would be 255.
    DrawSprite(state, Texture(kWhite), Rgba{255, 255, 255, 128}, Rgba{0, 0, 0, 255});
    Rgba pixel = ReadPixel(32, 32);
    EXPECT_TRUE(pixel.r == 127 || pixel.r == 128) << pixel.r;
    EXPECT_EQ(pixel.g, pixel.r);
}

TEST_F(MaterialDisplay, AdditiveMaterialAddsTheColourWeightedByItsAlpha)
{
    ASSERT_TRUE(StartShell());
    MaterialState state = Bind("sys/spriteadditive.material");
    Clear(ColorRgbaI{50, 50, 50, 255});
    DrawSprite(state, Texture(kWhite), Rgba{100, 0, 0, 255}, Rgba{0, 0, 0, 0});
    EXPECT_RGBA_NEAR(ReadPixel(32, 32), 150, 50, 50);
    // Cleared again so that the second sprite does not add to the first. Full alpha gave 50 + 100
    // = 150; alpha 128 gives 50 + 100 × 128 / 255 ≈ 100.
    Clear(ColorRgbaI{50, 50, 50, 255});
    DrawSprite(state, Texture(kWhite), Rgba{100, 0, 0, 128}, Rgba{0, 0, 0, 0});
    EXPECT_RGBA_NEAR(ReadPixel(32, 32), 100, 50, 50);
}

TEST_F(MaterialDisplay, AMissingMaterialDrawsAsTheFailureMaterial)
{
    ASSERT_TRUE(StartShell());
    MaterialState state = Bind("res/missing.material");
    EXPECT_EQ(state.renderLayer, 2);
    EXPECT_EQ(state.vertexShader.shader, AssetPtrFromPath("sys/sprite.shader", ASSET_TYPE_SHADER));
    Clear(ColorRgbaI{0, 0, 0, 255});
    DrawSprite(state, Texture(kWhite), Rgba{255, 255, 255, 128}, Rgba{0, 0, 0, 0});
    Rgba pixel = ReadPixel(32, 32);
    EXPECT_TRUE(pixel.r == 127 || pixel.r == 128) << pixel.r;
}

TEST_F(MaterialDisplay, DefaultStructureMaterialKeepsTheNearerQuadInEitherOrder)
{
    // Set before the shell starts, as a depth buffer is asked for when the window's context is
    // created.
    mApp.mDepthBuffer = true;
    ASSERT_TRUE(StartShell());
    MaterialState state = Bind("sys/defaultstructure.material");
    EXPECT_EQ(state.renderLayer, 0);
    for (bool nearFirst : {true, false})
    {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        Clear(ColorRgbaI{0, 0, 0, 255});
        Rgba red = {255, 0, 0, 255};
        Rgba green = {0, 255, 0, 255};
        // Red is the nearer quad, at -0.5, in both passes. Near first, the depth test has to
        // reject green; far first, red has to draw over green. Without depth testing the later
        // quad would win and the first pass would fail.
        DrawStructureQuad(state, MAT4_IDENTITY, nearFirst ? -0.5f : 0.5f, nearFirst ? red : green);
        DrawStructureQuad(state, MAT4_IDENTITY, nearFirst ? 0.5f : -0.5f, nearFirst ? green : red);
        EXPECT_RGBA_NEAR(ReadPixel(512, 384), 255, 0, 0);
    }
}

// The translation lies in the matrix's last column: the quad about the centre moves a quarter of
// the window to the right, and the material colour multiplies the vertex colour.
TEST_F(MaterialDisplay, DefaultStructureMaterialDrawsAQuadWhereItsMatrixPutsIt)
{
    mApp.mDepthBuffer = true;
    ASSERT_TRUE(StartShell());
    MaterialState state = Bind("sys/defaultstructure.material");
    Clear(ColorRgbaI{0, 0, 0, 255});
    DrawStructureQuad(state, Translation(0.5f, 0.0f, 0.0f), 0.0f, Rgba{255, 255, 255, 255}, {1.0f, 0.5f, 0.0f, 1.0f});
    // The shift of 0.5 is 256 pixels, so the quad covers x from 640 to 896 and y from 288 to 480.
    // (645, 293) lies just inside its top left corner, (900, 384) just past its right edge. Green
    // is 255 × 0.5 ≈ 128.
    EXPECT_RGBA_NEAR(ReadPixel(768, 384), 255, 128, 0);
    EXPECT_RGBA_NEAR(ReadPixel(645, 293), 255, 128, 0);
    EXPECT_RGBA_NEAR(ReadPixel(512, 384), 0, 0, 0);
    EXPECT_RGBA_NEAR(ReadPixel(900, 384), 0, 0, 0);
}

// One GL program serves both stages: a material naming two shaders, or a shader with text for one
// stage only, draws nothing and says why instead of ending the program.
TEST_F(MaterialDisplay, AMaterialOfTwoShadersOrAShaderOfOneStageIsNotDrawn)
{
    ASSERT_TRUE(StartShell());
    MaterialState state = Bind("sys/sprite.material");
    state.pixelShader.shader = AssetPtrFromPath("sys/defaultstructure.shader", ASSET_TYPE_SHADER);
    MaterialSetupParams context = {};
    context.pMaterialState = &state;
    DebugOutputCapture twoShaders;
    EXPECT_FALSE(mGL->GraphicsMaterialSetup(&context));
    EXPECT_NE(twoShaders.Text().find("vertex shader sys/sprite.shader and pixel shader sys/defaultstructure.shader "
                                     "differ"),
              std::string::npos)
        << twoShaders.Text();

    DefHeader* pHeader = DefHeaderNew(gpShaderDefMap);
    DefShaderImportData* pImport = (DefShaderImportData*)DefinitionNew(gpDefShaderImportDataDefMap);
    static const char kText[] = "void main() {}\n";
    pImport->pCompiledShaderOpenGL = (uint8_t*)XMalloc((int)sizeof(kText));
    memcpy(pImport->pCompiledShaderOpenGL, kText, sizeof(kText));
    pImport->compiledShaderOpenGLSize = (int32_t)sizeof(kText);
    ((Shader*)pHeader->pDefinition)->shaders[GRAPHICS_STAGE_VERTEX].pShaderImportData = pImport;
    XAsset* pHalf = AssetCatalogNewAsset("res/half.shader", ASSET_TYPE_SHADER, pHeader);
    DebugOutputCapture oneStage;
    // The vertex stage has text, yet its handle is 0 too, because the program needs both stages.
    EXPECT_EQ(ShaderGetShaderBuffer(pHalf, GRAPHICS_STAGE_VERTEX), 0u);
    EXPECT_NE(oneStage.Text().find("Shader res/half.shader has no OpenGL text for its pixel stage"), std::string::npos)
        << oneStage.Text();
}

} // namespace
