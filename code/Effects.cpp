/*
 * Renders a flanim group into off-screen textures and draws them back as a pulsing border or a
 * projected shadow. Each of the two draw functions first rebuilds its texture: the border's field
 * takes a silhouette pass, a horizontal one and a vertical one, the shadow a single squashed pass.
 * The render targets sit in one application-wide block, are made on first use and then reused, so
 * a texture holds only the last group rendered. EffectsInitForApp has to run before the other
 * functions.
 */
#include "Effects.h"

#include "GameAssets.h"
#include "core/Profiler.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Rect.h"
#include "render/Flanim.h"
#include "render/GraphicsInterface.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"

constexpr float EFFECTS_SDF_DRAW_SCALE = 0.5f;     // the silhouette goes into the field at half size
constexpr float EFFECTS_SHADOW_SCALE_X = 0.75f;
constexpr float EFFECTS_SHADOW_SCALE_Y = 0.375f;   // 0.75 × 0.5: the shadow lies at half height
constexpr float EFFECTS_PULSE_SECOND_PHASE = 0.5f;
constexpr ColorRgbaI EFFECTS_CLEAR = {0, 0, 0, 0};
constexpr RectF EFFECTS_FULL_UV = {0.0f, 0.0f, 1.0f, 1.0f};

// Each pointer stays null until the first effect that needs its target.
struct EffectsData
{
    XAsset* mpSDFTarget;            // ARGB8888
    XAsset* mpScratchTarget;        // L8: one pass of the field
    XAsset* mpShadowTarget;         // ARGB8888
};

static EffectsData* gpEffectsData = nullptr;   // made at application start, freed at its end

void EffectsInitForApp()
{
    XASSERT(gpEffectsData == nullptr);
    // The zeroed memory matters: sTarget takes a null pointer as the sign that a target has still
    // to be made.
    gpEffectsData = (EffectsData*)XAllocZero((int)sizeof(EffectsData));
}

void EffectsDisposeForApp()
{
    XAllocFree(gpEffectsData, (int)sizeof(EffectsData));
    // Back to null, so the assertion in EffectsInitForApp holds if it is called again.
    gpEffectsData = nullptr;
}

// The three getters read through the shared block, so they need EffectsInitForApp first, and they
// return null before the first use of their target.
XAsset* EffectsGetSDFTarget() { return gpEffectsData->mpSDFTarget; }
XAsset* EffectsGetScratchTarget() { return gpEffectsData->mpScratchTarget; }
XAsset* EffectsGetShadowTarget() { return gpEffectsData->mpShadowTarget; }

static XAsset* sTarget(XAsset** ppTarget, int size, int texFormat)
{
    // Size and format count only on the first call; later calls get the existing target whatever
    // they pass.
    if (*ppTarget == nullptr)
        *ppTarget = TextureCreateRenderTarget(size, size, texFormat);
    return *ppTarget;
}

// The group drawn under the parent with the material in place of its own; the instance's
// material and matrix are given back exactly as they were.
static void sDrawGroupWith(FlanimInstance* pFlanim, int drawGroup, const Mat4& parent, XAsset* pMaterial, Vec2 offset)
{
    XAsset* pSavedMaterial = pFlanim->mpMaterial;
    Mat4 savedMatrix = pFlanim->mMatrix;
    pFlanim->mpMaterial = pMaterial;
    // The offset goes into the instance's own matrix, beneath the parent, so the parent scales it
    // too: under the half-size parent an offset of 100 moves the picture by 50 pixels.
    pFlanim->mMatrix.m14 += offset.x;
    pFlanim->mMatrix.m24 += offset.y;
    FlanimDrawGroup(pFlanim, drawGroup, parent);
    pFlanim->mpMaterial = pSavedMaterial;
    pFlanim->mMatrix = savedMatrix;
}

void EffectsCreateSDF(FlanimInstance* pFlanim, int drawGroup, const Mat3&, float offsetX, float offsetY)
{
    static int sPerfSlot = -1;
    PerfEvent perf("EffectsCreateSDF", "", &sPerfSlot);
    XAsset* pField = sTarget(&gpEffectsData->mpSDFTarget, EFFECTS_SDF_SIZE, TEXTUREFORMAT_ARGB8888);
    RectF dest = {0.0f, 0.0f, (float)EFFECTS_SDF_SIZE, (float)EFFECTS_SDF_SIZE};
    gGraphicsInterface->GraphicsSetRenderTarget(pField);
    // The target is reused, so the last group's field has to be wiped first.
    gGraphicsInterface->GraphicsClearRenderTarget(EFFECTS_CLEAR);
    Mat4 half;
    Mat4FromPosQuatScale(&half, Vec3{0.0f, 0.0f, 0.0f}, QUAT_IDENTITY,
                         Vec3{EFFECTS_SDF_DRAW_SCALE, EFFECTS_SDF_DRAW_SCALE, 1.0f});
    sDrawGroupWith(pFlanim, drawGroup, half, gMat_effects_sdf_creation, Vec2{offsetX, offsetY});
    XAsset* pScratch = sTarget(&gpEffectsData->mpScratchTarget, EFFECTS_SDF_SIZE, TEXTUREFORMAT_L8);
    // A pass cannot read the texture it draws into, so the horizontal pass goes to the scratch
    // target and the vertical one comes back into the field.
    gGraphicsInterface->GraphicsSetRenderTarget(pScratch);
    SpriteDrawRectUV(pField, dest, EFFECTS_FULL_UV, gSpriteColorDefault, gMat_effects_sdf_horizontal);
    gGraphicsInterface->GraphicsSetRenderTarget(pField);
    SpriteDrawRectUV(pScratch, dest, EFFECTS_FULL_UV, gSpriteColorDefault, gMat_effects_sdf_vertical);
    gGraphicsInterface->GraphicsRestoreRenderTarget();
}

