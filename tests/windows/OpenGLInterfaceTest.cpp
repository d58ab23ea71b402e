/*
 * Runs the OpenGL back end in a real window and checks what it does by reading pixels back, by
 * asking GL for its state or by counting the calls that reach GL. The first group of tests starts
 * the shell itself and follows one path: build the sprite program, translate a material state,
 * make a texture, draw a quad, compare pixels. The second group starts from a forgotten state
 * cache with a counting table in place of the GL functions, so a test can tell a sent call from a
 * swallowed one. The tests share the fixture's mState, which must be filled before a quad is
 * drawn, and the renderer's global data, whose clear colour must be set before the scene begins.
 */
#include "OpenGLFixture.h"

#include "Windows/GLDupCheck.h"
#include "Windows/GLMaterial.h"
#include "Windows/GLShader.h"
#include "Windows/WindowsApp.h"
#include "data/MaterialSchema.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "core/XMemory.h"
#include "support/AssertCapture.h"
#include "support/CountingGL.h"

#include "WinWindowRecord.h"

#include <SDL.h>

namespace
{

// Pixels are ARGB8888 words with alpha in the top byte, so 0xFFFF0000 is opaque red, not blue.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

TEST_F(OpenGLDisplay, BeginSceneClearsTheWindowToTheRendererClearColour)
{
    ASSERT_TRUE(StartShell());
    gpRendererAppData->clearColor = ColorRgbaI{12, 200, 99, 255};
    ASSERT_TRUE(mGL->BeginScene());
    // The two pixels are opposite corners of the 1024 × 768 window, so a clear cut short by a
    // viewport of the wrong size shows up here.
    EXPECT_RGBA_NEAR(ReadPixel(0, 0), 12, 200, 99);
    EXPECT_RGBA_NEAR(ReadPixel(1023, 767), 12, 200, 99);
}

TEST_F(OpenGLDisplay, TitleNamesTheBackEnd)
{
    ASSERT_TRUE(StartShell());
    EXPECT_STREQ(SDL_GetWindowTitle(gMainWindow->mSdlWindow), "Gorb Wubbet (opengl)");
}

// A 2 × 2 texture drawn 200 pixels wide with point sampling: each texel fills one quarter.
TEST_F(OpenGLDisplay, SpriteShaderDrawsATexturedQuadPixelExact)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle program = MakeSpriteProgram();
    ASSERT_NE(program, 0u);
    mState = MakeMaterialState({{MATERIAL_ATTRIB_TEX0_MIN_FILTER, 1}, {MATERIAL_ATTRIB_TEX0_MAG_FILTER, 1}});
    GraphicsHandle texture = MakeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
    gpRendererAppData->clearColor = ColorRgbaI{0, 0, 0, 255};
    mGL->BeginScene();
    DrawQuad(program, texture, 100, 100, 300, 300, Rgba{255, 255, 255, 255});
    // The quad is 200 pixels wide for two texels, so each texel covers 100 pixels and 150 and 250
    // are texel centres. Texture rows run from the top, which puts the third word, blue, at the
    // lower left.
    EXPECT_RGBA_NEAR(ReadPixel(150, 150), 255, 0, 0);
    EXPECT_RGBA_NEAR(ReadPixel(250, 150), 0, 255, 0);
    EXPECT_RGBA_NEAR(ReadPixel(150, 250), 0, 0, 255);
    EXPECT_RGBA_NEAR(ReadPixel(250, 250), 255, 255, 255);
    EXPECT_RGBA_NEAR(ReadPixel(99, 150), 0, 0, 0);     // edges are exact
    EXPECT_RGBA_NEAR(ReadPixel(100, 100), 255, 0, 0);
    EXPECT_RGBA_NEAR(ReadPixel(299, 299), 255, 255, 255);
    // A pixel belongs to the quad when its centre does: 299.5 lies inside the edge at 300 and
    // 300.5 outside, so columns 100 to 299 are filled.
    EXPECT_RGBA_NEAR(ReadPixel(300, 299), 0, 0, 0);
    mGL->ReleaseTextureBuffer(texture);
    mGL->ReleaseShaderBuffer(GRAPHICS_STAGE_VERTEX, program);
}

