// The Direct3D 9 back end in the running shell, on the stand-in device: its pixels, its call log,
// lost devices and the refusals of what files can hold.
#include "GraphicsDisplay.h"

#include "Windows/Dx9GraphicsInterface.h"
#include "Windows/DxMaterial.h"
#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/AttribTable.h"
#include "data/DefMap.h"
#include "data/MaterialSchema.h"
#include "data/ShaderSchema.h"
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/VertexFormat.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include "D3D9.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class Dx9Display : public GraphicsDisplay
{
protected:
    void SetUp() override
    {
        GraphicsDisplay::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(StartShell(false));
        mDx = gDx9Interface;
        ASSERT_NE(mDx, nullptr);
        ASSERT_NE(mDx->device, nullptr);
    }

    void StartLog()
    {
        PlatformD3DSetCallLog(mDx->device, true);
        PlatformD3DTakeCallLog(mDx->device);
    }

    std::string TakeLog() { return PlatformD3DTakeCallLog(mDx->device); }

    // The current target's pixels that are not black, as "x,y " in reading order.
    std::string LitPixels(int width, int height)
    {
        std::vector<uint32_t> pixels((size_t)width * height);
        EXPECT_TRUE(DxReadRenderTarget(pixels.data(), width, height));
        std::string lit;
        for (size_t i = 0; i < pixels.size(); i++)
            if ((pixels[i] & 0xFFFFFF) != 0)
                lit += std::to_string(i % width) + "," + std::to_string(i / width) + " ";
        return lit;
    }

    Dx9GraphicsInterface* mDx = nullptr;
};

const ColorRgbaI kBlack = {0, 0, 0, 255};

// The 2-D projection's half-pixel terms put a sprite of pixel (x, y) on exactly that pixel, in
// the window and in a render target alike, each at its own size.
TEST_F(Dx9Display, OnePixelSpriteLightsExactlyItsPixel)
{
    MaterialState sprite = Bind("sys/sprite.material");
    XAsset* pWhite = MemoryTexture(1, 1, {0xFFFFFFFF});
    XAsset* pTarget = TextureCreateRenderTarget(256, 256, TEXTUREFORMAT_ARGB8888);
    ASSERT_TRUE(BeginFrame(kBlack));
    DrawSprite(&sprite, pWhite, 10, 20, 11, 21);
    EXPECT_EQ(LitPixels(kWidth, kHeight), "10,20 ");
    mDx->GraphicsSetRenderTarget(pTarget);
    Vec2 size;
    EXPECT_EQ(mDx->GetRenderSize(&size)->x, 256.0f);
    mDx->GraphicsClearRenderTarget(kBlack);
    DrawSprite(&sprite, pWhite, 5, 6, 6, 7);
    EXPECT_EQ(LitPixels(256, 256), "5,6 ");
    mDx->GraphicsRestoreRenderTarget();
    EXPECT_EQ(mDx->GetRenderSize(&size)->x, (float)kWidth);
    EndFrame();
}

// Cull modes name the turn of a triangle as it shows on screen: Direct3D's default culls the
// counter-clockwise one. Each small triangle covers the one pixel whose centre lies inside it.
TEST_F(Dx9Display, CullModesNameTheTurnOnScreen)
{
    MaterialState sprite = Bind("sys/sprite.material");
    MaterialStateReplaceTexture(&sprite, MATERIAL_ATTRIB_TEX_DIFFUSE, MemoryTexture(1, 1, {0xFFFFFFFF}));
    uint32_t white = VertexColor(ColorRgbaI{255, 255, 255, 255});
    const DefVertexSprite vertices[6] = {
        {{10, 10}, {0, 0}, {white}, {0}}, {{12, 10}, {0, 0}, {white}, {0}}, {{10, 12}, {0, 0}, {white}, {0}},
        {{30, 10}, {0, 0}, {white}, {0}}, {{30, 12}, {0, 0}, {white}, {0}}, {{32, 10}, {0, 0}, {white}, {0}},
    };
    struct Case
    {
        uint32_t mCullMode;
        const char* mLit;
    } cases[] = {{1, "10,10 30,10 "}, {2, "30,10 "}, {3, "10,10 "}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mCullMode);
        for (int i = 0; i < sprite.renderStateCount; i++)
            if (sprite.renderStates[i].tag == MATERIAL_ATTRIB_CULL_MODE)
                sprite.renderStates[i].value = c.mCullMode;
        ASSERT_TRUE(BeginFrame(kBlack));
        MaterialSetupParams context = {};
        context.pMaterialState = &sprite;
        mDx->Get2DProjection(&context.worldViewProj);
        Draw(context, vertices, sizeof(vertices), VERTEX_FORMAT_SPRITE, 2);
        EXPECT_EQ(LitPixels(kWidth, kHeight), c.mLit);
        EndFrame();
    }
}

