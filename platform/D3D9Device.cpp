/*
 * Creates the Direct3D 9 device on a window's GL context and runs its swap chain, resets, frames
 * and call log. Direct3DCreate9 hands out the object whose CreateDevice calls D3D9Device::Create,
 * which opens the context, makes the lasting GL objects, builds the swap chain and sets the
 * default states, in that order. Both classes share gpLiveDevice, which bars a second device and
 * lets format questions reach the living one. MakeSwapChain and DropSwapChain work as a pair for
 * creation, Reset and destruction. A lost device passes through TestCooperativeLevel to the
 * not-reset state, and a successful Reset brings it back.
 */
#include "D3D9Local.h"

#include "WinDisplay.h"

#include <cstdio>
#include <cstring>

static D3D9Device* gpLiveDevice = nullptr;    // the one device; set while it lives

// ---- the Direct3D object

namespace
{

// Holds nothing but its reference count, which starts at 1 for the caller of Direct3DCreate9.
// Create is not handed this object, so a device can outlive it.
class Direct3D final : public IDirect3D9
{
public:
    ULONG AddRef() override { return ++mReferences; }
    ULONG Release() override
    {
        // The count is copied out first, because mReferences is gone once delete this has run.
        ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

    UINT GetAdapterCount() override { return 1; }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) override
    {
        if (adapter != D3DADAPTER_DEFAULT || identifier == nullptr)
            return D3DERR_INVALIDCALL;
        *identifier = {};
        strcpy(identifier->Driver, "opengl");
        strcpy(identifier->Description, "Direct3D 9 over OpenGL");
        strcpy(identifier->DeviceName, "\\\\.\\DISPLAY1");
        return D3D_OK;
    }

    // The adapter's display format does not matter: the back buffer is an off-screen framebuffer.
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                              D3DFORMAT checkFormat) override
    {
        if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL)
            return D3DERR_INVALIDCALL;
        // The null test must come first: without a live device there is no context to ask, and
        // each format is answered with NOTAVAILABLE.
        bool takes = gpLiveDevice != nullptr &&
                     D3D9TakesTextureFormat(gpLiveDevice, D3D9FindFormat(checkFormat), usage);
        return takes ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    // Only the hardware kind, and one device at a time: it owns the window's GL context.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice9** device) override
    {
        if (adapter != D3DADAPTER_DEFAULT || parameters == nullptr || device == nullptr)
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL || gpLiveDevice != nullptr)
            return D3DERR_NOTAVAILABLE;
        // The window in the parameters wins; the focus window only stands in when that one is
        // null.
        HWND window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
        D3D9Device* pDevice = nullptr;
        // Create nulls pDevice before anything else, so a failure from here on gives the caller a
        // null device. The refusals above return without writing to *device.
        HRESULT result = D3D9Device::Create(window, *parameters, &pDevice);
        *device = pDevice;
        return result;
    }

private:
    ULONG mReferences = 1;
};

} // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    // The debug bit is masked off before the comparison: 0x80000020 counts as 32 and is taken,
    // while 31 gives null.
    return (sdkVersion & ~D3D_SDK_DEBUG_BIT) == D3D_SDK_VERSION ? new Direct3D() : nullptr;
}

int D3DPERF_BeginEvent(D3DCOLOR, const WCHAR*)
{
    return 0;
}

int D3DPERF_EndEvent()
{
    return 0;
}

// ---- creation and release

// GLEW asks GLX for a display even for contexts of other kinds and then reports none although
// every entry point loaded. Entry points load whatever the version, so the version is asked: the
// device's shaders are GLSL 4.50 and its objects are made the 4.5 way.
static bool sLoadGL()
{
    // Makes GLEW load entry points that the driver does not advertise as extensions. It has to be
    // set before glewInit to have an effect.
    glewExperimental = GL_TRUE;
    GLenum result = glewInit();
    bool loaded = result == GLEW_OK || (result == GLEW_ERROR_NO_GLX_DISPLAY && glCreateTextures != nullptr);
    if (!loaded || glCreateTextures == nullptr || glBlitNamedFramebuffer == nullptr)
        return false;
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // 4.5, 4.6 and any higher major version pass; 4.4 does not.
    return major > 4 || (major == 4 && minor >= 5);
}

