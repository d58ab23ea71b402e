/*
 * Checks how lists of attribute maps become a MaterialState: which map wins, what turns into
 * render states, shader constants or the texture matrix, and what is dropped with a message. A
 * typical test fills params owned by the fixture, passes them to Build in order of priority, and
 * compares the state with exact values. Tests of shader constants set the back end's constant
 * table first, because the build reads it when it makes the device shaders. Others cover texture
 * replacement, variation lookup, reallocation, the failure material and the bind log.
 */
#include "render/Material.h"

#include "MaterialFixture.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefHeader.h"
#include "data/DefValueType.h"
#include "render/Color.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Builds states straight from params, without a material asset, so a test controls each attribute
// and the priority of the maps. The params belong to the fixture and stay valid until tear-down.
class MaterialTest : public MaterialFixture
{
protected:
    // Params of int, bool and enumerated values by tag.
    MaterialParams* Params(std::vector<std::pair<int, int>> values)
    {
        // Attributes stay in the order given here; the bind log shows that order, while a built
        // state has its own.
        MaterialParams* pParams = NewParams();
        for (auto [tag, value] : values)
            AttribMapSetInt(&gMaterialAttribTable, &pParams->paramMap, tag, value);
        return pParams;
    }

    MaterialParams* ShaderParams()
    {
        // Both stages use the one shared shader asset, so a test tells them apart by the constant
        // table it sets for stage 0 (vertex) or stage 1 (pixel).
        MaterialParams* pParams = NewParams();
        AttribMapSetAssetPtr(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_VERTEX_SHADER, mpShader);
        AttribMapSetAssetPtr(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_PIXEL_SHADER, mpShader);
        return pParams;
    }

    // Built into a state whose every byte was something else before it was cleared, as a state
    // that is built again after use is.
    MaterialState Build(std::vector<const MaterialParams*> params)
    {
        MaterialState state;
        memset((void*)&state, 0xAB, sizeof(state));
        MaterialStateClear(&state);
        // The list runs from highest to lowest priority: where two maps name the same tag, the one
        // nearer the front wins.
        MaterialStateBuild(&state, params.data(), (int)params.size(), "test");
        return state;
    }

    // The cast checks nothing, so the asset has to be a material with a definition, as NewMaterial
    // makes it.
    const Material* Definition(XAsset* pMaterial) { return (const Material*)pMaterial->pAssetData->pDefinition; }
};

// Compares bits, not numbers: 0.0 and -0.0 would differ, and there is no tolerance for rounding.
bool SameMatrix(const Mat3& a, const Mat3& b)
{
    return memcmp(&a, &b, sizeof(Mat3)) == 0;
}

// One expected render state. The value is the raw 32 bits, so a float has to be given through
// bit_cast.
struct StateItem
{
    int mTag;
    uint32_t mValue;
};

// Compares the whole list by position, so an extra state or another order fails too.
void ExpectRenderStates(const MaterialState& state, std::vector<StateItem> expected)
{
    // Stops before the loop could index past the states in use. A failed ASSERT leaves just this
    // helper; the calling test goes on.
    ASSERT_EQ(state.renderStateCount, (int)expected.size());
    for (size_t i = 0; i < expected.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(state.renderStates[i].tag, expected[i].mTag);
        EXPECT_EQ(state.renderStates[i].value, expected[i].mValue);
        EXPECT_EQ(state.renderStates[i].value2, 0u);
        EXPECT_EQ(state.renderStates[i].value3, 0u);
    }
}

TEST_F(MaterialTest, AnEarlierMapOverridesALaterOne)
{
    // Both maps name ZFunc, with 2 in front and 8 behind, so 2 has to win. ZEnable is only in the
    // second map and still comes through, which shows that maps are merged attribute by attribute
    // rather than one replacing the other.
    MaterialParams* pOverride = Params({{MATERIAL_ATTRIB_Z_FUNC, 2}});
    MaterialParams* pBase = Params({{MATERIAL_ATTRIB_Z_FUNC, 8}, {MATERIAL_ATTRIB_Z_ENABLE, 1}});
    MaterialState state = Build({pOverride, pBase});
    EXPECT_TRUE(state.enabled);
    ExpectRenderStates(state, {{MATERIAL_ATTRIB_Z_ENABLE, 1}, {MATERIAL_ATTRIB_Z_FUNC, 2}});
}