void EffectsPulseBorder(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float offsetX, float offsetY,
                        float phase, SpriteColor color)
{
    static int sPerfSlot = -1;
    PerfEvent perf("EffectsPulseBorder", "", &sPerfSlot);
    EffectsCreateSDF(pFlanim, drawGroup, parent, offsetX, offsetY);
    // The half-size field goes back at full size with the offset taken off.
    Mat3 local;
    Mat3 m;
    // Takes a field pixel p to 2p minus the offset. With an offset of 100, the group's origin lies
    // at pixel 50 and returns to 0.
    Mat3FromTranslationScale(&local, -offsetX, -offsetY, 1.0f / EFFECTS_SDF_DRAW_SCALE, 1.0f / EFFECTS_SDF_DRAW_SCALE);
    Mat3Multiply(&m, parent, local);
    RectF dest = {0.0f, 0.0f, (float)EFFECTS_SDF_SIZE, (float)EFFECTS_SDF_SIZE};
    // Draws the border twice, half a cycle apart: phase 0.2 gives 0.2 and 0.7.
    for (float shift : {0.0f, EFFECTS_PULSE_SECOND_PHASE})
    {
        gpRendererAppData->shaderParam = phase + shift;
        SpriteDrawRectMatrix(gpEffectsData->mpSDFTarget, m, dest, EFFECTS_FULL_UV, color, gMat_effects_pulse_border);
        // The shader parameter is shared, so the sprite has to be drawn before the next pass
        // changes it; otherwise both could use the second value.
        SpriteDrawBuffers();
    }
}

void ProjectedShadowCreateTexture(FlanimInstance* pFlanim, int drawGroup, float, float offsetX, float offsetY)
{
    static int sPerfSlot = -1;
    PerfEvent perf("ProjectedShadowCreateTexture", "", &sPerfSlot);
    XAsset* pShadow = sTarget(&gpEffectsData->mpShadowTarget, EFFECTS_SHADOW_SIZE, TEXTUREFORMAT_ARGB8888);
    gGraphicsInterface->GraphicsSetRenderTarget(pShadow);
    gGraphicsInterface->GraphicsClearRenderTarget(EFFECTS_CLEAR);
    Mat4 squash;
    // Here the offset is in the parent matrix and is not scaled. With an offset of (128, 200), the
    // point (100, 100) lands at (203, 237.5).
    Mat4FromPosQuatScale(&squash, Vec3{offsetX, offsetY, 0.0f}, QUAT_IDENTITY,
                         Vec3{EFFECTS_SHADOW_SCALE_X, EFFECTS_SHADOW_SCALE_Y, 1.0f});
    // No further offset, since the squash matrix already holds it.
    sDrawGroupWith(pFlanim, drawGroup, squash, gMat_effects_project_shadow, Vec2{0.0f, 0.0f});
    gGraphicsInterface->GraphicsRestoreRenderTarget();
}

void ProjectedShadowDraw(FlanimInstance* pFlanim, int drawGroup, const Mat3& parent, float unused, float angle,
                         float offsetX, float offsetY, SpriteColor color)
{
    static int sPerfSlot = -1;
    PerfEvent perf("ProjectedShadowDraw", "", &sPerfSlot);
    ProjectedShadowCreateTexture(pFlanim, drawGroup, unused, offsetX, offsetY);
    // The x axis keeps its direction and the y axis leans by the angle; the squash's width is
    // undone, leaving the shadow at half height.
    Mat3 t;
    Mat3 r;
    Mat3 rt;
    Mat3 m;
    // Applied first, in texture pixels, because the offset was added there after the squash.
    Mat3FromTranslation(&t, -offsetX, -offsetY);
    float unsquash = 1.0f / EFFECTS_SHADOW_SCALE_X;
    // Scales both axes by 1.333: the width returns from 0.75 to 1, the height goes from 0.375 to
    // 0.5.
    Mat3FromPosAxisAnglesScale(&r, Vec2{0.0f, 0.0f}, Vec2{0.0f, angle}, Vec2{unsquash, unsquash});
    Mat3Multiply(&rt, r, t);
    Mat3Multiply(&m, parent, rt);
    RectF dest = {0.0f, 0.0f, (float)EFFECTS_SHADOW_SIZE, (float)EFFECTS_SHADOW_SIZE};
    SpriteDrawRectMatrix(gpEffectsData->mpShadowTarget, m, dest, EFFECTS_FULL_UV, color, nullptr);
    // Drawn at once because the next shadow renders into the same texture; a sprite still waiting
    // would show that one instead.
    SpriteDrawBuffers();
}
