// A graphics back end for tests: it draws nothing, keeps vertex and index buffers in host memory,
// makes shaders that install a canned constant table, and records what the engine asks of it.
// Render states stay as the material gives them, as on Direct3D (the base default).
#pragma once

#include "data/ShaderSchema.h"
#include "render/GraphicsInterface.h"
#include "render/Material.h"

#include <map>
#include <vector>

class TestGraphics : public GraphicsInterface
{
public:
    struct ShaderRecord
    {
        XAsset* mpShader;
        int mStage;
        GraphicsHandle mHandle;
    };

    struct DrawRecord
    {
        int mPrimitiveType;
        GraphicsHandle mVertexBuffer;
        GraphicsHandle mIndexBuffer;
        int mVertexFormat;
        int mPrimitiveCount;
        int mVertexCount;
    };

    void GraphicsInterfaceDispose() override { delete this; }
    void GraphicsInterfaceAttach(HWND window) override { mAttachedWindow = window; }
    void GraphicsInterfaceSetFocus() override { mSetFocusCalls++; }
    void ApplyFullScreen() override { mApplyFullScreenCalls++; }

    GraphicsHandle CreateVertexBuffer(const void* pData, int size, int vertexFormat, bool dynamic) override;
    bool IsVertexBufferValid(GraphicsHandle buffer) override { return mBuffers.count(buffer) != 0; }
    void ReleaseVertexBuffer(GraphicsHandle buffer) override { mBuffers.erase(buffer); }
    GraphicsHandle CreateIndexBuffer(const void* pData, int size, bool index32) override;
    bool IsIndexBufferValid(GraphicsHandle buffer) override { return mBuffers.count(buffer) != 0; }
    void ReleaseIndexBuffer(GraphicsHandle buffer) override { mBuffers.erase(buffer); }
    void* LockVertexBuffer(GraphicsHandle buffer) override { return mBuffers.at(buffer).data(); }
    void* LockIndexBuffer(GraphicsHandle buffer) override { return mBuffers.at(buffer).data(); }
    void DrawPrimitive(int primitiveType, GraphicsHandle vertexBuffer, GraphicsHandle indexBuffer, int vertexFormat,
                       int primitiveCount, int vertexCount) override;

    // No device shader for a stage without import data; otherwise the stage gets a copy of
    // mConstantTables[stage] as its constant table.
    GraphicsHandle CreateShaderBuffer(XAsset* pShader, int stage) override;
    void ReleaseShaderBuffer(int stage, GraphicsHandle shader) override;
    // Records the state; false when a stage has no device shader.
    bool GraphicsMaterialSetup(const GraphicsDrawContext* pContext) override;

    HWND mAttachedWindow = nullptr;
    int mSetFocusCalls = 0;
    int mApplyFullScreenCalls = 0;

    std::vector<DefShaderConstant> mConstantTables[2];
    std::vector<ShaderRecord> mShadersMade;
    std::vector<ShaderRecord> mShadersReleased;
    std::vector<MaterialState> mSetups;     // each set-up's material state, as it was
    std::vector<DrawRecord> mDraws;
    std::map<GraphicsHandle, std::vector<uint8_t>> mBuffers;   // vertex and index bytes by handle

private:
    GraphicsHandle NewBuffer(const void* pData, int size);
    GraphicsHandle mNextHandle = 1;
};
