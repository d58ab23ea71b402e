/*
 * Runs the renderer's device work on Direct3D 9: one heap object owns the device and two handle
 * tables, one for vertex and index buffers and one for other device objects such as textures. Init
 * builds the tables, attaching to a window then creates the device and its vertex declarations,
 * and handles given out afterwards are turned back into Direct3D pointers on use. A frame goes
 * through StartFrame, BeginScene, draw calls and EndScene, which also presents. A lost device is
 * met in StartFrame, where a reset first releases the buffers, textures and shaders, so their
 * handles must not be kept across it.
 */
#include "Dx9GraphicsInterface.h"

#include "Windows/WindowsApp.h"
#include "app/App.h"
#include "app/AppInterface.h"
#include "core/Profiler.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "data/AssetCatalog.h"
#include "data/AssetType.h"
#include "data/DefAutoLock.h"
#include "data/DefMap.h"
#include "data/TextureSchema.h"
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/Sprite.h"
#include "render/Texture.h"
#include "render/TextureFormat.h"

#include "DxErr.h"
#include "WinDisplay.h"
#include "WinUser.h"

#include <cstring>
#include <vector>

// The free functions and static helpers reach the device and the handle tables through this
// pointer, so they work only between creation and GraphicsInterfaceDispose, which sets it back to
// null.
Dx9GraphicsInterface* gDx9Interface = nullptr;

Dx9GraphicsInterface* Dx9GraphicsInterfaceCreate()
{
    // The object must come from new, because GraphicsInterfaceDispose ends with delete this. Both
    // globals then point to the same instance.
    gDx9Interface = new Dx9GraphicsInterface();
    gGraphicsInterface = gDx9Interface;
    return gDx9Interface;
}

void DxCheckHResult(HRESULT result)
{
    // An HRESULT carries its failure flag in the sign bit, so success codes other than zero, such
    // as S_FALSE with value 1, pass here as well.
    if (result >= 0)
        return;
    XDebugLogPrintf("DirectX Error: %s - %s\n", DXGetErrorStringA(result), DXGetErrorDescriptionA(result));
    XASSERTFAIL("");
}

IDirect3DDevice9* GraphicsGetDxDevice()
{
    return gDx9Interface->device;
}

IDirect3DVertexDeclaration9* GraphicsGetDxVertexDeclaration(int vertexFormat)
{
    XASSERT_CHECK(vertexFormat >= 0 && vertexFormat < VERTEX_FORMAT_COUNT,
                  "vertexFormat >= 0 && vertexFormat < VERTEX_FORMAT_COUNT", "");
    // The entry is null until a device has been attached, and stays null for a format whose
    // declaration could not be made.
    return gDx9Interface->vertexDeclarations[vertexFormat];
}

bool WindowHasFocus()
{
    // GetFocus sees only windows of the calling thread's message queue, so this gives a useful
    // answer only on the thread that owns the main window.
    return AppIsActive() && gMainWindow != nullptr && GetFocus() == gMainWindow;
}

// ---- formats

struct DxFormatPair
{
    // A value of 0 here ends the table, and the lookups stop at it. A new pair must therefore go
    // before the last row and can't itself use format 0.
    int mTextureFormat;
    D3DFORMAT mDxFormat;
};

// Formats the device has no form for map to UNKNOWN, which makes their creation fail.
static const DxFormatPair kFormatPairs[] = {
    {TEXTUREFORMAT_ARGB8888, D3DFMT_A8R8G8B8}, {TEXTUREFORMAT_ABGR8888, D3DFMT_A8B8G8R8},
    {TEXTUREFORMAT_RGBA8888, D3DFMT_UNKNOWN},  {TEXTUREFORMAT_ARGB0888, D3DFMT_X8R8G8B8},
    {TEXTUREFORMAT_RGB888, D3DFMT_R8G8B8},     {TEXTUREFORMAT_ARGB4444, D3DFMT_A4R4G4B4},
    {TEXTUREFORMAT_ARGB1555, D3DFMT_A1R5G5B5}, {TEXTUREFORMAT_ARGB0555, D3DFMT_X1R5G5B5},
    {TEXTUREFORMAT_RGB565, D3DFMT_R5G6B5},     {TEXTUREFORMAT_A8, D3DFMT_A8},
    {TEXTUREFORMAT_L8, D3DFMT_L8},             {TEXTUREFORMAT_P8, D3DFMT_P8},
    {TEXTUREFORMAT_DXT1, D3DFMT_DXT1},         {TEXTUREFORMAT_DXT1ALPHA, D3DFMT_DXT1},
    {TEXTUREFORMAT_DXT2, D3DFMT_DXT2},         {TEXTUREFORMAT_DXT3, D3DFMT_DXT3},
    {TEXTUREFORMAT_DXT4, D3DFMT_DXT4},         {TEXTUREFORMAT_DXT5, D3DFMT_DXT5},
    {TEXTUREFORMAT_BGRA8888, D3DFMT_UNKNOWN},  {TEXTUREFORMAT_BGR888, D3DFMT_UNKNOWN},
    {0, D3DFMT_UNKNOWN},
};

// Null means the format has no row at all. A format whose row holds D3DFMT_UNKNOWN is still found,
// and is turned down only later, when the device is asked to create it.
static const DxFormatPair* sFindPair(int textureFormat)
{
    for (const DxFormatPair* p = kFormatPairs; p->mTextureFormat != 0; p++)
        if (p->mTextureFormat == textureFormat)
            return p;
    return nullptr;
}

D3DFORMAT DxFormatFromTextureFormat(int textureFormat)
{
    // A miss is treated as a caller's error and asserted. Code that handles formats read from
    // files has to test with sFindPair first, as sTextureRequestValid does.
    const DxFormatPair* pPair = sFindPair(textureFormat);
    XASSERTMSG(pPair != nullptr, "texture format outside the table");
    return pPair != nullptr ? pPair->mDxFormat : D3DFMT_UNKNOWN;
}

int TextureFormatFromDxFormat(D3DFORMAT format)
{
    // The first match wins where several rows share a Direct3D format. D3DFMT_DXT1, for example,
    // comes back as TEXTUREFORMAT_DXT1 and never as TEXTUREFORMAT_DXT1ALPHA, so a round trip can
    // change the format.
    for (const DxFormatPair* p = kFormatPairs; p->mTextureFormat != 0; p++)
        if (p->mDxFormat == format)
            return p->mTextureFormat;
    XASSERTFAIL("Direct3D format outside the table");
    return TEXTUREFORMAT_UNKNOWN;
}

// ---- the object table

