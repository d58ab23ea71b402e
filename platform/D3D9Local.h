// The Direct3D 9 stand-in's own records, shared by its files: the device and the objects it makes.
#pragma once

#include "D3D9.h"
#include "D3DByteCode.h"
#include "WinGL.h"

#include <GL/glew.h>

#include <cstdarg>
#include <map>
#include <string>
#include <utility>
#include <vector>

class D3D9Device;

constexpr int D3D9_SAMPLER_COUNT = 16;
constexpr int D3D9_SAMPLER_STATE_COUNT = 14;   // D3DSAMPLERSTATETYPE 1 to 13
constexpr int D3D9_RENDER_STATE_COUNT = 256;
constexpr int D3D9_STAGE_COUNT = 2;            // 0 vertex, 1 pixel
constexpr int D3D9_FLOAT_REGISTERS = 256;      // a stage's file; the pixel stage uses 224 of them
constexpr int D3D9_INT_REGISTERS = 16;
constexpr GLuint D3D9_RASTER_BINDING = 2;      // the block of the vertex stage's pixel-centre terms

// How a Direct3D format is stored and handed to GL.
struct D3D9Format
{
    D3DFORMAT mFormat;
    GLenum mInternal;
    GLenum mLayout;                            // pixel layout of an upload; 0 for compressed
    GLenum mType;
    int mBytesPerPixel;                        // 0 for compressed
    int mBlockBytes;                           // bytes of a 4×4 block; 0 for uncompressed
    GLint mSwizzle[4];                         // all 0: none
};

const D3D9Format* D3D9FindFormat(D3DFORMAT format);   // null for one the device does not offer
int D3D9RowPitch(const D3D9Format& format, UINT width);
int D3D9RowCount(const D3D9Format& format, UINT height);  // rows of pixels, or of 4×4 blocks

// Reference counting, and the device kept alive by everything it made for the caller (not by the
// swap chain's own surfaces, which the device itself holds).
template <class Interface>
class D3D9Object : public Interface
{
public:
    explicit D3D9Object(D3D9Device* pDevice, bool holdsDevice = true);
    ULONG AddRef() override { return ++mReferences; }
    ULONG Release() override;
    ULONG References() const { return mReferences; }
    D3D9Device* Device() const { return mpDevice; }

protected:
    ~D3D9Object() override;

private:
    ULONG mReferences = 1;
    D3D9Device* mpDevice;
    bool mHoldsDevice;
};

// A vertex or index buffer: its GL buffer and the bytes behind it.
class D3D9BufferBase
{
public:
    std::vector<uint8_t> mShadow;              // the bytes as the caller last wrote them
    GLuint mName = 0;
    DWORD mUsage = 0;
    D3DPOOL mPool = D3DPOOL_DEFAULT;
    bool mLocked = false;
    bool mDiscard = false;
    UINT mLockOffset = 0;
    UINT mLockSize = 0;
};

class D3D9VertexBuffer final : public D3D9Object<IDirect3DVertexBuffer9>, public D3D9BufferBase
{
public:
    D3D9VertexBuffer(D3D9Device* pDevice, UINT length, DWORD usage, D3DPOOL pool);
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;

protected:
    ~D3D9VertexBuffer() override;
};

class D3D9IndexBuffer final : public D3D9Object<IDirect3DIndexBuffer9>, public D3D9BufferBase
{
public:
    D3D9IndexBuffer(D3D9Device* pDevice, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    GLenum IndexType() const { return mIndexType; }
    UINT IndexSize() const { return mIndexType == GL_UNSIGNED_INT ? 4 : 2; }

protected:
    ~D3D9IndexBuffer() override;

private:
    GLenum mIndexType;
};

// A texture of any kind: its GL object, its levels and one staging block per locked level.
struct D3D9TextureStore
{
    GLenum mTarget = 0;
    GLuint mName = 0;
    const D3D9Format* mpFormat = nullptr;
    UINT mWidth = 0;
    UINT mHeight = 0;
    UINT mDepth = 1;                           // slices of a volume; 1 otherwise
    UINT mLevels = 0;
    DWORD mUsage = 0;
    D3DPOOL mPool = D3DPOOL_MANAGED;
    std::map<std::pair<UINT, UINT>, std::vector<uint8_t>> mLocked;   // by (face or slice, level)

