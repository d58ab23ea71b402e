/*
 * Turns a material's functional render states from Direct3D numbers into GL values and later
 * applies them. Two tables indexed by functional tag drive this: while a material state is built,
 * GLRenderStateSpecialValueFromConstant rewrites one item in place or reports that it is to be
 * dropped, and at set-up GLSetFunctionRenderState hands each kept item to its applier. States that
 * one GL call sets together are folded into a single item, with the arguments in value to value4,
 * so the appliers never need the attribute map. The tables must agree: a tag whose translator can
 * return true needs an applier.
 */
#include "GLRenderState.h"

#include "GLDupCheck.h"
#include "OpenGLInterface.h"

#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AttribMap.h"
#include "data/MaterialSchema.h"
#include "render/Material.h"

#include <cstring>

struct GLValuePair
{
    int mDx;
    GLenum mGL;
};

static const GLValuePair kWrapModes[] = {
    {1, GL_REPEAT}, {2, GL_MIRRORED_REPEAT}, {3, GL_CLAMP_TO_EDGE}, {4, GL_CLAMP_TO_BORDER},
};
// Direct3D values 12 and 13 have no row, so sFind reports them as not found.
static const GLValuePair kBlendModes[] = {
    {1, GL_ZERO}, {2, GL_ONE}, {3, GL_SRC_COLOR}, {4, GL_ONE_MINUS_SRC_COLOR}, {5, GL_SRC_ALPHA},
    {6, GL_ONE_MINUS_SRC_ALPHA}, {7, GL_DST_ALPHA}, {8, GL_ONE_MINUS_DST_ALPHA}, {9, GL_DST_COLOR},
    {10, GL_ONE_MINUS_DST_COLOR}, {11, GL_SRC_ALPHA_SATURATE}, {14, GL_CONSTANT_COLOR},
    {15, GL_ONE_MINUS_CONSTANT_COLOR},
};
static const GLValuePair kBlendEquations[] = {
    {1, GL_FUNC_ADD}, {2, GL_FUNC_SUBTRACT}, {3, GL_FUNC_REVERSE_SUBTRACT}, {4, GL_MIN}, {5, GL_MAX},
};
static const GLValuePair kCompareModes[] = {
    {1, GL_NEVER}, {2, GL_LESS}, {3, GL_EQUAL}, {4, GL_LEQUAL}, {5, GL_GREATER}, {6, GL_NOTEQUAL}, {7, GL_GEQUAL},
    {8, GL_ALWAYS},
};
static const GLValuePair kFillModes[] = {{1, GL_POINT}, {2, GL_LINE}, {3, GL_FILL}};

// Success is returned apart from the value because GL_ZERO is itself 0 and could not be told from
// a failure. Without a match *pGL is left untouched.
template <int count>
static bool sFind(const GLValuePair (&pairs)[count], int dx, GLenum* pGL)
{
    for (const GLValuePair& pair : pairs)
    {
        if (pair.mDx == dx)
        {
            *pGL = pair.mGL;
            return true;
        }
    }
    return false;
}

// For callers that have no item to drop: an unknown value asserts and, if execution goes on, comes
// back as 0.
template <int count>
static GLenum sTranslate(const GLValuePair (&pairs)[count], int dx)
{
    GLenum value = 0;
    bool found = sFind(pairs, dx, &value);
    XASSERTMSG(found, "not a value of this render state");
    return value;
}

GLenum GLWrapModeFromDx(int value) { return sTranslate(kWrapModes, value); }
GLenum GLBlendModeFromDx(int value) { return sTranslate(kBlendModes, value); }
GLenum GLBlendEquationFromDx(int value) { return sTranslate(kBlendEquations, value); }
GLenum GLCompareModeFromDx(int value) { return sTranslate(kCompareModes, value); }
GLenum GLFillModeFromDx(int value) { return sTranslate(kFillModes, value); }

// ---- Translation while a material state is built ----

enum MaterialDxValue
{
    DX_BLEND_ZERO = 1,
    DX_BLEND_ONE = 2,
    DX_BLEND_OP_ADD = 1,
    DX_CMP_ALWAYS = 8,
    DX_FILTER_NONE = 0,
    DX_FILTER_POINT = 1,
    DX_FILTER_LINEAR = 2,
    DX_FILTER_ANISOTROPIC = 3,
};

static const char kIssue[] = "opengl material param issue: ";