GraphicsHandle DxAddObject(IDirect3DUnknown9* object, DxObjectType type, int textureType)
{
    // The table takes over the caller's reference without adding one, and DxReleaseObject or
    // GraphicsInterfaceDispose gives it up. The caller should not release the object itself after
    // this.
    DxObjectData* pRecord = DataArrayAlloc(&gDx9Interface->objects);
    *pRecord = DxObjectData{object, type, textureType};
    return DataArrayGetId(pRecord);
}

DxObjectData* DxGetObject(GraphicsHandle handle, DxObjectType type)
{
    // The handle must name a live record, as the result is used without a null test. The assert
    // then catches a handle passed for the wrong kind of object, which the callers' static casts
    // would not notice.
    DxObjectData* pRecord = DataArrayGet(&gDx9Interface->objects, handle);
    XASSERT(pRecord->mObjectType == type);
    return pRecord;
}

void DxReleaseObject(GraphicsHandle handle, DxObjectType type)
{
    // The Direct3D reference goes first and the slot second, since the pointer is read from the
    // slot.
    DxObjectData* pRecord = DxGetObject(handle, type);
    pRecord->object->Release();
    DataArrayFree(&gDx9Interface->objects, pRecord);
}

// ---- life

static void sFreeBuffer(DxBufferData* pRecord)
{
    // Only dynamic buffers have a fill array; for the others pFill is null and delete[] does
    // nothing. The slot itself stays taken, so the caller frees it or disposes of the whole table.
    pRecord->buffer->Release();
    delete[] pRecord->pFill;
}

void Dx9GraphicsInterface::GraphicsInterfaceInit()
{
    // Both tables must exist before a buffer or texture is created, because the creating methods
    // put their results straight into them.
    DataArrayInitialize(&buffers, DX_BUFFER_POOL_SIZE, "dxbuffers");
    DataArrayInitialize(&objects, DX_OBJECT_POOL_SIZE, "dxobjects");
}

// What owners left behind goes with the device, so that the device itself can go.
void Dx9GraphicsInterface::GraphicsInterfaceDispose()
{
    // Slots are not freed one by one here, because the two tables are disposed of right after the
    // loops.
    for (DxBufferData* p = nullptr; IterateNext(&buffers, &p);)
        sFreeBuffer(p);
    for (DxObjectData* p = nullptr; IterateNext(&objects, &p);)
        p->object->Release();
    DataArrayDispose(&buffers);
    DataArrayDispose(&objects);
    for (IDirect3DVertexDeclaration9*& pDeclaration : vertexDeclarations)
        if (pDeclaration != nullptr)
            pDeclaration->Release();
    // The device goes after the objects made on it, and the Direct3D object that made the device
    // goes last.
    if (device != nullptr)
        device->Release();
    if (pD3D != nullptr)
        pD3D->Release();
    // From here on the free functions have no interface to work with. No member may be touched
    // after the delete below.
    gDx9Interface = nullptr;
    delete this;
}

void Dx9GraphicsInterface::GraphicsInterfaceSetFocus()
{
    SetFocus(window);
}

// ---- the device

static void sInitFog(IDirect3DDevice9* pDevice)
{
    const float density = 0.003f;
    // SetRenderState takes a DWORD for each state, and for the fog density it expects the bit
    // pattern of a float. A plain cast would turn 0.003 into 0, hence the memcpy.
    DWORD densityBits = 0;
    memcpy(&densityBits, &density, sizeof(densityBits));
    DxCheckHResult(pDevice->SetRenderState(D3DRS_FOGCOLOR, 0xFFDFE3E8));   // alpha 255, red 223, green 227, blue 232
    DxCheckHResult(pDevice->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_EXP2));
    DxCheckHResult(pDevice->SetRenderState(D3DRS_FOGDENSITY, densityBits));
}

// The states every frame starts from; a reset returns the device to Direct3D's own defaults, so
// they are set again after one.
static void sSetInitialStates(IDirect3DDevice9* pDevice)
{
    // With culling off, triangles are drawn whichever way they wind. Lighting is turned off
    // because Direct3D 9 has it on by default.
    DxCheckHResult(pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE));
    DxCheckHResult(pDevice->SetRenderState(D3DRS_LIGHTING, FALSE));
    DxCheckHResult(pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE));
    sInitFog(pDevice);
}

void Dx9FillPresentParameters(D3DPRESENT_PARAMETERS* pParameters)
{
    // Besides filling the structure this updates the interface's depthBuffer flag, which
    // BeginScene and GraphicsSetRenderTarget rely on. The window has to be set beforehand, since
    // it is copied from the interface.
    Dx9GraphicsInterface* pDx = gDx9Interface;
    *pParameters = {};
    pParameters->BackBufferWidth = (UINT)gAppInterface->mWidth;
    pParameters->BackBufferHeight = (UINT)gAppInterface->mHeight;
    // In a window, D3DFMT_UNKNOWN makes Direct3D take the current display format; full screen
    // needs an explicit one.
    pParameters->BackBufferFormat = gAppInterface->mFullScreen ? D3DFMT_X8R8G8B8 : D3DFMT_UNKNOWN;
    // With this swap effect the back buffer's contents are undefined after Present, so each frame
    // must be drawn anew and any read-back has to happen before EndScene.
    pParameters->SwapEffect = D3DSWAPEFFECT_DISCARD;
    pParameters->hDeviceWindow = pDx->window;
    pParameters->Windowed = gAppInterface->mFullScreen ? FALSE : TRUE;
    pParameters->EnableAutoDepthStencil = gAppInterface->mDepthBuffer ? TRUE : FALSE;
    pParameters->AutoDepthStencilFormat = D3DFMT_D16;
    pDx->depthBuffer = gAppInterface->mDepthBuffer;
    // Zero is the only value allowed in a window, and in full screen it asks for the default rate.
    pParameters->FullScreen_RefreshRateInHz = 0;
    pParameters->PresentationInterval = gAppInterface->mVSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
}

// Adapter 0 with the hardware device, unless an adapter is a PerfHUD one: that one, with the
// reference device.
static void sChooseAdapter(IDirect3D9* pD3D, UINT* pAdapter, D3DDEVTYPE* pType)
{
    *pAdapter = D3DADAPTER_DEFAULT;
    *pType = D3DDEVTYPE_HAL;
    // The first adapter that matches ends the search. If none does, the defaults written above
    // stand.
    for (UINT adapter = 0; adapter < pD3D->GetAdapterCount(); adapter++)
    {
        D3DADAPTER_IDENTIFIER9 identifier = {};
        if (pD3D->GetAdapterIdentifier(adapter, 0, &identifier) >= 0 && strstr(identifier.Description, "PerfHUD"))
        {
            *pAdapter = adapter;
            *pType = D3DDEVTYPE_REF;
            return;
        }
    }
}

