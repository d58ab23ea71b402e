// Shader assets: the device shader of each stage, made by the graphics back end on first use
// together with the stage's constant table, and released when the asset is unloaded or the back
// end drops its resources. Importing shader sources is ShaderImport's.
#pragma once

#include <cstdint>

struct XAsset;

// Stage 0 vertex, 1 pixel. A null asset stands for the type's null asset. 0 when the back end
// has no device shader for the stage (no import data, a failed compile): the next call asks again.
uint32_t ShaderGetShaderBuffer(XAsset* pShader, int stage);
// Both stages' device shaders and constant tables; nothing for an asset that is not loaded.
void ShaderReleaseShaderBuffers(XAsset* pShader);
void ShaderReleaseAllShaderBuffers();           // every loaded shader asset of the catalog

// The type's detach: the device shaders go, and so does every material state built from them.
void ShaderUnload(XAsset* pShader, void* pDefinition);
