// Special shader constants: values a draw computes from its MaterialSetupParams rather than take
// from the material. Both back ends evaluate them here and upload the registers their own way.
#pragma once

struct MaterialSetupParams;
struct Mat43;
struct MaterialRenderState;

// How the registers are shaped, for back ends whose uploads differ by type.
enum GraphicsConstantShape
{
    GRAPHICS_CONSTANT_MATRIX,       // one Mat4 as stored: four rows
    GRAPHICS_CONSTANT_VECTOR3,      // one (x, y, z, 0) per register
    GRAPHICS_CONSTANT_VECTOR4,      // one four-float value per register
    GRAPHICS_CONSTANT_MATRIX3,      // the three rows of a Mat3, each (x, y, z, 0)
    GRAPHICS_CONSTANT_BONES,        // bone matrices, three rows each
};

// More registers than an item can ask for here are left unwritten.
constexpr int GRAPHICS_SPECIAL_MAX_REGISTERS = 32;

struct GraphicsSpecialConstant
{
    GraphicsConstantShape shape;
    int registerCount;              // registers to set from the item's registerIndex on; may be 0
    const float* pRegisters;        // four floats a register: mStorage, or the structure's bones
    float mStorage[GRAPHICS_SPECIAL_MAX_REGISTERS * 4];
};

// False when the item's tag is not special: it is then set from its value.
bool GraphicsSpecialConstantEval(const MaterialRenderState* pItem, const MaterialSetupParams* pContext,
                                 GraphicsSpecialConstant* pOut);
// gBones from a structure's bone matrices (null: none, which is logged): as many whole bones as
// the item's registers hold.
void GraphicsSpecialConstantBones(const Mat43* pBones, int boneCount, const MaterialRenderState* pItem,
                                  GraphicsSpecialConstant* pOut);
