// Direct3D 9 shader compilation for the shader importer: an HLSL entry point compiled for a
// profile into byte code and the constant table that ties each constant's registers to a
// material tag.
#pragma once

#include "core/XList.h"
#include "core/XString.h"

#include <cstdint>

struct DefShaderConstantTable;

// One preprocessor macro of a compilation.
struct ShaderDefine
{
    XString name;
    XString value;
};

// The byte code is a new XMalloc block (null when there is none); the table must be empty on
// entry. False, with the compiler's message, when the source does not compile.
bool DxCompileShader(const char* fullPath, const char* entryPoint, int profile, const XList<ShaderDefine>& defines,
                     uint8_t** ppByteCode, int32_t* pByteCount, DefShaderConstantTable* pConstantTable);
