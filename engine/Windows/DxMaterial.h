// Binding a material for a Direct3D 9 draw: shaders, their constants (special ones computed from
// the draw context, the rest from the material) and the material's functional states, whose
// values are Direct3D's own numbers and reach the device unchanged.
#pragma once

#include "D3D9.h"

struct MaterialSetupParams;
struct MaterialFunctionalRenderState;
struct MaterialRenderState;

// False: the item's tag is not special.
bool GraphicsSetSpecialRenderState(const MaterialRenderState* pItem, bool vertexStage,
                                   const MaterialSetupParams* pContext);
// By the item's value type: an int or float constant, or the texture of sampler registerIndex.
void GraphicsSetGenericRenderState(const MaterialRenderState* pItem, bool vertexStage);
// In list order: render states, the states of samplers 0 and 1, and fog.
void DxSetFunctionRenderState(const MaterialFunctionalRenderState* pItems, int count);
void GraphicsSetFog(const MaterialFunctionalRenderState* pItem);

D3DRENDERSTATETYPE DxRenderStateTypeFromMaterialParam(int tag);
D3DSAMPLERSTATETYPE DxSamplerStateTypeFromMaterialParam(int tag);   // 0 for the scale tags
DWORD DxSamplerIndexFromMaterialParam(int tag);