// The shaders and ZEnable are set on purpose: without them an empty state would prove nothing. The
// back end's list shows that no device shader was made either.
TEST_F(MaterialTest, ADisabledPassHoldsNothing)
{
    MaterialParams* pParams = ShaderParams();
    AttribMapSetBool(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_ENABLE, false);
    AttribMapSetBool(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_Z_ENABLE, true);
    MaterialState state = Build({pParams});
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.vertexShader.shader, nullptr);
    EXPECT_EQ(state.pixelShader.shader, nullptr);
    EXPECT_EQ(state.renderStateCount, 0);
    EXPECT_TRUE(mGraphics->mShadersMade.empty());
}

// Table defaults are not render states: only what the material names is set.
TEST_F(MaterialTest, ZEnableAloneGivesOneRenderState)
{
    MaterialState state = Build({Params({{MATERIAL_ATTRIB_Z_ENABLE, 1}})});
    ExpectRenderStates(state, {{MATERIAL_ATTRIB_Z_ENABLE, 1}});
    EXPECT_EQ(state.renderLayer, 0);
    EXPECT_TRUE(SameMatrix(state.textureMatrix, MAT3_IDENTITY));
}

// FillMode is given first but comes second in the state, so its place does not follow the order of
// the params. Setting a tag the state already has changes it in place and returns true; for
// CullMode, which it lacks, the call returns false and adds no entry.
TEST_F(MaterialTest, AFunctionalStateTakesANewValueOnlyWhereTheStateHasOne)
{
    MaterialState state = Build({Params({{MATERIAL_ATTRIB_FILL_MODE, 2}, {MATERIAL_ATTRIB_Z_ENABLE, 1}})});
    ExpectRenderStates(state, {{MATERIAL_ATTRIB_Z_ENABLE, 1}, {MATERIAL_ATTRIB_FILL_MODE, 2}});
    EXPECT_TRUE(MaterialStateSetFunctional(&state, MATERIAL_ATTRIB_FILL_MODE, MATERIAL_FILL_SOLID));
    ExpectRenderStates(state, {{MATERIAL_ATTRIB_Z_ENABLE, 1}, {MATERIAL_ATTRIB_FILL_MODE, MATERIAL_FILL_SOLID}});
    EXPECT_FALSE(MaterialStateSetFunctional(&state, MATERIAL_ATTRIB_CULL_MODE, 1));
    ExpectRenderStates(state, {{MATERIAL_ATTRIB_Z_ENABLE, 1}, {MATERIAL_ATTRIB_FILL_MODE, MATERIAL_FILL_SOLID}});
}

// The U scale lands in m11 and the V scale in m22, with the rest of the matrix left as identity.
// The two scales also stay in the list of render states as float bits, so they are found in both
// places.
TEST_F(MaterialTest, TextureScalesMakeTheTextureMatrix)
{
    MaterialParams* pParams = NewParams();
    AttribMapSetFloat(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_TEX0_U_SCALE, 2.0f);
    AttribMapSetFloat(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_TEX0_V_SCALE, 0.5f);
    MaterialState state = Build({pParams});
    Mat3 expected = MAT3_IDENTITY;
    expected.m11 = 2.0f;
    expected.m22 = 0.5f;
    EXPECT_TRUE(SameMatrix(state.textureMatrix, expected));
    ExpectRenderStates(state, {{MATERIAL_ATTRIB_TEX0_U_SCALE, std::bit_cast<uint32_t>(2.0f)},
                               {MATERIAL_ATTRIB_TEX0_V_SCALE, std::bit_cast<uint32_t>(0.5f)}});
}