    UINT LevelWidth(UINT level) const { return mWidth > (1u << level) ? mWidth >> level : 1; }
    UINT LevelHeight(UINT level) const { return mHeight > (1u << level) ? mHeight >> level : 1; }
    UINT LevelDepth(UINT level) const { return mDepth > (1u << level) ? mDepth >> level : 1; }
};

// Base of the three texture kinds: SetTexture binds the store.
class D3D9Texture
{
public:
    D3D9TextureStore mStore;
};

class D3D9Texture2D final : public D3D9Object<IDirect3DTexture9>, public D3D9Texture
{
public:
    explicit D3D9Texture2D(D3D9Device* pDevice) : D3D9Object(pDevice) {}
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

protected:
    ~D3D9Texture2D() override;
};

class D3D9CubeTexture final : public D3D9Object<IDirect3DCubeTexture9>, public D3D9Texture
{
public:
    explicit D3D9CubeTexture(D3D9Device* pDevice) : D3D9Object(pDevice) {}
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                     DWORD flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;

protected:
    ~D3D9CubeTexture() override;
};

class D3D9VolumeTexture final : public D3D9Object<IDirect3DVolumeTexture9>, public D3D9Texture
{
public:
    explicit D3D9VolumeTexture(D3D9Device* pDevice) : D3D9Object(pDevice) {}
    HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
    HRESULT UnlockBox(UINT level) override;

protected:
    ~D3D9VolumeTexture() override;

private:
    std::map<UINT, D3DBOX> mLockedBoxes;
};

// A colour or depth image: the swap chain's own (renderbuffers), a level of a render-target
// texture, or plain system memory.
enum D3D9SurfaceKind
{
    D3D9_SURFACE_RENDERBUFFER,
    D3D9_SURFACE_TEXTURE_LEVEL,
    D3D9_SURFACE_SYSTEM_MEMORY,
};

class D3D9Surface final : public D3D9Object<IDirect3DSurface9>
{
public:
    D3D9Surface(D3D9Device* pDevice, D3D9SurfaceKind kind, D3DFORMAT format, UINT width, UINT height,
                bool holdsDevice = true);
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    D3D9SurfaceKind mKind;
    D3DFORMAT mFormat;
    UINT mWidth;
    UINT mHeight;
    GLuint mRenderbuffer = 0;                  // renderbuffer surfaces
    D3D9Texture2D* mpTexture = nullptr;        // texture levels: held
    UINT mLevel = 0;
    std::vector<uint8_t> mMemory;              // system-memory surfaces, rows from the top
    bool mLocked = false;

protected:
    ~D3D9Surface() override;
};

struct D3D9DeclarationElement
{
    BYTE mUsage;
    BYTE mUsageIndex;
    BYTE mType;
    WORD mOffset;
};

class D3D9VertexDeclaration final : public D3D9Object<IDirect3DVertexDeclaration9>
{
public:
    D3D9VertexDeclaration(D3D9Device* pDevice, std::vector<D3D9DeclarationElement> elements)
        : D3D9Object(pDevice), mElements(std::move(elements))
    {
    }
    std::vector<D3D9DeclarationElement> mElements;

protected:
    ~D3D9VertexDeclaration() override;
};

// A stage's byte code, read and compiled to a GL shader object.
class D3D9Shader
{
public:
    D3DByteCode mCode;
    GLuint mName = 0;
};

class D3D9VertexShader final : public D3D9Object<IDirect3DVertexShader9>, public D3D9Shader
{
public:
    explicit D3D9VertexShader(D3D9Device* pDevice) : D3D9Object(pDevice) {}

protected:
    ~D3D9VertexShader() override;
};

class D3D9PixelShader final : public D3D9Object<IDirect3DPixelShader9>, public D3D9Shader
{
public:
    explicit D3D9PixelShader(D3D9Device* pDevice) : D3D9Object(pDevice) {}

protected:
    ~D3D9PixelShader() override;
};

// A register file of one stage; the dirty range goes to its GL block before the next draw.
struct D3D9ConstantFile
{
    float mFloats[D3D9_FLOAT_REGISTERS * 4];
    int mInts[D3D9_INT_REGISTERS * 4];
    GLuint mBuffer;
    UINT mDirtyBegin;
    UINT mDirtyEnd;                            // registers; empty when begin == end
};

// What the last draw handed GL for its vertices, so an unchanged set-up is not sent again.
struct D3D9InputState
{
    const void* mpDeclaration = nullptr;
    const void* mpShader = nullptr;
    GLuint mBuffer = 0;
    UINT mOffset = 0;
    UINT mStride = 0;
};

enum D3D9LostState
{
    D3D9_DEVICE_OK,
    D3D9_DEVICE_LOST,                          // told once by TestCooperativeLevel
    D3D9_DEVICE_NOT_RESET,
};

class D3D9Device final : public IDirect3DDevice9
{
public:
    static HRESULT Create(HWND window, const D3DPRESENT_PARAMETERS& parameters, D3D9Device** ppDevice);

