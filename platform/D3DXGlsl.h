// The D3DX stand-in's back half: SPIR-V to the GLSL of the byte code, laid out as Direct3D 9
// lays out a shader. Float constants live in one block a stage (D3DXGLSL_*_CONSTANTS_BINDING),
// one register per 16 bytes; samplers are named by their registers; vertex inputs are found by
// usage; values between the stages meet by semantic, as Direct3D matches them.
#pragma once

#include "D3DByteCode.h"
#include "D3DX9Shader.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int D3DXGLSL_VERTEX_CONSTANTS_BINDING = 0;
constexpr int D3DXGLSL_PIXEL_CONSTANTS_BINDING = 1;
constexpr int D3DXGLSL_VERTEX_FLOAT_REGISTERS = 256;
constexpr int D3DXGLSL_PIXEL_FLOAT_REGISTERS = 224;

struct D3DXGlslConstant
{
    std::string name;
    D3DXREGISTER_SET registerSet;       // FLOAT4 or SAMPLER
    int registerIndex;
    int registerCount;
};

// Constants the shader reads, float ones in declaration order, then samplers.
struct D3DXGlslShader
{
    D3DByteCode code;
    std::vector<D3DXGlslConstant> constants;
};

// False with one message a line when the shader uses what Direct3D 9 or this device lacks.
bool D3DXSpirvToGlsl(const std::vector<uint32_t>& spirv, bool vertexStage, D3DXGlslShader* pOut,
                     std::string* pMessages);