static void sAttachToWindow(Dx9GraphicsInterface* pDx, HWND window)
{
    // The order matters from here on: the window is stored before the present parameters are
    // filled from it, and the adapter is chosen before it is used to create the device.
    pDx->pD3D = Direct3DCreate9(DX_SDK_VERSION);
    XASSERT_CHECK(pDx->pD3D != nullptr, "gDx9Interface->pD3D", "");
    pDx->window = window;
    D3DPRESENT_PARAMETERS parameters;
    Dx9FillPresentParameters(&parameters);
    sChooseAdapter(pDx->pD3D, &pDx->adapter, &pDx->deviceType);
    // The notice about missing block formats is given once per device, so a new device starts with
    // it unsaid.
    pDx->blockFormatsLackLogged = false;
    HRESULT result = pDx->pD3D->CreateDevice(pDx->adapter, pDx->deviceType, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                             &parameters, &pDx->device);
    // A device the system cannot give is left to the caller, which runs on another back end.
    if (result == D3DERR_NOTAVAILABLE)
        return;
    // Failures other than D3DERR_NOTAVAILABLE are asserted. The null test below still keeps the
    // setup from running without a device.
    XASSERTMSG(result >= 0, "Failed to Create DirectX Device");
    if (pDx->device == nullptr)
        return;
    // Read after CreateDevice because Direct3D writes the real size back into the structure: in a
    // window, a width or height of 0 is replaced by that of the client area.
    pDx->renderSize = Vec2{(float)parameters.BackBufferWidth, (float)parameters.BackBufferHeight};
    // DxCreateVertexDecl fetches the device through the global interface, so this can't be moved
    // ahead of CreateDevice. The array index is the vertex format number, which
    // GraphicsGetDxVertexDeclaration uses for its lookup.
    for (int format = 0; format < VERTEX_FORMAT_COUNT; format++)
        pDx->vertexDeclarations[format] = DxCreateVertexDecl(VertexFormatGetDefMap(format));
    sSetInitialStates(pDx->device);
}

void Dx9GraphicsInterface::GraphicsInterfaceAttach(HWND attachWindow)
{
    // The focus is set even when no device could be created, so a caller has to look at the device
    // pointer to learn whether attaching worked.
    sAttachToWindow(this, attachWindow);
    GraphicsInterfaceSetFocus();
}

// ---- vertex declarations

enum DxUsageCounter
{
    // Each value is an index into the counters of DxCreateVertexDecl. Field types that share a
    // Direct3D usage must share a counter, or two fields of one vertex would claim the same usage
    // index.
    DX_COUNT_POSITION,
    DX_COUNT_NORMAL,
    DX_COUNT_COLOR,
    DX_COUNT_TEXCOORD,
    DX_COUNT_NONE,                       // usage index 0 always
    DX_COUNTER_KINDS
};

struct DxElementKind
{
    // The address of the global pointer is kept, not its value, so the table can be built before
    // the field types are set up. The value is read at lookup time.
    DefMap** mppType;
    BYTE mDeclType;
    BYTE mUsage;
    DxUsageCounter mCounter;
};

// D3DDECLTYPE_D3DCOLOR hands the shader four bytes scaled to the range 0 to 1. Bone indices thus
// arrive as fractions: index 51 reads as 0.2 and has to be multiplied by 255 again.
static const DxElementKind kElementKinds[] = {
    {&gpDefVertPosDefMap, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, DX_COUNT_POSITION},
    {&gpDefVertPosXYDefMap, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_POSITION, DX_COUNT_POSITION},
    {&gpDefVertShortPosXYDefMap, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_POSITION, DX_COUNT_POSITION},
    {&gpDefVertNormDefMap, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, DX_COUNT_NORMAL},
    {&gpDefVertColDefMap, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, DX_COUNT_COLOR},
    {&gpDefVertTexDefMap, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, DX_COUNT_TEXCOORD},
    {&gpDefVertShortTexDefMap, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, DX_COUNT_TEXCOORD},
    {&gpDefVertBoneIndicesDefMap, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES, DX_COUNT_NONE},
    {&gpDefVertBoneWeightsDefMap, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDWEIGHT, DX_COUNT_NONE},
};

static const DxElementKind* sElementKind(const DefMap* pType)
{
    // Types are compared by address, so a field matches only if it uses the very DefMap the global
    // points to, not one with an equal layout.
    for (const DxElementKind& kind : kElementKinds)
        if (*kind.mppType == pType)
            return &kind;
    XASSERTFAIL("vertex field of no element type");
    return nullptr;
}

// The array also has to hold the D3DDECL_END marker, and the check in the loop refuses a count of
// 15. A vertex can therefore have up to 14 fields.
constexpr int MAX_DELC_ELEMENTS = 16;

IDirect3DVertexDeclaration9* DxCreateVertexDecl(const DefMap* pDefMap)
{
    D3DVERTEXELEMENT9 elements[MAX_DELC_ELEMENTS] = {};
    int counters[DX_COUNTER_KINDS] = {};
    int element = 0;
    for (int32_t iter = DefMapFieldIterBegin(pDefMap); iter != -1;)
    {
        // The call also moves iter to the next field, or to -1 after the last one, which ends the
        // loop.
        const DefField* pField = DefMapFieldIterNext(pDefMap, &iter);
        const DxElementKind* pKind = sElementKind(pField->pDefMap);
        if (pKind == nullptr)
            return nullptr;
        // Fields of one usage are numbered in the order they are listed. A position followed by
        // two texture coordinates gets POSITION0, TEXCOORD0 and TEXCOORD1, and the vertex shader's
        // input semantics must agree with that.
        int usageIndex = pKind->mCounter == DX_COUNT_NONE ? 0 : counters[pKind->mCounter]++;
        elements[element++] = D3DVERTEXELEMENT9{0, (WORD)pField->offset, pKind->mDeclType, D3DDECLMETHOD_DEFAULT,
                                                pKind->mUsage, (BYTE)usageIndex};
        XASSERT_CHECK(element < MAX_DELC_ELEMENTS - 1, "element < MAX_DELC_ELEMENTS - 1", "");
        if (element >= MAX_DELC_ELEMENTS - 1)
            return nullptr;
    }
    // Direct3D finds the length of the list by this marker alone, so it must follow the last field
    // directly.
    elements[element] = D3DDECL_END();
    IDirect3DVertexDeclaration9* pDeclaration = nullptr;
    if (GraphicsGetDxDevice()->CreateVertexDeclaration(elements, &pDeclaration) < 0)
    {
        XLogPrintf("Failed to Create Dx Vertex Decl\n");
        XASSERTFAIL("the device refused a vertex declaration");
    }
    return pDeclaration;
}

