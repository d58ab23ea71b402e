/*
 * Starts the engine's shell on its OpenGL back end and gives tests the pieces for drawing one
 * textured quad and reading a pixel back. The shell has to be started first, as that sets mGL;
 * then MakeSpriteProgram fills the constant table that MakeMaterialState turns into a state.
 * DrawQuad draws with the state kept in mState and lists its vertex buffer for TearDown, which
 * releases the buffers before the shell stops. Textures from MakeTexture are left to the caller to
 * release.
 */
#include "OpenGLFixture.h"

#include "Windows/GLMaterial.h"
#include "Windows/GLShader.h"
#include "Windows/WindowsApp.h"
#include "core/XMemory.h"
#include "data/AttribMap.h"
#include "data/AttribTable.h"
#include "data/MaterialSchema.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <cstring>

// Red ends in the lowest byte: {200, 100, 50, 255} packs to 0xFF3264C8, which a little-endian
// machine stores as C8 64 32 FF. MakeTexture's texels are ARGB instead, so there the same colour
// is 0xFFC86432.
DefVertexSprite SpriteVertex(float x, float y, float u, float v, Rgba color)
{
    DefVertexSprite vertex = {};
    vertex.position = DefVertPosXY{x, y};
    vertex.tex0 = DefVertTex{u, v};
    // Bytes r, g, b, a in memory, as the back end asks for.
    vertex.color0.argb = (uint32_t)color.r | (uint32_t)color.g << 8 | (uint32_t)color.b << 16 | (uint32_t)color.a << 24;
    vertex.color1.argb = 0;
    return vertex;
}

void OpenGLDisplay::SetUp()
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    mApp.mTitle = "Gorb Wubbet";
}

bool OpenGLDisplay::StartShell(std::vector<const char*> extraArguments)
{
    std::vector<const char*> arguments = {"gorb", "-opengl"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    if (!TestShellStart(&mApp, arguments))
        return false;
    mGL = gOpenGLInterface;
    return mGL != nullptr && mGL->mRenderingContext != nullptr;
}

void OpenGLDisplay::TearDown()
{
    // mGL is null when a test was skipped or its shell did not start; TestShellStop is called
    // either way.
    if (mGL != nullptr)
    {
        for (GraphicsHandle buffer : mBuffers)
            mGL->ReleaseVertexBuffer(buffer);
        XFree(mConstantTable.pConstants);
    }
    TestShellStop();
}

GraphicsHandle OpenGLDisplay::MakeSpriteProgram()
{
    mShaderText = GLLoadShaderText(TEST_DATA_DIR "/../../../sys/sprite.hlsl").CStr();
    EXPECT_FALSE(mShaderText.empty());
    // Both stages point at the same text. The imports hold pointers into mShaderText, so it is a
    // member and must not change while they are in use; the size counts the terminating zero.
    for (int stage = 0; stage < 2; stage++)
    {
        mImport[stage].pCompiledShaderOpenGL = (uint8_t*)mShaderText.data();
        mImport[stage].compiledShaderOpenGLSize = (int32_t)mShaderText.size() + 1;
        mShader.shaders[stage].pShaderImportData = &mImport[stage];
    }
    return GLCreateShaderProgram(&mShader, &mConstantTable, "sys/sprite.shader");
}

MaterialState OpenGLDisplay::MakeMaterialState(std::vector<std::pair<int, int>> functionalStates)
{
    MaterialState state = {};
    const DefShaderConstantTable& table = mConstantTable;
    for (int i = 0; i < table.constantCount; i++)
    {
        MaterialRenderState& item = state.pixelShader.constants[state.pixelShader.constantCount++];
        item.tag = table.pConstants[i].materialTag;
        item.registerIndex = table.pConstants[i].registerIndex;
        item.registerCount = table.pConstants[i].registerCount;
        item.renderStateType = AttribTagGetDefMap(&gMaterialAttribTable, item.tag);
    }
    AttribMap map = {};
    for (auto [tag, value] : functionalStates)
        AttribMapSetValue(&gMaterialAttribTable, &map, tag, AttribValue{.i = value});
    // A second pass, after the map is complete, so that each call sees all the attributes whatever
    // their order. An item for which the back end returns false is left out, so the state can hold
    // fewer items than were passed in.
    for (auto [tag, value] : functionalStates)
    {
        MaterialFunctionalRenderState item = {tag, (uint32_t)value, 0, 0, 0};
        if (mGL->RenderStateSpecialValueFromConstant(tag, &map, &item))
            state.renderStates[state.renderStateCount++] = item;
    }
    AttribMapFree(&gMaterialAttribTable, &map);
    return state;
}

GraphicsHandle OpenGLDisplay::MakeTexture(int width, int height, const std::vector<uint32_t>& argb)
{
    GraphicsHandle texture = mGL->CreateTextureBuffer(width, height, 1, 1, TEXTUREFORMAT_ARGB8888, 0);
    int pitch = 0;
    uint8_t* pTexels = (uint8_t*)GLLockTextureLevel(texture, width, height, TEXTUREFORMAT_ARGB8888, 0, &pitch);
    // Rows are copied one at a time because the pitch, in bytes, may be larger than width × 4.
    for (int y = 0; y < height; y++)
        memcpy(pTexels + y * pitch, &argb[(size_t)y * width], (size_t)width * 4);
    GLUnlockTextureLevel(texture, width, height, TEXTUREFORMAT_ARGB8888, 0, width * height * 4);
    return texture;
}

void OpenGLDisplay::DrawQuad(GraphicsHandle program, GraphicsHandle texture, float x0, float y0, float x1, float y1,
                             Rgba color)
{
    const DefVertexSprite vertices[6] = {
        SpriteVertex(x0, y0, 0, 0, color), SpriteVertex(x1, y0, 1, 0, color), SpriteVertex(x1, y1, 1, 1, color),
        SpriteVertex(x0, y0, 0, 0, color), SpriteVertex(x1, y1, 1, 1, color), SpriteVertex(x0, y1, 0, 1, color),
    };
    GraphicsHandle buffer = mGL->CreateVertexBuffer(vertices, sizeof(vertices), VERTEX_FORMAT_SPRITE, false);
    mBuffers.push_back(buffer);
    SetUpDraw(program, texture);
    mGL->DrawPrimitive(GRAPHICS_PRIMITIVE_TRIANGLE_LIST, buffer, 0, VERTEX_FORMAT_SPRITE, 2, 6);
}

void OpenGLDisplay::SetUpDraw(GraphicsHandle program, GraphicsHandle texture)
{
    mContext.pMaterialState = &mState;
    mGL->Get2DProjection(&mContext.worldViewProj);
    GLMaterialSetupProgram(program, &mContext);
    for (int i = 0; i < mState.pixelShader.constantCount; i++)
    {
        const MaterialRenderState& item = mState.pixelShader.constants[i];
        if (item.tag == MATERIAL_ATTRIB_TEX_DIFFUSE)
            GLSetTextureUniform(texture, item.registerCount, item.registerIndex, &mState);
    }
}

Rgba OpenGLDisplay::ReadPixel(int x, int y)
{
    // For a viewport of 768 rows starting at 0, y = 0 becomes row 767 and y = 767 becomes row 0.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    uint8_t pixel[4] = {};
    // The window's rows count from the bottom; a target's image is stored top row first.
    int row = mGL->mRenderTarget ? y : viewport[1] + viewport[3] - 1 - y;
    glReadPixels(x, row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
}
