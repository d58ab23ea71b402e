/*
 * Checks which registers a special constant of a material yields for a given draw context, and
 * what the base graphics interface answers. A test fills a MaterialSetupParams and a render state
 * item with a tag and a register count, then calls GraphicsSpecialConstantEval. The result says
 * how many registers to upload and where their floats lie, while a false return means the tag is
 * no such constant. Bones take a separate call that is given the bone array directly.
 */
#include "render/GraphicsInterface.h"
#include "render/GraphicsSpecialConstant.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "data/MaterialSchema.h"
#include "math/Mat4.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Each matrix gets its own first element, 1 to 5 in the order of the list, so a result read from
// the wrong matrix shows in its first float.
MaterialSetupParams ContextWithMatrices()
{
    MaterialSetupParams context = {};
    Mat4* matrices[] = {&context.world, &context.worldView, &context.worldViewProj, &context.view, &context.viewProj};
    for (int i = 0; i < 5; i++)
    {
        *matrices[i] = Mat4{};
        matrices[i]->m11 = (float)i + 1.0f;
    }
    return context;
}

// Tags as the Material table numbers them: gWorld is 49, gTimes 68.
TEST(GraphicsSpecialConstant, MatrixTagsReadTheirOwnMatrix)
{
    MaterialSetupParams context = ContextWithMatrices();
    const struct
    {
        int mTag;
        float mFirst;
    } cases[] = {{MATERIAL_ATTRIB_G_WORLD, 1}, {MATERIAL_ATTRIB_G_WORLD_VIEW, 2}, {MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ, 3},
                 {MATERIAL_ATTRIB_G_VIEW, 4}, {MATERIAL_ATTRIB_G_VIEW_PROJ, 5}};
    EXPECT_EQ(MATERIAL_ATTRIB_G_WORLD, 49);
    // The expected number follows the order in ContextWithMatrices: the view matrix is fourth
    // there, so its tag must read 4.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mTag);
        MaterialRenderState item = {c.mTag, 0, 4, nullptr, {}};
        GraphicsSpecialConstant value;
        ASSERT_TRUE(GraphicsSpecialConstantEval(&item, &context, &value));
        EXPECT_EQ(value.shape, GRAPHICS_CONSTANT_MATRIX);
        EXPECT_EQ(value.registerCount, 4);
        EXPECT_EQ(value.pRegisters[0], c.mFirst);
    }
}

TEST(GraphicsSpecialConstant, TimesAndTagsBeyondTheTable)
{
    MaterialSetupParams context = {};
    GraphicsSpecialConstant value;
    MaterialRenderState times = {MATERIAL_ATTRIB_G_TIMES, 0, 1, nullptr, {}};
    ASSERT_TRUE(GraphicsSpecialConstantEval(&times, &context, &value));
    EXPECT_EQ(value.registerCount, 1);
    // Tag 69 is the first after gTimes, the last tag the table evaluates.
    MaterialRenderState beyond = {69, 0, 1, nullptr, {}};
    EXPECT_FALSE(GraphicsSpecialConstantEval(&beyond, &context, &value));
    MaterialRenderState texture = {MATERIAL_ATTRIB_TEX_DIFFUSE, 0, 0, nullptr, {}};
    // A texture tag names a sampler and not float registers, so it is refused as well.
    EXPECT_FALSE(GraphicsSpecialConstantEval(&texture, &context, &value));
}

