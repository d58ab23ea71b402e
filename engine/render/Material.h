// Material states: the draw-ready form of one material pass that the graphics back ends consume.
#pragma once

#include "math/Mat3.h"

#include <cstdint>

struct DefMap;
struct XAsset;

constexpr int MATERIAL_MAX_SHADER_CONSTANTS = 25;
constexpr int MATERIAL_FUNCTIONAL_STATE_COUNT = 43;   // functional tags 0 to 42

// A constant's value: an int, a float's bits, a bool or a colour as an A8R8G8B8 word; an asset
// handle needs the pointer's width.
union MaterialRenderValue
{
    uint32_t bits;
    XAsset* pAsset;
};

// One shader constant of a stage.
struct MaterialRenderState
{
    int32_t tag;                     // of the Material attribute table
    int32_t registerIndex;
    int32_t registerCount;
    DefMap* renderStateType;         // the value's type; a Mat4 of exactly 3 registers is typed Mat43
    MaterialRenderValue value;
};

// One fixed-function state. The builder fills value from the material and clears value2 and
// value3; the back end may rewrite all four with its own translated values.
struct MaterialFunctionalRenderState
{
    int32_t tag;
    uint32_t value;
    uint32_t value2;
    uint32_t value3;
    uint32_t value4;
};

struct MaterialShaderBinding
{
    XAsset* shader;                  // may be null
    int32_t constantCount;
    MaterialRenderState constants[MATERIAL_MAX_SHADER_CONSTANTS];
};

struct MaterialState
{
    MaterialShaderBinding vertexShader;
    MaterialShaderBinding pixelShader;
    int32_t renderStateCount;
    int32_t renderLayer;
    bool enabled;
    MaterialFunctionalRenderState renderStates[MATERIAL_FUNCTIONAL_STATE_COUNT];   // in tag order
    Mat3 textureMatrix;              // of texture 0
};
