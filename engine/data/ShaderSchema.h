// Shader assets: two shader programs, each with its profile, entry function and the compiled
// code and constant table (binary only).
#pragma once

#include <cstdint>

struct DefMap;
struct EnumTableEntry;

// The profiles a stage compiles for, by name; the importer's defaults are the 3.0 models.
extern const EnumTableEntry gShaderProfileTable[];
enum ShaderProfile
{
    SHADER_PROFILE_NONE = 0,
    SHADER_PROFILE_VS_3_0 = 4,
    SHADER_PROFILE_PS_3_0 = 12,
};

struct DefShaderConstant
{
    int32_t registerIndex;
    int32_t registerCount;
    int32_t materialTag;                     // a Material attribute tag
};

struct DefShaderConstantTable
{
    int32_t constantCount;
    DefShaderConstant* pConstants;
};

struct DefShaderImportData
{
    int32_t compiledShaderDxSize;
    uint8_t* pCompiledShaderDx;
    DefShaderConstantTable constantTableDx;
    int32_t compiledShaderOpenGLSize;
    uint8_t* pCompiledShaderOpenGL;
};

struct DefShaderType
{
    int32_t profile;                         // shader-profile table
    const char* mainFunction;
    DefShaderImportData* pShaderImportData;
    // Run time only, owned by the shader module: the device shader (0 until made) and the
    // constant table the back end installed with it.
    uint32_t shaderBuffer;
    DefShaderConstantTable constantTable;
};

// The vertex program, then the pixel program.
struct Shader
{
    DefShaderType shaders[2];
};

extern DefMap* gpDefShaderConstantDefMap;
extern DefMap* gpDefShaderConstantTableDefMap;
extern DefMap* gpDefShaderImportDataDefMap;
extern DefMap* gpDefShaderTypeDefMap;
extern DefMap* gpShaderDefMap;
