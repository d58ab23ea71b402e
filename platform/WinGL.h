// Device contexts, pixel formats, WGL contexts and the buffer swap of a window, over SDL's OpenGL.
#pragma once

#include "WinWindow.h"

struct PIXELFORMATDESCRIPTOR
{
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE iLayerType;
};

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// Every window made over SDL has one format: double-buffered RGBA with 24 colour, 24 depth and
// 8 stencil bits. A request it covers is format 1; a window without SDL has none (0).
constexpr int PLATFORM_GL_DEPTH_BITS = 24;
constexpr int PLATFORM_GL_STENCIL_BITS = 8;

HDC GetDC(HWND window);                     // null for a dead window; release each with ReleaseDC
int ReleaseDC(HWND window, HDC dc);         // 1 when released
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);   // once per window
BOOL SwapBuffers(HDC dc);
// Called by SwapBuffers with the window's frame finished in its default framebuffer, just before the
// swap: what is drawn then shows over the frame. Null: none.
void PlatformSetBeforeSwap(void (*pfnBeforeSwap)(HWND window));

// A compatibility-profile context: the back end mixes GLSL programs with fixed-function state.
typedef struct HGLRC__* HGLRC;
HGLRC wglCreateContext(HDC dc);             // null without a pixel format or a driver; not made current
BOOL wglMakeCurrent(HDC dc, HGLRC context); // a null context makes none current
BOOL wglDeleteContext(HGLRC context);
