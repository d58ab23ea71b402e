/*
 * Carries WGL's usual sequence over SDL: get a device context, choose and set the pixel format,
 * create a context, make it current, swap. The device context is a small heap object that only
 * names its window. The format is recorded on the window itself, so it outlasts the device context
 * and can be set just once. Choosing, setting, creating and swapping all fail when the window is
 * dead or has no SDL window behind it.
 */
#include "WinGL.h"

#include "WinWindowRecord.h"

#include <SDL.h>
#include <cstdio>

struct HDC__
{
    HWND mWindow;
};

struct HGLRC__
{
    SDL_GLContext mContext;
    HWND mWindow;
};

static constexpr int kWindowFormat = 1;

static void (*gpfnBeforeSwap)(HWND window) = nullptr;   // set by the tool overlay while it is open

static constexpr BYTE kColorBits = 24;

// SDL applies these attributes to windows made afterwards, so this has to run before the window is
// created.
void PlatformRequestGLWindowFormat()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, PLATFORM_GL_DEPTH_BITS);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, PLATFORM_GL_STENCIL_BITS);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

static bool sHasGLWindow(HDC dc)
{
    // IsWindow comes before the record is read, because a device context can outlive its window.
    return dc != nullptr && IsWindow(dc->mWindow) && dc->mWindow->mSdlWindow != nullptr;
}

HDC GetDC(HWND window)
{
    return IsWindow(window) ? new HDC__{window} : nullptr;
}

int ReleaseDC(HWND, HDC dc)
{
    delete dc;
    return dc != nullptr ? 1 : 0;
}

// The sizes are upper limits: a request for 16 depth bits is covered, one for 32 is not, and
// ChoosePixelFormat then returns 0.
static bool sFormatCovers(const PIXELFORMATDESCRIPTOR* request)
{
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    return request != nullptr && (request->dwFlags & needed) == needed && request->iPixelType == PFD_TYPE_RGBA &&
           request->cColorBits <= kColorBits && request->cDepthBits <= PLATFORM_GL_DEPTH_BITS &&
           request->cStencilBits <= PLATFORM_GL_STENCIL_BITS && request->iLayerType == PFD_MAIN_PLANE;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request)
{
    return sHasGLWindow(dc) && sFormatCovers(request) ? kWindowFormat : 0;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*)
{
    if (!sHasGLWindow(dc) || format != kWindowFormat || dc->mWindow->mPixelFormat != 0)
        return FALSE;
    dc->mWindow->mPixelFormat = format;
    return TRUE;
}

BOOL SwapBuffers(HDC dc)
{
    if (!sHasGLWindow(dc))
        return FALSE;
    if (gpfnBeforeSwap != nullptr)
        gpfnBeforeSwap(dc->mWindow);
    SDL_GL_SwapWindow(dc->mWindow->mSdlWindow);
    return TRUE;
}

void PlatformSetBeforeSwap(void (*pfnBeforeSwap)(HWND window))
{
    gpfnBeforeSwap = pfnBeforeSwap;
}

HGLRC wglCreateContext(HDC dc)
{
    if (!sHasGLWindow(dc) || dc->mWindow->mPixelFormat == 0)
        return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GLContext context = SDL_GL_CreateContext(dc->mWindow->mSdlWindow);
    if (context == nullptr)
    {
        fprintf(stderr, "wglCreateContext: %s\n", SDL_GetError());
        return nullptr;
    }
    // SDL makes the new context current; WGL leaves the current one as it was.
    SDL_GL_MakeCurrent(previousWindow, previous);
    return new HGLRC__{context, dc->mWindow};
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    // Tested before the device context, so a null one will do when releasing the current context.
    if (context == nullptr)
        return SDL_GL_MakeCurrent(nullptr, nullptr) == 0 ? TRUE : FALSE;
    // A context is bound only to the window it was created for, through whichever device context
    // names that window.
    if (!sHasGLWindow(dc) || dc->mWindow != context->mWindow)
        return FALSE;
    return SDL_GL_MakeCurrent(dc->mWindow->mSdlWindow, context->mContext) == 0 ? TRUE : FALSE;
}

BOOL wglDeleteContext(HGLRC context)
{
    if (context == nullptr)
        return FALSE;
    // Released first, so that a deleted context is not left current.
    if (SDL_GL_GetCurrentContext() == context->mContext)
        SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context->mContext);
    delete context;
    return TRUE;
}
