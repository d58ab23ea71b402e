/*
 * Turns a material item's tag into shader registers computed for the current draw.
 * GraphicsSpecialConstantEval looks the tag up in a fixed table, resets the output and calls the
 * fill function found there, which reads the draw's MaterialSetupParams and, where it matters, the
 * item's packed colour or register count. Results are built in the output's own mStorage, except
 * bone matrices, which are pointed at where they lie. The output and the bones behind it must
 * therefore stay in place until the registers are uploaded.
 */
#include "GraphicsSpecialConstant.h"

#include "GraphicsInterface.h"
#include "Light.h"
#include "Material.h"
#include "Renderer.h"
#include "Structure.h"

#include "app/GameState.h"
#include "core/XLog.h"
#include "data/MaterialSchema.h"
#include "math/Mat3.h"

#include <algorithm>
#include <cstring>

// One signature for all fills, so the table can hold them side by side; a fill leaves unnamed the
// arguments it has no use for. A fill has to set registerCount itself, since Eval hands it over as
// 0.
typedef void (*SpecialFill)(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                            GraphicsSpecialConstant* pOut);

// The index counts registers, not floats: index 2 writes floats 8 to 11 of mStorage. It is not
// checked here, so callers keep it from 0 to GRAPHICS_SPECIAL_MAX_REGISTERS - 1.
static void sSetRegister(GraphicsSpecialConstant* pOut, int index, float x, float y, float z, float w)
{
    float* pRegister = &pOut->mStorage[index * 4];
    pRegister[0] = x;
    pRegister[1] = y;
    pRegister[2] = z;
    pRegister[3] = w;
}

static void sSetColor(GraphicsSpecialConstant* pOut, int index, ColorRgba color)
{
    sSetRegister(pOut, index, color.r, color.g, color.b, color.a);
}

// Copies the matrix as it lies in memory, without transposing, so register k receives row k. The
// count is four whatever the item's registerCount says.
static void sSetMatrix(GraphicsSpecialConstant* pOut, const Mat4& m)
{
    static_assert(sizeof(Mat4) == 16 * sizeof(float), "a Mat4 is four packed rows");
    memcpy(pOut->mStorage, &m, sizeof(Mat4));
    pOut->registerCount = 4;
}

static void sSetVector3(GraphicsSpecialConstant* pOut, Vec3 v)
{
    sSetRegister(pOut, 0, v.x, v.y, v.z, 0.0f);
    pOut->registerCount = 1;
}

// A material colour arrives packed as an A8R8G8B8 word.
static ColorRgba sItemColor(const MaterialRenderState* pItem)
{
    return ColorRgbaFromArgb8888(pItem->value.bits);
}

static ColorRgba sModulate(const ColorRgba& a, const ColorRgba& b)
{
    ColorRgba product;
    ColorRgbaModulate(a, b, &product);
    return product;
}

// Keeps the item's count within what mStorage holds: 40 becomes 32 and a negative count becomes 0,
// so the light fills can loop up to the result without a further check.
static int sItemRegisters(const MaterialRenderState* pItem)
{
    return std::clamp(pItem->registerCount, 0, GRAPHICS_SPECIAL_MAX_REGISTERS);
}

static void sWorld(const MaterialRenderState*, const MaterialSetupParams* pContext, GraphicsSpecialConstant* pOut)
{
    sSetMatrix(pOut, pContext->world);
}

static void sWorldView(const MaterialRenderState*, const MaterialSetupParams* pContext, GraphicsSpecialConstant* pOut)
{
    sSetMatrix(pOut, pContext->worldView);
}

static void sWorldViewProj(const MaterialRenderState*, const MaterialSetupParams* pContext,
                           GraphicsSpecialConstant* pOut)
{
    sSetMatrix(pOut, pContext->worldViewProj);
}

static void sView(const MaterialRenderState*, const MaterialSetupParams* pContext, GraphicsSpecialConstant* pOut)
{
    sSetMatrix(pOut, pContext->view);
}

static void sViewProj(const MaterialRenderState*, const MaterialSetupParams* pContext, GraphicsSpecialConstant* pOut)
{
    sSetMatrix(pOut, pContext->viewProj);
}

// Registers beyond the draw's lights stay as they were.
static void sPointLightPos(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                           GraphicsSpecialConstant* pOut)
{
    // The smaller of registers and lights wins: four registers and two lights give 2, and a
    // negative light count gives 0. The colour and attenuation fills differ, as they write the
    // item's whole range.
    int count = std::min(sItemRegisters(pItem), std::max(pContext->lightCount, 0));
    for (int k = 0; k < count; k++)
    {
        // LightGet asserts a live id, so the ids in the draw's list must still name lights in the
        // pool.
        Vec3 position = LightGetPosition(LightGet(pContext->pLightIds[k]));
        sSetRegister(pOut, k, position.x, position.y, position.z, 0.0f);
    }
    pOut->registerCount = count;
}

