// Window classes, windows and their rectangles, painting and the default window procedure.
#pragma once

#include "WinIcon.h"
#include "WinTypes.h"

#include <string>

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

typedef struct HMENU__* HMENU;
typedef struct HDC__* HDC;
typedef WORD ATOM;
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct WNDCLASSEXW
{
    UINT cbSize;
    WNDPROC lpfnWndProc;
    HINSTANCE hInstance;
    const WCHAR* lpszClassName;
    HICON hIcon;                  // null: none
    HICON hIconSm;                // null: the large one serves
};

// A window of the class shows its large icon (over SDL a window has one picture, which the desktop
// scales where it shows it small), else its small one.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);   // 0 when the name is taken
BOOL UnregisterClassW(const WCHAR* className, HINSTANCE instance);

constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr int CW_USEDEFAULT = (int)0x80000000;

// The size is the outer one, frame included. Over SDL the window starts hidden; a window with
// a thick frame can be resized by the user, which arrives as a sizing message (WM_SIZING)
// whose corrected rectangle is then applied.
HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);   // sends WM_DESTROY first; queued messages of the window go
BOOL SetWindowTextW(HWND window, const WCHAR* text);   // the caption
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);                     // the parent it was made with; null for none

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
BOOL ShowWindow(HWND window, int showCommand);   // true when it was visible before
BOOL IsIconic(HWND window);                      // minimised
BOOL UpdateWindow(HWND window);                  // sends WM_PAINT while the window needs painting

// Captioned windows have a fixed frame, so the outer rectangle is always the client area
// grown by what AdjustWindowRect adds. A minimised window has an empty client area.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);    // screen pixels
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);   // outer rectangle

// Only the style can be set: a captioned style gets the window a border, any other loses it.
constexpr int GWL_STYLE = -16;
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);   // the previous value, 0 on failure
// Moves and sizes (outer rectangle); the z-order is not ours to keep and is ignored.
#define HWND_NOTOPMOST ((HWND)(intptr_t)-2)
constexpr UINT SWP_SHOWWINDOW = 0x0040;
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// There is no GDI: painting only marks the window painted and gives no device context.
struct PAINTSTRUCT
{
    HDC hdc;
    RECT rcPaint;
};
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Alt+F4 as a system key-down sends WM_CLOSE; WM_CLOSE destroys the window; WM_PAINT validates.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);   // 0 for a dead window

// Tests make windows without SDL while this is set and feed their procedures directly; such
// windows keep their rectangle themselves and never receive events.
void PlatformSetHeadlessWindows(bool headless);

// Windows go to SDL's offscreen video while this is set, with a display or without, and are never
// seen (the command line's request for an invisible window); it takes effect when video starts.
void PlatformSetOffscreenWindows(bool offscreen);
// Starts video for the windows to come, if need be: false, with SDL's reason, when it does not
// start. Headless windows never reach video.
bool PlatformStartVideo(std::string* pFailure);
// Why a window made now would be seen by nobody though no invisible window was asked for; empty
// when it would be seen, or when video does not run. Video runs on a driver without a screen when
// SDL falls back to its offscreen one (DISPLAY and WAYLAND_DISPLAY name no display that opens) or
// when SDL_VIDEODRIVER names one.
std::string PlatformWindowsUnseenReason();
// True when a window made now reaches SDL's video, which runs: not a headless one.
bool PlatformWindowsReachVideo();
// Loads the driver's OpenGL for the rest of the process: SDL unloads it with the last window that
// used it, so a window made and gone before the others (the start's probe) would have the next one
// load the driver afresh, and what the driver keeps for the process would be left in no library.
void PlatformWindowsKeepGLLoaded();