TEST_F(Dx9Display, VertexBuffersHoldTheirBytesAndStaleHandlesAreIgnored)
{
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GraphicsHandle buffer = mDx->CreateVertexBuffer(bytes, sizeof(bytes), VERTEX_FORMAT_POS, false);
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(memcmp(mDx->LockVertexBuffer(buffer), bytes, sizeof(bytes)), 0);
    mDx->UnlockVertexBuffer(buffer, sizeof(bytes));
    GraphicsHandle indices = mDx->CreateIndexBuffer(nullptr, 12, false);
    EXPECT_TRUE(mDx->IsIndexBufferValid(indices));
    mDx->ReleaseVertexBuffer(buffer);
    mDx->ReleaseIndexBuffer(indices);
    EXPECT_FALSE(mDx->IsVertexBufferValid(buffer));
    mDx->ReleaseVertexBuffer(buffer);
    mDx->ReleaseVertexBuffer(0);
    EXPECT_FALSE(mDx->IsIndexBufferValid(indices));
}

// The sprite batcher's buffer is large and mostly filled in part: each fill sends the driver only
// the bytes it used (the log shows each upload as sent), and a short fill after a longer one draws
// only its own vertices.
TEST_F(Dx9Display, ADynamicBufferSendsOnlyTheBytesEachFillUses)
{
    MaterialState sprite = Bind("sys/sprite.material");
    MaterialStateReplaceTexture(&sprite, MATERIAL_ATTRIB_TEX_DIFFUSE, MemoryTexture(1, 1, {0xFFFFFFFF}));
    GraphicsHandle buffer = mDx->CreateVertexBuffer(nullptr, 96 * 1024, VERTEX_FORMAT_SPRITE, true);
    ASSERT_NE(buffer, 0u);
    ASSERT_TRUE(BeginFrame(kBlack));
    MaterialSetupParams context = {};
    context.pMaterialState = &sprite;
    mDx->Get2DProjection(&context.worldViewProj);
    ASSERT_TRUE(mDx->GraphicsMaterialSetup(&context));
    StartLog();
    std::string uploads;
    for (float x : {0.0f, 10.0f})
    {
        int quads = x == 0.0f ? 2 : 1;
        auto* pVertex = (DefVertexSprite*)mDx->LockVertexBuffer(buffer);
        uint32_t c = VertexColor(ColorRgbaI{255, 255, 255, 255}), none = 0;
        for (int q = 0; q < quads; q++, x += 2)
        {
            const DefVertexSprite quad[6] = {
                {{x, 5}, {0, 0}, {c}, {none}}, {{x + 1, 5}, {1, 0}, {c}, {none}}, {{x + 1, 6}, {1, 1}, {c}, {none}},
                {{x, 5}, {0, 0}, {c}, {none}}, {{x + 1, 6}, {1, 1}, {c}, {none}}, {{x, 6}, {0, 1}, {c}, {none}},
            };
            pVertex = std::copy(quad, quad + 6, pVertex);
        }
        mDx->UnlockVertexBuffer(buffer, quads * 6 * (int)sizeof(DefVertexSprite));
        mDx->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, buffer, 0, VERTEX_FORMAT_SPRITE, 2 * quads, 6 * quads);
        std::string log = TakeLog();
        for (size_t at = log.find("glNamedBuffer"); at != std::string::npos; at = log.find("glNamedBuffer", at + 1))
            uploads += log.substr(at, log.find('\n', at) - at + 1);
    }
    EXPECT_EQ(uploads, "glNamedBufferData(98304, null)\nglNamedBufferSubData(0, 288)\n"
                       "glNamedBufferData(98304, null)\nglNamedBufferSubData(0, 144)\n");
    EXPECT_EQ(LitPixels(kWidth, kHeight), "0,5 2,5 10,5 ");
    EndFrame();
    mDx->ReleaseVertexBuffer(buffer);
}