// Writes every register the item has, up to the storage limit. With four registers and two lights,
// registers 0 and 1 hold the light colours modulated by the item's colour, and registers 2 and 3
// are black with alpha 1. This replaces colours left by an earlier draw with more lights, whose
// positions sPointLightPos does not clear.
static void sPointLightColor(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                             GraphicsSpecialConstant* pOut)
{
    pOut->registerCount = sItemRegisters(pItem);
    for (int k = 0; k < pOut->registerCount; k++)
    {
        if (k < pContext->lightCount)
            sSetColor(pOut, k, sModulate(sItemColor(pItem), LightGetColor(LightGet(pContext->pLightIds[k]))));
        else
            sSetRegister(pOut, k, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Fills the item's whole range as the colours do, with index k naming the same light in all three
// point light constants.
static void sPointLightAtten(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                             GraphicsSpecialConstant* pOut)
{
    pOut->registerCount = sItemRegisters(pItem);
    for (int k = 0; k < pOut->registerCount; k++)
    {
        // Registers without a light get ones rather than zeros; their black colour is what marks
        // them as unlit.
        Vec4 atten = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
        if (k < pContext->lightCount)
            atten = LightGetAttenuation(LightGet(pContext->pLightIds[k]));
        sSetRegister(pOut, k, atten.x, atten.y, atten.z, atten.w);
    }
}

// Spreads nine floats over three registers, because a register is four floats wide: the fourth of
// each row is padding. A plain memcpy as in sSetMatrix would run the rows together. pMaterialState
// must be set for this tag.
static void sTextureMatrix(const MaterialRenderState*, const MaterialSetupParams* pContext,
                           GraphicsSpecialConstant* pOut)
{
    const Mat3& m = pContext->pMaterialState->textureMatrix;
    sSetRegister(pOut, 0, m.m11, m.m12, m.m13, 0.0f);
    sSetRegister(pOut, 1, m.m21, m.m22, m.m23, 0.0f);
    sSetRegister(pOut, 2, m.m31, m.m32, m.m33, 0.0f);
    pOut->registerCount = 3;
}

// Works without mStorage: 32 registers would hold only ten bones, so the output is pointed at the
// matrices instead and the limit is the item's registerCount alone. With no bones it returns
// before touching the output, which leaves the count at the 0 that Eval put there; a direct caller
// has to set that up itself.
void GraphicsSpecialConstantBones(const Mat43* pBones, int boneCount, const MaterialRenderState* pItem,
                                  GraphicsSpecialConstant* pOut)
{
    if (pBones == nullptr)
    {
        XDebugPrintf("Can't use bones shader on non-animation structure\n");
        return;
    }
    // A bone takes three registers, one for each row of its Mat43, so 20 bones need 60.
    int numShaderConstants = boneCount * 3;
    // Both counts come from files: bones beyond what the constant holds are left out, and said so
    // once for each such pair of counts rather than every frame.
    if (numShaderConstants > pItem->registerCount)
    {
        // Static, so the last reported pair of counts is remembered from one draw to the next.
        static int sWarnedBones = -1, sWarnedRegisters = -1;
        if (sWarnedBones != boneCount || sWarnedRegisters != pItem->registerCount)
            XDebugLogPrintf("gBones holds %d registers but the animation has %d bones: the rest are left out\n",
                            pItem->registerCount, boneCount);
        sWarnedBones = boneCount;
        sWarnedRegisters = pItem->registerCount;
        // The integer division drops a partly fitting bone: 32 registers give 32 / 3 * 3 = 30, ten
        // whole bones. A negative count is raised to 0 first.
        numShaderConstants = std::max(pItem->registerCount, 0) / 3 * 3;
    }
    static_assert(sizeof(Mat43) == 12 * sizeof(float), "a Mat43 is three packed rows");
    // No copy is made, so the matrices must stay valid and unchanged until the registers have been
    // uploaded. The assert above is what allows reading them as consecutive groups of four floats.
    pOut->pRegisters = (const float*)pBones;
    pOut->registerCount = numShaderConstants;
}

// A draw without a structure takes the same path as a structure without bones: a null pointer goes
// on, is logged, and no register is set.
static void sBones(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                   GraphicsSpecialConstant* pOut)
{
    int boneCount = 0;
    const Mat43* pBones = pContext->pStructure != nullptr
                              ? StructureGetBoneMatrices(pContext->pStructure, &boneCount)
                              : nullptr;
    GraphicsSpecialConstantBones(pBones, boneCount, pItem, pOut);
}

// The item's packed colour acts as a tint on the colour the draw supplies; sDirLightColor treats
// the light's colour likewise.
static void sMaterialColor(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                           GraphicsSpecialConstant* pOut)
{
    sSetColor(pOut, 0, sModulate(sItemColor(pItem), pContext->materialColor));
    pOut->registerCount = 1;
}

static void sEyePosition(const MaterialRenderState*, const MaterialSetupParams* pContext,
                         GraphicsSpecialConstant* pOut)
{
    sSetVector3(pOut, pContext->eyePosition);
}

static void sDirLightFacing(const MaterialRenderState*, const MaterialSetupParams* pContext,
                            GraphicsSpecialConstant* pOut)
{
    sSetVector3(pOut, pContext->dirLightFacing);
}

static void sDirLightColor(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                           GraphicsSpecialConstant* pOut)
{
    sSetColor(pOut, 0, sModulate(sItemColor(pItem), pContext->dirLightColor));
    pOut->registerCount = 1;
}

static void sTimes(const MaterialRenderState*, const MaterialSetupParams*, GraphicsSpecialConstant* pOut)
{
    // Tools draw without a game; their clocks then read 0.
    float shaderParam = gpRendererAppData != nullptr ? gpRendererAppData->shaderParam : 0.0f;
    // The game clocks are read only after this test, and shaderParam has its own test, so either
    // source may be absent without affecting the other.
    bool game = GameIsInitialized();
    sSetRegister(pOut, 0, game ? (float)GameGetGameTime() : 0.0f, game ? (float)GameGetTotalTime() : 0.0f,
                 shaderParam, 0.0f);
    pOut->registerCount = 1;
}

// Ties a tag to its fill and to the shape reported for it. The shape must agree with what the fill
// writes, since a back end may choose its upload by it; nothing here checks that the two match.
struct SpecialConstantEntry
{
    int mTag;
    GraphicsConstantShape mShape;
    SpecialFill mFill;
};

// Tags as the Material attribute table numbers them.
static const SpecialConstantEntry kSpecialConstants[] = {
    {MATERIAL_ATTRIB_G_WORLD, GRAPHICS_CONSTANT_MATRIX, sWorld},
    {MATERIAL_ATTRIB_G_WORLD_VIEW, GRAPHICS_CONSTANT_MATRIX, sWorldView},
    {MATERIAL_ATTRIB_G_WORLD_VIEW_PROJ, GRAPHICS_CONSTANT_MATRIX, sWorldViewProj},
    {MATERIAL_ATTRIB_G_VIEW, GRAPHICS_CONSTANT_MATRIX, sView},
    {MATERIAL_ATTRIB_G_VIEW_PROJ, GRAPHICS_CONSTANT_MATRIX, sViewProj},
    {MATERIAL_ATTRIB_G_POINT_LIGHT_POS, GRAPHICS_CONSTANT_VECTOR3, sPointLightPos},
    {MATERIAL_ATTRIB_G_POINT_LIGHT_COLOR, GRAPHICS_CONSTANT_VECTOR4, sPointLightColor},
    {MATERIAL_ATTRIB_G_POINT_LIGHT_ATTEN, GRAPHICS_CONSTANT_VECTOR4, sPointLightAtten},
    {MATERIAL_ATTRIB_G_DIFFUXE_TEXTURE_MATRIX, GRAPHICS_CONSTANT_MATRIX3, sTextureMatrix},
    {MATERIAL_ATTRIB_G_BONES, GRAPHICS_CONSTANT_BONES, sBones},
    {MATERIAL_ATTRIB_G_MATERIAL_COLOR, GRAPHICS_CONSTANT_VECTOR4, sMaterialColor},
    {MATERIAL_ATTRIB_G_EYE_POSITION, GRAPHICS_CONSTANT_VECTOR3, sEyePosition},
    {MATERIAL_ATTRIB_G_DIR_LIGHT_FACING, GRAPHICS_CONSTANT_VECTOR3, sDirLightFacing},
    {MATERIAL_ATTRIB_G_DIR_LIGHT_COLOR, GRAPHICS_CONSTANT_VECTOR4, sDirLightColor},
    {MATERIAL_ATTRIB_G_TIMES, GRAPHICS_CONSTANT_VECTOR4, sTimes},
};

// Scans the table from the top and stops at the first entry with the item's tag, so a tag should
// appear there once. When nothing matches, the output is left as it was and must not be read.
bool GraphicsSpecialConstantEval(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                                 GraphicsSpecialConstant* pOut)
{
    for (const SpecialConstantEntry& entry : kSpecialConstants)
    {
        if (entry.mTag != pItem->tag)
            continue;
        pOut->shape = entry.mShape;
        // Set before the fill runs, because sBones may return without writing anything; a count of
        // 0 then tells the back end to set no registers.
        pOut->registerCount = 0;
        // The default that only the bones fill replaces. It points into this very struct, so a
        // copy of the output would still refer to the original's storage.
        pOut->pRegisters = pOut->mStorage;
        entry.mFill(pItem, pContext, pOut);
        return true;
    }
    return false;
}
