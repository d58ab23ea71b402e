/*
 * Applies a built material to the current GL context. GLMaterialSetupProgram makes the program
 * current, offers each pixel-shader constant to the special path and, when that declines, sends
 * the material's own value. A texture constant binds its texture and brings the sampler parameters
 * in line with the material; the functional states go last, through GLSetFunctionRenderState.
 * Sampler values are remembered in the texture's OpenGLBufferData, so a parameter is sent only
 * when it differs from what was last sent for that texture.
 */
#include "GLMaterial.h"

#include "GLDupCheck.h"
#include "GLFunctions.h"
#include "GLRenderState.h"
#include "OpenGLInterface.h"

#include "core/XAssert.h"
#include "data/DefMap.h"
#include "data/MaterialSchema.h"
#include "render/GraphicsSpecialConstant.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <cstring>

static void sUploadSpecial(GLint location, const GraphicsSpecialConstant& value)
{
    const float* pRegisters = value.pRegisters;
    switch (value.shape)
    {
    case GRAPHICS_CONSTANT_MATRIX:
        GLDupCheck_glUniformMatrix4fv(location, 1, GL_FALSE, pRegisters);
        break;
    case GRAPHICS_CONSTANT_VECTOR3:
        // Registers lie four floats apart but a vec3 element takes three, so each goes in its own
        // call: k = 2 reads from pRegisters[8] and writes location + 2.
        for (int k = 0; k < value.registerCount; k++)
            GLDupCheck_glUniform3fv(location + k, 1, pRegisters + k * 4);
        break;
    case GRAPHICS_CONSTANT_MATRIX3:
    {
        // glUniformMatrix3fv reads nine packed floats, so the fourth float of each register
        // (indices 3 and 7) is skipped.
        const float rows[9] = {pRegisters[0], pRegisters[1], pRegisters[2], pRegisters[4], pRegisters[5],
                               pRegisters[6], pRegisters[8], pRegisters[9], pRegisters[10]};
        gGL.UniformMatrix3fv(location, 1, GL_FALSE, rows);
        break;
    }
    case GRAPHICS_CONSTANT_VECTOR4:
    case GRAPHICS_CONSTANT_BONES:
        GLDupCheck_glUniform4fv(location, value.registerCount, pRegisters);
        break;
    }
}

bool GLGraphicsSetSpecialRenderState(const MaterialRenderState* pItem, const MaterialSetupParams* pContext)
{
    GraphicsSpecialConstant value;
    if (!GraphicsSpecialConstantEval(pItem, pContext, &value))
        return false;
    // True means the constant is a special one, not that something was sent: with no registers GL
    // is left alone, yet the caller still must not send the generic value.
    if (value.registerCount > 0)
        sUploadSpecial(pItem->registerIndex, value);
    return true;
}

// The functional items of a texture unit that are sampler states.
static int sSamplerUnit(int tag)
{
    // Relies on the four sampler tags of a unit being consecutive; sApplyTextureParameters turns
    // them into offsets 0 to 3.
    if (tag >= MATERIAL_ATTRIB_TEX0_U_WRAP_MODE && tag <= MATERIAL_ATTRIB_TEX0_MAG_FILTER)
        return 0;
    if (tag >= MATERIAL_ATTRIB_TEX1_U_WRAP_MODE && tag <= MATERIAL_ATTRIB_TEX1_MAG_FILTER)
        return 1;
    return -1;
}

static void sSendParameter(GLenum parameter, GLint value, GLint* pRemembered)
{
    if (*pRemembered == value)
        return;
    gGL.TexParameteri(GL_TEXTURE_2D, parameter, value);
    *pRemembered = value;
}

static void sSendAnisotropy(OpenGLBufferData* pTexture, bool on)
{
    if (pTexture->mAnisotropy == on)
        return;
    GLfloat maximum = 1.0f;
    if (on)
        gGL.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    // Turning anisotropy off sends 1, GL's value for none; GL rejects anything below it.
    gGL.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, maximum >= 1.0f ? maximum : 1.0f);
    pTexture->mAnisotropy = on;
}