// The tables cover the sources of a constant's value: the texture and colour come from the params,
// while the ratio and light colour are not set there and fall back to the table's defaults. The
// matrix type follows the register count: 4 registers give the Mat4 map, 3 give the Mat43 map.
TEST_F(MaterialTest, ConstantsTakeTheMaterialsValuesOrTheTableDefaults)
{
    SetConstants(0, {{0, 4, MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ}});
    SetConstants(1, {{0, 1, MATERIAL_ATTRIB_TEX_DIFFUSE},
                     {1, 1, MATERIAL_ATTRIB_G_MATERIAL_COLOR},
                     {2, 1, MATERIAL_ATTRIB_G_DIFFUSE_AMBIENT_RATIO},
                     {3, 1, MATERIAL_ATTRIB_G_DIR_LIGHT_COLOR},
                     {4, 3, MATERIAL_ATTRIB_G_WORLD}});
    XAsset* pTexture = AssetPtrFromPath("res/a.texture", ASSET_TYPE_TEXTURE);
    MaterialParams* pParams = ShaderParams();
    AttribMapSetAssetPtr(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_TEX_DIFFUSE, pTexture);
    ColorRgba orange = {1.0f, 0.5f, 0.0f, 1.0f};
    AttribMapSetDef(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_G_MATERIAL_COLOR, &orange);
    MaterialState state = Build({pParams});

    ASSERT_EQ(state.vertexShader.constantCount, 1);
    EXPECT_EQ(state.vertexShader.shader, mpShader);
    EXPECT_EQ(state.vertexShader.constants[0].renderStateType, gpMat4DefMap);
    EXPECT_EQ(state.vertexShader.constants[0].registerCount, 4);
    const MaterialShaderBinding& pixel = state.pixelShader;
    ASSERT_EQ(pixel.constantCount, 5);
    EXPECT_EQ(pixel.constants[0].value.pAsset, pTexture);
    // Each colour channel is packed into a byte: 1.0 gives FF, green 0.5 is 127.5 of 255 and
    // rounds up to 80, and blue 0.0 gives 00.
    EXPECT_EQ(pixel.constants[1].value.bits, 0xFFFF8000u);
    EXPECT_EQ(pixel.constants[2].value.bits, std::bit_cast<uint32_t>(0.7f));
    EXPECT_EQ(pixel.constants[3].value.bits, 0xFFFFFFFFu);   // the table's white
    EXPECT_EQ(pixel.constants[4].renderStateType, gpMat43DefMap);
    EXPECT_EQ(pixel.constants[4].registerIndex, 4);
    EXPECT_EQ(pixel.constants[4].registerCount, 3);
}

// The diffuse texture sits second and has a register count of 0, so the search has to go by tag
// and not by position or size.
TEST_F(MaterialTest, ReplacingATextureSetsTheFirstConstantOfTheTagAndNothingElse)
{
    SetConstants(1, {{0, 1, MATERIAL_ATTRIB_G_MATERIAL_COLOR}, {1, 0, MATERIAL_ATTRIB_TEX_DIFFUSE}});
    MaterialState state = Build({ShaderParams()});
    XAsset* pTexture = AssetPtrFromPath("res/b.texture", ASSET_TYPE_TEXTURE);
    MaterialStateReplaceTexture(&state, MATERIAL_ATTRIB_TEX_DIFFUSE, pTexture);
    EXPECT_EQ(state.pixelShader.constants[1].value.pAsset, pTexture);

    // No constant has the second diffuse tag, so the call must leave every byte of the state as it
    // was. A tag that is present but holds a colour is a caller's error and asserts on its type.
    MaterialState before = state;
    MaterialStateReplaceTexture(&state, MATERIAL_ATTRIB_TEX_DIFFUSE2, pTexture);
    EXPECT_EQ(memcmp((const void*)&before, (const void*)&state, sizeof(state)), 0);
    EXPECT_XASSERT(MaterialStateReplaceTexture(&state, MATERIAL_ATTRIB_G_MATERIAL_COLOR, pTexture), "DT_ASSET_PTR");
}

