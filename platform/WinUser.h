// Message box, cursor, mouse capture and key state.
#pragma once

#include "WinTypes.h"

struct POINT
{
    LONG x;
    LONG y;
};

typedef struct HCURSOR__* HCURSOR;

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr int IDOK = 1;

// A modal box when a display is present and neither CI nor a test runs (CI or GORB_TEST
// set in the environment); otherwise the caption and text go to standard error.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
HWND GetForegroundWindow();
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

BOOL GetCursorPos(POINT* point);          // screen pixels
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Only the system cursors are offered; LoadCursorA takes one of these ids with a null instance.
#define IDC_ARROW ((const char*)(intptr_t)32512)
#define IDC_HAND ((const char*)(intptr_t)32649)
HCURSOR LoadCursorA(HINSTANCE instance, const char* cursorName);
HCURSOR SetCursor(HCURSOR cursor);

// The high bit is set while the key is down, as the window's messages have told it.
short GetKeyState(int virtualKey);
HWND GetFocus();

// Used by the window stand-in to keep the sampled key state and focus in step.
void PlatformSetKeyDown(int virtualKey, bool down);
void PlatformSetFocusWindow(HWND window);