// ---- buffers

static DxBufferData* sGetBuffer(GraphicsHandle handle, DxBufferType type)
{
    // Vertex and index buffers share one table, so the type check is what catches a handle of the
    // other kind before the record's pointer is cast. The handle must be live.
    DxBufferData* pRecord = DataArrayGet(&gDx9Interface->buffers, handle);
    XASSERT(pRecord->mBufferType == type);
    return pRecord;
}

static GraphicsHandle sAddBuffer(IDirect3DUnknown9* pBuffer, DxBufferType type, bool dynamic, int size)
{
    // The record takes over the buffer's reference. A dynamic buffer also gets a memory block of
    // the same full size, which LockVertexBuffer hands out in place of device memory.
    DxBufferData* pRecord = DataArrayAlloc(&gDx9Interface->buffers);
    *pRecord = DxBufferData{pBuffer, type, dynamic, dynamic ? new uint8_t[(size_t)size] : nullptr, size, false};
    return DataArrayGetId(pRecord);
}

GraphicsHandle Dx9GraphicsInterface::CreateVertexBuffer(const void* pData, int size, int, bool dynamic)
{
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    // Direct3D does not allow dynamic buffers in the managed pool, and the static ones are put in
    // the default pool as well. That is why GraphicsUnbindAll must release them before a reset.
    DWORD usage = D3DUSAGE_WRITEONLY | (dynamic ? D3DUSAGE_DYNAMIC : 0);
    HRESULT result = device->CreateVertexBuffer((UINT)size, usage, 0, D3DPOOL_DEFAULT, &pBuffer, nullptr);
    if (result < 0)
    {
        XDebugLogPrintf("Failed to create vertex buffer");
        DxCheckHResult(result);
        // Zero stands for no buffer, and DrawPrimitive reads an index buffer of 0 as a draw
        // without indices.
        return 0;
    }
    GraphicsHandle handle = sAddBuffer(pBuffer, DXBUFFER_VERTEX, dynamic, size);
    if (pData != nullptr)
    {
        // Going through the lock methods serves both kinds: static data is written to the device
        // buffer directly, dynamic data into the fill and from there to the device on unlock.
        // Without initial data the contents are undefined until the first lock.
        memcpy(LockVertexBuffer(handle), pData, (size_t)size);
        UnlockVertexBuffer(handle, size);
    }
    return handle;
}

GraphicsHandle Dx9GraphicsInterface::CreateIndexBuffer(const void* pData, int size, bool index32)
{
    IDirect3DIndexBuffer9* pBuffer = nullptr;
    // The index width is fixed here and belongs to the buffer from then on; draw calls don't state
    // it. Sixteen-bit indices reach vertices up to 65535.
    D3DFORMAT format = index32 ? D3DFMT_INDEX32 : D3DFMT_INDEX16;
    HRESULT result = device->CreateIndexBuffer((UINT)size, D3DUSAGE_WRITEONLY, format, D3DPOOL_DEFAULT, &pBuffer, nullptr);
    if (result < 0)
    {
        XDebugLogPrintf("Failed to create index buffer");
        DxCheckHResult(result);
        return 0;
    }
    GraphicsHandle handle = sAddBuffer(pBuffer, DXBUFFER_INDEX, false, size);
    if (pData != nullptr)
    {
        memcpy(LockIndexBuffer(handle), pData, (size_t)size);
        UnlockIndexBuffer(handle);
    }
    return handle;
}

bool Dx9GraphicsInterface::IsVertexBufferValid(GraphicsHandle buffer)
{
    // This tests only whether the handle names a live record, not which type of buffer it holds.
    // Owners can use it to find out that their buffer was released, as happens on a reset.
    return DataArrayTryToGet(&buffers, buffer) != nullptr;
}

bool Dx9GraphicsInterface::IsIndexBufferValid(GraphicsHandle buffer)
{
    return DataArrayTryToGet(&buffers, buffer) != nullptr;
}

// A dynamic buffer is refilled from its start each time, often only in part: the fill is written
// aside and only the bytes used are locked, discarding the old contents, so the device sends no
// more than those.
void* Dx9GraphicsInterface::LockVertexBuffer(GraphicsHandle buffer)
{
    DxBufferData* pRecord = sGetBuffer(buffer, DXBUFFER_VERTEX);
    if (pRecord->dynamic)
    {
        // As the device refuses a second lock, so does the fill.
        XASSERT(!pRecord->fillLocked);
        pRecord->fillLocked = true;
        return pRecord->pFill;
    }
    // A size of 0 in the Lock call means the whole buffer. It was created write-only, so the
    // returned memory must be written and never read.
    void* pBytes = nullptr;
    HRESULT result = static_cast<IDirect3DVertexBuffer9*>(pRecord->buffer)->Lock(0, 0, &pBytes, 0);
    XASSERT(result >= 0);
    return pBytes;
}

void Dx9GraphicsInterface::UnlockVertexBuffer(GraphicsHandle buffer, int bytesUsed)
{
    DxBufferData* pRecord = sGetBuffer(buffer, DXBUFFER_VERTEX);
    auto* pBuffer = static_cast<IDirect3DVertexBuffer9*>(pRecord->buffer);
    if (pRecord->dynamic)
    {
        // Zero bytes can't be allowed through, because Direct3D takes a lock size of 0 to mean the
        // whole buffer. For a buffer of 4096 bytes with 600 used, the code below locks and copies
        // just the first 600.
        XASSERT(pRecord->fillLocked && bytesUsed > 0 && bytesUsed <= pRecord->size);
        pRecord->fillLocked = false;
        void* pBytes = nullptr;
        // The discard flag lets the driver hand out fresh memory while the GPU still reads the old
        // contents, so the call need not wait. Direct3D accepts it only for buffers created as
        // dynamic.
        HRESULT result = pBuffer->Lock(0, (UINT)bytesUsed, &pBytes, D3DLOCK_DISCARD);
        XASSERT(result >= 0);
        memcpy(pBytes, pRecord->pFill, (size_t)bytesUsed);
    }
    // Both paths end here: the static buffer was locked in LockVertexBuffer, the dynamic one just
    // above. For a static buffer bytesUsed is not looked at.
    HRESULT result = pBuffer->Unlock();
    XASSERT(result >= 0);
}