// Base is type 0 and Highlight type 2. Two variations are Highlight, so type 2 has to answer index
// 1 and not 2; type 4 is in none of them and gives null.
TEST_F(MaterialTest, FindVariationAnswersTheFirstOfItsType)
{
    XAsset* pMaterial = NewMaterial("res/variations.material",
                                    MaterialTextOfPasses({{"<variationType>Base</variationType>",
                                                           "<variationType>Highlight</variationType><ZFunc>Less</ZFunc>",
                                                           "<variationType>Highlight</variationType><ZFunc>Greater</ZFunc>"}}));
    const DefMaterialPass* pPass = &Definition(pMaterial)->pPassArray[0];
    EXPECT_EQ(MaterialPassFindVariation(pPass, 2), &pPass->pVariationArray[1]);
    EXPECT_EQ(MaterialPassFindVariation(pPass, 0), &pPass->pVariationArray[0]);
    EXPECT_EQ(MaterialPassFindVariation(pPass, 4), nullptr);
}

// The memory fixture's leak check shows what was freed.
TEST_F(MaterialTest, ReallocatingKeepsEqualCountsAndFreesForNone)
{
    // The layer value 5 marks the second state: it survives the call with equal counts, which
    // returns the same pointer. After the call with a new count of 0 the old pointer must not be
    // used.
    MaterialState* pStates = MaterialStateAllocate(2);
    EXPECT_EQ(pStates[1].renderLayer, 0);
    pStates[1].renderLayer = 5;
    EXPECT_EQ(MaterialStateReallocate(pStates, 2, 2), pStates);
    EXPECT_EQ(pStates[1].renderLayer, 5);
    EXPECT_EQ(MaterialStateReallocate(pStates, 2, 0), nullptr);

    // The effect version keeps pointer and count together: 3 to 3 keeps the array, 3 to 1 updates
    // the count, and freeing resets both, so the effect can be passed to the last check below.
    MaterialEffect effect = {};
    MaterialEffectReallocate(&effect, 3);
    ASSERT_EQ(effect.passCount, 3);
    MaterialState* pKept = effect.pStates;
    MaterialEffectReallocate(&effect, 3);
    EXPECT_EQ(effect.pStates, pKept);
    MaterialEffectReallocate(&effect, 1);
    EXPECT_EQ(effect.passCount, 1);
    MaterialEffectUnbindAndFree(&effect);
    EXPECT_EQ(effect.pStates, nullptr);
    EXPECT_EQ(effect.passCount, 0);
    EXPECT_XASSERT(MaterialStateReallocate(nullptr, -1, 0), "oldPassCount >= 0");
    EXPECT_XASSERT(MaterialEffectReallocate(&effect, -2), "newPassCount >= 0");
}

// The catalog builds the failure material from the built-in text for a missing material and for
// the null material alike.
TEST_F(MaterialTest, AMissingMaterialBindsAsTheFailureSpriteMaterial)
{
    // A path with no material behind it and a null pointer take the same expectations, so callers
    // need not tell the two apart.
    for (XAsset* pMaterial : {AssetPtrFromPath("res/missing.material", ASSET_TYPE_MATERIAL), (XAsset*)nullptr})
    {
        SCOPED_TRACE(pMaterial != nullptr ? "missing" : "null");
        MaterialState state = {};
        MaterialSimpleStateBind(&state, pMaterial);
        EXPECT_TRUE(state.enabled);
        EXPECT_EQ(state.renderLayer, 2);
        EXPECT_EQ(state.vertexShader.shader, AssetPtrFromPath("sys/sprite.shader", ASSET_TYPE_SHADER));
        EXPECT_EQ(state.pixelShader.shader, state.vertexShader.shader);
        ExpectRenderStates(state, {{MATERIAL_ATTRIB_Z_ENABLE, 0},
                                   {MATERIAL_ATTRIB_Z_WRITE_ENABLE, 0},
                                   {MATERIAL_ATTRIB_SRC_BLEND, 5},
                                   {MATERIAL_ATTRIB_DEST_BLEND, 6},
                                   {MATERIAL_ATTRIB_CULL_MODE, 1},
                                   {MATERIAL_ATTRIB_ALPHA_BLEND_ENABLE, 1}});
    }
}

