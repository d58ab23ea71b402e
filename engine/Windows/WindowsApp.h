// The Windows shell: start-up, the main window and its procedure, the message loop, and the
// conversions between window pixels and the virtual screen.
#pragma once

#include "math/Vector.h"

#include "WinMessage.h"
#include "WinUser.h"
#include "WinWindow.h"

extern HWND gMainWindow;    // null until the window exists and again once it is destroyed
extern bool gTargetWeb;     // the batch mode builds assets into "xbin/web/"

constexpr int WINDOWS_APP_TITLE_SIZE = 128;       // UTF-16 units of the caption, terminator included
constexpr UINT WINDOWS_APP_TIMER_MS = 100;
constexpr int WINDOWS_APP_SNAP_PIXELS = 10;       // a resize this close to the described width snaps to it

ATOM RegisterGameWindowClass(HINSTANCE instance);
// Start-up: command line, the application (made current by registerApp), back ends,
// AppInitialize, then the batch mode or the window, its attachments and the timer. False ends
// the process at once with *pExitCode: 0 after a successful batch build, 1 after a failed one,
// when a tool command is refused, when no display would show the window (without -offscreen),
// when the window cannot be made or no graphics back end can draw in it. A tool that draws runs
// once the graphics back end is attached, and its window is destroyed before the return.
bool InitInstance(HINSTANCE instance, int showCommand, void (*registerApp)(), int* pExitCode);
void WindowsAppLoopStep(MSG* pMsg);    // handles the next message, or runs a tick when none waits
// A message taken from the queue: its key noted for the input, offered to the editor's filter and,
// when the filter leaves it, translated and dispatched.
void WindowsAppTakeMessage(const MSG* pMsg);
int WindowsAppRunMessageLoop();        // until the quit message, then AppShutdown; the quit code

// True when an argument after the program name equals the text exactly; false for a null list.
bool HasCommandLineArg(WCHAR** arguments, int count, const WCHAR* argument);
void PlatformCreateInterfaces(bool useOpenGL);   // network, sound, then graphics
void PlatformDisposeInterfaces();                // sound; graphics and network free themselves

LRESULT GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void AppTimerProc(HWND window, UINT message, UINT_PTR id, DWORD timeMs);

// Client pixels of the main window to the virtual screen and back; (0, 0) for an empty client area.
Vec2 WindowToVirtualPoint(int x, int y);
POINT VirtualToWindowPoint(float x, float y);
void WindowsAppQuit();      // closes the main window, or posts the quit message without one
