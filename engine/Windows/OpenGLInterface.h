// The OpenGL graphics back end: a WGL context on the window, every state change through the
// state cache, buffers with vertex arrays made at their first draw, textures uploaded through
// pixel-unpack buffers, and render targets as framebuffer objects.
#pragma once

#include "core/DataArray.h"
#include "render/GraphicsInterface.h"

#include "WinGL.h"

#include <GL/glew.h>

enum OpenGLBufferType
{
    GLBUFFER_VERTEX = 0,
    GLBUFFER_INDEX = 1,
    GLBUFFER_TEXTURE = 2,
    GLBUFFER_PROGRAM = 3,
};

// Attribute names of the shaders, each bound to its own location before a program links, so a
// vertex array made with one program serves every other.
enum GLAttribute
{
    GL_ATTRIB_POSITION = 0,
    GL_ATTRIB_NORMAL = 1,
    GL_ATTRIB_COLOR0 = 2,
    GL_ATTRIB_COLOR1 = 3,
    GL_ATTRIB_TEXCOORD0 = 4,
    GL_ATTRIB_TEXCOORD1 = 5,
    GL_ATTRIB_COUNT = 6
};

extern const char* const kGLAttributeNames[GL_ATTRIB_COUNT];

// One GL object of the back end; every handle it gives out names one of these.
struct OpenGLBufferData
{
    GLuint mGLName;                      // buffer, texture or program
    OpenGLBufferType mType;
    int mBufferSize;                     // bytes of a buffer, as the caller sees it
    bool mDynamic;
    int mVertexStride;                   // bytes of one vertex of a vertex buffer's format
    int mStreamOffset;                   // of a dynamic buffer: where its next lock writes
    int mDrawOffset;                     // where the vertices of its last lock begin
    GLuint mVertexArrayHandle;           // of a vertex buffer, from its first draw on
    GLuint mUnpackBuffer;                // of a texture between lock and unlock
    void* mBufferPtr;                    // mapped texels between lock and unlock
    GLuint mFrameBuffer;                 // of a render-target texture
    int mWidth;                          // texture size and mip levels
    int mHeight;
    int mMipLevels;
    GLint mWrapS;                        // sampler values last sent to a texture
    GLint mWrapT;
    GLint mMinFilter;
    GLint mMagFilter;
    bool mAnisotropy;
    GLint mAttribLocations[GL_ATTRIB_COUNT];   // of a program; -1 for an attribute it lacks
};

constexpr int GL_BUFFER_POOL_SIZE = 1024;
// A dynamic vertex buffer's storage holds this many fills: each lock writes past the last, and
// only a full storage is orphaned.
constexpr int GL_STREAM_FILLS = 16;