// Without lights: positions stay unwritten, colours read (0, 0, 0, 1), attenuations (1, 1, 1, 1).
TEST(GraphicsSpecialConstant, NoLightsWriteTheConstants)
{
    MaterialSetupParams context = {};
    GraphicsSpecialConstant value;
    MaterialRenderState position = {MATERIAL_ATTRIB_G_POINT_LIGHT_POS, 0, 4, nullptr, {}};
    ASSERT_TRUE(GraphicsSpecialConstantEval(&position, &context, &value));
    // The call succeeds with a count of 0: the tag is known, but there is nothing to upload.
    EXPECT_EQ(value.registerCount, 0);
    // The item's own value is all ones here, and the result must still be black with alpha 1 in
    // both registers asked for, four floats each.
    MaterialRenderState color = {MATERIAL_ATTRIB_G_POINT_LIGHT_COLOR, 0, 2, nullptr, {0xFFFFFFFF}};
    ASSERT_TRUE(GraphicsSpecialConstantEval(&color, &context, &value));
    ASSERT_EQ(value.registerCount, 2);
    const float black[8] = {0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(memcmp(value.pRegisters, black, sizeof(black)), 0);
    MaterialRenderState atten = {MATERIAL_ATTRIB_G_POINT_LIGHT_ATTEN, 0, 1, nullptr, {}};
    ASSERT_TRUE(GraphicsSpecialConstantEval(&atten, &context, &value));
    const float ones[4] = {1, 1, 1, 1};
    EXPECT_EQ(memcmp(value.pRegisters, ones, sizeof(ones)), 0);
}

// The colours are multiplied channel by channel. The draw halves red, but the item has none, so 0
// * 0.5 stays 0, and green and alpha stay 1 * 1.
TEST(GraphicsSpecialConstant, MaterialColourIsTheItemTimesTheDraw)
{
    MaterialSetupParams context = {};
    context.materialColor = ColorRgba{0.5f, 1.0f, 1.0f, 1.0f};
    MaterialRenderState item = {MATERIAL_ATTRIB_G_MATERIAL_COLOR, 0, 1, nullptr, {0xFF00FF00}};   // opaque green
    GraphicsSpecialConstant value;
    ASSERT_TRUE(GraphicsSpecialConstantEval(&item, &context, &value));
    const float expected[4] = {0, 1, 0, 1};
    EXPECT_EQ(memcmp(value.pRegisters, expected, sizeof(expected)), 0);
}

// More bones than the shader's constant holds (both from files) upload the whole bones that fit,
// said once for the pair of counts.
TEST(GraphicsSpecialConstant, BonesBeyondTheConstantAreLeftOut)
{
    // A bone is three registers of four floats. Seven registers hold 7 / 3 = 2 whole bones, so 6
    // are uploaded and the seventh is left alone. A part of a bone is never sent.
    Mat43 bones[4] = {};
    MaterialRenderState item = {MATERIAL_ATTRIB_G_BONES, 10, 7, nullptr, {}};
    GraphicsSpecialConstant value = {};
    for (int pass = 0; pass < 2; pass++)
    {
        DebugOutputCapture capture;
        GraphicsSpecialConstantBones(bones, 4, &item, &value);
        EXPECT_EQ(value.registerCount, 6);
        // The result points into the caller's array without a copy, so the bones must outlive the
        // use of the value.
        EXPECT_EQ(value.pRegisters, (const float*)bones);
        // The message is expected in the first pass and must be absent in the second, which has
        // the same two counts.
        EXPECT_EQ(capture.Text().find("gBones holds 7 registers but the animation has 4 bones") != std::string::npos,
                  pass == 0)
            << capture.Text();
    }
    // Twelve registers are exactly 4 * 3, so all the bones fit.
    item.registerCount = 12;
    GraphicsSpecialConstantBones(bones, 4, &item, &value);
    EXPECT_EQ(value.registerCount, 12);
    DebugOutputCapture capture;
    // A null array stands for a structure without animation, which is reported instead of read.
    GraphicsSpecialConstantBones(nullptr, 0, &item, &value);
    EXPECT_NE(capture.Text().find("Can't use bones shader on non-animation structure"), std::string::npos);
}

// The base stands in where there is no device. Creating gives the handle 0 and no buffer counts as
// valid, yet StartFrame and BeginScene return true, so a caller that tests them goes on with its
// frame.
TEST(GraphicsInterface, BaseDrawsNothing)
{
    GraphicsInterface base;
    EXPECT_EQ(base.CreateTextureBuffer(4, 4, 1, 1, 1, 0), 0u);
    EXPECT_EQ(base.CreateVertexBuffer(nullptr, 16, 0, false), 0u);
    EXPECT_EQ(base.CreateIndexBuffer(nullptr, 16, false), 0u);
    EXPECT_FALSE(base.IsVertexBufferValid(1));
    EXPECT_FALSE(base.IsIndexBufferValid(1));
    EXPECT_FALSE(base.GraphicsMaterialSetup(nullptr));
    EXPECT_EQ(base.CreateShaderBuffer(nullptr, 0), 0u);
    EXPECT_EQ(base.LockVertexBuffer(1), nullptr);
    EXPECT_FALSE(base.UsesRgbaVertexColors());
    EXPECT_TRUE(base.StartFrame());
    EXPECT_TRUE(base.BeginScene());
    EXPECT_TRUE(base.RenderStateSpecialValueFromConstant(3, nullptr, nullptr));
}

} // namespace
