/*
 * Puts a material's shaders, constants and states on the Direct3D device ahead of a draw.
 * GraphicsMaterialSetup goes through the vertex stage, then the pixel stage, then the functional
 * states, and stops with false at the first piece it cannot get. Each shader constant is offered
 * first to the special path, which computes it from the draw context, and falls back to the value
 * stored in the material. Everything set here is device state that stays until something
 * overwrites it, so a setup that stops halfway leaves a mix of the old and the new material.
 */
#include "DxMaterial.h"

#include "Dx9GraphicsInterface.h"

#include "core/XAssert.h"
#include "data/DefMap.h"
#include "data/MaterialSchema.h"
#include "render/GraphicsSpecialConstant.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/Texture.h"

#include <cstring>

// A register is four floats, so pRegisters must hold 4 * registerCount of them. The two stages
// have separate register sets: the same index in each does not collide.
static void sSetConstantsF(int registerIndex, const float* pRegisters, int registerCount, bool vertexStage)
{
    IDirect3DDevice9* pDevice = GraphicsGetDxDevice();
    HRESULT result = vertexStage
                         ? pDevice->SetVertexShaderConstantF((UINT)registerIndex, pRegisters, (UINT)registerCount)
                         : pDevice->SetPixelShaderConstantF((UINT)registerIndex, pRegisters, (UINT)registerCount);
    XASSERT(result >= 0);
}

// Integer registers are a set of their own, apart from the float ones, and also hold four values
// each.
static void sSetConstantsI(int registerIndex, const int* pRegisters, int registerCount, bool vertexStage)
{
    IDirect3DDevice9* pDevice = GraphicsGetDxDevice();
    HRESULT result = vertexStage
                         ? pDevice->SetVertexShaderConstantI((UINT)registerIndex, pRegisters, (UINT)registerCount)
                         : pDevice->SetPixelShaderConstantI((UINT)registerIndex, pRegisters, (UINT)registerCount);
    XASSERT(result >= 0);
}

// A matrix takes the registers of its value type: four rows of a Mat4, three of a Mat43, else one.
static int sMatrixRegisters(const MaterialRenderState* pItem)
{
    // An item without a type counts as a struct and so takes one register. A Mat4 at registerIndex
    // 8 fills registers 8 to 11, a Mat43 there fills 8 to 10.
    int type = pItem->renderStateType != nullptr ? pItem->renderStateType->defType : DT_STRUCT;
    return type == DT_MAT4 ? 4 : type == DT_MAT43 ? 3 : 1;
}

bool GraphicsSetSpecialRenderState(const MaterialRenderState* pItem, bool vertexStage,
                                   const MaterialSetupParams* pContext)
{
    GraphicsSpecialConstant value;
    if (!GraphicsSpecialConstantEval(pItem, pContext, &value))
        return false;
    // For a matrix the item's own type decides how many rows are sent, not the evaluated value: a
    // Mat43 item takes the first three rows and leaves the register after them alone.
    int registerCount = value.shape == GRAPHICS_CONSTANT_MATRIX ? sMatrixRegisters(pItem) : value.registerCount;
    if (registerCount > 0)
        sSetConstantsF(pItem->registerIndex, value.pRegisters, registerCount, vertexStage);
    // True even when there was no register to send: the tag was special, and the caller must not
    // fall back to the item's stored value.
    return true;
}

// The value sits in a register's first component; the other three mean nothing.
void GraphicsSetGenericRenderState(const MaterialRenderState* pItem, bool vertexStage)
{
    // The item must have a renderStateType here; it is read without a test.
    switch (pItem->renderStateType->defType)
    {
    case DT_INT:
    case DT_BOOL:
    {
        const int registers[4] = {(int)pItem->value.bits, 0, 0, 0};
        sSetConstantsI(pItem->registerIndex, registers, 1, vertexStage);
        break;
    }
    case DT_FLOAT:
    {
        float registers[4] = {};
        // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0, where a cast would
        // give 1065353216.0.
        memcpy(&registers[0], &pItem->value.bits, sizeof(float));
        sSetConstantsF(pItem->registerIndex, registers, 1, vertexStage);
        break;
    }
    case DT_ASSET_PTR:
    {
        // With no asset or no texture buffer the sampler keeps whatever texture was bound before.
        // GraphicsMaterialSetup checks the material's textures before it gets this far.
        GraphicsHandle texture = pItem->value.pAsset != nullptr ? TextureGetTextureBuffer(pItem->value.pAsset) : 0;
        if (texture == 0)
            break;
        // DxGetObject asserts that the handle names a texture, which is what makes the downcast
        // below valid.
        IDirect3DUnknown9* pObject = DxGetObject(texture, DXOBJECT_TEXTURE)->object;
        HRESULT result =
            GraphicsGetDxDevice()->SetTexture((DWORD)pItem->registerIndex, static_cast<IDirect3DBaseTexture9*>(pObject));
        XASSERT(result >= 0);
        break;
    }
    default:
        XASSERTFAIL("a shader constant of a type Direct3D cannot set");
    }
}

