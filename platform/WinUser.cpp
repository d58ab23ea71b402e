#include "WinUser.h"

#include "WinException.h"
#include "WinProcess.h"
#include "WinWindowRecord.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static short gKeyState[256];
static HWND gFocusWindow = nullptr;
static HWND gActiveWindow = nullptr;
static HWND gCaptureWindow = nullptr;

static bool sCanShowBox()
{
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display != nullptr && display[0] != 0) || (wayland != nullptr && wayland[0] != 0);
    return hasDisplay && getenv("CI") == nullptr && getenv("GORB_TEST") == nullptr;
}

static void sWriteRaw(const char* text)
{
    ssize_t written = write(STDERR_FILENO, text, strlen(text));
    (void)written;
}

// Only async-signal-safe calls: the faulting process may hold any lock, so SDL runs in a child
// that starts afresh from the program.
static int sMessageBoxInFault(const char* text, const char* caption)
{
    sWriteRaw("[");
    sWriteRaw(caption);
    sWriteRaw("] ");
    sWriteRaw(text);
    sWriteRaw("\n");
    if (sCanShowBox())
    {
        const char* arguments[] = {"-message_box", caption, text, nullptr};
        // The box waits for the player, however long.
        PlatformRunCopy(arguments, 0);
    }
    return IDOK;
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT)
{
    if (caption == nullptr)
        caption = "";
    if (text == nullptr)
        text = "";
    if (PlatformInFatalFault())
        return sMessageBoxInFault(text, caption);
    if (sCanShowBox())
    {
        SDL_Window* parent = IsWindow(owner) ? owner->mSdlWindow : nullptr;
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, parent) == 0)
            return IDOK;
    }
    fprintf(stderr, "[%s] %s\n", caption, text);
    return IDOK;
}

HWND GetForegroundWindow()
{
    return gActiveWindow;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId)
{
    // Every window we can name belongs to this process and its main thread.
    if (processId != nullptr)
        *processId = window != nullptr ? GetCurrentProcessId() : 0;
    return window != nullptr ? 1 : 0;
}

static bool sVideoReady()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Where the windows' own mouse events last put the pointer, in the client pixels of that window:
// the events are relative to the window, whose place (as SDL reports it) may change under them,
// as the full-screen switch does. Screen pixels come from the window's place when asked. Until an
// event placed it the pointer is nowhere: the system's global pointer is not answered, since X
// servers leave it behind input that arrives only as events (simulated input, remote displays),
// and a window opening under it does not mean the hand is there.
static HWND gPointerWindow = nullptr;
static POINT gPointerClient = {};
// Where the pointer stood on the screen when a window was last shown with nothing placing it yet.
static bool gPointerHasOpenPlace = false;
static POINT gPointerOpenPlace = {};

BOOL GetCursorPos(POINT* point)
{
    POINT screen = gPointerClient;
    if (!sVideoReady() || !ClientToScreen(gPointerWindow, &screen))
        return FALSE;
    *point = screen;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (!sVideoReady() || SDL_WarpMouseGlobal(x, y) != 0)
        return FALSE;
    HWND window = gPointerWindow != nullptr ? gPointerWindow : PlatformWindowFromSdlId(0);
    POINT client = {x, y};
    if (ScreenToClient(window, &client))
        PlatformNotePointer(window, client.x, client.y);
    return TRUE;
}

void PlatformNotePointer(HWND window, int x, int y)
{
    if (!IsWindow(window))
        return;
    gPointerWindow = window;
    gPointerClient = POINT{x, y};
    gPointerHasOpenPlace = false;
}

void PlatformNoteWindowOpening()
{
    if (gPointerWindow != nullptr || !sVideoReady())
        return;
    int x, y;
    SDL_GetGlobalMouseState(&x, &y);
    gPointerOpenPlace = POINT{x, y};
    gPointerHasOpenPlace = true;
}

bool PlatformNotePointerMotion(HWND window, int x, int y)
{
    POINT screen = {x, y};
    if (gPointerHasOpenPlace && ClientToScreen(window, &screen) && screen.x == gPointerOpenPlace.x &&
        screen.y == gPointerOpenPlace.y)
        return false;
    PlatformNotePointer(window, x, y);
    return true;
}

