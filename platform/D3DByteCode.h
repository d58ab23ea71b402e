// The byte code of the D3DX stand-in: one stage's GLSL with the maps the device needs to feed it.
// It lives in shader assets, so a reader takes nothing on trust.
//
// Layout, little-endian: size of the whole blob (u32), magic "D9SB", version (u16), stage (u8),
// attribute count (u8), sampler count (u8), three zero bytes; then 3 bytes an attribute (usage,
// usage index, location), 2 bytes a sampler (register, type); then the GLSL text and its zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum D3DByteCodeStage
{
    D3DBYTECODE_VERTEX = 0,
    D3DBYTECODE_PIXEL = 1,
};

enum D3DByteCodeSamplerType
{
    D3DBYTECODE_SAMPLER_2D = 0,
    D3DBYTECODE_SAMPLER_CUBE = 1,
    D3DBYTECODE_SAMPLER_VOLUME = 2,
    D3DBYTECODE_SAMPLER_TYPE_COUNT
};

constexpr int D3DBYTECODE_MAX_ATTRIBUTES = 16;   // vertex inputs; locations below this
constexpr int D3DBYTECODE_MAX_SAMPLERS = 16;     // registers below this
constexpr int D3DBYTECODE_MAX_USAGE = 13;        // D3DDECLUSAGE_SAMPLE
constexpr int D3DBYTECODE_MAX_USAGE_INDEX = 15;

// A vertex input of the vertex stage: the declaration element it reads and its GLSL location.
struct D3DByteCodeAttribute
{
    uint8_t usage;                      // D3DDECLUSAGE
    uint8_t usageIndex;
    uint8_t location;
};

// A sampler the stage reads; its GLSL uniform is named by D3DByteCodeSamplerName.
struct D3DByteCodeSampler
{
    uint8_t registerIndex;
    uint8_t type;                       // D3DByteCodeSamplerType
};

// The vertex stage's GLSL writes Direct3D clip space to gl_Position, in a function main.
struct D3DByteCode
{
    int stage;                          // D3DByteCodeStage
    std::vector<D3DByteCodeAttribute> attributes;   // empty for the pixel stage
    std::vector<D3DByteCodeSampler> samplers;
    std::string glsl;
};

std::string D3DByteCodeSamplerName(int registerIndex);   // "dx_s3"
std::vector<uint8_t> D3DByteCodeWrite(const D3DByteCode& code);
// The size the blob's first word claims; 0 when fewer than 4 bytes are given.
uint32_t D3DByteCodeClaimedSize(const void* bytes, size_t available);
// False for anything but a whole, well-formed blob of exactly size bytes.
bool D3DByteCodeRead(const void* bytes, size_t size, D3DByteCode* pOut);