static bool sHas(const AttribMap* pMap, int tag)
{
    return AttribMapHasTag(pMap, tag);
}

// A state the material leaves out has Direct3D's own start value.
static int sValueOr(const AttribMap* pMap, int tag, int dxDefault)
{
    return sHas(pMap, tag) ? AttribMapGetInt(&gMaterialAttribTable, pMap, tag) : dxDefault;
}

// Material values come from files: one GL has no value for drops its item with a message.
template <int count>
static bool sTranslateInto(const GLValuePair (&pairs)[count], int tag, int dx, uint32_t* pOut)
{
    // dx is a copy, so pOut may point at the very field it was read from, as in sWrap; that field
    // changes only when a row matches.
    GLenum value = 0;
    if (sFind(pairs, dx, &value))
    {
        *pOut = value;
        return true;
    }
    XDebugPrintf("%sinvalid value %d for %s\n", kIssue, dx, AttribTagGetName(&gMaterialAttribTable, tag));
    return false;
}

// Returns false so that a translator can report and drop its item in one statement.
static bool sDropWithMessage(const char* message)
{
    XDebugPrintf("%s%s\n", kIssue, message);
    return false;
}

static bool sWrap(int tag, const AttribMap*, MaterialFunctionalRenderState* pItem)
{
    return sTranslateInto(kWrapModes, tag, (int)pItem->value, &pItem->value);
}

struct GLMinFilter
{
    int mMip;
    int mMin;
    GLenum mGL;
    bool mAnisotropy;
};

// Each row pairs a mip filter with a min filter. Anisotropic filtering has a row only beside a
// linear mip filter; with any other mip filter it matches nothing and the item is dropped. GL has
// no anisotropic enum among its min filters, so the flag travels beside the trilinear one.
static const GLMinFilter kMinFilters[] = {
    {DX_FILTER_NONE, DX_FILTER_POINT, GL_NEAREST, false},
    {DX_FILTER_NONE, DX_FILTER_LINEAR, GL_LINEAR, false},
    {DX_FILTER_POINT, DX_FILTER_POINT, GL_NEAREST_MIPMAP_NEAREST, false},
    {DX_FILTER_POINT, DX_FILTER_LINEAR, GL_LINEAR_MIPMAP_NEAREST, false},
    {DX_FILTER_LINEAR, DX_FILTER_POINT, GL_NEAREST_MIPMAP_LINEAR, false},
    {DX_FILTER_LINEAR, DX_FILTER_LINEAR, GL_LINEAR_MIPMAP_LINEAR, false},
    {DX_FILTER_LINEAR, DX_FILTER_ANISOTROPIC, GL_LINEAR_MIPMAP_LINEAR, true},
};

// The mip filter of the same texture unit chooses the GL form of the min filter.
static bool sMinFilter(int tag, const AttribMap* pMap, MaterialFunctionalRenderState* pItem)
{
    int mipTag = tag == MATERIAL_ATTRIB_TEX0_MIN_FILTER ? MATERIAL_ATTRIB_TEX0_MIP_FILTER : MATERIAL_ATTRIB_TEX1_MIP_FILTER;
    // No mip filter means no mipmapping: a linear min filter (2) alone becomes GL_LINEAR, while
    // with a linear mip filter (2) it becomes GL_LINEAR_MIPMAP_LINEAR.
    int mip = sValueOr(pMap, mipTag, DX_FILTER_NONE);
    // Checked before the search so that a bad mip filter is not reported as a bad min filter.
    if (mip != DX_FILTER_NONE && mip != DX_FILTER_POINT && mip != DX_FILTER_LINEAR)
        return sDropWithMessage("invalid mip filter");
    for (const GLMinFilter& filter : kMinFilters)
    {
        if (filter.mMip == mip && filter.mMin == (int)pItem->value)
        {
            pItem->value = filter.mGL;
            // Read back as the anisotropy switch when the texture's sampler items are applied.
            pItem->value2 = filter.mAnisotropy ? 1 : 0;
            return true;
        }
    }
    return sDropWithMessage("invalid min filter");
}

// Magnification never uses mipmaps, so the mip filter plays no part. Any value but point or linear
// drops the item without a message, and the texture then keeps the mag filter it has.
static bool sMagFilter(int, const AttribMap*, MaterialFunctionalRenderState* pItem)
{
    if (pItem->value != DX_FILTER_POINT && pItem->value != DX_FILTER_LINEAR)
        return false;
    pItem->value = pItem->value == DX_FILTER_POINT ? GL_NEAREST : GL_LINEAR;
    return true;
}