// The statistics' draw calls come from the back end, one a primitive draw.
TEST_F(OpenGLDisplay, EachDrawCountsOneDrawCall)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle program = MakeSpriteProgram();
    mState = MakeMaterialState();
    GraphicsHandle texture = MakeTexture(1, 1, {kWhite});
    // The counter is set to zero after the set-up, so the total holds the two quads below and
    // nothing from the start of the shell.
    gpRendererAppData->drawCalls = 0;
    DrawQuad(program, texture, 0, 0, 10, 10);
    DrawQuad(program, texture, 10, 0, 20, 10);
    EXPECT_EQ(gpRendererAppData->drawCalls, 2);
    mGL->ReleaseTextureBuffer(texture);
}

TEST_F(OpenGLDisplay, VertexColourMultipliesTheTexture)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle program = MakeSpriteProgram();
    mState = MakeMaterialState();
    GraphicsHandle texture = MakeTexture(1, 1, {kWhite});
    mGL->BeginScene();
    // A white texel is 1.0 in each channel, so the product is the vertex colour itself. Three
    // different values also reveal swapped channels, which a grey would hide.
    DrawQuad(program, texture, 0, 0, 64, 64, Rgba{51, 102, 204, 255});
    EXPECT_RGBA_NEAR(ReadPixel(32, 32), 51, 102, 204);
    mGL->ReleaseTextureBuffer(texture);
}

// Drawn into a 256 × 256 target (red quad on its top half), then the target drawn onto the
// window: the top half must be red again, so the image was stored upright.
TEST_F(OpenGLDisplay, RenderTargetIsDrawnAtItsSizeAndSampledUpright)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle program = MakeSpriteProgram();
    mState = MakeMaterialState({{MATERIAL_ATTRIB_TEX0_MIN_FILTER, 1}, {MATERIAL_ATTRIB_TEX0_MAG_FILTER, 1}});
    GraphicsHandle white = MakeTexture(1, 1, {kWhite});
    GraphicsHandle target = mGL->CreateTextureBuffer(256, 256, 1, 1, TEXTUREFORMAT_ARGB8888, GRAPHICS_TEXTURE_RENDER_TARGET);
    mGL->BeginScene();
    // This viewport is the window's. Binding the target has to replace it with the target's own
    // size, or the quad below would be scaled for 1024 × 768 and miss its place in the 256 × 256
    // image.
    mGL->SetViewport(RectI{0, 0, 1024, 768});
    GLBindRenderTarget(target);
    mGL->GraphicsClearRenderTarget(ColorRgbaI{0, 0, 255, 255});
    // Rows 0 to 127 turn red and rows 128 to 255 keep the blue of the clear, so top and bottom can
    // be told apart later.
    DrawQuad(program, white, 0, 0, 256, 128, Rgba{255, 0, 0, 255});
    EXPECT_RGBA_NEAR(ReadPixel(128, 64), 255, 0, 0);
    mGL->GraphicsRestoreRenderTarget();

    // The quad is as large as the target, so target row 32 lands on window row 32 and row 224 on
    // row 224. An image stored upside down would swap the two colours.
    DrawQuad(program, target, 0, 0, 256, 256);
    EXPECT_RGBA_NEAR(ReadPixel(128, 32), 255, 0, 0);
    EXPECT_RGBA_NEAR(ReadPixel(128, 224), 0, 0, 255);
    EXPECT_RGBA_NEAR(ReadPixel(600, 600), 255, 0, 0);   // the window's clear colour, outside the quad
    mGL->ReleaseTextureBuffer(target);
    mGL->ReleaseTextureBuffer(white);
}

