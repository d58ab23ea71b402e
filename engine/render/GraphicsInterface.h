// The graphics back end behind one interface; the Windows entry creates the object. Every
// operation has a default that draws nothing, so a back end overrides what it supports.
#pragma once

#include "math/Mat4.h"
#include "math/Rect.h"
#include "math/Vector.h"
#include "render/Color.h"

#include "WinTypes.h"

#include <cstdint>

struct AttribMap;
struct MaterialFunctionalRenderState;
struct MaterialSetupParams;
struct MaterialState;
struct XAsset;

// Buffer, texture and shader handles of the back end; 0 is none or failure.
typedef uint32_t GraphicsHandle;

// Direct3D numbering, used by both back ends.
enum GraphicsPrimitiveType
{
    GRAPHICS_PRIMITIVE_POINT_LIST = 1,
    GRAPHICS_PRIMITIVE_LINE_LIST = 2,
    GRAPHICS_PRIMITIVE_LINE_STRIP = 3,
    GRAPHICS_PRIMITIVE_TRIANGLE_LIST = 4,
    GRAPHICS_PRIMITIVE_TRIANGLE_STRIP = 5,
    GRAPHICS_PRIMITIVE_TRIANGLE_FAN = 6,
};

// The textureType of a texture's import data.
enum GraphicsTextureType
{
    GRAPHICS_TEXTURE_2D = 0,
    GRAPHICS_TEXTURE_CUBE = 1,
    GRAPHICS_TEXTURE_VOLUME = 2,
    GRAPHICS_TEXTURE_RENDER_TARGET = 3,
};

enum GraphicsShaderStage
{
    GRAPHICS_STAGE_VERTEX = 0,
    GRAPHICS_STAGE_PIXEL = 1,
};

class GraphicsInterface
{
public:
    virtual ~GraphicsInterface() = default;

    virtual void GraphicsInterfaceInit();                            // before the window exists
    virtual void GraphicsInterfaceDispose();                         // the back end frees itself
    virtual void GraphicsInterfaceAttach(HWND window);               // once the main window exists
    virtual void GraphicsInterfaceSetFocus();                        // keyboard focus to the attached window
    virtual GraphicsHandle CreateTextureBuffer(int width, int height, int depth, int mipLevels, int textureFormat,
                                               int textureType);
    virtual void ReleaseTextureBuffer(GraphicsHandle texture);
    // Depth: the cube face or volume slice. The texels go in at the unlock.
    virtual void* LockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mipLevel, int depth, int* pPitch);
    virtual void UnlockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mipLevel, int depth);
    // With initial bytes, they are in the buffer on return. The format id is not used.
    virtual GraphicsHandle CreateVertexBuffer(const void* pData, int size, int vertexFormat, bool dynamic);
    virtual bool IsVertexBufferValid(GraphicsHandle buffer);
    virtual void ReleaseVertexBuffer(GraphicsHandle buffer);
    virtual GraphicsHandle CreateIndexBuffer(const void* pData, int size, bool index32);
    virtual bool IsIndexBufferValid(GraphicsHandle buffer);
    virtual void ReleaseIndexBuffer(GraphicsHandle buffer);
    // With the state of the last successful GraphicsMaterialSetup; index buffer 0: none.
    virtual void DrawPrimitive(int primitiveType, GraphicsHandle vertexBuffer, GraphicsHandle indexBuffer,
                               int vertexFormat, int primitiveCount, int vertexCount);
    virtual Vec2* GetRenderSize(Vec2* pOut);                         // pixels rendered to
    virtual bool GraphicsMaterialSetup(const MaterialSetupParams* pContext);   // false: skip the draw
    virtual GraphicsHandle CreateShaderBuffer(XAsset* pShader, int stage);      // also fills the constant table
    virtual void ReleaseShaderBuffer(int stage, GraphicsHandle shader);
    virtual bool StartFrame();                                       // false: skip the whole frame
    virtual void SetViewport(RectI viewport);                        // window pixels
    virtual bool BeginScene();                                       // false: draw nothing, no EndScene
    virtual void EndScene();                                         // presents
    // The whole buffer; the caller rewrites what it draws.
    virtual void* LockVertexBuffer(GraphicsHandle buffer);
    virtual void UnlockVertexBuffer(GraphicsHandle buffer, int bytesUsed);
    virtual void* LockIndexBuffer(GraphicsHandle buffer);
    virtual void UnlockIndexBuffer(GraphicsHandle buffer);
    // While a material state is built, once per functional tag; false drops the item.
    virtual bool RenderStateSpecialValueFromConstant(int tag, const AttribMap* pMap,
                                                     MaterialFunctionalRenderState* pItem);
    virtual void Get2DProjection(Mat4* pOut);                        // pixels of the render size to clip space
    virtual bool UsesRgbaVertexColors();                             // true: bytes r, g, b, a; false: A8R8G8B8
    virtual void GraphicsRestoreRenderTarget();
    virtual void GraphicsSetRenderTarget(XAsset* pTexture);          // not nested
    virtual void GraphicsClearRenderTarget(ColorRgbaI color);
    // Between BeginScene and EndScene: the drawn target's top-left width × height pixels as
    // A8R8G8B8 words, rows from the top; false when the back end cannot read them back.
    virtual bool ReadRenderTarget(uint32_t* pArgb, int width, int height);
    virtual void ApplyFullScreen();                                  // follows mFullScreen of the application
};

extern GraphicsInterface* gGraphicsInterface;   // set once by the Windows entry; not cleared at dispose