// Never keeps the item, because sMinFilter reads the mip value from the map itself.
static bool sMipFilter(int, const AttribMap* pMap, MaterialFunctionalRenderState*)
{
    if (!sHas(pMap, MATERIAL_ATTRIB_TEX0_MIN_FILTER))
        sDropWithMessage("mip filter is ignored when min filter is missing");
    return false;
}

// For states whose raw value the applier can use as it stands, such as on/off flags, the cull mode
// and the float bits of the depth bias.
static bool sKeep(int, const AttribMap*, MaterialFunctionalRenderState*)
{
    return true;
}

static bool sDrop(int, const AttribMap*, MaterialFunctionalRenderState*)
{
    return false;
}

// A missing flag counts as off. sSrcBlend and sSrcBlendAlpha test this in opposite senses, so for
// one map at most one of them keeps its item and the two blend calls do not overwrite each other.
static bool sSeparateAlpha(const AttribMap* pMap)
{
    return sHas(pMap, MATERIAL_ATTRIB_SEPARATE_ALPHA_BLEND) &&
           AttribMapGetBool(&gMaterialAttribTable, pMap, MATERIAL_ATTRIB_SEPARATE_ALPHA_BLEND);
}

static bool sBlendInto(const AttribMap* pMap, int tag, int dxDefault, uint32_t* pOut)
{
    return sTranslateInto(kBlendModes, tag, sValueOr(pMap, tag, dxDefault), pOut);
}

static bool sSrcBlend(int, const AttribMap* pMap, MaterialFunctionalRenderState* pItem)
{
    if (sSeparateAlpha(pMap))
        return false;
    // glBlendFunc takes both factors at once, so the source item carries the destination in
    // value2. Source 5 with destination 6 gives GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA; with no
    // destination in the map value2 becomes GL_ZERO.
    return sBlendInto(pMap, MATERIAL_ATTRIB_SRC_BLEND, DX_BLEND_ONE, &pItem->value) &&
           sBlendInto(pMap, MATERIAL_ATTRIB_DEST_BLEND, DX_BLEND_ZERO, &pItem->value2);
}

static bool sDestBlend(int, const AttribMap* pMap, MaterialFunctionalRenderState*)
{
    // The destination factor reaches GL inside the source item; the message covers a material that
    // has no source item to carry it.
    if (!sHas(pMap, MATERIAL_ATTRIB_SRC_BLEND))
        sDropWithMessage("dest blend is ignored when src blend is missing");
    return false;
}

static bool sSrcBlendAlpha(int, const AttribMap* pMap, MaterialFunctionalRenderState* pItem)
{
    if (!sSeparateAlpha(pMap))
        return false;
    // Stored in the argument order of glBlendFuncSeparate: color source, color destination, alpha
    // source, alpha destination. The first factor without a GL value ends the chain and drops the
    // whole item.
    return sBlendInto(pMap, MATERIAL_ATTRIB_SRC_BLEND, DX_BLEND_ONE, &pItem->value) &&
           sBlendInto(pMap, MATERIAL_ATTRIB_DEST_BLEND, DX_BLEND_ZERO, &pItem->value2) &&
           sBlendInto(pMap, MATERIAL_ATTRIB_SRC_BLEND_ALPHA, DX_BLEND_ONE, &pItem->value3) &&
           sBlendInto(pMap, MATERIAL_ATTRIB_DEST_BLEND_ALPHA, DX_BLEND_ZERO, &pItem->value4);
}

static bool sDestBlendAlpha(int, const AttribMap* pMap, MaterialFunctionalRenderState*)
{
    // Same arrangement as sDestBlend: the alpha source item carries this factor in value4.
    if (!sHas(pMap, MATERIAL_ATTRIB_SRC_BLEND_ALPHA))
        sDropWithMessage("dest blend alpha is ignored when src blend alpha is missing");
    return false;
}

static bool sCompare(int tag, const AttribMap*, MaterialFunctionalRenderState* pItem)
{
    return sTranslateInto(kCompareModes, tag, (int)pItem->value, &pItem->value);
}