// GL puts texture row 0 at the bottom of a render target, while the window's origin here is at the
// top left. The projection therefore flips y for the window and leaves it unflipped for a target,
// so that a target can be sampled like any other texture.
TEST_F(OpenGLDisplay, ProjectionFlipsAndSizesToTheTargetOnlyWhileOneIsBound)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle target = mGL->CreateTextureBuffer(256, 256, 1, 1, TEXTUREFORMAT_ARGB8888, GRAPHICS_TEXTURE_RENDER_TARGET);
    Mat4 window, bound, restored;
    mGL->Get2DProjection(&window);
    GLBindRenderTarget(target);
    mGL->Get2DProjection(&bound);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 256);
    mGL->GraphicsRestoreRenderTarget();
    mGL->Get2DProjection(&restored);

    // Clip space is 2 units wide, hence 2 / 1024 a pixel. In the window y = 0 gives 1, the top,
    // and y = 768 gives -2 + 1 = -1. In the target y = 0 gives -1 and y = 256 gives 2 - 1 = 1, the
    // other way up.
    EXPECT_FLOAT_EQ(window.m11, 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(window.m22, -2.0f / 768.0f);
    EXPECT_FLOAT_EQ(window.m41, -1.0f);
    EXPECT_FLOAT_EQ(window.m42, 1.0f);
    EXPECT_FLOAT_EQ(bound.m11, 2.0f / 256.0f);
    EXPECT_FLOAT_EQ(bound.m22, 2.0f / 256.0f);
    EXPECT_FLOAT_EQ(bound.m42, -1.0f);
    // The comparison is byte for byte, so restoring must give back exactly the window's matrix,
    // with nothing of the target's size left in it.
    EXPECT_EQ(memcmp(&window, &restored, sizeof(Mat4)), 0);
    mGL->ReleaseTextureBuffer(target);
}

TEST_F(OpenGLDisplay, ViewportScalesItsSizeToA2048By1536Client)
{
    ASSERT_TRUE(StartShell());
    SDL_SetWindowSize(gMainWindow->mSdlWindow, 2048, 1536);
    RECT client;
    GetClientRect(gMainWindow, &client);
    // A display may limit a window to its own size, and then the expected numbers below would mean
    // nothing, so the test is skipped instead of failed.
    if (client.right != 2048 || client.bottom != 1536)
        GTEST_SKIP() << "the display did not grant the size";
    // The rectangle is given in the 1024 × 768 layout and scaled to the client area: 1024 × 2048 /
    // 1024 = 2048 and 768 × 1536 / 768 = 1536.
    mGL->SetViewport(RectI{0, 0, 1024, 768});
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 2048);
    EXPECT_EQ(viewport[3], 1536);
}