static void sSetItems(const MaterialShaderBinding& binding, bool vertexStage, const MaterialSetupParams* pContext)
{
    for (int i = 0; i < binding.constantCount; i++)
    {
        // The order matters: only the special path can tell that a tag is not its own, and the
        // generic path asserts on a type it cannot set.
        if (!GraphicsSetSpecialRenderState(&binding.constants[i], vertexStage, pContext))
            GraphicsSetGenericRenderState(&binding.constants[i], vertexStage);
    }
}

// The vertex stage may already be set when the pixel shader turns out to be missing. A texture
// the device could not make draws nothing.
bool Dx9GraphicsInterface::GraphicsMaterialSetup(const MaterialSetupParams* pContext)
{
    const MaterialState* pState = pContext->pMaterialState;
    // Tested before any device call, so a refusal here leaves the device as the last draw had it.
    if (!MaterialStateTexturesAreMade(pState))
        return false;
    GraphicsHandle vertexShader = ShaderGetShaderBuffer(pState->vertexShader.shader, GRAPHICS_STAGE_VERTEX);
    if (vertexShader == 0)
        return false;
    IDirect3DUnknown9* pVertex = DxGetObject(vertexShader, DXOBJECT_VERTEX_SHADER)->object;
    DxCheckHResult(device->SetVertexShader(static_cast<IDirect3DVertexShader9*>(pVertex)));
    sSetItems(pState->vertexShader, true, pContext);
    GraphicsHandle pixelShader = ShaderGetShaderBuffer(pState->pixelShader.shader, GRAPHICS_STAGE_PIXEL);
    if (pixelShader == 0)
        return false;
    IDirect3DUnknown9* pPixel = DxGetObject(pixelShader, DXOBJECT_PIXEL_SHADER)->object;
    DxCheckHResult(device->SetPixelShader(static_cast<IDirect3DPixelShader9*>(pPixel)));
    sSetItems(pState->pixelShader, false, pContext);
    // Reached only with both shaders bound; a setup that failed earlier has not touched the
    // functional states.
    DxSetFunctionRenderState(pState->renderStates, pState->renderStateCount);
    return true;
}

// ---- functional states

struct DxRenderStateEntry
{
    int mTag;
    D3DRENDERSTATETYPE mState;
};

// Fog and sampler tags are absent because DxSetFunctionRenderState takes them out before it looks
// here. A new functional tag needs a row, or its first use asserts.
static const DxRenderStateEntry kRenderStateEntries[] = {
    {MATERIAL_ATTRIB_Z_ENABLE, D3DRS_ZENABLE},
    {MATERIAL_ATTRIB_Z_WRITE_ENABLE, D3DRS_ZWRITEENABLE},
    {MATERIAL_ATTRIB_ALPHA_TEST_ENABLE, D3DRS_ALPHATESTENABLE},
    {MATERIAL_ATTRIB_SRC_BLEND, D3DRS_SRCBLEND},
    {MATERIAL_ATTRIB_DEST_BLEND, D3DRS_DESTBLEND},
    {MATERIAL_ATTRIB_CULL_MODE, D3DRS_CULLMODE},
    {MATERIAL_ATTRIB_Z_FUNC, D3DRS_ZFUNC},
    {MATERIAL_ATTRIB_ALPHA_REF, D3DRS_ALPHAREF},
    {MATERIAL_ATTRIB_ALPHA_FUNC, D3DRS_ALPHAFUNC},
    {MATERIAL_ATTRIB_ALPHA_BLEND_ENABLE, D3DRS_ALPHABLENDENABLE},
    {MATERIAL_ATTRIB_STENCIL_ENABLE, D3DRS_STENCILENABLE},
    {MATERIAL_ATTRIB_STENCIL_FAIL, D3DRS_STENCILFAIL},
    {MATERIAL_ATTRIB_STENCIL_Z_FAIL, D3DRS_STENCILZFAIL},
    {MATERIAL_ATTRIB_STENCIL_PASS, D3DRS_STENCILPASS},
    {MATERIAL_ATTRIB_STENCIL_FUNC, D3DRS_STENCILFUNC},
    {MATERIAL_ATTRIB_STENCIL_REF, D3DRS_STENCILREF},
    {MATERIAL_ATTRIB_STENCIL_MASK, D3DRS_STENCILMASK},
    {MATERIAL_ATTRIB_STENCIL_WRITE_MASK, D3DRS_STENCILWRITEMASK},
    {MATERIAL_ATTRIB_CCW_STENCIL_FAIL, D3DRS_CCW_STENCILFAIL},
    {MATERIAL_ATTRIB_CCW_STENCIL_Z_FAIL, D3DRS_CCW_STENCILZFAIL},
    {MATERIAL_ATTRIB_CCW_STENCIL_PASS, D3DRS_CCW_STENCILPASS},
    {MATERIAL_ATTRIB_CCW_STENCIL_FUNC, D3DRS_CCW_STENCILFUNC},
    {MATERIAL_ATTRIB_COLOR_WRITE_ENABLE, D3DRS_COLORWRITEENABLE},
    {MATERIAL_ATTRIB_BLEND_OP, D3DRS_BLENDOP},
    {MATERIAL_ATTRIB_DEPTH_BIAS, D3DRS_DEPTHBIAS},
    {MATERIAL_ATTRIB_FILL_MODE, D3DRS_FILLMODE},
    {MATERIAL_ATTRIB_SEPARATE_ALPHA_BLEND, D3DRS_SEPARATEALPHABLENDENABLE},
    {MATERIAL_ATTRIB_SRC_BLEND_ALPHA, D3DRS_SRCBLENDALPHA},
    {MATERIAL_ATTRIB_DEST_BLEND_ALPHA, D3DRS_DESTBLENDALPHA},
    {MATERIAL_ATTRIB_BLEND_OP_ALPHA, D3DRS_BLENDOPALPHA},
};

