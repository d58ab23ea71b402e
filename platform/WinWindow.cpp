/*
 * Keeps window classes and live windows in two static lists and backs each window with an SDL
 * window, or with its record alone in headless mode. Creation copies the class's procedure into a
 * new record and appends it to gWindows, and that list decides whether a handle is still valid.
 * Sent messages call the procedure directly, painting follows a flag in the record, and a proposed
 * size travels as a queued WM_SIZING whose rectangle lives in the record. Window rectangles
 * include a fixed frame for captioned styles, while SDL places and sizes the client area, so the
 * frame is added or taken off at each crossing.
 */
#include "WinWindow.h"

#include "WinMessage.h"
#include "WinString.h"
#include "WinUser.h"
#include "WinWindowRecord.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
// X11 last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

// A window copies the procedure when it is created, so unregistering a class leaves its existing
// windows working.
struct WindowClass
{
    std::u16string mName;
    WNDPROC mProc;
    HICON mIcon;   // the one its windows show
};

static std::vector<WindowClass> gClasses;
static std::vector<HWND> gWindows;   // live windows in creation order
// While set, new windows get no SDL window, and their place and size come from mRect.
static bool gHeadless = false;
static bool gOffscreen = false;   // set from the command line before the first window

// SDL's video drivers that show nothing on a screen.
static const char* const kScreenlessDrivers[] = {"offscreen", "dummy", "evdev"};

// What a caption and a sizing border add around the client area.
static const RECT kCaptionFrame = {8, 31, 8, 8};
static const RECT kNoFrame = {0, 0, 0, 0};

static const RECT& sFrame(DWORD style)
{
    // The whole mask is compared because on Windows WS_CAPTION is made of two bits, one of which
    // is the plain border; a border alone gets no frame.
    return (style & WS_CAPTION) == WS_CAPTION ? kCaptionFrame : kNoFrame;
}

void PlatformSetHeadlessWindows(bool headless)
{
    gHeadless = headless;
}

void PlatformSetOffscreenWindows(bool offscreen)
{
    gOffscreen = offscreen;
}