// One vertex buffer drawn with two programs whose attributes are declared in other orders:
// both read the right colour, because every program links with the same attribute locations.
TEST_F(OpenGLDisplay, OneBufferDrawsWithProgramsOfAnyAttributeOrder)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle sprite = MakeSpriteProgram();
    // One text holds both stages, told apart by the HAVE_ macros. The attributes are declared in
    // the order colour, texture coordinates, position; a linker left to choose locations could
    // number them differently from the sprite program's.
    std::string reordered =
        "uniform mat4 gWorldViewProj;\nvarying vec4 vColor;\n#ifdef HAVE_VERTEX_SHADER\n"
        "attribute vec4 Color0;\nattribute vec2 TexCoord0;\nattribute vec2 Position;\n"
        "void main() { gl_Position = gWorldViewProj * vec4(Position, 0.0, 1.0); vColor = Color0 * vec4(TexCoord0, 1.0, 1.0); }\n"
        "#endif\n#ifdef HAVE_PIXEL_SHADER\nvoid main() { gl_FragColor = vColor; }\n#endif\n";
    // Both stages point at this one import, as the text serves both. It refers to the string's own
    // memory, so the string must stay alive and unchanged until the program is built; the size
    // counts the closing zero byte.
    DefShaderImportData import = {};
    import.pCompiledShaderOpenGL = (uint8_t*)reordered.data();
    import.compiledShaderOpenGLSize = (int32_t)reordered.size() + 1;
    Shader other = {};
    DefShaderConstantTable otherTable = {};
    other.shaders[0].pShaderImportData = &import;
    other.shaders[1].pShaderImportData = &import;
    GraphicsHandle second = GLCreateShaderProgram(&other, &otherTable, "test/reordered.shader");
    ASSERT_NE(second, 0u);
    mState = MakeMaterialState();
    GraphicsHandle white = MakeTexture(1, 1, {kWhite});
    mGL->BeginScene();
    DrawQuad(sprite, white, 0, 0, 100, 100, Rgba{0, 255, 0, 255});
    // The buffer of the quad just drawn is used again as it is, so its attribute set-up was made
    // while the sprite program was in use.
    GraphicsHandle buffer = mBuffers.back();
    // The second program has only gWorldViewProj, at its own location.
    MaterialState secondState = {};
    // The shader declares a single uniform, so entry 0 of its table must be gWorldViewProj. Its
    // register index comes from this program's table, since locations in one program say nothing
    // about another.
    secondState.pixelShader.constantCount = 1;
    secondState.pixelShader.constants[0] = {MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ,
                                            otherTable.pConstants[0].registerIndex, 1,
                                            AttribTagGetDefMap(&gMaterialAttribTable, MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ),
                                            {}};
    MaterialSetupParams context = mContext;
    context.pMaterialState = &secondState;
    Mat4 shifted = MAT4_IDENTITY;
    shifted.m14 = 200.0f;   // the same quad 200 pixels to the right
    Mat4 projection;
    // The shift is in place just while the projection is computed, then the identity returns,
    // because the sprite transform is global and would move later quads too.
    gpRendererAppData->spriteTransform = shifted;
    mGL->Get2DProjection(&projection);
    gpRendererAppData->spriteTransform = MAT4_IDENTITY;
    context.worldViewProj = projection;
    GLMaterialSetupProgram(second, &context);
    mGL->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, buffer, 0, VERTEX_FORMAT_SPRITE, 2, 6);
    EXPECT_RGBA_NEAR(ReadPixel(50, 50), 0, 255, 0);
    // The second program scales green by the texture coordinates, about (0.5, 0.5) mid-quad.
    Rgba middle = ReadPixel(250, 50);
    // The vertex colour (0, 255, 0) is multiplied by (u, v, 1, 1). At row 50 v is 50.5 / 100, so
    // green is about 129, well within 8 of 128; wrong locations would mix up colour and
    // coordinates and give other channels.
    EXPECT_EQ(middle.r, 0);
    EXPECT_NEAR(middle.g, 128, 8);
    EXPECT_EQ(middle.b, 0);
    // The constant table was allocated while the program was built and is not freed with the
    // program, so the test frees it.
    XFree(otherTable.pConstants);
    mGL->ReleaseShaderBuffer(GRAPHICS_STAGE_VERTEX, second);
    mGL->ReleaseTextureBuffer(white);
}

// GL counts 1000 mip levels unless told: a one-level texture with a mip filter sampled black.
TEST_F(OpenGLDisplay, OneLevelTextureWithAMipFilterIsNotBlack)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle program = MakeSpriteProgram();
    mState = MakeMaterialState({{MATERIAL_ATTRIB_TEX0_MIN_FILTER, 2}, {MATERIAL_ATTRIB_TEX0_MIP_FILTER, 2}});
    GraphicsHandle texture = MakeTexture(1, 1, {kWhite});
    // The clear is black as well, so a quad that was not drawn at all fails the check just like
    // one sampled black.
    gpRendererAppData->clearColor = ColorRgbaI{0, 0, 0, 255};
    mGL->BeginScene();
    DrawQuad(program, texture, 0, 0, 64, 64);
    EXPECT_RGBA_NEAR(ReadPixel(32, 32), 255, 255, 255);
    mGL->ReleaseTextureBuffer(texture);
}

