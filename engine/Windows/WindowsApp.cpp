#include "WindowsApp.h"

#include "Dx9GraphicsInterface.h"
#include "EditorWindow.h"
#include "OpenGLInterface.h"
#include "ToolCommands.h"
#include "WindowsResources.h"
#include "WindowsSoundInterface.h"
#include "WinsockNetworkInterface.h"

#include "app/App.h"
#include "app/AppInterface.h"
#include "app/Input.h"
#include "core/XAssert.h"
#include "core/XLog.h"
#include "Editor/EditorViewer.h"
#include "math/Scalar.h"

#include "DbgHelp.h"
#include "WinCommandLine.h"
#include "WinDisplay.h"
#include "WinSignal.h"
#include "WinString.h"

#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

HWND gMainWindow = nullptr;
bool gTargetWeb = false;

static const WCHAR kWindowClassName[] = u"GameWindowClass";
static UINT_PTR gAppTimer = 0;

ATOM RegisterGameWindowClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = GameWindowProc;
    windowClass.hInstance = instance;
    // One picture serves as the large and the small icon.
    windowClass.hIcon = CreateIconFromResourceEx(gWindowsAppIcon, gWindowsAppIconSize, TRUE, ICON_RESOURCE_VERSION, 0, 0,
                                                 LR_SHARED);
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.lpszClassName = kWindowClassName;
    return RegisterClassExW(&windowClass);
}

bool HasCommandLineArg(WCHAR** arguments, int count, const WCHAR* argument)
{
    if (arguments == nullptr)
        return false;
    for (int i = 1; i < count; i++)
    {
        if (std::u16string_view(arguments[i]) == argument)
            return true;
    }
    return false;
}

void PlatformCreateInterfaces(bool useOpenGL)
{
    NetworkInterfaceCreate();
    SoundInterfaceCreate();
    if (useOpenGL)
        OpenGLInterfaceCreate();
    else
        Dx9GraphicsInterfaceCreate();
}

void PlatformDisposeInterfaces()
{
    delete gSoundInterface;
    gSoundInterface = nullptr;
}

// The caption: the description's title, followed by " (opengl)" while that back end draws.
static void sMakeTitle(bool useOpenGL, WCHAR (&title)[WINDOWS_APP_TITLE_SIZE])
{
    int result = MultiByteToWideChar(CP_UTF8, 0, gAppInterface->mTitle, -1, title, WINDOWS_APP_TITLE_SIZE);
    XASSERT(result);
    // A title that fills the buffer loses the end of the suffix rather than overrunning it.
    if (useOpenGL)
        StringCchCatW(title, WINDOWS_APP_TITLE_SIZE, u" (opengl)");
}