// Tag offsets within a unit: wrap S, wrap T, min filter, mag filter.
static void sApplySamplerItem(OpenGLBufferData* pTexture, const MaterialFunctionalRenderState& item, int offset)
{
    switch (offset)
    {
    case 0:
        sSendParameter(GL_TEXTURE_WRAP_S, (GLint)item.value, &pTexture->mWrapS);
        break;
    case 1:
        sSendParameter(GL_TEXTURE_WRAP_T, (GLint)item.value, &pTexture->mWrapT);
        break;
    case 2:
        sSendParameter(GL_TEXTURE_MIN_FILTER, (GLint)item.value, &pTexture->mMinFilter);
        // Anisotropy travels in value2 of the min filter item, so a material without that item
        // leaves the texture's setting as it is.
        sSendAnisotropy(pTexture, item.value2 != 0);
        break;
    default:
        sSendParameter(GL_TEXTURE_MAG_FILTER, (GLint)item.value, &pTexture->mMagFilter);
        break;
    }
}

// The texture is bound on its unit (made active) when this runs.
static void sApplyTextureParameters(OpenGLBufferData* pTexture, int unit, const MaterialState* pMaterialState)
{
    int firstTag = unit == 0 ? MATERIAL_ATTRIB_TEX0_U_WRAP_MODE : MATERIAL_ATTRIB_TEX1_U_WRAP_MODE;
    for (int i = 0; i < pMaterialState->renderStateCount; i++)
    {
        const MaterialFunctionalRenderState& item = pMaterialState->renderStates[i];
        if (sSamplerUnit(item.tag) == unit)
            sApplySamplerItem(pTexture, item, item.tag - firstTag);
    }
}

void GLSetTextureUniform(GraphicsHandle texture, int unit, GLint location, const MaterialState* pMaterialState)
{
    OpenGLBufferData* pTexture = GLGetBufferData(texture, GLBUFFER_TEXTURE);
    // glTexParameteri reaches whichever texture is bound on the active unit, so both calls must
    // come before the parameters.
    GLDupCheck_glBindTexture(unit, pTexture->mGLName);
    GLDupCheck_glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
    sApplyTextureParameters(pTexture, unit, pMaterialState);
    GLDupCheck_glUniform1i(location, unit);
}

void GLGraphicsSetGenericRenderState(const MaterialRenderState* pItem, const MaterialSetupParams* pContext)
{
    switch (pItem->renderStateType->defType)
    {
    case DT_INT:
    case DT_BOOL:
    {
        const GLint values[4] = {(GLint)pItem->value.bits, 0, 0, 0};
        GLDupCheck_glUniform4iv(pItem->registerIndex, 1, values);
        break;
    }
    case DT_FLOAT:
    {
        GLfloat values[4] = {};
        // The bits already are a float, so they are copied rather than converted: 0x3F800000
        // arrives as 1.0.
        memcpy(&values[0], &pItem->value.bits, sizeof(GLfloat));
        GLDupCheck_glUniform4fv(pItem->registerIndex, 1, values);
        break;
    }
    case DT_ASSET_PTR:
    {
        GraphicsHandle texture = pItem->value.pAsset != nullptr ? TextureGetTextureBuffer(pItem->value.pAsset) : 0;
        // For a texture constant registerCount is the unit and registerIndex the uniform location.
        // Without a texture buffer the unit and the uniform stay as they were.
        if (texture != 0)
            GLSetTextureUniform(texture, pItem->registerCount, pItem->registerIndex, pContext->pMaterialState);
        break;
    }
    default:
        XASSERTFAIL("a shader constant of a type OpenGL cannot set");
    }
}

void GLMaterialSetupProgram(GraphicsHandle program, const MaterialSetupParams* pContext)
{
    // glUniform calls write into the program in use, so this must precede the constants.
    GLDupCheck_glUseProgram(GLGetBufferData(program, GLBUFFER_PROGRAM)->mGLName);
    const MaterialState* pState = pContext->pMaterialState;
    const MaterialShaderBinding& pixel = pState->pixelShader;
    for (int i = 0; i < pixel.constantCount; i++)
    {
        if (!GLGraphicsSetSpecialRenderState(&pixel.constants[i], pContext))
            GLGraphicsSetGenericRenderState(&pixel.constants[i], pContext);
    }
    GLSetFunctionRenderState(pState->renderStates, pState->renderStateCount);
}