// A texture the back end made, wrapped as an asset: it draws through the asset, the asset owns
// it, and once released it is not made again from images the asset does not have.
TEST_F(OpenGLDisplay, AttachedTextureDrawsAsAnAssetThatOwnsIt)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle program = MakeSpriteProgram();
    mState = MakeMaterialState({{MATERIAL_ATTRIB_TEX0_MIN_FILTER, 1}, {MATERIAL_ATTRIB_TEX0_MAG_FILTER, 1}});
    GraphicsHandle texture = MakeTexture(2, 1, {kBlue, kGreen});
    // From here the asset owns the GL texture. The test must not release the handle itself, and
    // the release below goes through the assets.
    XAsset* pAsset = TextureAttachGlTexture(2, 1, TEXTUREFORMAT_ARGB8888, texture);
    ASSERT_NE(pAsset, nullptr);
    EXPECT_EQ(TextureGetTextureBuffer(pAsset), texture);
    EXPECT_EQ(TextureGetSize(pAsset).x, 2.0f);
    EXPECT_EQ(TextureGetSize(pAsset).y, 1.0f);
    gpRendererAppData->clearColor = ColorRgbaI{0, 0, 0, 255};
    mGL->BeginScene();
    DrawQuad(program, TextureGetTextureBuffer(pAsset), 0, 0, 64, 32);
    EXPECT_RGBA_NEAR(ReadPixel(16, 16), 0, 0, 255);
    EXPECT_RGBA_NEAR(ReadPixel(48, 16), 0, 255, 0);
    TextureReleaseAllTextureBuffers();
    // Two things are checked after the release: the handle no longer finds a record in the back
    // end, and the asset answers 0 instead of the stale handle.
    EXPECT_EQ(DataArrayTryToGet(&mGL->mBuffers, texture), nullptr);
    EXPECT_EQ(TextureGetTextureBuffer(pAsset), 0u);
    // A program's handle comes from the same table as a texture's, so the number alone looks
    // valid; the type kept in the record is what rejects it.
    EXPECT_XASSERT(TextureAttachGlTexture(1, 1, TEXTUREFORMAT_ARGB8888, program), "mType == type");
    mGL->ReleaseShaderBuffer(GRAPHICS_STAGE_VERTEX, program);
}

TEST_F(OpenGLDisplay, UnlockOutsideTheBufferAsserts)
{
    ASSERT_TRUE(StartShell());
    GraphicsHandle buffer = mGL->CreateVertexBuffer(nullptr, 96, VERTEX_FORMAT_SPRITE, true);
    mGL->LockVertexBuffer(buffer);
    // The sizes 0 and 97 lie just outside the accepted range of 1 to 96 for this buffer. The
    // unlock of 96 after them is the largest valid one and must still go through on the same lock.
    EXPECT_XASSERT(mGL->UnlockVertexBuffer(buffer, 0), "bytesUsed > 0");
    EXPECT_XASSERT(mGL->UnlockVertexBuffer(buffer, 97), "bytesUsed <= bufferData->mBufferSize");
    mGL->UnlockVertexBuffer(buffer, 96);
    mGL->ReleaseVertexBuffer(buffer);
    EXPECT_FALSE(mGL->IsVertexBufferValid(buffer));
}

// ---- The state cache, seen through the counting table ----

class OpenGLCache : public OpenGLDisplay
{
protected:
    // The order matters: the cache is reset after the shell has started, so values set during the
    // start are forgotten, and counting begins last, so the calls of the start are not counted.
    void SetUp() override
    {
        OpenGLDisplay::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(StartShell());
        GLDupCheckReset();
        CountingGLInstall();
    }

    // The real functions go back before the display is taken down. GoogleTest runs this after a
    // skipped SetUp too, so the removal can be reached without an install.
    void TearDown() override
    {
        CountingGLRemove();
        OpenGLDisplay::TearDown();
    }
};

// mFunction is the GL function expected to be called, which may differ from the one the setter is
// named after: enabling with false is counted as glDisable. mSet is a plain function pointer, so
// the lambdas cannot capture anything.
struct CacheCase
{
    const char* mLabel;
    GLFunctionId mFunction;
    void (*mSet)();
};

