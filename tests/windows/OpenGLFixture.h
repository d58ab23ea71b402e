// The program's shell started with "-opengl" under the test display: a real window, its WGL
// context and the OpenGL back end, with helpers that draw sprite quads and read pixels back.
#pragma once

#include "Windows/OpenGLInterface.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "data/ShaderSchema.h"
#include "render/VertexFormat.h"
#include "support/TestShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Rgba
{
    int r, g, b, a;
};

// A sprite vertex in window pixels with its texture coordinates and normal colour (RGBA bytes).
DefVertexSprite SpriteVertex(float x, float y, float u, float v, Rgba color);

class OpenGLDisplay : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The shell with the given arguments after the program name; false when it could not start.
    bool StartShell(std::vector<const char*> extraArguments = {});

    // The sprite shader's program, built from sys/sprite.hlsl as the importer reads it.
    GraphicsHandle MakeSpriteProgram();
    // A material state of the program's constants (as the program's table lists them) and the
    // given functional items, translated by the back end as a material build does.
    MaterialState MakeMaterialState(std::vector<std::pair<int, int>> functionalStates = {});
    // A texture of one level filled with the pixels (ARGB8888 words, rows from the top).
    GraphicsHandle MakeTexture(int width, int height, const std::vector<uint32_t>& argb);
    // The program with mState and the texture as its diffuse, for the next draw.
    void SetUpDraw(GraphicsHandle program, GraphicsHandle texture);
    // The quad (x0, y0)-(x1, y1) in pixels of the current target, texture coordinates 0 to 1.
    void DrawQuad(GraphicsHandle program, GraphicsHandle texture, float x0, float y0, float x1, float y1,
                  Rgba color = {255, 255, 255, 255});
    Rgba ReadPixel(int x, int y);                    // window or target pixels, origin top left

    RecordingApp mApp;
    OpenGLInterface* mGL = nullptr;
    Shader mShader = {};
    DefShaderConstantTable mConstantTable = {};
    DefShaderImportData mImport[2] = {};
    std::string mShaderText;
    MaterialState mState = {};
    MaterialSetupParams mContext = {};
    std::vector<GraphicsHandle> mBuffers;
};

#define EXPECT_RGBA_NEAR(actual, R, G, B)             \
    do                                                \
    {                                                 \
        Rgba pixel_ = (actual);                       \
        EXPECT_NEAR(pixel_.r, R, 1);                  \
        EXPECT_NEAR(pixel_.g, G, 1);                  \
        EXPECT_NEAR(pixel_.b, B, 1);                  \
    } while (0)