// The order of the lines is the order in which the attributes were set. An empty map still prints
// its heading, an enumerated value prints its name (4 becomes LessEqual), a bool prints as a
// number, an asset as its path, and a block such as the colour as a placeholder.
TEST_F(MaterialTest, LogBindListsEachMapsAttributes)
{
    MaterialParams* pParams = NewParams();
    AttribMapSetInt(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_Z_FUNC, 4);
    AttribMapSetInt(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_ALPHA_REF, 7);
    AttribMapSetFloat(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_TEX0_U_SCALE, 2.5f);
    AttribMapSetBool(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_Z_ENABLE, true);
    AttribMapSetAssetPtr(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_PIXEL_SHADER, mpShader);
    ColorRgba white = {1.0f, 1.0f, 1.0f, 1.0f};
    AttribMapSetDef(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_G_MATERIAL_COLOR, &white);
    const MaterialParams* params[] = {Params({}), pParams};
    // Starts after the params are made, because the whole captured text is compared.
    DebugOutputCapture capture;
    MaterialLogBind("res/x.material", params, 2);
    EXPECT_EQ(capture.Text(), "---------------Material Bind: res/x.material -------------\n"
                              "  Material Params 0\n"
                              "  Material Params 1\n"
                              "    ZFunc = LessEqual\n"
                              "    AlphaRef = 7\n"
                              "    Tex0UScale = 2.5\n"
                              "    ZEnable = 1\n"
                              "    PixelShader = res/test.shader\n"
                              "    gMaterialColor = <something>\n");
}

// ---- Material content that the build leaves out, with a message ----

std::string MessagesOf(const std::function<void()>& run)
{
    // The capture lasts for this one call. The text is the only return value, so the callers'
    // lambdas write the built state through a reference.
    DebugOutputCapture capture;
    run();
    return capture.Text();
}

// Each constant's register index equals its place in the table, so index 24 in the last slot shows
// that the first 25 were kept in order and the last five, 25 to 29, were dropped.
TEST_F(MaterialTest, AStageKeepsItsFirst25Constants)
{
    std::vector<DefShaderConstant> constants;
    for (int i = 0; i < 30; i++)
        constants.push_back(DefShaderConstant{i, 1, MATERIAL_ATTRIB_G_DIFFUSE_AMBIENT_RATIO});
    // Assigned directly because SetConstants takes an initializer list, which cannot be filled by
    // a loop.
    mGraphics->mConstantTables[1] = constants;
    MaterialState state;
    std::string messages = MessagesOf([&] { state = Build({ShaderParams()}); });
    EXPECT_EQ(state.pixelShader.constantCount, MATERIAL_MAX_SHADER_CONSTANTS);
    EXPECT_EQ(state.pixelShader.constants[24].registerIndex, 24);
    EXPECT_NE(messages.find("Material test: stage 1 of its shader has 30 constants"), std::string::npos) << messages;
}

// A bad value costs only itself: both constants are still made, the world matrix with zero bits
// although the material gave one, and the colour as white in place of the null block.
TEST_F(MaterialTest, ValuesAMaterialMayNotGiveAreLeftOut)
{
    SetConstants(1, {{0, 4, MATERIAL_ATTRIB_G_WORLD}, {4, 1, MATERIAL_ATTRIB_G_MATERIAL_COLOR}});
    MaterialParams* pParams = ShaderParams();
    AttribMapSetDef(&gMaterialAttribTable, &pParams->paramMap, MATERIAL_ATTRIB_G_WORLD, &MAT4_IDENTITY);
    // Pairs as a damaged compiled file could hold them: a tag outside the table, a colour without one.
    AttribTagValuePair damaged[2] = {{43, {.i = 1}}, {MATERIAL_ATTRIB_G_MATERIAL_COLOR, {.pBlock = nullptr}}};
    // Points at the local array, so it must not come from NewParams, whose maps are passed to
    // AttribMapFree at tear-down.
    MaterialParams damagedParams = {AttribMap{2, damaged}};
    MaterialState state;
    // The damaged map goes first, so its entries are the ones with priority.
    std::string messages = MessagesOf([&] { state = Build({&damagedParams, pParams}); });
    ASSERT_EQ(state.pixelShader.constantCount, 2);
    EXPECT_EQ(state.pixelShader.constants[0].value.bits, 0u);
    EXPECT_EQ(state.pixelShader.constants[1].value.bits, 0xFFFFFFFFu);
    EXPECT_NE(messages.find("'gWorld' takes no value from a material"), std::string::npos) << messages;
    EXPECT_NE(messages.find("attribute 43 '(unknown)' takes no value"), std::string::npos) << messages;
    EXPECT_NE(messages.find("'gMaterialColor' has no colour"), std::string::npos) << messages;
}

