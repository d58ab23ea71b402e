// The thread's message queue: taking, translating and dispatching messages, quit and timers.
#pragma once

#include "WinTypes.h"

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ACTIVATEAPP = 0x001C;          // wParam 1 when the application becomes active
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;                 // wParam: one UTF-16 unit
constexpr UINT WM_SYSKEYDOWN = 0x0104;           // with Alt held, and F10
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;          // lParam: client x and y, 16 bits each
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;           // high word of wParam: signed delta, 120 a notch
constexpr UINT WM_SIZING = 0x0214;               // wParam: WMSZ_* edge; lParam: RECT* to correct
constexpr UINT WM_APP = 0x8000;                  // the first of the messages a program defines for itself

// Key message lParam: repeat count in bits 0-15, scan code in 16-23, extended key (the
// right-hand modifiers) in 24, Alt held in 29, key already down in 30, key released in 31.
constexpr LPARAM KF_EXTENDED_BIT = (LPARAM)1 << 24;
constexpr LPARAM KF_ALTDOWN_BIT = (LPARAM)1 << 29;
constexpr LPARAM KF_REPEAT_BIT = (LPARAM)1 << 30;
constexpr LPARAM KF_UP_BIT = (LPARAM)1 << 31;

constexpr WPARAM WMSZ_LEFT = 1;
constexpr WPARAM WMSZ_RIGHT = 2;
constexpr WPARAM WMSZ_TOP = 3;
constexpr WPARAM WMSZ_TOPLEFT = 4;
constexpr WPARAM WMSZ_TOPRIGHT = 5;
constexpr WPARAM WMSZ_BOTTOM = 6;
constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

inline WORD LOWORD(uintptr_t value) { return (WORD)(value & 0xFFFF); }
inline WORD HIWORD(uintptr_t value) { return (WORD)((value >> 16) & 0xFFFF); }
inline LPARAM MAKELPARAM(WORD low, WORD high) { return (LPARAM)((DWORD)low | (DWORD)high << 16); }

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// Only the whole queue can be peeked (no window, no range). Order: posted messages and the
// window's events (SDL's are pumped when nothing else waits; joystick events stay in SDL's
// queue), then the quit message, then WM_PAINT while a window needs painting, then WM_TIMER
// when a timer is due. Taking a message updates the key, button and focus state it implies.
BOOL PeekMessageW(MSG* msg, HWND window, UINT firstMessage, UINT lastMessage, UINT removeFlags);
// Key-downs of Backspace, Tab, Enter, Esc and Ctrl+letter get their control character as the
// next message; printable characters come from text input instead.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);   // a timer message runs its callback
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);   // to a live window only
void PostQuitMessage(int exitCode);

// Thread timers only (no window): the id given is ignored and a new one returned.
typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD timeMs);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);