    ULONG AddRef() override { return ++mReferences; }
    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow, const void* dirtyRegion) override;
    HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              HANDLE* shared) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, HANDLE* shared) override;
    HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* shared) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture) override;
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetVertexShaderConstantF(UINT startRegister, const float* data, UINT registerCount) override;
    HRESULT SetVertexShaderConstantI(UINT startRegister, const int* data, UINT registerCount) override;
    HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data, UINT registerCount) override;
    HRESULT SetPixelShaderConstantI(UINT startRegister, const int* data, UINT registerCount) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override;

    // For the objects it makes.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Logging() const { return mLogging; }
    void CountDefaultPoolObject(D3DPOOL pool, int change);
    void Forget(const void* pObject);          // an object going: unbind it everywhere
    void LoseDevice() { mLostState = D3D9_DEVICE_LOST; }
    bool TakesBlockFormats() const { return mBlockFormats; }
    void RefuseBlockFormats() { mBlockFormats = false; }
    void SetLogging(bool on) { mLogging = on; }
    std::string TakeLog() { return std::exchange(mLog, std::string()); }

private:
    D3D9Device() = default;
    ~D3D9Device();
    bool OpenContext(HWND window);
    bool MakeSwapChain(const D3DPRESENT_PARAMETERS& parameters);
    void DropSwapChain();
    bool ApplyDisplayMode(const D3DPRESENT_PARAMETERS& parameters);
    void SetDefaultStates();
    void AttachTargets();
    void UseTargets(D3D9Surface* pColor, D3D9Surface* pDepth);
    bool ImplicitSurfacesFree() const;
    HRESULT CreateShader(const DWORD* function, int stage, D3D9Shader* pShader, const char* name);
    HRESULT SetConstantsF(int stage, UINT startRegister, const float* data, UINT registerCount);
    HRESULT SetConstantsI(int stage, UINT startRegister, const int* data, UINT registerCount);
    void ApplyRenderState(D3DRENDERSTATETYPE state);
    void ApplySamplerState(DWORD sampler, DWORD type);
    void UseViewport(const D3DVIEWPORT9& viewport);
    HRESULT PrepareDraw(bool* pDraw);
    GLuint Program();
    void BindInputs();
    void UploadConstants();

    ULONG mReferences = 1;
    HWND mWindow = nullptr;
    HDC mDeviceContext = nullptr;
    HGLRC mRenderingContext = nullptr;
    D3DPRESENT_PARAMETERS mParameters = {};
    D3D9Surface* mpBackBuffer = nullptr;
    D3D9Surface* mpAutoDepth = nullptr;
    D3D9Surface* mpRenderTarget = nullptr;     // held
    D3D9Surface* mpDepthStencil = nullptr;     // held; null for none
    GLuint mDrawFramebuffer = 0;
    GLuint mReadFramebuffer = 0;
    GLuint mVertexArray = 0;
    GLuint mRasterBuffer = 0;
    D3DVIEWPORT9 mViewport = {};
    DWORD mRenderStates[D3D9_RENDER_STATE_COUNT] = {};
    DWORD mSamplerStates[D3D9_SAMPLER_COUNT][D3D9_SAMPLER_STATE_COUNT] = {};
    GLuint mSamplers[D3D9_SAMPLER_COUNT] = {};
    D3D9VertexShader* mpVertexShader = nullptr;
    D3D9PixelShader* mpPixelShader = nullptr;
    D3D9ConstantFile mConstants[D3D9_STAGE_COUNT] = {};
    D3D9VertexDeclaration* mpDeclaration = nullptr;
    D3D9VertexBuffer* mpStream = nullptr;
    UINT mStreamOffset = 0;
    UINT mStreamStride = 0;
    D3D9IndexBuffer* mpIndices = nullptr;
    D3D9InputState mInputs;
    std::map<std::pair<const void*, const void*>, GLuint> mPrograms;   // by (vertex, pixel) shader; 0: failed
    D3D9LostState mLostState = D3D9_DEVICE_OK;
    int mDefaultPoolObjects = 0;
    bool mInScene = false;
    bool mLogging = false;
    bool mBlockFormats = false;                // the driver stores DXT blocks (S3TC)
    std::string mLog;
};

template <class Interface>
D3D9Object<Interface>::D3D9Object(D3D9Device* pDevice, bool holdsDevice) : mpDevice(pDevice), mHoldsDevice(holdsDevice)
{
    if (mHoldsDevice)
        mpDevice->AddRef();
}

template <class Interface>
D3D9Object<Interface>::~D3D9Object()
{
    mpDevice->Forget(this);
    if (mHoldsDevice)
        mpDevice->Release();
}

template <class Interface>
ULONG D3D9Object<Interface>::Release()
{
    ULONG left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

// The back buffer, or a level of a render-target texture.
bool D3D9IsColorTarget(const D3D9Surface* pSurface);

// Whether the device makes textures of the format for the usage.
bool D3D9TakesTextureFormat(const D3D9Device* pDevice, const D3D9Format* pFormat, DWORD usage);

// Locks of the 2-D and cube textures: whole levels, staged until the unlock.
HRESULT D3D9LockLevel(D3D9TextureStore* pStore, UINT face, UINT level, D3DLOCKED_RECT* locked);
HRESULT D3D9UnlockLevel(D3D9TextureStore* pStore, UINT face, UINT level);
