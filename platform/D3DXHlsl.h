// The D3DX stand-in's front end: HLSL with its macros and includes to SPIR-V, through glslang in
// its Direct3D 9 mode (sampler2D, tex2D, COLOR and POSITION semantics).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ID3DXInclude;
struct D3DXMACRO;

struct D3DXHlslSource
{
    std::string path;                   // names the text in messages
    std::string text;
    const D3DXMACRO* pDefines;          // null, or ended by a null name
    ID3DXInclude* pInclude;             // null: read includes beside the including file
    std::string entryPoint;
    bool vertexStage;
};

// False with glslang's messages when the source does not compile.
bool D3DXHlslToSpirv(const D3DXHlslSource& source, std::vector<uint32_t>* pSpirv, std::string* pMessages);