void* Dx9GraphicsInterface::LockIndexBuffer(GraphicsHandle buffer)
{
    DxBufferData* pRecord = sGetBuffer(buffer, DXBUFFER_INDEX);
    void* pBytes = nullptr;
    HRESULT result = static_cast<IDirect3DIndexBuffer9*>(pRecord->buffer)->Lock(0, 0, &pBytes, 0);
    XASSERT(result >= 0);
    return pBytes;
}

void Dx9GraphicsInterface::UnlockIndexBuffer(GraphicsHandle buffer)
{
    DxBufferData* pRecord = sGetBuffer(buffer, DXBUFFER_INDEX);
    HRESULT result = static_cast<IDirect3DIndexBuffer9*>(pRecord->buffer)->Unlock();
    XASSERT(result >= 0);
}

static void sReleaseBuffer(GraphicsHandle handle, DxBufferType type)
{
    // A handle that no longer names a record is quietly ignored, so an owner may still release a
    // buffer that a reset has already taken. Releasing a texture differs: DxReleaseObject needs a
    // live handle.
    DxBufferData* pRecord = DataArrayTryToGet(&gDx9Interface->buffers, handle);
    if (pRecord == nullptr)
        return;
    XASSERT(pRecord->mBufferType == type);
    sFreeBuffer(pRecord);
    DataArrayFree(&gDx9Interface->buffers, pRecord);
}

void Dx9GraphicsInterface::ReleaseVertexBuffer(GraphicsHandle buffer)
{
    sReleaseBuffer(buffer, DXBUFFER_VERTEX);
}

void Dx9GraphicsInterface::ReleaseIndexBuffer(GraphicsHandle buffer)
{
    sReleaseBuffer(buffer, DXBUFFER_INDEX);
}

// ---- textures

// Sizes, formats and types come from texture files: one the device cannot make is refused like
// any other creation the device refuses.
static bool sTextureRequestValid(int width, int height, int depth, int textureFormat, int textureType)
{
    // The meaning of depth follows the type: 1 for a flat texture, the 6 faces of a cube, the
    // number of slices of a volume. For a render target it isn't checked, as sCreateTexture
    // ignores it there.
    switch (textureType)
    {
    case GRAPHICS_TEXTURE_2D:
        return sFindPair(textureFormat) != nullptr && depth == 1;
    case GRAPHICS_TEXTURE_RENDER_TARGET:
        return sFindPair(textureFormat) != nullptr;
    case GRAPHICS_TEXTURE_CUBE:
        return sFindPair(textureFormat) != nullptr && width == height && depth == 6;
    case GRAPHICS_TEXTURE_VOLUME:
        return sFindPair(textureFormat) != nullptr && depth > 0;
    default:
        return false;
    }
}

// Render targets live in the default pool, everything else in the managed one.
static HRESULT sCreateTexture(IDirect3DDevice9* pDevice, int width, int height, int depth, int mipLevels,
                              D3DFORMAT format, int textureType, IDirect3DUnknown9** ppTexture)
{
    // The size arguments are used only where the type needs them: a cube takes its edge from the
    // width, and a render target gets a single level whatever mipLevels says.
    UINT w = (UINT)width, h = (UINT)height, levels = (UINT)mipLevels;
    IDirect3DTexture9* pPlain = nullptr;
    IDirect3DCubeTexture9* pCube = nullptr;
    IDirect3DVolumeTexture9* pVolume = nullptr;
    HRESULT result = E_FAIL;
    if (textureType == GRAPHICS_TEXTURE_2D)
        result = pDevice->CreateTexture(w, h, levels, 0, format, D3DPOOL_MANAGED, &pPlain, nullptr);
    else if (textureType == GRAPHICS_TEXTURE_CUBE)
        result = pDevice->CreateCubeTexture(w, levels, 0, format, D3DPOOL_MANAGED, &pCube, nullptr);
    else if (textureType == GRAPHICS_TEXTURE_VOLUME)
        result = pDevice->CreateVolumeTexture(w, h, (UINT)depth, levels, 0, format, D3DPOOL_MANAGED, &pVolume, nullptr);
    else
        result = pDevice->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &pPlain, nullptr);
    *ppTexture = pPlain != nullptr ? (IDirect3DUnknown9*)pPlain
                 : pCube != nullptr ? (IDirect3DUnknown9*)pCube
                                    : (IDirect3DUnknown9*)pVolume;
    return result;
}

// A device that does not offer the block formats (over a driver without S3TC) makes no DXT
// textures: said once for each device, not at every try.
static bool sDeviceOffersFormat(Dx9GraphicsInterface* pDx, int textureFormat)
{
    // Uncompressed formats pass without asking the device, and a failure for them shows up at
    // creation. The query uses the adapter and device type the device was made with, as the answer
    // depends on both.
    if (!TextureFormatIsCompressed(textureFormat) ||
        pDx->pD3D->CheckDeviceFormat(pDx->adapter, pDx->deviceType, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                     DxFormatFromTextureFormat(textureFormat)) >= 0)
        return true;
    if (!pDx->blockFormatsLackLogged)
        XDebugLogPrintf("The Direct3D 9 back end makes no DXT1 to DXT5 textures: the device does not offer "
                        "their formats\n");
    pDx->blockFormatsLackLogged = true;
    return false;
}

GraphicsHandle Dx9GraphicsInterface::CreateTextureBuffer(int width, int height, int depth, int mipLevels,
                                                         int textureFormat, int textureType)
{
    static int sPerfSlot = -1;
    PerfEvent perf("Dx9GraphicsInterface::CreateTextureBuffer", "", &sPerfSlot);
    if (!sDeviceOffersFormat(this, textureFormat))
        return 0;
    IDirect3DUnknown9* pTexture = nullptr;
    // The request is checked first, and the short circuit means DxFormatFromTextureFormat runs
    // only for formats found in the table, so its assert is not hit.
    bool made = sTextureRequestValid(width, height, depth, textureFormat, textureType) &&
                sCreateTexture(device, width, height, depth, mipLevels, DxFormatFromTextureFormat(textureFormat),
                               textureType, &pTexture) >= 0;
    if (!made)
    {
        XDebugLogPrintf("Failed to create texture");
        return 0;
    }
    return DxAddObject(pTexture, DXOBJECT_TEXTURE, textureType);
}

void Dx9GraphicsInterface::ReleaseTextureBuffer(GraphicsHandle texture)
{
    DxReleaseObject(texture, DXOBJECT_TEXTURE);
}

static int sTextureTypeOf(XAsset* pTexture)
{
    // The definition is read while the asset lock is held. The type is copied into the return
    // value before the lock's destructor runs, so no pointer into the asset leaves this function.
    Texture* pDefinition = nullptr;
    DefAutoLock lock(pTexture, ASSET_TYPE_TEXTURE, (void**)&pDefinition);
    return pDefinition->pTextureImportData->textureType;
}