static bool sBlendOp(int tag, const AttribMap* pMap, MaterialFunctionalRenderState* pItem)
{
    // When an alpha operation is present, sBlendOpAlpha carries both equations, and a separate
    // item here would set the alpha equation too.
    if (sHas(pMap, MATERIAL_ATTRIB_BLEND_OP_ALPHA))
        return false;
    return sTranslateInto(kBlendEquations, tag, (int)pItem->value, &pItem->value);
}

static bool sBlendOpAlpha(int, const AttribMap* pMap, MaterialFunctionalRenderState* pItem)
{
    int blendOp = sValueOr(pMap, MATERIAL_ATTRIB_BLEND_OP, DX_BLEND_OP_ADD);
    // Must be read before the translation below, which overwrites pItem->value with the color
    // equation; the alpha operation would otherwise be lost.
    int blendOpAlpha = (int)pItem->value;
    return sTranslateInto(kBlendEquations, MATERIAL_ATTRIB_BLEND_OP, blendOp, &pItem->value) &&
           sTranslateInto(kBlendEquations, MATERIAL_ATTRIB_BLEND_OP_ALPHA, blendOpAlpha, &pItem->value2);
}

static bool sAlphaFunc(int tag, const AttribMap* pMap, MaterialFunctionalRenderState* pItem)
{
    if (!sTranslateInto(kCompareModes, tag, (int)pItem->value, &pItem->value))
        return false;
    // Direct3D's reference runs from 0 to 255 and GL's from 0 to 1, so 128 becomes about 0.502.
    // The float is stored as bits because value2 is an integer field; sApplyAlphaFunc turns it
    // back. A missing reference counts as 0.
    float reference = (float)sValueOr(pMap, MATERIAL_ATTRIB_ALPHA_REF, 0) / 255.0f;
    memcpy(&pItem->value2, &reference, sizeof(reference));
    return true;
}

static bool sAlphaRef(int, const AttribMap* pMap, MaterialFunctionalRenderState*)
{
    if (!sHas(pMap, MATERIAL_ATTRIB_ALPHA_FUNC))
        sDropWithMessage("alpha ref is ignored when alpha func is missing");
    return false;
}

static bool sStencilFunc(int tag, const AttribMap* pMap, MaterialFunctionalRenderState* pItem)
{
    if (!sTranslateInto(kCompareModes, tag, (int)pItem->value, &pItem->value))
        return false;
    // glStencilFuncSeparate takes function, reference and mask together, so the item gathers all
    // three. The front and the counter-clockwise function share one reference and one mask. The
    // default mask of -1 becomes 0xFFFFFFFF, which compares every stencil bit.
    pItem->value2 = (uint32_t)sValueOr(pMap, MATERIAL_ATTRIB_STENCIL_REF, 0);
    pItem->value3 = (uint32_t)sValueOr(pMap, MATERIAL_ATTRIB_STENCIL_MASK, -1);
    return true;
}

// The function item of either face carries the reference and mask, so one of them is enough for
// those settings to take effect.
static bool sHasStencilFunc(const AttribMap* pMap)
{
    return sHas(pMap, MATERIAL_ATTRIB_STENCIL_FUNC) || sHas(pMap, MATERIAL_ATTRIB_CCW_STENCIL_FUNC);
}

static bool sStencilRef(int, const AttribMap* pMap, MaterialFunctionalRenderState*)
{
    if (!sHasStencilFunc(pMap))
        sDropWithMessage("stencil ref is ignored when stencil func is missing");
    return false;
}

static bool sStencilMask(int, const AttribMap* pMap, MaterialFunctionalRenderState*)
{
    if (!sHasStencilFunc(pMap))
        sDropWithMessage("stencil mask is ignored when stencil func is missing");
    return false;
}

static bool sUnsupported(int tag, const AttribMap*, MaterialFunctionalRenderState*)
{
    XDebugPrintf("%swe don't support %s in opengl\n", kIssue, AttribTagGetName(&gMaterialAttribTable, tag));
    return false;
}

static bool sColorWriteEnable(int, const AttribMap*, MaterialFunctionalRenderState* pItem)
{
    // Only no channels (0) or all four (15) pass, because sApplyColorWrite blocks color as a
    // whole. The kept value becomes a flag: 1 writes, 0 does not.
    if (pItem->value != 0 && pItem->value != 15)
        return sDropWithMessage("unsuported write enable mask");
    pItem->value = pItem->value == 15 ? 1 : 0;
    return true;
}

