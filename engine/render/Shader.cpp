/*
 * Gives each stage of a shader asset a device shader and constant table that live in the asset's
 * definition. ShaderGetShaderBuffer fills a stage whose handle is 0, and the release calls put it
 * back to 0, so a released shader is built again when next asked for. Unloading also makes the
 * structures and the sprite batcher drop what they built from it.
 */
#include "Shader.h"

#include "GraphicsInterface.h"
#include "Sprite.h"
#include "Structure.h"

#include "Windows/ShaderImport.h"

#include "core/XAssert.h"
#include "core/XList.h"
#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/DefHeader.h"
#include "data/ShaderSchema.h"

// Device shaders are made on first use, so loading needs no operation.
static const bool sShaderTypeRegistered = [] {
    AssetRegistrySetOperations(ASSET_TYPE_SHADER, AssetTypeOps{nullptr, ShaderUnload, ShaderImportFromSource, nullptr});
    return true;
}();

uint32_t ShaderGetShaderBuffer(XAsset* pShader, int stage)
{
    XASSERT(stage == GRAPHICS_STAGE_VERTEX || stage == GRAPHICS_STAGE_PIXEL);
    if (pShader == nullptr)
        pShader = AssetGetNullAsset(ASSET_TYPE_SHADER);
    Shader* pDefinition = nullptr;
    // The lock fills pDefinition and is held to the end of the function, so the handle is tested,
    // created and stored under it.
    DefAutoLock lock(pShader, ASSET_TYPE_SHADER, (void**)&pDefinition);
    DefShaderType& shaderStage = pDefinition->shaders[stage];
    if (shaderStage.shaderBuffer == 0)
        shaderStage.shaderBuffer = gGraphicsInterface->CreateShaderBuffer(pShader, stage);
    return shaderStage.shaderBuffer;
}

// Handle, pointer and count are cleared together, so a second release fails both tests and frees
// nothing twice.
static void sShaderReleaseStage(DefShaderType* pStage, int stage)
{
    if (pStage->shaderBuffer != 0)
        gGraphicsInterface->ReleaseShaderBuffer(stage, pStage->shaderBuffer);
    pStage->shaderBuffer = 0;
    if (pStage->constantTable.constantCount > 0)
        XFree(pStage->constantTable.pConstants);
    pStage->constantTable.pConstants = nullptr;
    pStage->constantTable.constantCount = 0;
}

static void sShaderReleaseDefinition(Shader* pDefinition)
{
    sShaderReleaseStage(&pDefinition->shaders[GRAPHICS_STAGE_VERTEX], GRAPHICS_STAGE_VERTEX);
    sShaderReleaseStage(&pDefinition->shaders[GRAPHICS_STAGE_PIXEL], GRAPHICS_STAGE_PIXEL);
}

void ShaderReleaseShaderBuffers(XAsset* pShader)
{
    if (AssetIsLoaded(pShader))
        sShaderReleaseDefinition((Shader*)pShader->pAssetData->pDefinition);
}

void ShaderReleaseAllShaderBuffers()
{
    XList<XAsset*> shaders;
    AssetCatalogGetAssetsOfType(ASSET_TYPE_SHADER, &shaders);
    // GetNextIter returns the item and moves pIter on, which is why the loop has no step of its
    // own.
    for (XList<XAsset*>::Node* pIter = shaders.GetHeadIter(); pIter != nullptr;)
        ShaderReleaseShaderBuffers(shaders.GetNextIter(&pIter));
}

// Material states hold the constants by copy, so they must not outlive the shader's tables.
void ShaderUnload(XAsset* pShader, void* pDefinition)
{
    sShaderReleaseDefinition((Shader*)pDefinition);
    StructureShaderUnloaded(pShader);
    SpriteOnShaderDetach();
}