TEST_F(OpenGLCache, FirstSetOfEachStateReachesGLAndARepeatDoesNot)
{
    // Each first value equals GL's default, so only the cache's unknown mark sends it.
    const CacheCase cases[] = {
        {"enable", GL_FN_Disable, [] { GLDupCheck_glEnable(GL_BLEND, false); }},
        {"depth mask", GL_FN_DepthMask, [] { GLDupCheck_glDepthMask(GL_TRUE); }},
        {"blend function", GL_FN_BlendFunc, [] { GLDupCheck_glBlendFunc(GL_ONE, GL_ZERO); }},
        {"blend equation", GL_FN_BlendEquation, [] { GLDupCheck_glBlendEquation(GL_FUNC_ADD); }},
        {"cull face", GL_FN_CullFace, [] { GLDupCheck_glCullFace(GL_BACK); }},
        {"depth function", GL_FN_DepthFunc, [] { GLDupCheck_glDepthFunc(GL_LESS); }},
        {"alpha function", GL_FN_AlphaFunc, [] { GLDupCheck_glAlphaFunc(GL_ALWAYS, 0.0f); }},
        {"stencil function", GL_FN_StencilFuncSeparate, [] { GLDupCheck_glStencilFuncSeparate(GL_FRONT, GL_ALWAYS, 0, ~0u); }},
        {"logic operation", GL_FN_LogicOp, [] { GLDupCheck_glLogicOp(GL_COPY); }},
        {"polygon offset", GL_FN_PolygonOffset, [] { GLDupCheck_glPolygonOffset(0.0f, 0.0f); }},
        {"polygon mode", GL_FN_PolygonMode, [] { GLDupCheck_glPolygonMode(GL_FILL); }},
        {"program", GL_FN_UseProgram, [] { GLDupCheck_glUseProgram(0); }},
        {"vertex array", GL_FN_BindVertexArray, [] { GLDupCheck_glBindVertexArray(0); }},
        {"array buffer", GL_FN_BindBuffer, [] { GLDupCheck_glBindBuffer(GL_ARRAY_BUFFER, 0); }},
        {"active texture", GL_FN_ActiveTexture, [] { GLDupCheck_glActiveTexture(GL_TEXTURE0); }},
        {"texture", GL_FN_BindTexture, [] { GLDupCheck_glBindTexture(2, 0); }},
        {"viewport", GL_FN_Viewport, [] { GLDupCheck_glViewport(0, 0, 1024, 768); }},
    };
    for (const CacheCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The count is read afresh for each case and compared as a difference, so calls made by
        // earlier cases do not matter.
        int before = CountingGLCalls(c.mFunction);
        c.mSet();
        EXPECT_EQ(CountingGLCalls(c.mFunction), before + 1);
        c.mSet();
        EXPECT_EQ(CountingGLCalls(c.mFunction), before + 1);
    }
}

// The clear colour has no unknown mark: after a reset the cache takes it to be (0, 0, 0, 0), GL's
// initial value, so setting that is swallowed and the first different colour is sent.
TEST_F(OpenGLCache, ClearColourStartsAtGLsDefault)
{
    GLDupCheck_glClearColor(0, 0, 0, 0);
    EXPECT_EQ(CountingGLCalls(GL_FN_ClearColor), 0);
    GLDupCheck_glClearColor(1, 0, 0, 1);
    EXPECT_EQ(CountingGLCalls(GL_FN_ClearColor), 1);
}

// GL keeps attribute enables and the element buffer binding in the bound vertex array, so they
// change whenever another array is bound. One remembered value would soon be stale, and a skipped
// call would leave the new array incomplete.
TEST_F(OpenGLCache, AttributeEnablesAndElementBindsAlwaysReachGL)
{
    GLDupCheck_glEnableVertexAttribArray(0);
    GLDupCheck_glEnableVertexAttribArray(0);
    GLDupCheck_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GLDupCheck_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    EXPECT_EQ(CountingGLCalls(GL_FN_EnableVertexAttribArray), 2);
    EXPECT_EQ(CountingGLCalls(GL_FN_BindBuffer), 2);
    EXPECT_XASSERT(GLDupCheck_glEnableVertexAttribArray(16), "index < (GLuint)NUM_DUPSTATE_VERTEX_ATTRIB_ENABLES");
    EXPECT_XASSERT(GLDupCheck_glBindTexture(4, 0), "textureIndex >= 0 && textureIndex < 4");
}

