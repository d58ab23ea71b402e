/*
 * Rebuilds the imported data of a shader's two stages from one source file, stage 0 (vertex)
 * before stage 1 (pixel). For each stage a new import block receives the Direct3D compile result
 * first and the OpenGL text second, and only a block with both replaces the one the stage holds. A
 * failure logs the stage and path and ends the import, so the failing stage keeps its earlier
 * block.
 */
#include "ShaderImport.h"

#include "DxShader.h"
#include "GLShader.h"

#include "core/XLog.h"
#include "data/DefHeader.h"
#include "data/Definition.h"
#include "data/ShaderSchema.h"

static const char* const sShaderStageNames[2] = {"Vertex Shader", "Pixel Shader"};

struct ShaderStageDefaults
{
    int profile;
    const char* entryPoint;
};

static const ShaderStageDefaults sShaderStageDefaults[2] = {
    {SHADER_PROFILE_VS_3_0, "MainVS"},
    {SHADER_PROFILE_PS_3_0, "MainPS"},
};

// Fills a new import block for one stage; false, with the stage's message, when a compiler fails.
static bool sShaderImportStage(const DefShaderType& shaderStage, int stage, const XString& sourcePath,
                               DefShaderImportData* pImport)
{
    const ShaderStageDefaults& defaults = sShaderStageDefaults[stage];
    // The stage's own settings win one by one: a pixel stage with no profile but mainFunction
    // "Glow" compiles as SHADER_PROFILE_PS_3_0 from "Glow", not "MainPS".
    int profile = shaderStage.profile != SHADER_PROFILE_NONE ? shaderStage.profile : defaults.profile;
    const char* entryPoint = shaderStage.mainFunction[0] != 0 ? shaderStage.mainFunction : defaults.entryPoint;
    XList<ShaderDefine> defines;
    if (!DxCompileShader(sourcePath, entryPoint, profile, defines, &pImport->pCompiledShaderDx,
                         &pImport->compiledShaderDxSize, &pImport->constantTableDx))
    {
        XDebugPrintf("shader %s reimport failed to read '%s'", sShaderStageNames[stage], sourcePath.CStr());
        return false;
    }
    char* pText = nullptr;
    if (!GLReadShaderFile(sourcePath, &pText, &pImport->compiledShaderOpenGLSize))
    {
        XDebugPrintf("shader %s opengl reimport failed to read '%s'", sShaderStageNames[stage], sourcePath.CStr());
        return false;
    }
    pImport->pCompiledShaderOpenGL = (uint8_t*)pText;
    return true;
}

bool ShaderImportFromSource(const char*, DefHeader* pDefHeader, const XString& sourcePath)
{
    Shader* pShader = (Shader*)pDefHeader->pDefinition;
    for (int stage = 0; stage < 2; stage++)
    {
        DefShaderType& shaderStage = pShader->shaders[stage];
        DefShaderImportData* pImport = (DefShaderImportData*)DefinitionNew(gpDefShaderImportDataDefMap);
        if (!sShaderImportStage(shaderStage, stage, sourcePath, pImport))
        {
            // No stage points to this block yet, so it must be deleted here, even when the
            // Direct3D half is already filled.
            DefinitionDelete(pImport, gpDefShaderImportDataDefMap);
            return false;
        }
        // Null when the stage has no import data yet.
        if (shaderStage.pShaderImportData != nullptr)
            DefinitionDelete(shaderStage.pShaderImportData, gpDefShaderImportDataDefMap);
        shaderStage.pShaderImportData = pImport;
    }
    return true;
}
