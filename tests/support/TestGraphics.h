// A graphics back end for tests: it draws nothing, keeps vertex and index buffers in host memory,
// makes shaders that install a canned constant table, and records what the engine asks of it.
// Render states stay as the material gives them, as on Direct3D (the base default); vertex
// colours are A8R8G8B8 words unless a test asks for bytes r, g, b, a. Each draw adds one to the
// renderer's draw-call count, as the back ends do.
#pragma once

#include "data/ShaderSchema.h"
#include "render/GraphicsInterface.h"
#include "render/Material.h"

#include <map>
#include <string>
#include <vector>

struct MaterialSetupParams;   // complete in render/Renderer.h, which tests reading the records include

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
        int mSetupIndex;                     // of the set-up it draws with, in mSetups
        std::vector<uint8_t> mVertexBytes;   // what the vertex buffer held for the draw
    };

    TestGraphics();
    ~TestGraphics() override;
    void GraphicsInterfaceDispose() override { delete this; }
    bool StartFrame() override { return Record("StartFrame", mStartFrameResult); }
    bool BeginScene() override { return Record("BeginScene", mBeginSceneResult); }
    void EndScene() override { Record("EndScene", true); }
    void SetViewport(RectI viewport) override;
    bool UsesRgbaVertexColors() override { return mRgbaVertexColors; }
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
    bool GraphicsMaterialSetup(const MaterialSetupParams* pContext) override;

    bool mStartFrameResult = true;
    bool mBeginSceneResult = true;
    bool mRgbaVertexColors = false;
    std::vector<std::string> mCalls;        // the frame's operations in order, with set-ups and draws
    std::vector<RectI> mViewports;
    HWND mAttachedWindow = nullptr;
    int mSetFocusCalls = 0;
    int mApplyFullScreenCalls = 0;

    std::vector<DefShaderConstant> mConstantTables[2];
    std::vector<ShaderRecord> mShadersMade;
    std::vector<ShaderRecord> mShadersReleased;
    std::vector<MaterialState> mSetups;     // each set-up's material state, as it was
    std::vector<MaterialSetupParams> mSetupParams;   // and its record (pointers as they were)
    std::vector<DrawRecord> mDraws;
    std::map<GraphicsHandle, std::vector<uint8_t>> mBuffers;   // vertex and index bytes by handle

private:
    bool Record(const char* name, bool result);
    GraphicsHandle NewBuffer(const void* pData, int size);
    GraphicsHandle mNextHandle = 1;
};
