// Shader assets: a vertex and a pixel stage compiled ahead of time for both back ends, and the
// device shaders the back end makes from them on first use.
#pragma once

#include <cstdint>

// Binds a constant register range to a Material attribute tag.
struct DefShaderConstant
{
    int32_t registerIndex;
    int32_t registerCount;
    int32_t materialTag;
};

struct DefShaderConstantTable
{
    int32_t constantCount;
    DefShaderConstant* pConstants;           // null when the count is 0
};

struct DefShaderImportData
{
    int32_t compiledShaderDxSize;
    uint8_t* pCompiledShaderDx;              // Direct3D byte code
    DefShaderConstantTable constantTableDx;
    int32_t compiledShaderOpenGLSize;
    uint8_t* pCompiledShaderOpenGL;          // GLSL text, NUL-terminated
};

struct DefShaderType
{
    int32_t profile;                         // shader-profile table
    const char* mainFunction;
    DefShaderImportData* pShaderImportData;  // null when the stage was never compiled
    // Run time only: the back end's device shader, and the constant table it installed with it.
    uint32_t shaderBuffer;
    DefShaderConstantTable constantTable;
};

constexpr int SHADER_STAGE_COUNT = 2;        // 0 vertex, 1 pixel

struct DefShader
{
    DefShaderType shaders[SHADER_STAGE_COUNT];
};
