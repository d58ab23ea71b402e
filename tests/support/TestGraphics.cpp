#include "TestGraphics.h"

#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "render/Shader.h"

#include <cstring>

GraphicsHandle TestGraphics::NewBuffer(const void* pData, int size)
{
    std::vector<uint8_t>& bytes = mBuffers[mNextHandle];
    bytes.assign((size_t)size, 0);
    if (pData != nullptr)
        memcpy(bytes.data(), pData, (size_t)size);
    return mNextHandle++;
}

GraphicsHandle TestGraphics::CreateVertexBuffer(const void* pData, int size, int, bool)
{
    return NewBuffer(pData, size);
}

GraphicsHandle TestGraphics::CreateIndexBuffer(const void* pData, int size, bool)
{
    return NewBuffer(pData, size);
}

void TestGraphics::DrawPrimitive(int primitiveType, GraphicsHandle vertexBuffer, GraphicsHandle indexBuffer,
                                 int vertexFormat, int primitiveCount, int vertexCount)
{
    mDraws.push_back(
        DrawRecord{primitiveType, vertexBuffer, indexBuffer, vertexFormat, primitiveCount, vertexCount});
}

GraphicsHandle TestGraphics::CreateShaderBuffer(XAsset* pShader, int stage)
{
    Shader* pDefinition = nullptr;
    DefAutoLock lock(pShader, ASSET_TYPE_SHADER, (void**)&pDefinition);
    DefShaderType& shaderStage = pDefinition->shaders[stage];
    if (shaderStage.pShaderImportData == nullptr)
        return 0;
    const std::vector<DefShaderConstant>& canned = mConstantTables[stage];
    int bytes = (int)(canned.size() * sizeof(DefShaderConstant));
    shaderStage.constantTable.pConstants = (DefShaderConstant*)XMallocZeroOrNull(bytes);
    if (bytes > 0)
        memcpy(shaderStage.constantTable.pConstants, canned.data(), (size_t)bytes);
    shaderStage.constantTable.constantCount = (int32_t)canned.size();
    GraphicsHandle handle = mNextHandle++;
    mShadersMade.push_back(ShaderRecord{pShader, stage, handle});
    return handle;
}

void TestGraphics::ReleaseShaderBuffer(int stage, GraphicsHandle shader)
{
    mShadersReleased.push_back(ShaderRecord{nullptr, stage, shader});
}

bool TestGraphics::GraphicsMaterialSetup(const GraphicsDrawContext* pContext)
{
    const MaterialState& state = *pContext->pMaterialState;
    mSetups.push_back(state);
    return ShaderGetShaderBuffer(state.vertexShader.shader, GRAPHICS_STAGE_VERTEX) != 0 &&
           ShaderGetShaderBuffer(state.pixelShader.shader, GRAPHICS_STAGE_PIXEL) != 0;
}
