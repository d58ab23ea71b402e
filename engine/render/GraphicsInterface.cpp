/*
 * Gives the back-end operations do-nothing bodies, so a derived back end can override a subset and
 * leave the rest callable. Handle 0 and a null lock pointer report that nothing was created or
 * mapped, and a false material setup tells the caller to skip the draw. No state is kept here, so
 * these bodies need no order of calls.
 */
#include "GraphicsInterface.h"

// The base draws nothing: queries answer 0 or false, the frame and material-state queries go on.
void GraphicsInterface::GraphicsInterfaceInit() {}
void GraphicsInterface::GraphicsInterfaceDispose() {}
void GraphicsInterface::GraphicsInterfaceAttach(HWND) {}
void GraphicsInterface::GraphicsInterfaceSetFocus() {}
GraphicsHandle GraphicsInterface::CreateTextureBuffer(int, int, int, int, int, int) { return 0; }
void GraphicsInterface::ReleaseTextureBuffer(GraphicsHandle) {}
// The pitch output is not written, so it means nothing when the result is null.
void* GraphicsInterface::LockTextureBuffer(XAsset*, GraphicsHandle, int, int, int*) { return nullptr; }
void GraphicsInterface::UnlockTextureBuffer(XAsset*, GraphicsHandle, int, int) {}
GraphicsHandle GraphicsInterface::CreateVertexBuffer(const void*, int, int, bool) { return 0; }
bool GraphicsInterface::IsVertexBufferValid(GraphicsHandle) { return false; }
void GraphicsInterface::ReleaseVertexBuffer(GraphicsHandle) {}
GraphicsHandle GraphicsInterface::CreateIndexBuffer(const void*, int, bool) { return 0; }
bool GraphicsInterface::IsIndexBufferValid(GraphicsHandle) { return false; }
void GraphicsInterface::ReleaseIndexBuffer(GraphicsHandle) {}
void GraphicsInterface::DrawPrimitive(int, GraphicsHandle, GraphicsHandle, int, int, int) {}
// Returns the caller's own pointer with its contents untouched, so a size set beforehand is what
// gets read.
Vec2* GraphicsInterface::GetRenderSize(Vec2* pOut) { return pOut; }
bool GraphicsInterface::GraphicsMaterialSetup(const MaterialSetupParams*) { return false; }
GraphicsHandle GraphicsInterface::CreateShaderBuffer(XAsset*, int) { return 0; }
void GraphicsInterface::ReleaseShaderBuffer(int, GraphicsHandle) {}
bool GraphicsInterface::StartFrame() { return true; }
void GraphicsInterface::SetViewport(RectI) {}
// True also commits the caller to a matching EndScene.
bool GraphicsInterface::BeginScene() { return true; }
void GraphicsInterface::EndScene() {}
void* GraphicsInterface::LockVertexBuffer(GraphicsHandle) { return nullptr; }
void GraphicsInterface::UnlockVertexBuffer(GraphicsHandle, int) {}
void* GraphicsInterface::LockIndexBuffer(GraphicsHandle) { return nullptr; }
void GraphicsInterface::UnlockIndexBuffer(GraphicsHandle) {}
bool GraphicsInterface::RenderStateSpecialValueFromConstant(int, const AttribMap*, MaterialFunctionalRenderState*)
{
    // False would drop the item from the material state being built; true keeps it, with pItem
    // unchanged.
    return true;
}
// The matrix keeps whatever it held before the call.
void GraphicsInterface::Get2DProjection(Mat4*) {}
bool GraphicsInterface::UsesRgbaVertexColors() { return false; }
void GraphicsInterface::GraphicsRestoreRenderTarget() {}
void GraphicsInterface::GraphicsSetRenderTarget(XAsset*) {}
void GraphicsInterface::GraphicsClearRenderTarget(ColorRgbaI) {}
bool GraphicsInterface::ReadRenderTarget(uint32_t*, int, int)
{
    // The pixel array is left unwritten, so its contents count only after a true result.
    return false;
}
void GraphicsInterface::ApplyFullScreen() {}
