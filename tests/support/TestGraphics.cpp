/*
 * Keeps each back-end call as data that a test can read afterwards. Buffers and shaders take their
 * handles from one counter that starts at 1, which leaves 0 to mean no shader. A draw copies its
 * vertex bytes at once and notes the latest entry of mSetups, so later buffer writes and set-ups
 * do not change it.
 */
#include "TestGraphics.h"

#include "core/XMemory.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/VertexFormat.h"

#include <algorithm>
#include <cstring>

// Out of line: the set-up records are complete only here.
TestGraphics::TestGraphics() = default;
TestGraphics::~TestGraphics() = default;

GraphicsHandle TestGraphics::NewBuffer(const void* pData, int size)
{
    // Indexing the map creates the entry, and the counter moves on only at the return, so the
    // handle returned is this entry's key. Without source data the bytes stay zero until written
    // through a lock.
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

bool TestGraphics::Record(const char* name, bool result)
{
    mCalls.push_back(name);
    return result;
}

void TestGraphics::SetViewport(RectI viewport)
{
    mCalls.push_back("SetViewport");
    mViewports.push_back(viewport);
}

void TestGraphics::DrawPrimitive(int primitiveType, GraphicsHandle vertexBuffer, GraphicsHandle indexBuffer,
                                 int vertexFormat, int primitiveCount, int vertexCount)
{
    mCalls.push_back("DrawPrimitive");
    // Counted as every back end counts its draws.
    if (gpRendererAppData != nullptr)
        gpRendererAppData->drawCalls++;
    // A handle that was released or never made throws here.
    const std::vector<uint8_t>& bytes = mBuffers.at(vertexBuffer);
    // The copy stops at the buffer's end: 4 vertices of 24 bytes ask for 96, but a 64-byte buffer
    // gives 64.
    size_t used = std::min(bytes.size(), (size_t)vertexCount * (size_t)VertexFormatGetSize(vertexFormat));
    mDraws.push_back(DrawRecord{primitiveType, vertexBuffer, indexBuffer, vertexFormat, primitiveCount, vertexCount,
                                (int)mSetups.size() - 1, std::vector<uint8_t>(bytes.begin(), bytes.begin() + used)});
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
    // The stage gets an allocation of its own, so its table never points into mConstantTables.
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
    // The call brings only the handle, so the shader pointer stays null; match a release to
    // mShadersMade by handle.
    mShadersReleased.push_back(ShaderRecord{nullptr, stage, shader});
}

bool TestGraphics::GraphicsMaterialSetup(const MaterialSetupParams* pContext)
{
    const MaterialState& state = *pContext->pMaterialState;
    mCalls.push_back("GraphicsMaterialSetup");
    // Recorded before the shaders are checked, so a set-up that returns false is still in both
    // lists, under the same index.
    mSetups.push_back(state);
    mSetupParams.push_back(*pContext);
    return ShaderGetShaderBuffer(state.vertexShader.shader, GRAPHICS_STAGE_VERTEX) != 0 &&
           ShaderGetShaderBuffer(state.pixelShader.shader, GRAPHICS_STAGE_PIXEL) != 0;
}