static void* sLockVolume(IDirect3DVolumeTexture9* pVolume, int mipLevel, int depth, int* pPitch)
{
    D3DVOLUME_DESC desc = {};
    HRESULT result = pVolume->GetLevelDesc((UINT)mipLevel, &desc);
    XASSERT(result >= 0);
    // The box covers the full level in width and height but one slice in depth: for depth 2 the
    // front is 2 and the back 3. The returned pointer is thus the start of that slice, and the row
    // pitch alone is enough to walk it.
    D3DBOX box = {0, 0, desc.Width, desc.Height, (UINT)depth, (UINT)depth + 1};
    D3DLOCKED_BOX locked = {};
    DxCheckHResult(pVolume->LockBox((UINT)mipLevel, &locked, &box, 0));
    *pPitch = locked.RowPitch;
    return locked.pBits;
}

void* Dx9GraphicsInterface::LockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mipLevel, int depth,
                                              int* pPitch)
{
    IDirect3DUnknown9* pObject = DxGetObject(texture, DXOBJECT_TEXTURE)->object;
    D3DLOCKED_RECT locked = {};
    // The type comes from the asset and decides the cast, so the asset and the handle must belong
    // to the same texture. Here depth is 0 for a flat texture, the face number 0 to 5 for a cube,
    // and the slice for a volume.
    switch (sTextureTypeOf(pTexture))
    {
    case GRAPHICS_TEXTURE_2D:
        XASSERT(depth == 0);
        DxCheckHResult(static_cast<IDirect3DTexture9*>(pObject)->LockRect((UINT)mipLevel, &locked, nullptr, 0));
        break;
    case GRAPHICS_TEXTURE_CUBE:
        DxCheckHResult(static_cast<IDirect3DCubeTexture9*>(pObject)->LockRect((D3DCUBEMAP_FACES)depth, (UINT)mipLevel,
                                                                              &locked, nullptr, 0));
        break;
    case GRAPHICS_TEXTURE_VOLUME:
        return sLockVolume(static_cast<IDirect3DVolumeTexture9*>(pObject), mipLevel, depth, pPitch);
    default:
        XASSERTFAIL("a texture type that cannot be locked");
    }
    *pPitch = locked.Pitch;
    // Callers must step from row to row by the pitch, which can be larger than the width in bytes.
    // In a block-compressed format one step covers a row of blocks, four pixels high.
    return locked.pBits;
}

void Dx9GraphicsInterface::UnlockTextureBuffer(XAsset* pTexture, GraphicsHandle texture, int mipLevel, int depth)
{
    // The level and depth must be those given to LockTextureBuffer. UnlockBox takes no slice, so a
    // volume level has to be unlocked before its next slice is locked.
    IDirect3DUnknown9* pObject = DxGetObject(texture, DXOBJECT_TEXTURE)->object;
    switch (sTextureTypeOf(pTexture))
    {
    case GRAPHICS_TEXTURE_2D:
        XASSERT(depth == 0);
        DxCheckHResult(static_cast<IDirect3DTexture9*>(pObject)->UnlockRect((UINT)mipLevel));
        break;
    case GRAPHICS_TEXTURE_CUBE:
        DxCheckHResult(static_cast<IDirect3DCubeTexture9*>(pObject)->UnlockRect((D3DCUBEMAP_FACES)depth, (UINT)mipLevel));
        break;
    case GRAPHICS_TEXTURE_VOLUME:
        DxCheckHResult(static_cast<IDirect3DVolumeTexture9*>(pObject)->UnlockBox((UINT)mipLevel));
        break;
    default:
        XASSERTFAIL("a texture type that cannot be locked");
    }
}

// ---- frames

bool Dx9GraphicsInterface::StartFrame()
{
    // A lost device can't be reset yet, so the frame is skipped and the next call asks again. Once
    // Direct3D reports that it can be reset, this is done here before drawing goes on.
    HRESULT result = device->TestCooperativeLevel();
    if (result == D3DERR_DEVICELOST)
        return false;
    if (result == D3DERR_DEVICENOTRESET && !DxResetDevice())
        return false;
    // BeginScene closes this event, so each StartFrame that returns true has to be followed by
    // BeginScene.
    GpuEventBegin("Starting Frame");
    return true;
}

// Nothing made on the device survives a reset but the declarations: every owner makes its
// buffers again. The states the device starts from are set again too.
bool DxResetDevice()
{
    static int sPerfSlot = -1;
    PerfEvent perf("DxResetDevice", "", &sPerfSlot);
    Dx9GraphicsInterface* pDx = gDx9Interface;
    // The render window may be a child, and minimising happens to its parent, so the parent is the
    // one to test. While it is minimised the reset is put off and nothing is released.
    HWND frameWindow = GetParent(pDx->window) != nullptr ? GetParent(pDx->window) : pDx->window;
    if (IsIconic(frameWindow))
        return false;
    XDebugLogPrintf("Resetting D3D\n");
    // Reset fails as long as a default-pool resource is still held, so this must come first. The
    // surfaces saved by GraphicsSetRenderTarget are not released here, so the original target must
    // be restored before a reset.
    GraphicsUnbindAll();
    D3DPRESENT_PARAMETERS parameters;
    Dx9FillPresentParameters(&parameters);
    if (pDx->device->Reset(&parameters) < 0)
    {
        if (gAppInterface->mFullScreen)
        {
            XDebugLogPrintf("Failed to reset in full screen mode - setting to windowed mode\n");
            // Only the setting changes now. The device still needs a reset, so the next StartFrame
            // tries again, this time with windowed parameters.
            gAppInterface->mFullScreen = false;
        }
        XDebugLogPrintf("D3D Reset failed\n");
        return false;
    }
    sSetInitialStates(pDx->device);
    return true;
}

bool Dx9GraphicsInterface::BeginScene()
{
    GpuEventEnd();
    // Clearing depth without a depth surface is an error, hence the flag kept by
    // Dx9FillPresentParameters. If neither part is wanted, Clear is not called. The depth value
    // 1.0 is the far end of the range.
    DWORD flags = (depthBuffer ? D3DCLEAR_ZBUFFER : 0) | (gpRendererAppData->clearTarget ? D3DCLEAR_TARGET : 0);
    if (flags != 0)
    {
        HRESULT result =
            device->Clear(0, nullptr, flags, ColorRgbaIToArgb8888(gpRendererAppData->clearColor), 1.0f, 0);
        XASSERT(result >= 0);
    }
    if (device->BeginScene() < 0)
    {
        XDebugLogPrintf("BeginScene Failed");
        return false;
    }
    // Opened only once the scene has begun, to pair with the D3DPERF_EndEvent in EndScene. After a
    // false result EndScene must not be called.
    D3DPERF_BeginEvent(0xFFFFFFFF, u"Begin Scene");
    return true;
}