class OpenGLInterface : public GraphicsInterface
{
public:
    void GraphicsInterfaceInit() override;
    void GraphicsInterfaceDispose() override;
    void GraphicsInterfaceAttach(HWND window) override;
    void GraphicsInterfaceSetFocus() override;
    GraphicsHandle CreateTextureBuffer(int width, int height, int depth, int mipLevels, int textureFormat,
                                       int textureType) override;
    void ReleaseTextureBuffer(GraphicsHandle texture) override;
    void* LockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mipLevel, int depth, int* pPitch) override;
    void UnlockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mipLevel, int depth) override;
    GraphicsHandle CreateVertexBuffer(const void* pData, int size, int vertexFormat, bool dynamic) override;
    bool IsVertexBufferValid(GraphicsHandle buffer) override;
    void ReleaseVertexBuffer(GraphicsHandle buffer) override;
    GraphicsHandle CreateIndexBuffer(const void* pData, int size, bool index32) override;
    bool IsIndexBufferValid(GraphicsHandle buffer) override;
    void ReleaseIndexBuffer(GraphicsHandle buffer) override;
    void DrawPrimitive(int primitiveType, GraphicsHandle vertexBuffer, GraphicsHandle indexBuffer, int vertexFormat,
                       int primitiveCount, int vertexCount) override;
    Vec2* GetRenderSize(Vec2* pOut) override;
    bool GraphicsMaterialSetup(const MaterialSetupParams* pContext) override;
    GraphicsHandle CreateShaderBuffer(XAsset* pShader, int stage) override;
    void ReleaseShaderBuffer(int stage, GraphicsHandle shader) override;
    bool StartFrame() override;
    void SetViewport(RectI viewport) override;
    bool BeginScene() override;
    void EndScene() override;
    void* LockVertexBuffer(GraphicsHandle buffer) override;
    void UnlockVertexBuffer(GraphicsHandle buffer, int bytesUsed) override;
    void* LockIndexBuffer(GraphicsHandle buffer) override;
    void UnlockIndexBuffer(GraphicsHandle buffer) override;
    bool RenderStateSpecialValueFromConstant(int tag, const AttribMap* pMap,
                                             MaterialFunctionalRenderState* pItem) override;
    void Get2DProjection(Mat4* pOut) override;
    bool UsesRgbaVertexColors() override;
    void GraphicsRestoreRenderTarget() override;
    void GraphicsSetRenderTarget(XAsset* pTexture) override;
    void GraphicsClearRenderTarget(ColorRgbaI color) override;
    bool ReadRenderTarget(uint32_t* pArgb, int width, int height) override;
    void ApplyFullScreen() override;

    HGLRC mRenderingContext = nullptr;   // null until attached, and after an attach that failed
    HDC mDeviceContext = nullptr;
    HWND mWindow = nullptr;
    Vec2 mRenderSize = {};               // the client size at attach, or a bound target's size
    bool mDepthBuffer = false;           // asked for at the attach: cleared each frame, depth-tested against
    bool mS3tcTextures = false;          // the context takes DXT blocks (GL_EXT_texture_compression_s3tc)
    bool mS3tcLackLogged = false;        // a DXT texture was refused for the lack, and that was said
    DataArray<OpenGLBufferData> mBuffers;
    bool mRenderTarget = false;          // a render target is bound (flips the 2-D projection)
    Vec2 mWindowRenderSize = {};         // kept while a render target is bound
    RectI mViewport = {};                // as last asked for, before scaling
    RECT mSavedWindowRect = {};          // before going full screen; empty until then
};

extern OpenGLInterface* gOpenGLInterface;   // from OpenGLInterfaceCreate until its dispose

OpenGLInterface* OpenGLInterfaceCreate();   // also made gGraphicsInterface
// Whether a context on the window offers all the back end calls, tried as the attach tries it and
// given back: false, with the attach's line in the log, when not. The window's pixel format is set.
bool OpenGLInterfaceCanRunIn(HWND window);

// The record of a live handle of the type; a stale handle or another type is an assertion.
OpenGLBufferData* GLGetBufferData(GraphicsHandle handle, OpenGLBufferType type);
GraphicsHandle GLAddBufferData(GLuint name, OpenGLBufferType type);

// Logs up to five pending GL errors as "file(line): label - glError (0x…)".
void GLCheckError(const char* file, int line, const char* label);

// Texture levels by their size and format (the asset-facing lock and unlock read them from the
// texture). The pointer stays valid until the unlock, which uploads the level.
void* GLLockTextureLevel(GraphicsHandle texture, int width, int height, int texFormat, int mipLevel, int* pPitch);
void GLUnlockTextureLevel(GraphicsHandle texture, int width, int height, int texFormat, int mipLevel, int imageBytes);
// A texture made by this back end as a new memory texture asset of one level and no stored
// images; the asset takes the texture over (it is released with the asset's device textures).
XAsset* TextureAttachGlTexture(int width, int height, int texFormat, GraphicsHandle texture);
// Drawing goes to the render-target texture's framebuffer, at its size, until the unbind.
void GLBindRenderTarget(GraphicsHandle texture);
void GLUnbindRenderTarget();