static bool sFillMode(int tag, const AttribMap*, MaterialFunctionalRenderState* pItem)
{
    return sTranslateInto(kFillModes, tag, (int)pItem->value, &pItem->value);
}

// On entry pItem->value holds the material's Direct3D value. True keeps the rewritten item; false
// drops it, and as it may then be half rewritten it must not be applied.
typedef bool (*GLTranslate)(int tag, const AttribMap* pMap, MaterialFunctionalRenderState* pItem);

// Indexed by functional tag.
static const GLTranslate kTranslations[MATERIAL_FUNCTIONAL_STATE_COUNT] = {
    sKeep,          sKeep,         sKeep,        sSrcBlend,      sDestBlend,        // 0-4
    sKeep,          sCompare,      sAlphaRef,    sAlphaFunc,     sKeep,             // 5-9
    sKeep,          sUnsupported,  sUnsupported, sUnsupported,   sStencilFunc,      // 10-14
    sStencilRef,    sStencilMask,  sUnsupported, sUnsupported,   sUnsupported,      // 15-19
    sUnsupported,   sStencilFunc,  sColorWriteEnable, sBlendOp,  sKeep,             // 20-24
    sFillMode,      sKeep,         sKeep,        sWrap,          sWrap,             // 25-29
    sMinFilter,     sMagFilter,    sMipFilter,   sWrap,          sWrap,             // 30-34
    sMinFilter,     sMagFilter,    sKeep,        sKeep,          sDrop,             // 35-39
    sSrcBlendAlpha, sDestBlendAlpha, sBlendOpAlpha,                                // 40-42
};

// pMap must hold the material's other settings as well, since many translators read a partner
// state from it or check that one is present. A second pass over a kept item would fail, because
// its value is by then a GL enum rather than a Direct3D number.
bool GLRenderStateSpecialValueFromConstant(int tag, const AttribMap* pMap, MaterialFunctionalRenderState* pItem)
{
    XASSERT(tag >= 0 && tag < MATERIAL_FUNCTIONAL_STATE_COUNT);
    return kTranslations[tag](tag, pMap, pItem);
}

// ---- Applying the kept items ----

static float sFloatFromBits(uint32_t bits)
{
    float value;
    // Copies the bits, since a cast would convert the number: 0x3F000000 must come back as 0.5,
    // not as 1056964608.
    memcpy(&value, &bits, sizeof(value));
    return value;
}

// Unless a depth buffer was asked for, nothing is depth-tested, as on Direct3D's device without
// one; the window may carry one all the same, which is never cleared then.
static void sApplyZEnable(const MaterialFunctionalRenderState* pItem)
{
    GLDupCheck_glEnable(GL_DEPTH_TEST, pItem->value != 0 && gOpenGLInterface->mDepthBuffer);
}

static void sApplyZWrite(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glDepthMask((GLboolean)(pItem->value & 0xFF)); }
static void sApplyAlphaTest(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glEnable(GL_ALPHA_TEST, pItem->value != 0); }
static void sApplyBlendFunc(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glBlendFunc(pItem->value, pItem->value2); }
static void sApplyDepthFunc(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glDepthFunc(pItem->value); }
static void sApplyBlendEnable(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glEnable(GL_BLEND, pItem->value != 0); }
static void sApplyStencilEnable(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glEnable(GL_STENCIL_TEST, pItem->value != 0); }
static void sApplyBlendEquation(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glBlendEquation(pItem->value); }
static void sApplyFillMode(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glPolygonMode(pItem->value); }
static void sApplyFog(const MaterialFunctionalRenderState* pItem) { GLDupCheck_glEnable(GL_FOG, pItem->value != 0); }
static void sApplyNothing(const MaterialFunctionalRenderState*) {}

// Direct3D culls the triangles of the named winding; GL names the face it culls.
static void sApplyCullMode(const MaterialFunctionalRenderState* pItem)
{
    // 2 culls GL's front faces and 3 its back faces. Any other value, such as Direct3D's 1 for no
    // culling, turns culling off and leaves the chosen face alone, as it has no effect then.
    GLDupCheck_glEnable(GL_CULL_FACE, pItem->value == 2 || pItem->value == 3);
    if (pItem->value == 2 || pItem->value == 3)
        GLDupCheck_glCullFace(pItem->value == 2 ? GL_FRONT : GL_BACK);
}