bool D3D9Device::OpenContext(HWND window)
{
    mWindow = window;
    mDeviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof(request);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    // A window keeps its first pixel format; a later device on it finds it set.
    SetPixelFormat(mDeviceContext, ChoosePixelFormat(mDeviceContext, &request), &request);
    mRenderingContext = wglCreateContext(mDeviceContext);
    // The order of these tests matters: GLEW and the version queries need a current context, so
    // sLoadGL runs only after wglMakeCurrent has succeeded.
    if (mRenderingContext == nullptr || !wglMakeCurrent(mDeviceContext, mRenderingContext) || !sLoadGL())
        return false;
    mBlockFormats = glewGetExtension("GL_EXT_texture_compression_s3tc") == GL_TRUE;
    return true;
}

// GL objects that live as long as the device: the framebuffers, the vertex array, the samplers
// and the blocks of constants and rasterisation terms.
static void sMakeDeviceObjects(GLuint* pDraw, GLuint* pRead, GLuint* pVertexArray, GLuint* pSamplers,
                               D3D9ConstantFile* pConstants, GLuint* pRaster)
{
    glCreateFramebuffers(1, pDraw);
    glCreateFramebuffers(1, pRead);
    glCreateVertexArrays(1, pVertexArray);
    glBindVertexArray(*pVertexArray);
    glCreateSamplers(D3D9_SAMPLER_COUNT, pSamplers);
    for (GLuint unit = 0; unit < D3D9_SAMPLER_COUNT; unit++)
        glBindSampler(unit, pSamplers[unit]);
    for (GLuint stage = 0; stage < D3D9_STAGE_COUNT; stage++)
    {
        glCreateBuffers(1, &pConstants[stage].mBuffer);
        // Null data only reserves the storage; its contents are undefined until something is
        // uploaded.
        glNamedBufferData(pConstants[stage].mBuffer, sizeof(pConstants[stage].mFloats), nullptr, GL_DYNAMIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, stage, pConstants[stage].mBuffer);
    }
    glCreateBuffers(1, pRaster);
    glNamedBufferData(*pRaster, 4 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, D3D9_RASTER_BINDING, *pRaster);
    // GL assumes by default that rows start on multiples of 4 bytes. With that, a row of 9 bytes
    // would be read as 12 and each later row would be shifted; 1 means rows follow each other
    // without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

// On success the caller owns the reference to the new device. On failure *ppDevice stays null and
// the half-made device is given up through Release, so the destructor has to cope with whatever
// stage was reached.
HRESULT D3D9Device::Create(HWND window, const D3DPRESENT_PARAMETERS& parameters, D3D9Device** ppDevice)
{
    *ppDevice = nullptr;
    if (!IsWindow(window))
        return D3DERR_INVALIDCALL;
    D3D9Device* pDevice = new D3D9Device();
    // Registered before anything can fail. The destructor clears the pointer again, so a failed
    // creation does not block the next CreateDevice.
    gpLiveDevice = pDevice;
    if (!pDevice->OpenContext(window))
    {
        pDevice->Release();
        return D3DERR_NOTAVAILABLE;
    }
    sMakeDeviceObjects(&pDevice->mDrawFramebuffer, &pDevice->mReadFramebuffer, &pDevice->mVertexArray,
                       pDevice->mSamplers, pDevice->mConstants, &pDevice->mRasterBuffer);
    if (!pDevice->MakeSwapChain(parameters))
    {
        pDevice->Release();
        return D3DERR_NOTAVAILABLE;
    }
    pDevice->SetDefaultStates();
    *ppDevice = pDevice;
    return D3D_OK;
}

ULONG D3D9Device::Release()
{
    ULONG left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

D3D9Device::~D3D9Device()
{
    // The GL objects can only be deleted while their context is current, so the context itself
    // goes last. If none was created, there is nothing of GL to delete.
    if (mRenderingContext != nullptr)
    {
        DropSwapChain();
        for (auto& [shaders, program] : mPrograms)
            glDeleteProgram(program);
        glDeleteFramebuffers(1, &mDrawFramebuffer);
        glDeleteFramebuffers(1, &mReadFramebuffer);
        glDeleteVertexArrays(1, &mVertexArray);
        glDeleteSamplers(D3D9_SAMPLER_COUNT, mSamplers);
        for (D3D9ConstantFile& file : mConstants)
            glDeleteBuffers(1, &file.mBuffer);
        glDeleteBuffers(1, &mRasterBuffer);
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(mRenderingContext);
    }
    if (!mParameters.Windowed && mpBackBuffer != nullptr)
        ChangeDisplaySettingsA(nullptr, 0);
    ReleaseDC(mWindow, mDeviceContext);
    gpLiveDevice = nullptr;
}

// A gone object is unbound wherever the device still names it.
void D3D9Device::Forget(const void* pObject)
{
    if (mpVertexShader == pObject)
        mpVertexShader = nullptr;
    if (mpPixelShader == pObject)
        mpPixelShader = nullptr;
    if (mpDeclaration == pObject)
        mpDeclaration = nullptr;
    if (mpStream == pObject)
        mpStream = nullptr;
    if (mpIndices == pObject)
        mpIndices = nullptr;
    // Programs are keyed by the addresses of a vertex and a pixel shader, and one shader may be
    // part of several pairs. A pair left behind would be found by a new shader that happens to get
    // the same address.
    for (auto it = mPrograms.begin(); it != mPrograms.end();)
    {
        bool uses = it->first.first == pObject || it->first.second == pObject;
        if (uses)
            glDeleteProgram(it->second);
        // erase hands back the next entry; stepping on from an erased iterator would be undefined.
        it = uses ? mPrograms.erase(it) : std::next(it);
    }
    // Cleared on each call, whether or not one of the pointers above matched.
    mInputs = D3D9InputState{};
}

// Reset is refused until this total is back to 0, so each change made for a new object needs the
// opposite change when that object goes.
void D3D9Device::CountDefaultPoolObject(D3DPOOL pool, int change)
{
    if (pool == D3DPOOL_DEFAULT)
        mDefaultPoolObjects += change;
}

// ---- the swap chain

// Full screen takes the display to the back buffer's size; windowed gives the desktop back.
bool D3D9Device::ApplyDisplayMode(const D3DPRESENT_PARAMETERS& parameters)
{
    // A null mode with no flags returns the display to the mode stored in the registry.
    if (parameters.Windowed)
        return ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = parameters.BackBufferWidth;
    mode.dmPelsHeight = parameters.BackBufferHeight;
    // Full screen cannot borrow its size from the client area, so a zero size is refused before
    // the display is touched.
    return parameters.BackBufferWidth != 0 && parameters.BackBufferHeight != 0 &&
           ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// A size of 0 takes the client area's; the desktop's format is X8R8G8B8.
bool D3D9Device::MakeSwapChain(const D3DPRESENT_PARAMETERS& parameters)
{
    // An unknown format means the desktop's, which makes sense only in a window; full screen must
    // name one of the two 32-bit formats.
    bool formatOffered = parameters.BackBufferFormat == D3DFMT_UNKNOWN ? parameters.Windowed
                                                                       : parameters.BackBufferFormat == D3DFMT_X8R8G8B8 ||
                                                                             parameters.BackBufferFormat == D3DFMT_A8R8G8B8;
    bool depthOffered = !parameters.EnableAutoDepthStencil || parameters.AutoDepthStencilFormat == D3DFMT_D16;
    // ApplyDisplayMode comes last in the chain, so parameters refused for another reason never
    // switch the display.
    if (!formatOffered || !depthOffered || parameters.MultiSampleType != 0 || !ApplyDisplayMode(parameters))
        return false;
    mParameters = parameters;
    RECT client = {};
    GetClientRect(mWindow, &client);
    // Width and height are filled in separately: a windowed request of 0 × 600 on a client area of
    // 800 × 500 becomes 800 × 600.
    mParameters.BackBufferWidth = parameters.BackBufferWidth != 0 ? parameters.BackBufferWidth : (UINT)client.right;
    mParameters.BackBufferHeight = parameters.BackBufferHeight != 0 ? parameters.BackBufferHeight : (UINT)client.bottom;
    if (mParameters.BackBufferFormat == D3DFMT_UNKNOWN)
        mParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    // Reached with a zero size when a window without client area, such as a minimised one, was to
    // supply it. No surface has been made yet.
    if (mParameters.BackBufferWidth == 0 || mParameters.BackBufferHeight == 0)
        return false;
    UINT width = mParameters.BackBufferWidth, height = mParameters.BackBufferHeight;
    mpBackBuffer = new D3D9Surface(this, D3D9_SURFACE_RENDERBUFFER, mParameters.BackBufferFormat, width, height, false);
    if (mParameters.EnableAutoDepthStencil)
        mpAutoDepth = new D3D9Surface(this, D3D9_SURFACE_RENDERBUFFER, D3DFMT_D16, width, height, false);
    UseTargets(mpBackBuffer, mpAutoDepth);
    return true;
}

// The back buffer is usually named twice, as itself and as the render target, with a reference for
// each name, so it is released once through each pointer. Nulling them lets a second call, as from
// the destructor after a failed Reset, find nothing to do.
void D3D9Device::DropSwapChain()
{
    for (D3D9Surface** ppSurface : {&mpRenderTarget, &mpDepthStencil, &mpBackBuffer, &mpAutoDepth})
    {
        if (*ppSurface != nullptr)
            (*ppSurface)->Release();
        *ppSurface = nullptr;
    }
}

// Beyond the references the device keeps itself, nobody may hold the swap chain's surfaces.
bool D3D9Device::ImplicitSurfacesFree() const
{
    // One reference for the swap chain and one more while the surface is also bound: a bound back
    // buffer should stand at 2, and a 3 means that someone outside still holds it.
    ULONG backBufferOwn = 1 + (mpRenderTarget == mpBackBuffer ? 1 : 0);
    ULONG depthOwn = 1 + (mpDepthStencil == mpAutoDepth ? 1 : 0);
    return (mpBackBuffer == nullptr || mpBackBuffer->References() == backBufferOwn) &&
           (mpAutoDepth == nullptr || mpAutoDepth->References() == depthOwn);
}

// ---- lost devices and reset

HRESULT D3D9Device::TestCooperativeLevel()
{
    Log("TestCooperativeLevel()");
    // Asking moves the state on: the first call after a loss answers DEVICELOST, and later ones
    // answer DEVICENOTRESET until Reset succeeds.
    switch (mLostState)
    {
    case D3D9_DEVICE_LOST:
        mLostState = D3D9_DEVICE_NOT_RESET;
        return D3DERR_DEVICELOST;
    case D3D9_DEVICE_NOT_RESET:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

// Every state goes back to its default, shaders and streams included. A refused reset leaves the
// device waiting for another.
HRESULT D3D9Device::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    Log("Reset(%d)", parameters != nullptr ? parameters->Windowed : -1);
    // A refusal here keeps the old swap chain but still marks the device as not reset, so even a
    // device that was working stops presenting until a later Reset succeeds.
    if (parameters == nullptr || mInScene || mDefaultPoolObjects != 0 || !ImplicitSurfacesFree())
    {
        mLostState = D3D9_DEVICE_NOT_RESET;
        return D3DERR_INVALIDCALL;
    }
    // From here on the old swap chain is gone. If the new one cannot be made, the back buffer
    // stays null; Present checks the lost state before using it, and ImplicitSurfacesFree accepts
    // null so that another Reset can be tried.
    DropSwapChain();
    // As in Forget, these pointers are cleared without a Release.
    mpVertexShader = nullptr;
    mpPixelShader = nullptr;
    mpDeclaration = nullptr;
    mpStream = nullptr;
    mpIndices = nullptr;
    mInputs = D3D9InputState{};
    for (GLuint unit = 0; unit < D3D9_SAMPLER_COUNT; unit++)
        glBindTextureUnit(unit, 0);
    if (!MakeSwapChain(*parameters))
    {
        mLostState = D3D9_DEVICE_NOT_RESET;
        return D3DERR_NOTAVAILABLE;
    }
    SetDefaultStates();
    mLostState = D3D9_DEVICE_OK;
    return D3D_OK;
}

void PlatformD3DLoseDevice(IDirect3DDevice9* device)
{
    // The cast is unchecked: the pointer must come from CreateDevice here, which makes no other
    // class of device.
    static_cast<D3D9Device*>(device)->LoseDevice();
}

void PlatformD3DRefuseBlockFormats(IDirect3DDevice9* device)
{
    static_cast<D3D9Device*>(device)->RefuseBlockFormats();
}

// ---- frames

HRESULT D3D9Device::BeginScene()
{
    Log("BeginScene()");
    // Scenes do not nest. The same flag makes Present and Reset fail until EndScene is called.
    if (mInScene)
        return D3DERR_INVALIDCALL;
    mInScene = true;
    return D3D_OK;
}

HRESULT D3D9Device::EndScene()
{
    Log("EndScene()");
    if (!mInScene)
        return D3DERR_INVALIDCALL;
    mInScene = false;
    return D3D_OK;
}

// The back buffer, rows from the top, stretched over its place in the client area (bars of black
// beside it when the aspects differ), whose rows GL counts from the bottom.
HRESULT D3D9Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow, const void* dirtyRegion)
{
    Log("Present()");
    if (sourceRect != nullptr || destRect != nullptr || destWindow != nullptr || dirtyRegion != nullptr || mInScene)
        return D3DERR_INVALIDCALL;
    if (mLostState != D3D9_DEVICE_OK)
        return D3DERR_DEVICELOST;
    RECT client = {};
    GetClientRect(mWindow, &client);
    // With no client area there is nothing to show, and the call succeeds without a swap.
    if (client.right > 0 && client.bottom > 0)
    {
        RECT box = PlatformPictureRect(client, (int)mpBackBuffer->mWidth, (int)mpBackBuffer->mHeight);
        // The picture leaves part of the window free, so the whole window is blackened first.
        // Clearing after the blit would wipe the picture.
        if (box.right - box.left != client.right || box.bottom - box.top != client.bottom)
        {
            const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
            // The colour mask applies to clears too, so it is opened here and the value of the
            // render state is put back afterwards.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearNamedFramebufferfv(0, GL_COLOR, 0, black);
            ApplyRenderState(D3DRS_COLORWRITEENABLE);
        }
        // Unstretched, each pixel lands on a texel's centre, where the linear filter weighs that
        // texel alone: the nearest one is the same pixel for one read instead of four.
        bool stretched = box.right - box.left != (LONG)mpBackBuffer->mWidth ||
                         box.bottom - box.top != (LONG)mpBackBuffer->mHeight;
        glNamedFramebufferRenderbuffer(mReadFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                       mpBackBuffer->mRenderbuffer);
        // The swapped destination rows turn the picture over. With a client height of 1080 and a
        // box from 100 to 980, source row 0 goes to GL row 980, near the top of the window, and
        // the last row to 100.
        glBlitNamedFramebuffer(mReadFramebuffer, 0, 0, 0, (GLint)mpBackBuffer->mWidth, (GLint)mpBackBuffer->mHeight,
                               box.left, client.bottom - box.top, box.right, client.bottom - box.bottom,
                               GL_COLOR_BUFFER_BIT, stretched ? GL_LINEAR : GL_NEAREST);
        SwapBuffers(mDeviceContext);
    }
    return D3D_OK;
}

// The viewport bounds the clear, as it does on Direct3D; the write masks do not.
HRESULT D3D9Device::Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    Log("Clear(0x%x, 0x%08x, %g, %u)", flags, color, (double)z, stencil);
    bool hasDepth = mpDepthStencil != nullptr;
    // Of the three known flags only target and depth can pass: 3 is accepted if a depth surface is
    // bound, 4 is refused as stencil, and 8 as unknown.
    if (count != 0 || rects != nullptr || flags == 0 || (flags & ~7u) != 0 ||
        ((flags & D3DCLEAR_ZBUFFER) != 0 && !hasDepth) || (flags & D3DCLEAR_STENCIL) != 0)
        return D3DERR_INVALIDCALL;
    GLbitfield mask = ((flags & D3DCLEAR_TARGET) != 0 ? GL_COLOR_BUFFER_BIT : 0) |
                      ((flags & D3DCLEAR_ZBUFFER) != 0 ? GL_DEPTH_BUFFER_BIT : 0);
    glEnable(GL_SCISSOR_TEST);
    // The viewport's Y needs no flipping, because targets keep their top row as GL's row 0.
    glScissor((GLint)mViewport.X, (GLint)mViewport.Y, (GLsizei)mViewport.Width, (GLsizei)mViewport.Height);
    // glClear obeys the write masks, so both are opened for it and restored from the render states
    // at the end.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Splits 0xAARRGGBB: 0xFF804000 gives red 128/255, green 64/255, blue 0 and alpha 1.
    glClearColor((float)(color >> 16 & 0xFF) / 255.0f, (float)(color >> 8 & 0xFF) / 255.0f,
                 (float)(color & 0xFF) / 255.0f, (float)(color >> 24) / 255.0f);
    glClearDepth(z);
    glClear(mask);
    // Left on, the scissor would also cut later draws and the blit in Present to this rectangle.
    glDisable(GL_SCISSOR_TEST);
    ApplyRenderState(D3DRS_COLORWRITEENABLE);
    ApplyRenderState(D3DRS_ZWRITEENABLE);
    return D3D_OK;
}

// ---- the call log

void D3D9Device::Log(const char* format, ...)
{
    if (!mLogging)
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    // A line longer than 1023 characters is cut there, still terminated.
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    mLog += line;
    mLog += '\n';
}

void PlatformD3DSetCallLog(IDirect3DDevice9* device, bool on)
{
    static_cast<D3D9Device*>(device)->SetLogging(on);
}

std::string PlatformD3DTakeCallLog(IDirect3DDevice9* device)
{
    return static_cast<D3D9Device*>(device)->TakeLog();
}