// Formats and shapes come from texture files: what the device has no form for is refused with the
// creation's message, never an assertion.
TEST_F(Dx9Display, TexturesOfNoDeviceFormOrShapeAreRefused)
{
    struct Case
    {
        const char* mLabel;
        int mWidth, mHeight, mDepth, mFormat, mType;
        bool mMade;
    } cases[] = {
        {"RGBA8888", 4, 4, 1, TEXTUREFORMAT_RGBA8888, GRAPHICS_TEXTURE_2D, false},
        {"BGRA8888", 4, 4, 1, TEXTUREFORMAT_BGRA8888, GRAPHICS_TEXTURE_2D, false},
        {"BGR888", 4, 4, 1, TEXTUREFORMAT_BGR888, GRAPHICS_TEXTURE_2D, false},
        {"P8", 4, 4, 1, TEXTUREFORMAT_P8, GRAPHICS_TEXTURE_2D, false},
        {"format 0", 4, 4, 1, 0, GRAPHICS_TEXTURE_2D, false},
        {"format beyond the table", 4, 4, 1, 21, GRAPHICS_TEXTURE_2D, false},
        {"unknown type", 4, 4, 1, TEXTUREFORMAT_ARGB8888, 4, false},
        {"cube of unequal sides", 4, 8, 6, TEXTUREFORMAT_ARGB8888, GRAPHICS_TEXTURE_CUBE, false},
        {"cube of five faces", 4, 4, 5, TEXTUREFORMAT_ARGB8888, GRAPHICS_TEXTURE_CUBE, false},
        {"plain texture of two slices", 4, 4, 2, TEXTUREFORMAT_ARGB8888, GRAPHICS_TEXTURE_2D, false},
        {"plain", 4, 4, 1, TEXTUREFORMAT_DXT5, GRAPHICS_TEXTURE_2D, true},
        {"cube", 4, 4, 6, TEXTUREFORMAT_RGB565, GRAPHICS_TEXTURE_CUBE, true},
        {"volume", 4, 4, 3, TEXTUREFORMAT_L8, GRAPHICS_TEXTURE_VOLUME, true},
        {"render target", 64, 32, 1, TEXTUREFORMAT_ARGB8888, GRAPHICS_TEXTURE_RENDER_TARGET, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        DebugOutputCapture capture;
        AssertCapture noAssertion;
        GraphicsHandle texture = mDx->CreateTextureBuffer(c.mWidth, c.mHeight, c.mDepth, 1, c.mFormat, c.mType);
        EXPECT_EQ(texture != 0, c.mMade);
        EXPECT_EQ(capture.Text().find("Failed to create texture") != std::string::npos, !c.mMade) << capture.Text();
        if (texture != 0)
            mDx->ReleaseTextureBuffer(texture);
    }
}

// A device over a driver without S3TC offers no block formats: DXT textures are refused, said once
// for the device however often they are asked for, and the others are made as before.
TEST_F(Dx9Display, WithoutBlockFormatsDxtTexturesAreRefusedWithOneLine)
{
    PlatformD3DRefuseBlockFormats(mDx->device);
    DebugOutputCapture output;
    for (int i = 0; i < 2; i++)
        for (int format : {(int)TEXTUREFORMAT_DXT1, (int)TEXTUREFORMAT_DXT5})
            EXPECT_EQ(mDx->CreateTextureBuffer(4, 4, 1, 1, format, GRAPHICS_TEXTURE_2D), 0u) << format;
    EXPECT_EQ(output.Text(), "The Direct3D 9 back end makes no DXT1 to DXT5 textures: the device does not offer "
                             "their formats\n");
    GraphicsHandle plain = mDx->CreateTextureBuffer(4, 4, 1, 1, TEXTUREFORMAT_ARGB0555, GRAPHICS_TEXTURE_2D);
    EXPECT_NE(plain, 0u);
    mDx->ReleaseTextureBuffer(plain);
}

// A target whose texture has no device buffer has no surface: drawing stays on the window.
TEST_F(Dx9Display, ARenderTargetWithoutADeviceTextureKeepsTheCurrentTarget)
{
    XAsset* pUnmade = TextureCreateRenderTarget(256, 256, TEXTUREFORMAT_RGBA8888);
    MaterialState sprite = Bind("sys/sprite.material");
    XAsset* pWhite = MemoryTexture(1, 1, {0xFFFFFFFF});
    ASSERT_TRUE(BeginFrame(kBlack));
    DebugOutputCapture capture;
    {
        AssertCapture noAssertion;
        mDx->GraphicsRestoreRenderTarget();   // none set: nothing happens
        mDx->GraphicsSetRenderTarget(pUnmade);
    }
    EXPECT_NE(capture.Text().find("has no device texture"), std::string::npos) << capture.Text();
    EXPECT_EQ(mDx->pOldTarget, nullptr);
    Vec2 size;
    EXPECT_EQ(mDx->GetRenderSize(&size)->x, (float)kWidth);
    DrawSprite(&sprite, pWhite, 3, 4, 4, 5);
    EXPECT_EQ(LitPixels(kWidth, kHeight), "3,4 ");
    mDx->GraphicsRestoreRenderTarget();
    EndFrame();
}

// Functional values reach the device as they are; the scale tags have no sampler state.
TEST_F(Dx9Display, FunctionalStatesReachTheDeviceUnchanged)
{
    const float bias = 0.25f;
    uint32_t biasBits = 0;
    memcpy(&biasBits, &bias, sizeof(bias));
    const MaterialFunctionalRenderState items[] = {
        {MATERIAL_ATTRIB_TEX0_U_SCALE, 2, 0, 0, 0},  {MATERIAL_ATTRIB_TEX0_V_SCALE, 3, 0, 0, 0},
        {MATERIAL_ATTRIB_TEX0_U_WRAP_MODE, 3, 0, 0, 0}, {MATERIAL_ATTRIB_TEX1_MIP_FILTER, 2, 0, 0, 0},
        {MATERIAL_ATTRIB_CULL_MODE, 2, 0, 0, 0},    {MATERIAL_ATTRIB_FOG_ENABLE, 7, 0, 0, 0},
        {MATERIAL_ATTRIB_DEPTH_BIAS, biasBits, 0, 0, 0}, {MATERIAL_ATTRIB_BLEND_OP_ALPHA, 4, 0, 0, 0},
    };
    StartLog();
    DxSetFunctionRenderState(items, 2);
    EXPECT_EQ(TakeLog(), "");
    DxSetFunctionRenderState(items + 2, 6);
    EXPECT_EQ(TakeLog(), "SetSamplerState(0, 1, 3)\n"
                         "SetSamplerState(1, 7, 2)\n"
                         "SetRenderState(22, 2)\n"
                         "SetRenderState(28, 1)\n"
                         "SetRenderState(195, " + std::to_string(biasBits) + ")\n"
                         "SetRenderState(209, 4)\n");
}

// Registers by item: a matrix as its value type says, a float in the first component, colours of
// lights beyond the draw's lights (none here) black.
TEST_F(Dx9Display, ConstantItemsFillTheirRegisters)
{
    DefMap mat4 = {.name = "Mat4", .defType = DT_MAT4};
    DefMap mat43 = {.name = "Mat43", .defType = DT_MAT43};
    DefMap floatType = {.name = "float", .defType = DT_FLOAT};
    const float half = 0.5f;
    MaterialRenderState item = {};
    memcpy(&item.value.bits, &half, sizeof(half));
    MaterialSetupParams context = {};
    context.worldViewProj = MAT4_IDENTITY;
    struct Case
    {
        int mTag;
        int mRegister;
        int mCount;
        DefMap* mpType;
        bool mVertex;
        const char* mLog;
    } cases[] = {
        {MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ, 0, 4, &mat4, true,
         "SetVertexShaderConstantF(0, 4: 1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1)\n"},
        {MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ, 8, 3, &mat43, true, "SetVertexShaderConstantF(8, 3: 1 0 0 0, 0 1 0 0, 0 0 1 0)\n"},
        {MATERIAL_ATTRIB_G_POINT_LIGHT_COLOR, 2, 4, &floatType, false,
         "SetPixelShaderConstantF(2, 4: 0 0 0 1, 0 0 0 1, 0 0 0 1, 0 0 0 1)\n"},
        {MATERIAL_ATTRIB_G_DIFFUSE_AMBIENT_RATIO, 5, 1, &floatType, false, "SetPixelShaderConstantF(5, 1: 0.5 0 0 0)\n"},
    };
    StartLog();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLog);
        item.tag = c.mTag;
        item.registerIndex = c.mRegister;
        item.registerCount = c.mCount;
        item.renderStateType = c.mpType;
        if (!GraphicsSetSpecialRenderState(&item, c.mVertex, &context))
            GraphicsSetGenericRenderState(&item, c.mVertex);
        EXPECT_EQ(TakeLog(), c.mLog);
    }
}