static void sApplyAlphaFunc(const MaterialFunctionalRenderState* pItem)
{
    GLDupCheck_glAlphaFunc(pItem->value, sFloatFromBits(pItem->value2));
}

static void sApplyStencilFront(const MaterialFunctionalRenderState* pItem)
{
    // Reference and mask come from this item alone, because the stencil reference and mask items
    // were dropped in translation.
    GLDupCheck_glStencilFuncSeparate(GL_FRONT, pItem->value, (GLint)pItem->value2, pItem->value3);
}

static void sApplyStencilBack(const MaterialFunctionalRenderState* pItem)
{
    GLDupCheck_glStencilFuncSeparate(GL_BACK, pItem->value, (GLint)pItem->value2, pItem->value3);
}

// Nothing written: a logic operation that keeps the destination.
static void sApplyColorWrite(const MaterialFunctionalRenderState* pItem)
{
    // Sent for both values, so that a material that writes color undoes an earlier one that did
    // not; while enabled, the logic operation also takes the place of blending.
    GLDupCheck_glEnable(GL_COLOR_LOGIC_OP, pItem->value == 0);
    if (pItem->value == 0)
        GLDupCheck_glLogicOp(GL_NOOP);
}

static void sApplyDepthBias(const MaterialFunctionalRenderState* pItem)
{
    float bias = sFloatFromBits(pItem->value);
    // The one number serves as both the slope factor and the constant units of glPolygonOffset.
    // Zero switches the offset off, so a bias left by an earlier material no longer acts.
    GLDupCheck_glEnable(GL_POLYGON_OFFSET_FILL, bias != 0.0f);
    if (bias != 0.0f)
        GLDupCheck_glPolygonOffset(bias, bias);
}

static void sApplyBlendFuncSeparate(const MaterialFunctionalRenderState* pItem)
{
    GLDupCheck_glBlendFuncSeparate(pItem->value, pItem->value2, pItem->value3, pItem->value4);
}

static void sApplyBlendEquationSeparate(const MaterialFunctionalRenderState* pItem)
{
    // Color equation first, alpha second, as sBlendOpAlpha stored them.
    GLDupCheck_glBlendEquationSeparate(pItem->value, pItem->value2);
}

typedef void (*GLApply)(const MaterialFunctionalRenderState* pItem);

// Indexed by functional tag; null for tags the translation never keeps.
static const GLApply kAppliers[MATERIAL_FUNCTIONAL_STATE_COUNT] = {
    sApplyZEnable,   sApplyZWrite,       sApplyAlphaTest,  sApplyBlendFunc,     nullptr,               // 0-4
    sApplyCullMode,  sApplyDepthFunc,    nullptr,          sApplyAlphaFunc,     sApplyBlendEnable,     // 5-9
    sApplyStencilEnable, nullptr,        nullptr,          nullptr,             sApplyStencilFront,    // 10-14
    nullptr,         nullptr,            nullptr,          nullptr,             nullptr,               // 15-19
    nullptr,         sApplyStencilBack,  sApplyColorWrite, sApplyBlendEquation, sApplyDepthBias,       // 20-24
    sApplyFillMode,  sApplyNothing,      sApplyNothing,    sApplyNothing,       sApplyNothing,         // 25-29
    sApplyNothing,   sApplyNothing,      sApplyNothing,    sApplyNothing,       sApplyNothing,         // 30-34
    sApplyNothing,   sApplyNothing,      sApplyNothing,    sApplyFog,           nullptr,               // 35-39
    sApplyBlendFuncSeparate, nullptr,    sApplyBlendEquationSeparate,                                  // 40-42
};

// Applies the items in list order. A state with no item here is not touched and keeps what was set
// before, so nothing is reset to a default between materials.
void GLSetFunctionRenderState(const MaterialFunctionalRenderState* pItems, int count)
{
    for (int i = 0; i < count; i++)
    {
        int tag = pItems[i].tag;
        // A null applier means the translation drops this tag, so meeting one shows an item that
        // was not filtered by GLRenderStateSpecialValueFromConstant, or tables that no longer
        // agree.
        XASSERT(tag >= 0 && tag < MATERIAL_FUNCTIONAL_STATE_COUNT && kAppliers[tag] != nullptr);
        kAppliers[tag](&pItems[i]);
    }
}