// SDL video starts with the first real window; only our close message ends the program.
static bool sStartVideo()
{
    // The driver is picked when video starts, so the hints below matter only on the first
    // successful pass.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Offscreen windows also when SDL_VIDEODRIVER names another driver; otherwise that variable decides.
    if (gOffscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

static bool sIsScreenless(const char* driver)
{
    for (const char* screenless : kScreenlessDrivers)
    {
        if (driver != nullptr && strcmp(driver, screenless) == 0)
            return true;
    }
    return false;
}

// Headless mode counts as success without touching SDL. The failure text is written only when
// false is returned.
bool PlatformStartVideo(std::string* pFailure)
{
    if (gHeadless || sStartVideo())
        return true;
    *pFailure = std::string("SDL's video does not start: ") + SDL_GetError();
    return false;
}

// An empty string means there is nothing to report: unseen windows were asked for, video has not
// started, or the driver has a screen.
std::string PlatformWindowsUnseenReason()
{
    if (gHeadless || gOffscreen || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return std::string();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!sIsScreenless(driver))
        return std::string();
    // Named, the driver is what refused, whatever the display variables say.
    const char* named = getenv("SDL_VIDEODRIVER");
    if (named != nullptr && named[0] != 0)
        return std::string("SDL_VIDEODRIVER=") + named + " picks " + driver + ", a video driver without a screen";
    return "neither DISPLAY nor WAYLAND_DISPLAY names one that opens";
}

bool PlatformWindowsReachVideo()
{
    return !gHeadless && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// SDL counts loads of the GL library, and each OpenGL window holds one only while it lives. The
// extra load here keeps the library in memory after the last window is destroyed.
void PlatformWindowsKeepGLLoaded()
{
    // A failure here is the next window's too, which says why.
    if (PlatformWindowsReachVideo())
        SDL_GL_LoadLibrary(nullptr);
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    // 0 is the failure answer, given for a missing name or procedure and for a name already
    // registered.
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr)
        return 0;
    std::u16string name = windowClass->lpszClassName;
    for (const WindowClass& known : gClasses)
    {
        if (known.mName == name)
            return 0;
    }
    // The large icon wins; the small one serves only when there is no large one.
    HICON icon = windowClass->hIcon != nullptr ? windowClass->hIcon : windowClass->hIconSm;
    gClasses.push_back({name, windowClass->lpfnWndProc, icon});
    return (ATOM)gClasses.size();
}

BOOL UnregisterClassW(const WCHAR* className, HINSTANCE)
{
    // The null test stands in the loop condition, so a null name is not compared and gives FALSE.
    for (auto known = gClasses.begin(); className != nullptr && known != gClasses.end(); ++known)
    {
        if (known->mName == className)
        {
            gClasses.erase(known);
            return TRUE;
        }
    }
    return FALSE;
}

// The result points into gClasses, so it must be used before the next class is registered or
// unregistered, either of which may move the entries.
static const WindowClass* sFindClass(const WCHAR* className)
{
    for (const WindowClass& known : gClasses)
    {
        if (className != nullptr && known.mName == className)
            return &known;
    }
    return nullptr;
}

static std::string sNarrow(const WCHAR* text)
{
    if (text == nullptr)
        return std::string();
    // The first pass measures, the second writes. "hi" measures 3 bytes with its terminator, which
    // is popped to leave a string of 2. The minimum of 1 keeps pop_back valid even if the
    // conversion gives 0.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow((size_t)std::max(bytes, 1), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

static SDL_Window* sCreateSdlWindow(const WCHAR* title, HICON icon, DWORD style, int x, int y, int width, int height)
{
    if (!sStartVideo())
    {
        fprintf(stderr, "CreateWindowExW: no video: %s\n", SDL_GetError());
        return nullptr;
    }
    // The caller gives the outer rectangle and SDL wants the client area. A captioned window at
    // 100,100 of 816 by 639 becomes a client area at 108,131 of 800 by 600.
    const RECT& frame = sFrame(style);
    int clientX = x == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_UNDEFINED : x + frame.left;
    // A default x makes y default too, whatever y holds; a default y alone leaves x as given.
    int clientY = x == CW_USEDEFAULT || y == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_UNDEFINED : y + frame.top;
    int clientWidth = std::max(width - frame.left - frame.right, 1);
    int clientHeight = std::max(height - frame.top - frame.bottom, 1);
    // SDL reads the GL attributes while it creates a window, so the format has to be requested
    // before that.
    PlatformRequestGLWindowFormat();
    // The window stays hidden until ShowWindow, and only a sizing border lets the user resize it.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | ((style & WS_THICKFRAME) != 0 ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(sNarrow(title).c_str(), clientX, clientY, clientWidth, clientHeight, flags);
    if (window == nullptr)
        fprintf(stderr, "CreateWindowExW: %s\n", SDL_GetError());
    else if (icon != nullptr)
        SDL_SetWindowIcon(window, PlatformIconPicture(icon));
    return window;
}

// The record joins gWindows only once its SDL window exists, so a failed creation leaves nothing
// behind. No message is sent to the procedure here. The record belongs to this code until
// DestroyWindow deletes it.
HWND CreateWindowExW(DWORD, const WCHAR* className, const WCHAR* windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU, HINSTANCE, void*)
{
    const WindowClass* pClass = sFindClass(className);
    if (pClass == nullptr)
        return nullptr;
    HWND window = new HWND__{};
    window->mProc = pClass->mProc;
    window->mParent = parent;
    window->mStyle = style;
    if (!gHeadless)
    {
        window->mSdlWindow = sCreateSdlWindow(windowName, pClass->mIcon, style, x, y, width, height);
        if (window->mSdlWindow == nullptr)
        {
            delete window;
            return nullptr;
        }
    }
    // A default place is recorded as 0 in mRect, since the record cannot know where SDL puts the
    // window.
    int left = x == CW_USEDEFAULT ? 0 : x;
    int top = x == CW_USEDEFAULT || y == CW_USEDEFAULT ? 0 : y;
    window->mRect = RECT{left, top, left + std::max(width, 0), top + std::max(height, 0)};
    gWindows.push_back(window);
    return window;
}

BOOL SetWindowTextW(HWND window, const WCHAR* text)
{
    // A window without an SDL window drops the title but still answers TRUE.
    if (!IsWindow(window))
        return FALSE;
    if (window->mSdlWindow != nullptr)
        SDL_SetWindowTitle(window->mSdlWindow, sNarrow(text).c_str());
    return TRUE;
}

// Compares pointers only and does not read the record, so a handle already destroyed can be
// passed.
BOOL IsWindow(HWND window)
{
    return window != nullptr && std::find(gWindows.begin(), gWindows.end(), window) != gWindows.end();
}

HWND GetParent(HWND window)
{
    // The parent is checked as well because destroying it leaves mParent unchanged in its
    // children.
    return IsWindow(window) && IsWindow(window->mParent) ? window->mParent : nullptr;
}

// Runs the procedure before returning. The procedure may destroy the window, so a caller has to
// check the handle again before it touches the record.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsWindow(window) ? window->mProc(window, message, wParam, lParam) : 0;
}

BOOL DestroyWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    // The order matters: the procedure gets WM_DESTROY while the handle is still valid, and only
    // then does the window leave the list.
    SendMessageW(window, WM_DESTROY, 0, 0);
    gWindows.erase(std::find(gWindows.begin(), gWindows.end(), window));
    // A queued WM_SIZING holds a pointer into this record, so the queue has to let go of the
    // window before the delete below.
    PlatformDropWindowMessages(window);
    // Clears the pointer, focus, active and capture globals that still name this window.
    PlatformForgetWindow(window);
    if (window->mSdlWindow != nullptr)
        SDL_DestroyWindow(window->mSdlWindow);
    delete window;
    return TRUE;
}

// Answers whether the window was visible before the call, not whether the call worked. A minimized
// window still counts as visible.
BOOL ShowWindow(HWND window, int showCommand)
{
    if (!IsWindow(window))
        return FALSE;
    BOOL wasVisible = window->mVisible ? TRUE : FALSE;
    window->mVisible = showCommand != SW_HIDE;
    window->mMinimized = showCommand == SW_MINIMIZE;
    if (window->mVisible)
        window->mNeedsPaint = true;
    SDL_Window* sdlWindow = window->mSdlWindow;
    if (sdlWindow == nullptr)
        return wasVisible;
    if (!window->mVisible)
        SDL_HideWindow(sdlWindow);
    else if (window->mMinimized)
        SDL_MinimizeWindow(sdlWindow);
    else
    {
        // This must come before SDL shows the window: it notes where the pointer already rests, so
        // that a motion event caused by the window opening under it is not taken for a movement of
        // the hand.
        if (!wasVisible)
            PlatformNoteWindowOpening();
        SDL_ShowWindow(sdlWindow);
        // Showing alone does not bring back a minimized window; restoring does.
        SDL_RestoreWindow(sdlWindow);
    }
    return wasVisible;
}

BOOL IsIconic(HWND window)
{
    // Reads the state kept in the record, unlike sIsMinimized, which asks SDL when there is an SDL
    // window.
    return IsWindow(window) && window->mMinimized ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    // Paints at once instead of waiting for the queue. The flag is not cleared here but by
    // BeginPaint or DefWindowProcW.
    if (window->mNeedsPaint)
        SendMessageW(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL)
{
    // The reverse of the subtraction made at creation: a captioned client area of 0,0 to 800,600
    // becomes -8,-31 to 808,608, which is 816 by 639.
    const RECT& frame = sFrame(style);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

static bool sIsMinimized(HWND window)
{
    if (window->mSdlWindow == nullptr)
        return window->mMinimized;
    return (SDL_GetWindowFlags(window->mSdlWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

// SDL takes a full-screen request as granted and reports the size it asked for; a server without
// a window manager leaves the window as it was. So in full screen the size is the server's.
static bool sServerWindowSize(SDL_Window* pWindow, int* pWidth, int* pHeight)
{
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version and fails when it is not filled in first.
    SDL_VERSION(&info.version);
    // The union in info may be read as X11 only after the call has succeeded and named that
    // subsystem.
    if ((SDL_GetWindowFlags(pWindow) & SDL_WINDOW_FULLSCREEN) == 0 || !SDL_GetWindowWMInfo(pWindow, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    // XGetGeometry requires every output pointer, though only width and height are used. On
    // failure the caller's values stay untouched.
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    *pWidth = (int)width;
    *pHeight = (int)height;
    return true;
}

static void sWindowSize(SDL_Window* pWindow, int* pWidth, int* pHeight)
{
    if (!sServerWindowSize(pWindow, pWidth, pHeight))
        SDL_GetWindowSize(pWindow, pWidth, pHeight);
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    if (!IsWindow(window))
        return FALSE;
    *rect = RECT{0, 0, 0, 0};
    // A minimized window has an empty client area but the call still succeeds, so callers must be
    // ready for a size of 0.
    if (sIsMinimized(window))
        return TRUE;
    if (window->mSdlWindow != nullptr)
    {
        int width, height;
        sWindowSize(window->mSdlWindow, &width, &height);
        rect->right = width;
        rect->bottom = height;
        return TRUE;
    }
    const RECT& frame = sFrame(window->mStyle);
    // Without an SDL window the client size is the recorded outer size less the frame, held at 0
    // when the frame is larger.
    rect->right = std::max<LONG>(window->mRect.right - window->mRect.left - frame.left - frame.right, 0);
    rect->bottom = std::max<LONG>(window->mRect.bottom - window->mRect.top - frame.top - frame.bottom, 0);
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (!IsWindow(window))
        return FALSE;
    if (window->mSdlWindow == nullptr)
    {
        *rect = window->mRect;
        return TRUE;
    }
    int x, y, width, height;
    SDL_GetWindowPosition(window->mSdlWindow, &x, &y);
    sWindowSize(window->mSdlWindow, &width, &height);
    *rect = RECT{x, y, x + width, y + height};
    // SDL's numbers describe the client area, so the frame goes back on: 108,131 with 800 by 600
    // reads as 100,100 to 916,739.
    AdjustWindowRect(rect, window->mStyle, FALSE);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    if (!IsWindow(window))
        return FALSE;
    window->mRect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // A paint already pending survives a move that asks for no repaint.
    window->mNeedsPaint = window->mNeedsPaint || repaint;
    if (window->mSdlWindow == nullptr)
        return TRUE;
    const RECT& frame = sFrame(window->mStyle);
    // Takes the frame off again, so moving a window to the rectangle GetWindowRect gave leaves it
    // in place.
    SDL_SetWindowPosition(window->mSdlWindow, x + frame.left, y + frame.top);
    SDL_SetWindowSize(window->mSdlWindow, std::max<int>(width - frame.left - frame.right, 1),
                      std::max<int>(height - frame.top - frame.bottom, 1));
    return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    // Only the style can be changed. A result of 0 may mean a refusal or a previous style of 0.
    if (!IsWindow(window) || index != GWL_STYLE)
        return 0;
    LONG_PTR previous = (LONG_PTR)window->mStyle;
    // A change of WS_CAPTION also changes the frame that later rectangle calls add or remove.
    window->mStyle = (DWORD)value;
    if (window->mSdlWindow != nullptr)
        SDL_SetWindowBordered(window->mSdlWindow, (window->mStyle & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    return previous;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags)
{
    if (!MoveWindow(window, x, y, width, height, TRUE))
        return FALSE;
    // This is the only flag read; place and size are applied whatever the others say.
    if ((flags & SWP_SHOWWINDOW) != 0)
        ShowWindow(window, SW_SHOW);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    // Clearing the flag is what stops PlatformWindowNeedingPaint from naming this window again.
    if (IsWindow(window))
        window->mNeedsPaint = false;
    paint->hdc = nullptr;
    // The area to paint is the whole client area, since no smaller region is tracked.
    GetClientRect(window, &paint->rcPaint);
    return nullptr;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*)
{
    return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Alt+F4 sends WM_CLOSE to the window's own procedure, which may refuse it; only when that
    // message comes back here is the window destroyed.
    if (message == WM_SYSKEYDOWN && wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT) != 0)
        SendMessageW(window, WM_CLOSE, 0, 0);
    else if (message == WM_CLOSE)
        DestroyWindow(window);
    else if (message == WM_PAINT && IsWindow(window))
        window->mNeedsPaint = false;
    return 0;
}

HWND PlatformWindowFromSdlId(uint32_t windowId)
{
    // Id 0 names no SDL window; it stands for the oldest live window, as SetCursorPos uses it.
    if (windowId == 0)
        return gWindows.empty() ? nullptr : gWindows.front();
    for (HWND window : gWindows)
    {
        if (window->mSdlWindow != nullptr && SDL_GetWindowID(window->mSdlWindow) == windowId)
            return window;
    }
    return nullptr;
}

void PlatformInvalidateWindow(HWND window)
{
    if (IsWindow(window))
        window->mNeedsPaint = true;
}

// Goes in creation order and leaves the flag set, so the same window is named until it has been
// painted.
HWND PlatformWindowNeedingPaint()
{
    for (HWND window : gWindows)
    {
        if (window->mNeedsPaint)
            return window;
    }
    return nullptr;
}

void PlatformProposeClientSize(HWND window, int width, int height)
{
    if (!IsWindow(window))
        return;
    RECT rect;
    GetWindowRect(window, &rect);
    const RECT& frame = sFrame(window->mStyle);
    // The top left corner stays where it is and the proposed client size, with the frame added,
    // moves the other one.
    rect.right = rect.left + width + frame.left + frame.right;
    rect.bottom = rect.top + height + frame.top + frame.bottom;
    window->mSizingRect = rect;
    // One message at a time is enough: it points at mSizingRect, so a later proposal replaces the
    // numbers that the waiting message will show.
    if (window->mSizingQueued)
        return;
    window->mSizingQueued = true;
    PlatformQueueMessage(window, WM_SIZING, WMSZ_BOTTOMRIGHT, (LPARAM)&window->mSizingRect, false);
}

void PlatformApplySizing(HWND window)
{
    if (!IsWindow(window) || !window->mSizingQueued || window->mSdlWindow == nullptr)
        return;
    // Lets the next proposal queue a message of its own.
    window->mSizingQueued = false;
    const RECT& frame = sFrame(window->mStyle);
    // The procedure may have altered this rectangle while handling WM_SIZING, so the size is
    // worked out from it afresh and not from the original proposal.
    const RECT& rect = window->mSizingRect;
    int width = std::max<int>(rect.right - rect.left - frame.left - frame.right, 1);
    int height = std::max<int>(rect.bottom - rect.top - frame.top - frame.bottom, 1);
    int currentWidth, currentHeight;
    SDL_GetWindowSize(window->mSdlWindow, &currentWidth, &currentHeight);
    // SDL is asked only when the size differs, so accepting the current size causes no further
    // resize.
    if (width != currentWidth || height != currentHeight)
        SDL_SetWindowSize(window->mSdlWindow, width, height);
}
