/*
 * Checks when the device shaders behind a shader asset are made, shared, released and made again,
 * by reading the lists that the test graphics back end keeps. A material state is built from one
 * pass that names the same asset for both stages, and building it makes the shaders it needs.
 * Stage 0 is the vertex stage and stage 1 the pixel stage. The tests go from sharing, through
 * unloading and a release of all shaders, to a stage with nothing compiled.
 */
#include "render/Shader.h"

#include "MaterialFixture.h"

#include "data/AssetCatalog.h"
#include "data/DefHeader.h"
#include "data/ShaderSchema.h"
#include "render/Material.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

namespace
{

class ShaderTest : public MaterialFixture
{
protected:
    Shader* Definition(XAsset* pShader) { return (Shader*)pShader->pAssetData->pDefinition; }

    // One pass drawn with the test shader in both stages.
    void Build(MaterialState* pState)
    {
        MaterialParams* pParams = NewParams();
        AttribMapSetAssetPtr(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_VERTEX_SHADER, mpShader);
        AttribMapSetAssetPtr(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_PIXEL_SHADER, mpShader);
        *pState = MaterialState{};
        MaterialStateBuild(pState, &pParams, 1, "test");
    }
};

TEST_F(ShaderTest, TwoStatesOfOneShaderMakeItsDeviceShadersOnce)
{
    SetConstants(1, {{0, 1, MATERIAL_ATTRIB_TEX_DIFFUSE}});
    MaterialState first, second;
    Build(&first);
    Build(&second);
    ASSERT_EQ(mGraphics->mShadersMade.size(), 2u);
    EXPECT_EQ(mGraphics->mShadersMade[0].mStage, 0);
    EXPECT_EQ(mGraphics->mShadersMade[1].mStage, 1);
    // Both builds have already run, so this lookup must hand back the existing handle; the count
    // repeated below shows that it made no third shader.
    EXPECT_EQ(ShaderGetShaderBuffer(mpShader, 1), mGraphics->mShadersMade[1].mHandle);
    EXPECT_EQ(second.pixelShader.constantCount, 1);
    EXPECT_EQ(mGraphics->mShadersMade.size(), 2u);
}

TEST_F(ShaderTest, UnloadThenUseMakesTheShaderAgainWithAFreshTable)
{
    SetConstants(1, {{0, 1, MATERIAL_ATTRIB_TEX_DIFFUSE}});
    MaterialState state;
    Build(&state);
    ShaderUnload(mpShader, Definition(mpShader));
    ASSERT_EQ(mGraphics->mShadersReleased.size(), 2u);
    EXPECT_EQ(mGraphics->mShadersReleased[0].mHandle, mGraphics->mShadersMade[0].mHandle);
    EXPECT_EQ(mGraphics->mShadersReleased[1].mHandle, mGraphics->mShadersMade[1].mHandle);
    EXPECT_EQ(Definition(mpShader)->shaders[1].constantTable.constantCount, 0);
    EXPECT_EQ(Definition(mpShader)->shaders[1].constantTable.pConstants, nullptr);

    // These constants differ from the first set in count and registers, so a table left over from
    // before the unload would show as one entry or register 0.
    SetConstants(1, {{3, 1, MATERIAL_ATTRIB_TEX_DIFFUSE}, {4, 1, MATERIAL_ATTRIB_G_TIMES}});
    Build(&state);
    EXPECT_EQ(mGraphics->mShadersMade.size(), 4u);
    EXPECT_EQ(Definition(mpShader)->shaders[1].constantTable.constantCount, 2);
    ASSERT_EQ(state.pixelShader.constantCount, 2);
    EXPECT_EQ(state.pixelShader.constants[0].registerIndex, 3);
    EXPECT_EQ(state.pixelShader.constants[1].tag, MATERIAL_ATTRIB_G_TIMES);
}

TEST_F(ShaderTest, ReleaseAllDropsTheDeviceShadersOfEveryLoadedShader)
{
    XAsset* pOther = NewShader("res/other.shader");
    // Each shader gets only one of its two stages made, a different one each, so two releases in
    // all also show that unmade stages are passed over.
    ShaderGetShaderBuffer(mpShader, 0);
    ShaderGetShaderBuffer(pOther, 1);
    ShaderReleaseAllShaderBuffers();
    EXPECT_EQ(mGraphics->mShadersReleased.size(), 2u);
    EXPECT_EQ(Definition(mpShader)->shaders[0].shaderBuffer, 0u);
    EXPECT_EQ(Definition(pOther)->shaders[1].shaderBuffer, 0u);
    ShaderGetShaderBuffer(mpShader, 0);
    EXPECT_EQ(mGraphics->mShadersMade.size(), 3u);
}

// The back end makes nothing for a stage that was never compiled; each use asks again.
TEST_F(ShaderTest, AStageWithoutImportDataHasNoDeviceShader)
{
    Shader* pShader = Definition(mpShader);
    // The pointer is cleared after the delete so that later code finds no import data rather than
    // freed memory.
    DefinitionDelete(pShader->shaders[0].pShaderImportData, gpDefShaderImportDataDefMap);
    pShader->shaders[0].pShaderImportData = nullptr;
    EXPECT_EQ(ShaderGetShaderBuffer(mpShader, 0), 0u);
    EXPECT_EQ(ShaderGetShaderBuffer(nullptr, 0), 0u);
    EXPECT_TRUE(mGraphics->mShadersMade.empty());
    MaterialSetupParams context = {};
    MaterialState state;
    // The state still builds, but without a vertex shader the setup must refuse it.
    Build(&state);
    context.pMaterialState = &state;
    EXPECT_FALSE(mGraphics->GraphicsMaterialSetup(&context));
}

} // namespace