void Dx9GraphicsInterface::EndScene()
{
    static int sPerfSlot = -1;
    PerfEvent perf("Dx9GraphicsInterface::EndScene", "", &sPerfSlot);
    D3DPERF_EndEvent();
    // Drawing must be back on the original target by now, so each redirect needs a
    // GraphicsRestoreRenderTarget before the frame ends.
    XASSERT(pOldTarget == nullptr);
    DxCheckHResult(device->EndScene());
    HRESULT result = device->Present(nullptr, nullptr, nullptr, nullptr);
    // Losing the device is a normal event, for example when the user switches away from full
    // screen, so it is only logged and left to the next StartFrame. Other failures are asserted.
    if (result == D3DERR_DEVICELOST)
        XDebugLogPrintf("Device Lost");
    else
        DxCheckHResult(result);
}

bool Dx9GraphicsInterface::ReadRenderTarget(uint32_t* pArgb, int width, int height)
{
    // The device copies whole surfaces only: the back buffer is read into one of its size.
    Vec2 size;
    GetRenderSize(&size);
    int targetWidth = (int)size.x, targetHeight = (int)size.y;
    // While drawing is redirected the current target is a texture and not the back buffer, so the
    // read is refused. A size of zero or less, or one beyond the target, is refused too.
    if (pOldTarget != nullptr || width <= 0 || height <= 0 || width > targetWidth || height > targetHeight)
        return false;
    // Sprites still waiting in the batch are drawn first, or they would be missing from the
    // picture.
    SpriteDrawBuffers();
    std::vector<uint32_t> whole((size_t)targetWidth * (size_t)targetHeight);
    if (!DxReadRenderTarget(whole.data(), targetWidth, targetHeight))
        return false;
    // The requested part is the top left corner, packed without gaps. For 640 by 360 out of 1280
    // by 720, row y is read from pixel y * 1280 and written to pixel y * 640, 2560 bytes at a
    // time.
    for (int y = 0; y < height; y++)
        memcpy(pArgb + (size_t)y * width, whole.data() + (size_t)y * targetWidth, (size_t)width * 4);
    return true;
}

// ---- render targets

// A texture without a device buffer has no surface to draw to: drawing stays where it was.
void Dx9GraphicsInterface::GraphicsSetRenderTarget(XAsset* pTexture)
{
    // Batched sprites belong to the target that was current when they were submitted, so they must
    // be drawn before it changes.
    SpriteDrawBuffers();
    GraphicsHandle texture = TextureGetTextureBuffer(pTexture);
    if (texture == 0)
    {
        XString path = pTexture != nullptr ? AssetGetPath(pTexture) : XString("(none)");
        XDebugLogPrintf("GraphicsSetRenderTarget: '%s' has no device texture; drawing stays on the current target\n",
                        path.CStr());
        return;
    }
    // The original target is saved only on the first redirect. Going from one texture straight to
    // another keeps it, and a single restore then leads back to the original, not to the texture
    // before.
    if (pOldTarget == nullptr)
    {
        XASSERT(pOldDepth == nullptr);
        DxCheckHResult(device->GetRenderTarget(0, &pOldTarget));
        if (depthBuffer)
            DxCheckHResult(device->GetDepthStencilSurface(&pOldDepth));
        savedRenderSize = renderSize;
    }
    IDirect3DSurface9* pSurface = nullptr;
    DxCheckHResult(static_cast<IDirect3DTexture9*>(DxGetObject(texture, DXOBJECT_TEXTURE)->object)
                       ->GetSurfaceLevel(0, &pSurface));
    DxCheckHResult(device->SetRenderTarget(0, pSurface));
    // GetSurfaceLevel added a reference and the device holds its own while the target is set, so
    // this one can go at once.
    pSurface->Release();
    // The depth surface was made for the original target's size, and Direct3D needs one at least
    // as large as the target. Drawing into a texture therefore runs without depth.
    DxCheckHResult(device->SetDepthStencilSurface(nullptr));
    renderSize = TextureGetSize(pTexture);
}

void Dx9GraphicsInterface::GraphicsRestoreRenderTarget()
{
    SpriteDrawBuffers();
    // With no redirect active this only draws the waiting sprites, so an extra call changes no
    // target.
    if (pOldTarget == nullptr)
        return;
    if (pOldDepth != nullptr)
        DxCheckHResult(device->SetDepthStencilSurface(pOldDepth));
    DxCheckHResult(device->SetRenderTarget(0, pOldTarget));
    // GetRenderTarget and GetDepthStencilSurface each added a reference that is given back here.
    // The null pointers mark that no redirect is active, which other methods test.
    for (IDirect3DSurface9** ppSurface : {&pOldTarget, &pOldDepth})
    {
        if (*ppSurface != nullptr)
            (*ppSurface)->Release();
        *ppSurface = nullptr;
    }
    renderSize = savedRenderSize;
}

void Dx9GraphicsInterface::GraphicsClearRenderTarget(ColorRgbaI color)
{
    // Without a rectangle list Direct3D clears the area of the current viewport, which covers the
    // whole target only as long as SetViewport has not narrowed it. Depth is left alone.
    HRESULT result = device->Clear(0, nullptr, D3DCLEAR_TARGET, ColorRgbaIToArgb8888(color), 1.0f, 0);
    XASSERT(result >= 0);
}

// ---- drawing

void Dx9GraphicsInterface::SetViewport(RectI viewport)
{
    // The edges become an origin and a size: left 100, top 50, right 740, bottom 530 gives 640 by
    // 480 at (100, 50). The casts are unsigned, so a negative edge or a right edge before the left
    // would wrap to a huge value.
    D3DVIEWPORT9 d3dViewport = {(DWORD)viewport.l, (DWORD)viewport.t, (DWORD)(viewport.r - viewport.l),
                                (DWORD)(viewport.b - viewport.t), 0.0f, 1.0f};
    DxCheckHResult(device->SetViewport(&d3dViewport));
}

