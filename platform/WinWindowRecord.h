// What a window handle points at, and the calls the stand-ins make among themselves.
#pragma once

#include "WinWindow.h"

#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

struct HWND__
{
    SDL_Window* mSdlWindow;   // null for a window that only exists for tests
    WNDPROC mProc;
    HWND mParent;
    DWORD mStyle;
    RECT mRect;               // outer rectangle of a window without SDL, screen pixels
    bool mVisible;
    bool mMinimized;
    bool mNeedsPaint;
    bool mSizingQueued;       // a WM_SIZING for mSizingRect waits in the queue
    RECT mSizingRect;
    int mPixelFormat;         // 0 until SetPixelFormat; set once per window
};

// Windows.
SDL_Surface* PlatformIconPicture(HICON icon);      // null for none
// Id 0 (an event of no window) names the first live window; an id of a window already
// destroyed names none.
HWND PlatformWindowFromSdlId(uint32_t windowId);
void PlatformInvalidateWindow(HWND window);
HWND PlatformWindowNeedingPaint();
void PlatformProposeClientSize(HWND window, int width, int height);   // queues WM_SIZING
void PlatformApplySizing(HWND window);             // after WM_SIZING was dispatched

// Every SDL window is made able to carry an OpenGL context: on X11 its visual, with the depth
// and stencil bits, is fixed when the window is made, before any pixel format is chosen.
void PlatformRequestGLWindowFormat();

// The queue.
void PlatformQueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool atFront);
void PlatformDropWindowMessages(HWND window);

// A mouse event of the window placed the pointer at that client point (what GetCursorPos reports).
void PlatformNotePointer(HWND window, int x, int y);
// A window is about to show: while no event has placed the pointer, where it stands now is noted.
void PlatformNoteWindowOpening();
// A motion event of the window at that client point, noted unless it is no move: SDL reports a
// window that opened under the unplaced pointer as a motion to where the pointer stood. True when
// noted.
bool PlatformNotePointerMotion(HWND window, int x, int y);
// The pointer left the window: it no longer reads as over it.
void PlatformNotePointerLeft(HWND window);

// SDL's events of the window, keyboard and mouse, turned into queued messages.
void PlatformPumpSdlEvents();

// Focus follows activation: the active window also has the keyboard focus.
void PlatformSetActiveWindow(HWND window);
void PlatformForgetWindow(HWND window);   // a destroyed window loses activation, focus and capture