// A tag outside the table is an assertion.
D3DRENDERSTATETYPE DxRenderStateTypeFromMaterialParam(int tag)
{
    for (const DxRenderStateEntry& entry : kRenderStateEntries)
        if (entry.mTag == tag)
            return entry.mState;
    XASSERTFAIL("a functional material tag without a render state");
    return D3DRS_ZENABLE;
}

// The scale tags have no sampler state: 0.
D3DSAMPLERSTATETYPE DxSamplerStateTypeFromMaterialParam(int tag)
{
    // Indexed by a tag's distance from its texture's U wrap tag, so the five tags of each texture
    // must stay consecutive and in this order. The tag two past the U wrap tag, for instance,
    // gives D3DSAMP_MINFILTER for either texture.
    static const D3DSAMPLERSTATETYPE kByOffset[] = {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_MINFILTER,
                                                    D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER};
    if (tag >= MATERIAL_ATTRIB_TEX0_U_WRAP_MODE && tag <= MATERIAL_ATTRIB_TEX0_MIP_FILTER)
        return kByOffset[tag - MATERIAL_ATTRIB_TEX0_U_WRAP_MODE];
    if (tag >= MATERIAL_ATTRIB_TEX1_U_WRAP_MODE && tag <= MATERIAL_ATTRIB_TEX1_MIP_FILTER)
        return kByOffset[tag - MATERIAL_ATTRIB_TEX1_U_WRAP_MODE];
    // Direct3D's sampler states start at 1, which leaves 0 free to mean none.
    return (D3DSAMPLERSTATETYPE)0;
}

DWORD DxSamplerIndexFromMaterialParam(int tag)
{
    // One comparison splits the samplers, so the answer has meaning only for a tag that
    // DxSamplerStateTypeFromMaterialParam maps to a state.
    return tag >= MATERIAL_ATTRIB_TEX1_U_WRAP_MODE ? 1 : 0;
}

void GraphicsSetFog(const MaterialFunctionalRenderState* pItem)
{
    HRESULT result = GraphicsGetDxDevice()->SetRenderState(D3DRS_FOGENABLE, pItem->value != 0 ? TRUE : FALSE);
    XASSERT(result >= 0);
}

static bool sIsSamplerTag(int tag)
{
    // The range starts at the scale tags, wider than the ranges that have sampler states. This
    // keeps scale tags away from the render state table, where they would assert.
    return tag >= MATERIAL_ATTRIB_TEX0_U_SCALE && tag <= MATERIAL_ATTRIB_TEX1_MIP_FILTER;
}

// States are not reset between materials: one a material leaves out keeps the last draw's value.
void DxSetFunctionRenderState(const MaterialFunctionalRenderState* pItems, int count)
{
    IDirect3DDevice9* pDevice = GraphicsGetDxDevice();
    for (int i = 0; i < count; i++)
    {
        const MaterialFunctionalRenderState& item = pItems[i];
        // Stays D3D_OK for fog, which checks its own result, and for scale tags, which make no
        // device call.
        HRESULT result = D3D_OK;
        if (item.tag == MATERIAL_ATTRIB_FOG_ENABLE)
            GraphicsSetFog(&item);
        else if (sIsSamplerTag(item.tag))
        {
            D3DSAMPLERSTATETYPE type = DxSamplerStateTypeFromMaterialParam(item.tag);
            if (type != 0)
                result = pDevice->SetSamplerState(DxSamplerIndexFromMaterialParam(item.tag), type, item.value);
        }
        else
            result = pDevice->SetRenderState(DxRenderStateTypeFromMaterialParam(item.tag), item.value);
        XASSERT(result >= 0);
    }
}