static HWND sCreateMainWindow(HINSTANCE instance, int showCommand, bool useOpenGL)
{
    RECT rect = {0, 0, gAppInterface->mWidth, gAppInterface->mHeight};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    WCHAR title[WINDOWS_APP_TITLE_SIZE];
    sMakeTitle(useOpenGL, title);
    HWND window = CreateWindowExW(0, kWindowClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return nullptr;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return window;
}

// Direct3D 9 runs over a newer OpenGL than the OpenGL back end needs: when its device cannot be
// had, the game runs on the OpenGL back end, and the caption says so as "-opengl" would have.
// Nothing has used the back end before its attach. False when neither can draw in the window (the
// OpenGL back end has said why).
static bool sAttachGraphics(HWND window)
{
    gGraphicsInterface->GraphicsInterfaceAttach(window);
    if (gDx9Interface != nullptr && gDx9Interface->device == nullptr)
    {
        XDebugLogPrintf("Direct3D 9 is not available (it needs OpenGL 4.5): running on the OpenGL back end");
        gGraphicsInterface->GraphicsInterfaceDispose();
        OpenGLInterfaceCreate();
        gGraphicsInterface->GraphicsInterfaceInit();
        gGraphicsInterface->GraphicsInterfaceAttach(window);
        WCHAR title[WINDOWS_APP_TITLE_SIZE];
        sMakeTitle(true, title);
        SetWindowTextW(window, title);
    }
    return gOpenGLInterface == nullptr || gOpenGLInterface->mRenderingContext != nullptr;
}

// For the crash report's test: a fault of our own code, a write through a pointer that is null
// (read from a global, so that neither the compiler nor the null check sees it coming).
static int* volatile gNowhere = nullptr;

__attribute__((noinline, no_sanitize("null"))) static void sCrashForTest()
{
    *gNowhere = 1;
}

// A run with commands without a window ends once they ran, before the window is made, unless a
// command that draws is asked too.
static bool sMakesWindow(const ToolCommands& tools)
{
    return !ToolCommandsAny(tools) || ToolCommandsNeedWindow(tools);
}

// Without a display the window would go to SDL's offscreen video and the program would run unseen
// until killed, and without video it could not be made at all: a run that makes the window stops
// at once instead, saying what failed, unless the command line asked for an invisible window
// (-offscreen).
static bool sWindowRefused(const ToolCommands& tools)
{
    if (!sMakesWindow(tools))
        return false;
    std::string reason;
    PlatformStartVideo(&reason);
    if (reason.empty())
        reason = PlatformWindowsUnseenReason();
    if (reason.empty())
        return false;
    XDebugLogPrintf("No display to show the window on (%s); -offscreen runs the program in an invisible window",
                    reason.c_str());
    return true;
}

// Direct3D 9 falls back to the OpenGL back end, so a driver whose OpenGL that back end cannot run
// on lets neither draw. Tried in a hidden window of its own before anything is read or written, so
// that such a driver refuses the start as a missing display does; the line says what it lacks. A
// probe window that cannot be made refuses nothing: the main window's making says why.
static bool sGraphicsRefused(const ToolCommands& tools, HINSTANCE instance)
{
    if (!sMakesWindow(tools) || !PlatformWindowsReachVideo())
        return false;
    static const WCHAR kProbeClassName[] = u"GraphicsProbeWindowClass";
    WNDCLASSEXW probeClass = {};
    probeClass.cbSize = sizeof(probeClass);
    probeClass.lpfnWndProc = DefWindowProcW;
    probeClass.hInstance = instance;
    probeClass.lpszClassName = kProbeClassName;
    RegisterClassExW(&probeClass);
    // The main window then draws with the driver the probe loaded.
    PlatformWindowsKeepGLLoaded();
    HWND probe = CreateWindowExW(0, kProbeClassName, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    // The pixel format reads the application's description.
    AppUseDefaultInterface();
    bool refused = probe != nullptr && !OpenGLInterfaceCanRunIn(probe);
    if (probe != nullptr)
        DestroyWindow(probe);
    UnregisterClassW(kProbeClassName, instance);
    return refused;
}

// A stop signal that came while the program started ends a tool run before the next step of its
// start-up, with the line of the command it would have run.
static bool sStoppedInStartUp(const ToolCommands& tools, int* pExitCode)
{
    if (PlatformStopSignal() == 0)
        return false;
    *pExitCode = ToolCommandsStopped(tools);
    return true;
}

// The tools that draw, in the window they then close; false, so the process ends.
static bool sRunWindowTools(const ToolCommands& tools, int toolExitCode, int* pExitCode)
{
    int exitCode = sAttachGraphics(gMainWindow) ? ToolCommandsRunWithWindow(tools) : 1;
    *pExitCode = toolExitCode != 0 ? toolExitCode : exitCode;
    DestroyWindow(gMainWindow);
    return false;
}

bool InitInstance(HINSTANCE instance, int showCommand, void (*registerApp)(), int* pExitCode)
{
    int count = 0;
    WCHAR** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    bool useOpenGL = HasCommandLineArg(arguments, count, u"-opengl");
    bool quitAtTitle = HasCommandLineArg(arguments, count, u"-quit_at_title");
    bool crashForTest = HasCommandLineArg(arguments, count, u"-crash_for_test");
    PlatformSetOffscreenWindows(HasCommandLineArg(arguments, count, u"-offscreen"));
    ToolCommands tools;
    bool toolsRead = ToolCommandsRead(arguments, count, &tools);
    LocalFree(arguments);
    if (!toolsRead)
    {
        *pExitCode = 1;
        return false;
    }

    // A run that opens the game's or the editor's window runs no command that ends by itself: a
    // stop signal, whenever it came, closes that window as its close button does.
    if (!ToolCommandsStopBySignal(tools))
        PlatformStopSignalsCloseWindow();

    registerApp();
    // The log first, for a refusal's line; then nothing is read or written before a start that
    // makes the window knows it can be seen and drawn in: the game's refused start leaves the
    // player's profiles and settings as they were, a tool's compiles nothing. A tool made from the
    // sources is refused in pack mode before the pack is read, saying only why. The crash report's
    // test faults right after start-up, before any window, display or not.
    AppInitializeLog();
    bool toolRun = ToolCommandsAsked(tools);
    bool refused = !crashForTest && (ToolCommandsRefusedInPackMode(tools) || sWindowRefused(tools) ||
                                     sGraphicsRefused(tools, instance));
    if (sStoppedInStartUp(tools, pExitCode))
        return false;
    if (refused)
    {
        *pExitCode = 1;
        return false;
    }
    // A tool run is no game: the game's application, which makes and saves the player's profile,
    // never starts; the tools run under the edit mode's.
    if (toolRun)
        EditModeInstallApp();
    PlatformCreateInterfaces(useOpenGL);
    AppInitialize();
    if (crashForTest)
        sCrashForTest();
    // A tool run's own check needs the start-up; it comes before any command runs or the window is
    // made, so that a refused command writes nothing.
    bool checked = !toolRun || ToolCommandsCheck(&tools);
    if (sStoppedInStartUp(tools, pExitCode))
        return false;
    if (!checked)
    {
        *pExitCode = 1;
        return false;
    }
    int toolExitCode = ToolCommandsAny(tools) ? ToolCommandsRun(tools) : 0;
    // Commands a stop signal ended (their code is then 128 and the signal) end the run too.
    if (!sMakesWindow(tools) || toolExitCode > 1)
    {
        *pExitCode = toolExitCode;
        return false;
    }
    AppSetQuitAtFirstScreen(quitAtTitle);

    *pExitCode = 1;
    gMainWindow = sCreateMainWindow(instance, showCommand, useOpenGL);
    if (gMainWindow == nullptr)
        return false;
    if (ToolCommandsNeedWindow(tools))
        return sRunWindowTools(tools, toolExitCode, pExitCode);
    gSoundInterface->SoundInterfaceAttach();
    if (!sAttachGraphics(gMainWindow))
    {
        DestroyWindow(gMainWindow);
        return false;
    }
    ToolCommandsStartEditor(tools);
    // The sound and graphics drivers are loaded now: the crash report names their frames too.
    PlatformNoteModules();
    gAppTimer = SetTimer(nullptr, 1, WINDOWS_APP_TIMER_MS, AppTimerProc);
    *pExitCode = 0;
    return true;
}

void WindowsAppLoopStep(MSG* pMsg)
{
    if (!PeekMessageW(pMsg, nullptr, 0, 0, PM_REMOVE))
    {
        AppUpdate();
        return;
    }
    WindowsAppTakeMessage(pMsg);
}

int WindowsAppRunMessageLoop()
{
    MSG msg = {};
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // A quit seen before the first pass is taken as the loop would, so it ends only this loop.
    if (msg.message == WM_QUIT)
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    while (msg.message != WM_QUIT)
        WindowsAppLoopStep(&msg);
    // The timer would otherwise tick into a shut-down controller.
    KillTimer(nullptr, gAppTimer);
    AppShutdown();
    return (int)msg.wParam;
}

void AppTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    AppUpdate();
}

static int sModifiers()
{
    static const struct
    {
        int mVirtualKey;
        int mBit;
    } kModifiers[] = {{VK_SHIFT, INPUT_MOD_SHIFT}, {VK_CONTROL, INPUT_MOD_CTRL}, {VK_MENU, INPUT_MOD_ALT}};
    int modifiers = 0;
    for (const auto& modifier : kModifiers)
    {
        if (GetKeyState(modifier.mVirtualKey) < 0)
            modifiers |= modifier.mBit;
    }
    return modifiers;
}

// A key-down already down carries the repeat bit.
static InputData sKeyEvent(WPARAM wParam, LPARAM lParam, int type)
{
    InputData event = {};
    event.mType = type;
    event.mKey = (int)wParam;
    event.mModifiers = sModifiers();
    if (type == INPUT_KEY_DOWN && (lParam & KF_REPEAT_BIT) != 0)
        event.mModifiers |= INPUT_MOD_REPEAT;
    return event;
}

// One event per repeat of the message.
static void sOnKeyMessage(WPARAM wParam, LPARAM lParam, int type)
{
    InputData event = sKeyEvent(wParam, lParam, type);
    for (int i = 0; i < LOWORD((uintptr_t)lParam); i++)
        AppPostInputEvent(&event);
}

static const struct
{
    UINT mMessage;
    int mType;
} kKeyMessages[] = {
    {WM_KEYDOWN, INPUT_KEY_DOWN}, {WM_SYSKEYDOWN, INPUT_KEY_DOWN}, {WM_KEYUP, INPUT_KEY_UP}, {WM_SYSKEYUP, INPUT_KEY_UP},
};

void WindowsAppTakeMessage(const MSG* pMsg)
{
    for (const auto& key : kKeyMessages)
    {
        if (pMsg->message == key.mMessage)
        {
            InputData event = sKeyEvent(pMsg->wParam, pMsg->lParam, key.mType);
            InputNoteKey(&event);
        }
    }
    if (EditorFilterMessage(pMsg))
        return;
    TranslateMessage(pMsg);
    DispatchMessageW(pMsg);
}

// Indexed by message - WM_LBUTTONDOWN; double-clicks count as presses.
static const int kButtonTypes[] = {
    INPUT_LBUTTON_DOWN, INPUT_LBUTTON_UP, INPUT_LBUTTON_DOWN, INPUT_RBUTTON_DOWN, INPUT_RBUTTON_UP,
    INPUT_RBUTTON_DOWN, INPUT_MBUTTON_DOWN, INPUT_MBUTTON_UP, INPUT_MBUTTON_DOWN,
};

static Vec2 sMessagePoint(LPARAM lParam)
{
    return WindowToVirtualPoint(LOWORD((uintptr_t)lParam), HIWORD((uintptr_t)lParam));
}

static void sOnButtonMessage(UINT message, LPARAM lParam)
{
    if (message < WM_LBUTTONDOWN || message > WM_MBUTTONDBLCLK)
    {
        XASSERTFAIL("");
        return;
    }
    InputData event = {};
    event.mType = kButtonTypes[message - WM_LBUTTONDOWN];
    event.mModifiers = sModifiers();
    event.mPos = sMessagePoint(lParam);
    AppPostInputEvent(&event);
}

static void sOnWheelMessage(WPARAM wParam, LPARAM lParam)
{
    InputData event = {};
    event.mType = INPUT_WHEEL;
    event.mModifiers = sModifiers();
    event.mWheelDelta = (short)HIWORD(wParam);
    event.mPos = sMessagePoint(lParam);
    AppPostInputEvent(&event);
}

static bool sIsLeftEdge(WPARAM edge)
{
    return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
}

static bool sIsTopEdge(WPARAM edge)
{
    return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
}

// Which proposed side drives the new size: the dragged one, or for a corner the one that keeps
// the client area inside the proposal. Aspects compare by cross-multiplying, so an empty
// proposal needs no division.
static bool sSizingByWidth(WPARAM edge, int proposedWidth, int proposedHeight)
{
    if (edge == WMSZ_LEFT || edge == WMSZ_RIGHT)
        return true;
    if (edge == WMSZ_TOP || edge == WMSZ_BOTTOM)
        return false;
    return proposedHeight > 0 &&
           (int64_t)gAppInterface->mWidth * proposedHeight >= (int64_t)proposedWidth * gAppInterface->mHeight;
}

static void sOnSizingMessage(HWND window, WPARAM edge, RECT* pRect)
{
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    int frameWidth = (outer.right - outer.left) - client.right;
    int frameHeight = (outer.bottom - outer.top) - client.bottom;
    int proposedWidth = (pRect->right - pRect->left) - frameWidth;
    int proposedHeight = (pRect->bottom - pRect->top) - frameHeight;

    float aspect = (float)gAppInterface->mWidth / (float)gAppInterface->mHeight;
    int width = proposedWidth;
    int height = proposedHeight;
    if (sSizingByWidth(edge, proposedWidth, proposedHeight))
        height = RoundToInt((float)width / aspect);
    else
        width = RoundToInt((float)height * aspect);
    if (abs(width - gAppInterface->mWidth) < WINDOWS_APP_SNAP_PIXELS)
    {
        width = gAppInterface->mWidth;
        height = gAppInterface->mHeight;
    }

    if (sIsLeftEdge(edge))
        pRect->left = pRect->right - width - frameWidth;
    else
        pRect->right = pRect->left + width + frameWidth;
    if (sIsTopEdge(edge))
        pRect->top = pRect->bottom - height - frameHeight;
    else
        pRect->bottom = pRect->top + height + frameHeight;
}

static LRESULT sOnPaint(HWND window, WPARAM, LPARAM)
{
    // Validates the window; the frame does the drawing.
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
}

static LRESULT sOnDestroy(HWND window, WPARAM, LPARAM)
{
    // The tool window draws in this window's context, which goes with it.
    if (window == gMainWindow)
    {
        EditorWindowDispose();
        gMainWindow = nullptr;
    }
    PostQuitMessage(0);
    return 0;
}

static LRESULT sOnClose(HWND window, WPARAM, LPARAM)
{
    EditorQuerySave([window] { DestroyWindow(window); });
    return 0;
}

static LRESULT sOnEraseBackground(HWND, WPARAM, LPARAM)
{
    return 0;
}

static LRESULT sOnActivateApp(HWND, WPARAM wParam, LPARAM)
{
    AppSetActive(wParam == 1);
    gGraphicsInterface->GraphicsInterfaceSetFocus();
    return 0;
}

static LRESULT sOnKeyDown(HWND, WPARAM wParam, LPARAM lParam)
{
    sOnKeyMessage(wParam, lParam, INPUT_KEY_DOWN);
    return 0;
}

static LRESULT sOnSysKeyDown(HWND window, WPARAM wParam, LPARAM lParam)
{
    sOnKeyMessage(wParam, lParam, INPUT_KEY_DOWN);
    return DefWindowProcW(window, WM_SYSKEYDOWN, wParam, lParam);
}

static LRESULT sOnKeyUp(HWND, WPARAM wParam, LPARAM lParam)
{
    sOnKeyMessage(wParam, lParam, INPUT_KEY_UP);
    return 0;
}

static LRESULT sOnChar(HWND, WPARAM wParam, LPARAM lParam)
{
    sOnKeyMessage(wParam, lParam, INPUT_CHAR);
    return 0;
}

// Alt with Enter, Esc, Tab or Backspace is a command to the window (Alt+Enter toggles full
// screen), never typing: its control character would act as the plain key on a screen.
static LRESULT sOnSysChar(HWND, WPARAM wParam, LPARAM lParam)
{
    if (wParam >= 0x20)
        sOnKeyMessage(wParam, lParam, INPUT_CHAR);
    return 0;
}

static LRESULT sOnWheel(HWND, WPARAM wParam, LPARAM lParam)
{
    sOnWheelMessage(wParam, lParam);
    return 0;
}

static LRESULT sOnSizing(HWND window, WPARAM wParam, LPARAM lParam)
{
    sOnSizingMessage(window, wParam, (RECT*)lParam);
    return TRUE;
}

struct MessageHandler
{
    UINT mMessage;
    LRESULT (*mHandle)(HWND window, WPARAM wParam, LPARAM lParam);
};

static const MessageHandler kMessageHandlers[] = {
    {WM_PAINT, sOnPaint},          {WM_DESTROY, sOnDestroy},         {WM_CLOSE, sOnClose},
    {WM_ERASEBKGND, sOnEraseBackground}, {WM_ACTIVATEAPP, sOnActivateApp}, {WM_KEYDOWN, sOnKeyDown},
    {WM_SYSKEYDOWN, sOnSysKeyDown}, {WM_KEYUP, sOnKeyUp},            {WM_SYSKEYUP, sOnKeyUp},
    {WM_CHAR, sOnChar},            {WM_SYSCHAR, sOnSysChar},            {WM_MOUSEWHEEL, sOnWheel},
    {WM_SIZING, sOnSizing},
};

static int sSampleMouseButtons()
{
    return (GetKeyState(VK_LBUTTON) < 0 ? 1 : 0) | (GetKeyState(VK_RBUTTON) < 0 ? 2 : 0) |
           (GetKeyState(VK_MBUTTON) < 0 ? 4 : 0);
}

LRESULT GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    InputSetMouseButtons(sSampleMouseButtons());
    if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK)
    {
        sOnButtonMessage(message, lParam);
        return 0;
    }
    for (const MessageHandler& handler : kMessageHandlers)
    {
        if (handler.mMessage == message)
            return handler.mHandle(window, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Where the virtual screen shows in the client area; false while the area is empty.
static bool sPictureRect(RECT* pBox)
{
    RECT client;
    if (!GetClientRect(gMainWindow, &client) || client.right == 0 || client.bottom == 0)
        return false;
    *pBox = PlatformPictureRect(client, gAppInterface->mWidth, gAppInterface->mHeight);
    return true;
}

Vec2 WindowToVirtualPoint(int x, int y)
{
    RECT box;
    if (!sPictureRect(&box))
        return Vec2{0.0f, 0.0f};
    return Vec2{(float)(x - box.left) * (float)gAppInterface->mWidth / (float)(box.right - box.left),
                (float)(y - box.top) * (float)gAppInterface->mHeight / (float)(box.bottom - box.top)};
}

POINT VirtualToWindowPoint(float x, float y)
{
    RECT box;
    if (!sPictureRect(&box))
        return POINT{0, 0};
    return POINT{box.left + (LONG)(x * (float)(box.right - box.left) / (float)gAppInterface->mWidth),
                 box.top + (LONG)(y * (float)(box.bottom - box.top) / (float)gAppInterface->mHeight)};
}

void WindowsAppQuit()
{
    if (gMainWindow != nullptr)
        DestroyWindow(gMainWindow);
    else
        PostQuitMessage(0);
}