// A shader without import data has no device shader: the set-up fails before touching the device's.
TEST_F(Dx9Display, AnUncompiledShaderLeavesTheDeviceShadersAlone)
{
    MaterialState state = {};
    MaterialSetupParams context = {};
    context.pMaterialState = &state;
    StartLog();
    EXPECT_FALSE(mDx->GraphicsMaterialSetup(&context));
    std::string log = TakeLog();
    EXPECT_EQ(log.find("SetVertexShader"), std::string::npos) << log;
    EXPECT_EQ(log.find("SetPixelShader"), std::string::npos) << log;
}

// Byte code comes from shader files: a blob that does not read whole is refused with a message
// for either stage, and the draws with it are skipped.
TEST_F(Dx9Display, CorruptByteCodeIsRefusedAndItsDrawsSkipped)
{
    MaterialState sprite = Bind("sys/sprite.material");
    XAsset* pShader = AssetPtrFromPath("sys/sprite.shader", ASSET_TYPE_SHADER);
    ASSERT_NE(ShaderGetShaderBuffer(pShader, GRAPHICS_STAGE_VERTEX), 0u);
    Shader* pDefinition = (Shader*)AssetGetPtr(pShader);
    for (int stage : {GRAPHICS_STAGE_VERTEX, GRAPHICS_STAGE_PIXEL})
    {
        SCOPED_TRACE(stage);
        ShaderReleaseShaderBuffers(pShader);
        DefShaderImportData* pImport = pDefinition->shaders[stage].pShaderImportData;
        pImport->pCompiledShaderDx[5] ^= 0xFF;
        DebugOutputCapture capture;
        AssertCapture noAssertion;
        EXPECT_EQ(ShaderGetShaderBuffer(pShader, stage), 0u);
        const char* message = stage == GRAPHICS_STAGE_VERTEX ? "Failed to CreateVertexShader" : "Failed to CreatePixelShader";
        EXPECT_NE(capture.Text().find(message), std::string::npos) << capture.Text();
        MaterialSetupParams context = {};
        context.pMaterialState = &sprite;
        EXPECT_FALSE(mDx->GraphicsMaterialSetup(&context));
        pImport->pCompiledShaderDx[5] ^= 0xFF;
        pImport->compiledShaderDxSize--;
        EXPECT_EQ(ShaderGetShaderBuffer(pShader, stage), 0u);
        pImport->compiledShaderDxSize++;
        EXPECT_NE(ShaderGetShaderBuffer(pShader, stage), 0u);
    }
}

