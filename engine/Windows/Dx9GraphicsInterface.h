// The Direct3D 9 graphics back end: the device on the window, frames with lost-device recovery,
// full screen, buffers, vertex declarations, textures, render targets, drawing and the 2-D
// projection. Shaders, constants and render states are in DxShader and DxMaterial.
#pragma once

#include "core/DataArray.h"
#include "render/GraphicsInterface.h"
#include "render/VertexFormat.h"

#include "D3D9.h"

#include <cstdint>

struct DefMap;

enum DxBufferType
{
    DXBUFFER_VERTEX = 0,
    DXBUFFER_INDEX = 1,
};

// One vertex or index buffer; its handle is the pool's.
struct DxBufferData
{
    IDirect3DUnknown9* buffer;           // a vertex or an index buffer, by mBufferType
    DxBufferType mBufferType;
    bool dynamic;                        // always false for index buffers
    uint8_t* pFill;                      // a dynamic buffer's fill, sent at its unlock; else null
    int size;
    bool fillLocked;                     // a dynamic buffer's fill is handed out and not yet sent
};

// Device textures and shaders are pointers, wider than a handle: each is named by a handle of
// the object table instead.
enum DxObjectType
{
    DXOBJECT_TEXTURE = 0,
    DXOBJECT_VERTEX_SHADER = 1,
    DXOBJECT_PIXEL_SHADER = 2,
};

struct DxObjectData
{
    IDirect3DUnknown9* object;
    DxObjectType mObjectType;
    int textureType;                     // GraphicsTextureType of a texture
};

constexpr int DX_BUFFER_POOL_SIZE = 1024;
constexpr int DX_OBJECT_POOL_SIZE = 8192;
constexpr DWORD DX_SDK_VERSION = 0x80000020;   // version 32, debug runtime asked for

class Dx9GraphicsInterface : public GraphicsInterface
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
    void Get2DProjection(Mat4* pOut) override;
    void GraphicsRestoreRenderTarget() override;
    void GraphicsSetRenderTarget(XAsset* pTexture) override;
    void GraphicsClearRenderTarget(ColorRgbaI color) override;
    bool ReadRenderTarget(uint32_t* pArgb, int width, int height) override;
    void ApplyFullScreen() override;

    IDirect3D9* pD3D = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexDeclaration9* vertexDeclarations[VERTEX_FORMAT_COUNT] = {};
    HWND window = nullptr;
    RECT savedWindowRect = {};           // before going full screen; all zero until the first switch
    IDirect3DSurface9* pOldTarget = nullptr;   // the window's colour surface while a target is set
    IDirect3DSurface9* pOldDepth = nullptr;
    Vec2 savedRenderSize = {};
    Vec2 renderSize = {};                // pixels of the current target
    bool depthBuffer = false;
    UINT adapter = D3DADAPTER_DEFAULT;   // the device's, which format queries name
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    bool blockFormatsLackLogged = false; // a DXT texture was refused for the device's lack, and that was said
    DataArray<DxBufferData> buffers;
    DataArray<DxObjectData> objects;
};

extern Dx9GraphicsInterface* gDx9Interface;   // from Dx9GraphicsInterfaceCreate until its dispose

Dx9GraphicsInterface* Dx9GraphicsInterfaceCreate();   // also made gGraphicsInterface

IDirect3DDevice9* GraphicsGetDxDevice();
IDirect3DVertexDeclaration9* GraphicsGetDxVertexDeclaration(int vertexFormat);
// A failed result is logged with its name and description and is an assertion.
void DxCheckHResult(HRESULT result);
// Formats without a Direct3D form map to UNKNOWN; one outside the table is an assertion.
D3DFORMAT DxFormatFromTextureFormat(int textureFormat);
int TextureFormatFromDxFormat(D3DFORMAT format);
// The presentation parameters the application description asks for; sets the depth flag.
void Dx9FillPresentParameters(D3DPRESENT_PARAMETERS* pParameters);
// One element per field of the format's map, in order; a map of 15 or more fields is an assertion.
IDirect3DVertexDeclaration9* DxCreateVertexDecl(const DefMap* pDefMap);
// Every buffer of the pool, every texture and shader buffer of the loaded assets: their owners
// make them again on their next use.
void GraphicsUnbindAll();
bool DxResetDevice();                 // false: the device stays lost (or the window is minimised)
bool WindowHasFocus();                // the application is active and the game window has the focus

// The object of a live handle of the type; a stale handle or another type is an assertion.
DxObjectData* DxGetObject(GraphicsHandle handle, DxObjectType type);
GraphicsHandle DxAddObject(IDirect3DUnknown9* object, DxObjectType type, int textureType);
void DxReleaseObject(GraphicsHandle handle, DxObjectType type);

// The current colour target's pixels as A8R8G8B8 words, rows from the top, copied through a
// system-memory surface as a frame capture reads them; false when the size differs.
bool DxReadRenderTarget(uint32_t* pPixels, int width, int height);