// A dynamic buffer of four quads filled one quad at a time, each fill drawn indexed from its own
// place: fills go past one another with no new storage until the storage is full, and every
// quad lands where its own vertices put it.
TEST_F(OpenGLCache, DynamicBufferStreamsItsFillsAndOrphansOnlyAFullStorage)
{
    GraphicsHandle program = MakeSpriteProgram();
    mState = MakeMaterialState();
    GraphicsHandle texture = MakeTexture(1, 1, {kWhite});
    constexpr int kQuadBytes = 4 * (int)sizeof(DefVertexSprite);
    GraphicsHandle buffer = mGL->CreateVertexBuffer(nullptr, 4 * kQuadBytes, VERTEX_FORMAT_SPRITE, true);
    // The triangles share the edge from vertex 1 to vertex 2. The indices stay 0 to 3 for each
    // fill, so the draw itself has to add the place where the latest fill begins.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    GraphicsHandle indexBuffer = mGL->CreateIndexBuffer(indices, sizeof(indices), false);
    gpRendererAppData->clearColor = ColorRgbaI{0, 0, 0, 255};
    mGL->BeginScene();
    // Fills of one quad fit (16 × 4 − 4) / 1 + 1 = 61 times in storage for 16 fills of the whole buffer.
    constexpr int kFillsInStorage = (GL_STREAM_FILLS * 4 - 4) + 1;
    // Quads stand on a grid of 16 columns, 16 pixels apart: quad 17 goes to (16, 16). Each is 8
    // pixels wide, which leaves a black gap to its neighbour.
    auto quadAt = [](int i) { return Vec2{(float)(i % 16 * 16), (float)(i / 16 * 16)}; };
    // Creating the buffers allocates storage too, so the counts are cleared to leave just what the
    // locks do.
    CountingGLClear();
    // The loop runs one fill past the limit. A lock needs room for the full four quads: fill 60
    // starts at quad 60 and ends with the storage's 64, while fill 61 would need 65 and so takes
    // new storage.
    for (int i = 0; i <= kFillsInStorage; i++)
    {
        auto* pVertices = (DefVertexSprite*)mGL->LockVertexBuffer(buffer);
        EXPECT_EQ(CountingGLCalls(GL_FN_BufferData), i < kFillsInStorage ? 0 : 1) << "fill " << i;
        Vec2 at = quadAt(i);
        // Each fill gets its own colour, up to 244 and 11 for fill 61, so a quad drawn from
        // another fill's vertices is recognised.
        Rgba color = {i * 4, 255 - i * 4, 128, 255};
        pVertices[0] = SpriteVertex(at.x, at.y, 0, 0, color);
        pVertices[1] = SpriteVertex(at.x + 8, at.y, 1, 0, color);
        pVertices[2] = SpriteVertex(at.x, at.y + 8, 0, 1, color);
        pVertices[3] = SpriteVertex(at.x + 8, at.y + 8, 1, 1, color);
        mGL->UnlockVertexBuffer(buffer, kQuadBytes);
        SetUpDraw(program, texture);
        mGL->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, buffer, indexBuffer, VERTEX_FORMAT_SPRITE, 2, 4);
    }
    // Pixels are read after the last fill, so this also shows that neither later fills nor the new
    // storage disturbed quads drawn earlier. The second read, 12 pixels in, falls in the gap and
    // catches quads that are too wide.
    for (int i = 0; i <= kFillsInStorage; i++)
    {
        Vec2 at = quadAt(i);
        EXPECT_RGBA_NEAR(ReadPixel((int)at.x + 4, (int)at.y + 4), i * 4, 255 - i * 4, 128);
        EXPECT_RGBA_NEAR(ReadPixel((int)at.x + 12, (int)at.y + 4), 0, 0, 0);
    }
    mGL->ReleaseVertexBuffer(buffer);
    mGL->ReleaseIndexBuffer(indexBuffer);
    mGL->ReleaseTextureBuffer(texture);
    mGL->ReleaseShaderBuffer(GRAPHICS_STAGE_VERTEX, program);
}