TEST_F(Dx9Display, AFormatOfFifteenFieldsIsAnAssertion)
{
    DefField fields[15];
    for (int i = 0; i < 15; i++)
    {
        fields[i].offset = i * (int)sizeof(DefVertTex);
        fields[i].pDefMap = gpDefVertTexDefMap;
    }
    DefMap format = {.name = "Wide", .pFields = fields, .fieldCount = 14, .definitionSize = 15 * 8};
    IDirect3DVertexDeclaration9* pDeclaration = DxCreateVertexDecl(&format);
    ASSERT_NE(pDeclaration, nullptr);
    pDeclaration->Release();
    format.fieldCount = 15;
    EXPECT_XASSERT(DxCreateVertexDecl(&format), "element < MAX_DELC_ELEMENTS - 1");
}

// Lost, the device skips frames; not reset but minimised, still; restored, it resets and every
// buffer owner finds its handle stale and makes it again.
TEST_F(Dx9Display, ALostDeviceSkipsFramesUntilItResets)
{
    GraphicsHandle buffer = mDx->CreateVertexBuffer(nullptr, 64, VERTEX_FORMAT_SPRITE, true);
    XAsset* pWhite = MemoryTexture(1, 1, {0xFFFFFFFF});
    GraphicsHandle texture = TextureGetTextureBuffer(pWhite);
    ASSERT_NE(texture, 0u);
    PlatformD3DLoseDevice(mDx->device);
    DebugOutputCapture capture;
    EXPECT_FALSE(mDx->StartFrame());
    ShowWindow(gMainWindow, SW_MINIMIZE);
    EXPECT_FALSE(mDx->StartFrame());
    EXPECT_EQ(capture.Text().find("Resetting D3D"), std::string::npos);
    EXPECT_TRUE(mDx->IsVertexBufferValid(buffer));
    ShowWindow(gMainWindow, SW_RESTORE);
    StartLog();
    EXPECT_TRUE(mDx->StartFrame());
    EXPECT_NE(capture.Text().find("Resetting D3D\n"), std::string::npos) << capture.Text();
    // The reset put Direct3D's defaults back; the states frames start from are set again.
    std::string log = TakeLog();
    EXPECT_NE(log.find("Reset(1)\nSetRenderState(22, 1)\nSetRenderState(137, 0)\nSetRenderState(7, 1)\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(mDx->IsVertexBufferValid(buffer));
    GraphicsHandle again = mDx->CreateVertexBuffer(nullptr, 64, VERTEX_FORMAT_SPRITE, true);
    EXPECT_TRUE(mDx->IsVertexBufferValid(again));
    EXPECT_NE(TextureGetTextureBuffer(pWhite), 0u);
    ASSERT_TRUE(mDx->BeginScene());
    mDx->EndScene();
    mDx->ReleaseVertexBuffer(again);
}

// Full screen takes a popup window and the display; back in a window, the rectangle returns.
TEST_F(Dx9Display, FullScreenAndBackKeepDrawing)
{
    RECT before = {};
    GetWindowRect(gMainWindow, &before);
    mApp.mFullScreen = true;
    mDx->ApplyFullScreen();
    EXPECT_TRUE(mApp.mFullScreen);
    EXPECT_EQ(mDx->savedWindowRect.right - mDx->savedWindowRect.left, before.right - before.left);
    ASSERT_TRUE(BeginFrame(kBlack));
    EndFrame();
    mApp.mFullScreen = false;
    mDx->ApplyFullScreen();
    ASSERT_TRUE(BeginFrame(kBlack));
    EndFrame();
    RECT after = {};
    GetWindowRect(gMainWindow, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

// A full-screen reset the device refuses logs both lines, falls back to windowed mode and
// resets there once nothing holds the device back.
TEST_F(Dx9Display, AFailedFullScreenResetFallsBackToWindowed)
{
    IDirect3DVertexBuffer9* pHeld = nullptr;
    ASSERT_EQ(mDx->device->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &pHeld, nullptr), D3D_OK);
    mApp.mFullScreen = true;
    DebugOutputCapture capture;
    mDx->ApplyFullScreen();
    EXPECT_NE(capture.Text().find("Failed to reset in full screen mode - setting to windowed mode\n"),
              std::string::npos)
        << capture.Text();
    EXPECT_NE(capture.Text().find("D3D Reset failed\n"), std::string::npos);
    EXPECT_FALSE(mApp.mFullScreen);
    EXPECT_FALSE(mDx->StartFrame());
    pHeld->Release();
    EXPECT_TRUE(mDx->StartFrame());
    D3DVIEWPORT9 viewport = {0, 0, (DWORD)kWidth, (DWORD)kHeight, 0.0f, 1.0f};
    EXPECT_EQ(mDx->device->SetViewport(&viewport), D3D_OK);
}

} // namespace
