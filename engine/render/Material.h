// Materials: the draw-ready state of one material pass (the record the graphics back ends read
// in GraphicsMaterialSetup), built by merging attribute maps, and the material asset type's
// operations.
#pragma once

#include "math/Mat3.h"

#include <cstdint>
#include <vector>

struct DefHeader;
struct DefMap;
struct DefMaterialPass;
struct DefMaterialVariation;
struct MaterialParams;
struct XAsset;

constexpr int MATERIAL_MAX_SHADER_CONSTANTS = 25;
constexpr int MATERIAL_FUNCTIONAL_STATE_COUNT = 43;   // functional tags 0 to 42
constexpr int MAX_STACK_ATTRIBUTES = 32;             // distinct attributes of one merged pass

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
    MaterialRenderValue value;       // unset for constants the back end fills at draw time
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

// Zero is unbound. Built once, used for any number of draws, cleared before it is freed or built
// again; it points into nothing, but its constants copy the shader's table of the time.
struct MaterialState
{
    MaterialShaderBinding vertexShader;
    MaterialShaderBinding pixelShader;
    int32_t renderStateCount;
    int32_t renderLayer;
    bool enabled;                    // a disabled pass is not drawn and holds nothing else
    MaterialFunctionalRenderState renderStates[MATERIAL_FUNCTIONAL_STATE_COUNT];   // in tag order
    Mat3 textureMatrix;              // of texture 0
};

// The states of one material's passes, as a structure's sub-mesh keeps them.
struct MaterialEffect
{
    int32_t passCount;
    MaterialState* pStates;
};

void MaterialInitForApp();
void MaterialDisposeForApp();

// Builds one pass into a cleared or new state; a tag of an earlier map wins over later ones.
// The maps must stay loaded while it runs. pName names the material in messages about values
// that are left out.
void MaterialStateBuild(MaterialState* pState, const MaterialParams* const* ppParams, int count, const char* pName);
// The state of a material of one pass with one variation (sprites); a null asset stands for
// the type's null asset.
void MaterialSimpleStateBind(MaterialState* pState, XAsset* pMaterial);
const DefMaterialVariation* MaterialPassFindVariation(const DefMaterialPass* pPass, int variationType);   // the first; null when none
// Every texture the maps name, appended in map order; a material's over all its passes and
// variations (loading it).
void MaterialParamsGetTextures(const MaterialParams* pParams, std::vector<XAsset*>* pTextures);
void MaterialGetTextures(XAsset* pMaterial, std::vector<XAsset*>* pTextures);
// The functional state of the tag takes a material value (of the Material attribute table), in the
// back end's form as a build gives it, with no other attribute set; false, the state unchanged,
// when it has no state of that tag or the back end drops the value.
bool MaterialStateSetFunctional(MaterialState* pState, int tag, uint32_t value);
// The first pixel-stage constant with the tag takes the texture; nothing happens without one.
void MaterialStateReplaceTexture(MaterialState* pState, int tag, XAsset* pTexture);
// False when a texture the state's stages name has no device texture (the device could not make
// it): its draws are skipped, as whatever texture was bound before would stand in for it.
bool MaterialStateTexturesAreMade(const MaterialState* pState);
void MaterialStateClear(MaterialState* pState);

MaterialState* MaterialStateAllocate(int count);             // zeroed
void MaterialStateFree(MaterialState* pStates, int count);
// Equal counts keep the array; otherwise a new zeroed one (null for 0) replaces it.
MaterialState* MaterialStateReallocate(MaterialState* pStates, int oldPassCount, int newPassCount);
void MaterialEffectReallocate(MaterialEffect* pMaterialEffect, int newPassCount);
void MaterialEffectUnbindAndFree(MaterialEffect* pMaterialEffect);

// The type's detach: every material state built from the material is dropped.
void MaterialUnload(XAsset* pMaterial, void* pDefinition);
// The type's failure asset when its file has no data: one sprite pass drawn with the sprite shader.
void MaterialMakeDatalessFailureAsset(DefHeader* pDefHeader);
// Lists the maps' attributes on the debugger output.
void MaterialLogBind(const char* pName, const MaterialParams* const* ppParams, int count);