// Together the maps name 43 different tags, 0 to 42, and no tag twice, so nothing is overridden
// and only the limit decides. The 22 late tags leave 32 - 22 = 10 places for the early map, and
// its tags 10 to 20 are left out.
TEST_F(MaterialTest, MoreThan32AttributesKeepThe32FoundFirst)
{
    std::vector<std::pair<int, int>> early, late;
    for (int tag = 0; tag <= 20; tag++)
        early.push_back({tag, 1});
    for (int tag = 21; tag <= 42; tag++)
        late.push_back({tag, 1});
    MaterialState state;
    std::string messages = MessagesOf([&] { state = Build({Params(early), Params(late)}); });
    // The later map is merged first: all of its 22, then the earlier map's tags 0 to 9.
    ASSERT_EQ(state.renderStateCount, MAX_STACK_ATTRIBUTES);
    // The finished list runs by tag, not by merge order: tags 0 to 9 fill slots 0 to 9, and slot
    // 10 jumps to 21.
    EXPECT_EQ(state.renderStates[9].tag, 9);
    EXPECT_EQ(state.renderStates[10].tag, 21);
    EXPECT_NE(messages.find("more than 32 attributes; 'StencilEnable' is left out"), std::string::npos) << messages;
}

// The dropped constant leaves no gap: the second entry of the table becomes constants[0], and the
// count is 1.
TEST_F(MaterialTest, AShaderConstantOutsideTheTableIsLeftOut)
{
    SetConstants(1, {{0, 1, 44}, {1, 1, MATERIAL_ATTRIB_G_TIMES}});
    MaterialState state;
    std::string messages = MessagesOf([&] { state = Build({ShaderParams()}); });
    ASSERT_EQ(state.pixelShader.constantCount, 1);
    EXPECT_EQ(state.pixelShader.constants[0].tag, MATERIAL_ATTRIB_G_TIMES);
    EXPECT_NE(messages.find("shader constant tag 44 is no material attribute"), std::string::npos) << messages;
}

// Each case puts Less before Greater in the same attribute, so the single ZFunc value of 2 shows
// that the first was taken and the second was not merged in. Having more than is drawn gives a
// message and still binds.
TEST_F(MaterialTest, ASpriteMaterialOfSeveralPassesOrVariationsDrawsTheFirst)
{
    struct Case
    {
        const char* mLabel;
        std::vector<std::vector<std::string>> mPasses;
        const char* mMessage;
    };
    const std::string less = "<ZFunc>Less</ZFunc>";
    const std::string greater = "<ZFunc>Greater</ZFunc>";
    const Case cases[] = {
        {"passes", {{less}, {greater}}, "has 2 passes and 1 variations; pass 0, variation 0 is drawn"},
        {"variations", {{less, greater}}, "has 1 passes and 2 variations; pass 0, variation 0 is drawn"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // The index gives each case its own path, so the second material does not share the first
        // one's catalog entry.
        std::string path = "res/several" + std::to_string(index++) + ".material";
        XAsset* pMaterial = NewMaterial(path.c_str(), MaterialTextOfPasses(c.mPasses));
        MaterialState state = {};
        std::string messages = MessagesOf([&] { MaterialSimpleStateBind(&state, pMaterial); });
        ExpectRenderStates(state, {{MATERIAL_ATTRIB_Z_FUNC, 2}});
        EXPECT_NE(messages.find(c.mMessage), std::string::npos) << messages;
    }
    // With no pass at all the bind returns normally, leaves the state without render states and
    // names the material in its message.
    XAsset* pEmpty = NewMaterial("res/empty.material", "<Material></Material>");
    MaterialState state = {};
    std::string messages = MessagesOf([&] { MaterialSimpleStateBind(&state, pEmpty); });
    EXPECT_EQ(state.renderStateCount, 0);
    EXPECT_NE(messages.find("Material res/empty.material has no pass to draw"), std::string::npos) << messages;
}

} // namespace
