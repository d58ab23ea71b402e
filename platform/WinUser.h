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
constexpr int IDOK = 1;

// A modal box when a display is present and neither CI nor a test runs (CI or GORB_TEST
// set in the environment); otherwise the caption and text go to standard error. Inside the fatal
// fault handler the box is shown by "program -message_box caption text", a new process of the
// copy program (PlatformSetCopyProgram), waited for; without one it goes to standard error only.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
HWND GetForegroundWindow();
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

BOOL GetCursorPos(POINT* point);          // screen pixels; FALSE until an event placed the pointer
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
// The display counter of the cursor: shown while it is 0 or more; answers the new count.
int ShowCursor(BOOL show);

// Virtual-key codes our code names; letters and digits are their capital ASCII codes.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;   // Alt
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_F1 = 0x70;     // F1 to F12 follow in order
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_LSHIFT = 0xA0; // the left and right forms follow each other: shift, control, menu
constexpr int VK_RSHIFT = 0xA1;

// The high bit is set while the key or mouse button is down, as the messages taken so far
// have told it (not the live device).
short GetKeyState(int virtualKey);
HWND GetFocus();
// Focus goes only to a window of the active application; the previous focus window, or null.
HWND SetFocus(HWND window);

// Used by the message queue to keep the sampled key state in step, and by tests.
void PlatformSetKeyDown(int virtualKey, bool down);