void Dx9GraphicsInterface::DrawPrimitive(int primitiveType, GraphicsHandle vertexBuffer, GraphicsHandle indexBuffer,
                                         int vertexFormat, int primitiveCount, int vertexCount)
{
    static int sPerfSlot = -1;
    PerfEvent perf("Dx9GraphicsInterface::DrawPrimitive", "", &sPerfSlot);
    DxBufferData* pVertices = sGetBuffer(vertexBuffer, DXBUFFER_VERTEX);
    // The number is passed on unchanged, so callers must use the values of D3DPRIMITIVETYPE.
    D3DPRIMITIVETYPE type = (D3DPRIMITIVETYPE)primitiveType;
    // The stride and the declaration come from the same vertexFormat, which must be the layout the
    // buffer was filled with; nothing in the record could reveal a mismatch.
    DxCheckHResult(device->SetStreamSource(0, static_cast<IDirect3DVertexBuffer9*>(pVertices->buffer), 0,
                                           (UINT)VertexFormatGetSize(vertexFormat)));
    DxCheckHResult(device->SetVertexDeclaration(GraphicsGetDxVertexDeclaration(vertexFormat)));
    if (indexBuffer != 0)
    {
        DxBufferData* pIndices = sGetBuffer(indexBuffer, DXBUFFER_INDEX);
        DxCheckHResult(device->SetIndices(static_cast<IDirect3DIndexBuffer9*>(pIndices->buffer)));
        // vertexCount bounds the vertices the indices may refer to, starting at 0, while
        // primitiveCount counts triangles or lines. A quad drawn as a triangle list has 4
        // vertices, 6 indices and a primitiveCount of 2.
        DxCheckHResult(device->DrawIndexedPrimitive(type, 0, 0, (UINT)vertexCount, 0, (UINT)primitiveCount));
    }
    else
        DxCheckHResult(device->DrawPrimitive(type, 0, (UINT)primitiveCount));
    gpRendererAppData->drawCalls++;
}

Vec2* Dx9GraphicsInterface::GetRenderSize(Vec2* pOut)
{
    *pOut = renderSize;
    return pOut;
}

// The 1 / W and 1 / H terms move pixel centres onto texel centres, as Direct3D 9 needs.
void Dx9GraphicsInterface::Get2DProjection(Mat4* pOut)
{
    Mat4 projection = MAT4_IDENTITY;
    // Pixel positions with y downwards become clip space with y upwards. At 800 by 600, x = 0 maps
    // to -1.00125 and x = 800 to 0.99875: a pixel is 0.0025 wide there, so the picture shifts by
    // half a pixel. The size follows the current render target.
    projection.m11 = 2.0f / renderSize.x;
    projection.m22 = -2.0f / renderSize.y;
    projection.m14 = -1.0f - 1.0f / renderSize.x;
    projection.m24 = 1.0f + 1.0f / renderSize.y;
    Mat4Multiply(pOut, projection, gpRendererAppData->spriteTransform);
}

// ---- full screen

constexpr LONG_PTR DX_FULL_SCREEN_STYLE = (LONG_PTR)(WS_POPUP | WS_VISIBLE | WS_SYSMENU);
constexpr LONG_PTR DX_WINDOWED_STYLE = (LONG_PTR)(WS_OVERLAPPEDWINDOW | WS_VISIBLE);

void Dx9GraphicsInterface::ApplyFullScreen()
{
    // The rectangle is taken while the window still has its frame: a popup has none, and going
    // back to it would shrink the window by the frame each time.
    if (gAppInterface->mFullScreen)
    {
        // SetWindowPos takes outer window coordinates, the same kind that GetWindowRect gives, so
        // the saved rectangle can be used again without conversion.
        GetWindowRect(window, &savedWindowRect);
        SetWindowLongPtrA(window, GWL_STYLE, DX_FULL_SCREEN_STYLE);
    }
    else
        SetWindowLongPtrA(window, GWL_STYLE, DX_WINDOWED_STYLE);
    // The reset picks up the new mode from gAppInterface, and it releases the buffers, textures
    // and shaders on the way.
    DxResetDevice();
    // A rectangle without width means there is no saved placement to go back to, so the window is
    // left where it is.
    if (!gAppInterface->mFullScreen && savedWindowRect.right != savedWindowRect.left)
    {
        const RECT& r = savedWindowRect;
        // This follows the reset because a full-screen device changes the size of its window.
        // Edges 100, 80, 1124, 848 give a window of 1024 by 768 at (100, 80), and HWND_NOTOPMOST
        // takes it out of the topmost layer.
        SetWindowPos(window, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
    }
}

// ---- module functions

void GraphicsUnbindAll()
{
    Dx9GraphicsInterface* pDx = gDx9Interface;
    // Each record goes back through the release method for its type, which also deletes the fill
    // memory of dynamic buffers. Freeing the slots alone would leave the Direct3D references open
    // and make the reset fail.
    for (DxBufferData* p = nullptr; IterateNext(&pDx->buffers, &p);)
    {
        if (p->mBufferType == DXBUFFER_VERTEX)
            pDx->ReleaseVertexBuffer(DataArrayGetId(p));
        else if (p->mBufferType == DXBUFFER_INDEX)
            pDx->ReleaseIndexBuffer(DataArrayGetId(p));
        else
            XASSERTFAIL("a buffer of no known type");
    }
    DataArrayFreeAll(&pDx->buffers);
    TextureReleaseAllTextureBuffers();
    ShaderReleaseAllShaderBuffers();
}

bool DxReadRenderTarget(uint32_t* pPixels, int width, int height)
{
    IDirect3DDevice9* pDevice = GraphicsGetDxDevice();
    IDirect3DSurface9* pTarget = nullptr;
    IDirect3DSurface9* pCopy = nullptr;
    DxCheckHResult(pDevice->GetRenderTarget(0, &pTarget));
    // GetRenderTargetData copies only into a system-memory surface of the same size and format as
    // the target. The caller must pass the target's full size, and a target of another format
    // makes the copy fail.
    DxCheckHResult(pDevice->CreateOffscreenPlainSurface((UINT)width, (UINT)height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                        &pCopy, nullptr));
    bool copied = pDevice->GetRenderTargetData(pTarget, pCopy) >= 0;
    D3DLOCKED_RECT locked = {};
    if (copied && pCopy->LockRect(&locked, nullptr, D3DLOCK_READONLY) >= 0)
    {
        // Rows are copied one at a time because the surface's pitch can exceed width * 4, while
        // the output is packed. The top byte of each pixel is unused in this format and holds no
        // meaningful alpha.
        for (int y = 0; y < height; y++)
            memcpy(pPixels + (size_t)y * width, (const uint8_t*)locked.pBits + (size_t)y * locked.Pitch,
                   (size_t)width * 4);
        pCopy->UnlockRect();
    }
    // Both references are given back whether or not the copy worked. A target surface still held
    // would block the next device reset.
    pCopy->Release();
    pTarget->Release();
    return copied;
}