// GL unbinds a deleted texture, so a new texture given the same name must be bound again.
TEST_F(OpenGLCache, ReleasedTextureIsForgottenByTheCache)
{
    GraphicsHandle texture = mGL->CreateTextureBuffer(4, 4, 1, 1, TEXTUREFORMAT_ARGB8888, 0);
    // The GL name is read before the release, since the handle's record cannot be relied on
    // afterwards.
    GLuint name = GLGetBufferData(texture, GLBUFFER_TEXTURE)->mGLName;
    mGL->ReleaseTextureBuffer(texture);
    int binds = CountingGLCalls(GL_FN_BindTexture);
    // If the cache still held this name for unit 0, it would take the bind for a repeat and
    // swallow it, and draws would sample no texture.
    GLDupCheck_glBindTexture(0, name);
    EXPECT_EQ(CountingGLCalls(GL_FN_BindTexture), binds + 1);
}

// The attribute layout is recorded in a vertex array at the buffer's first draw. A later draw
// naming another format does not change it, so a buffer must be filled and drawn with one format
// throughout.
TEST_F(OpenGLCache, VertexBufferKeepsItsFirstLayout)
{
    GraphicsHandle program = MakeSpriteProgram();
    mState = MakeMaterialState();
    GraphicsHandle white = MakeTexture(1, 1, {kWhite});
    DrawQuad(program, white, 0, 0, 10, 10);
    int pointers = CountingGLCalls(GL_FN_VertexAttribPointer);
    EXPECT_EQ(pointers, 4);
    mGL->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, mBuffers.back(), 0, VERTEX_FORMAT_POS_COL_TEX, 1, 3);
    EXPECT_EQ(CountingGLCalls(GL_FN_VertexAttribPointer), pointers);
    EXPECT_EQ(CountingGLCalls(GL_FN_GenVertexArrays), 1);
    mGL->ReleaseTextureBuffer(white);
}

TEST_F(OpenGLCache, UniformShadowSkipsRepeatsAndForgetsOnProgramSwitch)
{
    GraphicsHandle program = MakeSpriteProgram();
    GLuint name = GLGetBufferData(program, GLBUFFER_PROGRAM)->mGLName;
    const DefShaderConstantTable& table = mConstantTable;
    GLint location = -1;
    for (int i = 0; i < table.constantCount; i++)
    {
        if (table.pConstants[i].materialTag == MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ)
            location = table.pConstants[i].registerIndex;
    }
    // The table's register index is GL's own uniform location, so it can be handed straight to the
    // uniform calls.
    EXPECT_EQ(location, glGetUniformLocation(name, "gWorldViewProj"));
    // Uniform calls act on the program in use, so it has to be made current before the matrix is
    // sent.
    GLDupCheck_glUseProgram(name);
    Mat4 m = MAT4_IDENTITY;
    GLDupCheck_glUniformMatrix4fv(location, 1, GL_FALSE, &m.m11);
    GLDupCheck_glUniformMatrix4fv(location, 1, GL_FALSE, &m.m11);
    EXPECT_EQ(CountingGLCalls(GL_FN_UniformMatrix4fv), 1);
    // After a switch the shadow cannot know what this program holds: even zeros are sent.
    GLDupCheck_glUseProgram(0);
    GLDupCheck_glUseProgram(name);
    // A shadow that was merely cleared to zero on the switch would find this matrix equal and skip
    // it, leaving the identity in the program.
    const Mat4 zero = {};
    GLDupCheck_glUniformMatrix4fv(location, 1, GL_FALSE, &zero.m11);
    EXPECT_EQ(CountingGLCalls(GL_FN_UniformMatrix4fv), 2);
    mGL->ReleaseShaderBuffer(GRAPHICS_STAGE_VERTEX, program);
    // Releasing the current program must also clear it from the cache; otherwise a new program
    // given the same GL name would seem to be in use already and never be bound.
    EXPECT_EQ(GLDupCheckCurrentProgram(), 0u);
}

} // namespace