// SDL reports the crossing clamped to the window's edge: the point goes just beyond the nearest
// edge, so that it reads as outside until the pointer comes back.
void PlatformNotePointerLeft(HWND window)
{
    RECT client;
    if (window != gPointerWindow || !GetClientRect(window, &client))
        return;
    POINT& point = gPointerClient;
    if (point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom)
        return;
    LONG toLeft = point.x;
    LONG toRight = client.right - 1 - point.x;
    LONG toTop = point.y;
    LONG toBottom = client.bottom - 1 - point.y;
    LONG nearest = std::min({toLeft, toRight, toTop, toBottom});
    if (nearest == toLeft)
        point.x = -1;
    else if (nearest == toRight)
        point.x = client.right;
    else if (nearest == toTop)
        point.y = -1;
    else
        point.y = client.bottom;
}

static bool sWindowOrigin(HWND window, int* x, int* y)
{
    if (!IsWindow(window) || window->mSdlWindow == nullptr)
        return false;
    SDL_GetWindowPosition(window->mSdlWindow, x, y);
    return true;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    int x, y;
    if (!sWindowOrigin(window, &x, &y))
        return FALSE;
    point->x -= x;
    point->y -= y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    int x, y;
    if (!sWindowOrigin(window, &x, &y))
        return FALSE;
    point->x += x;
    point->y += y;
    return TRUE;
}

HWND SetCapture(HWND window)
{
    HWND previous = gCaptureWindow;
    gCaptureWindow = window;
    if (sVideoReady())
        SDL_CaptureMouse(window != nullptr ? SDL_TRUE : SDL_FALSE);
    return previous;
}

BOOL ReleaseCapture()
{
    gCaptureWindow = nullptr;
    if (sVideoReady())
        SDL_CaptureMouse(SDL_FALSE);
    return TRUE;
}

HWND GetCapture()
{
    return gCaptureWindow;
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* cursorName)
{
    if (instance != nullptr || !sVideoReady())
        return nullptr;
    static SDL_Cursor* arrow = nullptr;
    static SDL_Cursor* hand = nullptr;
    SDL_Cursor** slot = cursorName == IDC_ARROW ? &arrow : cursorName == IDC_HAND ? &hand : nullptr;
    if (slot == nullptr)
        return nullptr;
    if (*slot == nullptr)
        *slot = SDL_CreateSystemCursor(cursorName == IDC_ARROW ? SDL_SYSTEM_CURSOR_ARROW : SDL_SYSTEM_CURSOR_HAND);
    return (HCURSOR)*slot;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    if (!sVideoReady())
        return nullptr;
    HCURSOR previous = (HCURSOR)SDL_GetCursor();
    if (cursor != nullptr)
        SDL_SetCursor((SDL_Cursor*)cursor);
    return previous;
}

static int gCursorDisplayCount = 0;   // 0: shown, as a process starts

int ShowCursor(BOOL show)
{
    gCursorDisplayCount += show ? 1 : -1;
    if (sVideoReady())
        SDL_ShowCursor(gCursorDisplayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return gCursorDisplayCount;
}

short GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return gKeyState[virtualKey];
}

void PlatformSetKeyDown(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey <= 255)
        gKeyState[virtualKey] = down ? (short)0x8000 : 0;
}

HWND GetFocus()
{
    return gFocusWindow;
}

HWND SetFocus(HWND window)
{
    if (gActiveWindow == nullptr || (window != nullptr && !IsWindow(window)))
        return nullptr;
    HWND previous = gFocusWindow;
    gFocusWindow = window;
    return previous;
}

void PlatformSetActiveWindow(HWND window)
{
    gActiveWindow = window;
    gFocusWindow = window;
}

void PlatformForgetWindow(HWND window)
{
    if (gPointerWindow == window)
        gPointerWindow = nullptr;
    if (gActiveWindow == window)
        gActiveWindow = nullptr;
    if (gFocusWindow == window)
        gFocusWindow = nullptr;
    if (gCaptureWindow == window)
        ReleaseCapture();
}
