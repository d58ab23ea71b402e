/*
 * Runs the tool windows inside the game's own window. Messages pass through the filter, which
 * feeds them to ImGui's IO state and returns whether the game must go without them. The hook
 * installed before the swap then adds what is polled once a frame (sizes, time, cursor, modifier
 * keys), builds the windows and renders them. Both halves share one heap object, whose pointer
 * being null means closed. Work that must not run inside a frame is queued and started by a
 * message posted to the window.
 */
#include "EditorHost.h"

#include "Windows/WindowsApp.h"
#include "app/AppInterface.h"
#include "core/XTime.h"

#include "ImGuiGlue.h"
#include "WinGL.h"
#include "WinUser.h"

#include <imgui.h>

#include <utility>
#include <vector>

constexpr UINT EDITOR_HOST_RUN_ACTIONS = WM_APP + 1;
constexpr int EDITOR_HOST_BUTTONS = 3;          // left, right, middle

struct EditorHostData
{
    void (*pfnDrawWindows)();
    std::vector<std::function<void()>> actions;   // posted, not run yet
    int lastFrameMs;
    bool held[EDITOR_HOST_BUTTONS];
    // Set by the message path and cleared by the frame that reports it.
    bool pressed[EDITOR_HOST_BUTTONS];          // went down since the last frame, maybe up again
    RectF picture;                              // client pixels, this frame's
    bool pictureChanged;
    // The last left press, and whether the tools took it; a release goes where its press went.
    int leftPressMs;
    ImVec2 leftPressAt;
    bool leftTaken;
};

static EditorHostData* gpEditorHostData = nullptr;   // from EditorHostOpen to EditorHostClose

// Keys ImGui names, as the window's virtual keys.
static const struct
{
    ImGuiKey mKey;
    int mVirtualKey;
} kKeyMap[] = {
    {ImGuiKey_Tab, VK_TAB},      {ImGuiKey_LeftArrow, VK_LEFT}, {ImGuiKey_RightArrow, VK_RIGHT},
    {ImGuiKey_UpArrow, VK_UP},   {ImGuiKey_DownArrow, VK_DOWN}, {ImGuiKey_PageUp, 0x21},
    {ImGuiKey_PageDown, 0x22},   {ImGuiKey_Home, VK_HOME},      {ImGuiKey_End, 0x23},
    {ImGuiKey_Insert, 0x2D},     {ImGuiKey_Delete, 0x2E},       {ImGuiKey_Backspace, VK_BACK},
    {ImGuiKey_Space, 0x20},      {ImGuiKey_Enter, VK_RETURN},   {ImGuiKey_Escape, VK_ESCAPE},
    {ImGuiKey_KeyPadEnter, VK_RETURN}, {ImGuiKey_A, 'A'},       {ImGuiKey_C, 'C'},
    {ImGuiKey_V, 'V'},           {ImGuiKey_X, 'X'},             {ImGuiKey_Y, 'Y'},
    {ImGuiKey_Z, 'Z'},
};

// Maps the corners of the game's screen to window pixels and compares the result with the previous
// frame's. The stored rectangle starts zeroed, so the first real picture counts as a change.
static void sTakePicture()
{
    POINT topLeft = VirtualToWindowPoint(0.0f, 0.0f);
    POINT bottomRight = VirtualToWindowPoint((float)gAppInterface->mWidth, (float)gAppInterface->mHeight);
    RectF picture = {(float)topLeft.x, (float)topLeft.y, (float)bottomRight.x, (float)bottomRight.y};
    RectF& last = gpEditorHostData->picture;
    gpEditorHostData->pictureChanged = picture != last;
    last = picture;
}

static void sFeedFrameInput(HWND window)
{
    ImGuiIO& io = ImGui::GetIO();
    RECT client = {};
    GetClientRect(window, &client);
    io.DisplaySize = ImVec2((float)client.right, (float)client.bottom);
    sTakePicture();
    int nowMs = TimerGetTimeMs();
    int elapsedMs = nowMs - gpEditorHostData->lastFrameMs;
    // ImGui needs a positive time step, and two frames can fall in the same millisecond: 16 ms
    // gives 0.016, 0 ms gives 0.001.
    io.DeltaTime = elapsedMs > 0 ? (float)elapsedMs / 1000.0f : 0.001f;
    gpEditorHostData->lastFrameMs = nowMs;
    POINT cursor;
    // When either call fails, the position from the last mouse message stays in use.
    if (GetCursorPos(&cursor) && ScreenToClient(window, &cursor))
        io.MousePos = ImVec2((float)cursor.x, (float)cursor.y);
    // A press and release between two frames still counts as a click.
    for (int i = 0; i < EDITOR_HOST_BUTTONS; i++)
    {
        io.MouseDown[i] = gpEditorHostData->held[i] || gpEditorHostData->pressed[i];
        gpEditorHostData->pressed[i] = false;
    }
    // GetKeyState puts "down" in the top bit of a signed 16-bit value, so a held key reads as
    // negative.
    io.KeyCtrl = GetKeyState(VK_CONTROL) < 0;
    io.KeyShift = GetKeyState(VK_SHIFT) < 0;
    io.KeyAlt = GetKeyState(VK_MENU) < 0;
}

static void sDrawFrame(HWND window)
{
    if (gpEditorHostData == nullptr || window != gMainWindow)
        return;
    // Input has to be in the IO state before NewFrame, which works out clicks and the capture
    // flags from it.
    sFeedFrameInput(window);
    ImGuiGlueNewFrame();
    ImGui::NewFrame();
    gpEditorHostData->pfnDrawWindows();
    ImGuiGlueRender();
}

bool EditorHostOpen(void (*pfnDrawWindows)())
{
    // A second open changes nothing: the first callback stays in use.
    if (gpEditorHostData != nullptr)
        return true;
    if (!ImGuiGlueInit())
        return false;
    ImGuiIO& io = ImGui::GetIO();
    // KeysDown is indexed by virtual key, so this map lets ImGui find its named keys there. It
    // needs the context, hence after the init.
    for (const auto& key : kKeyMap)
        io.KeyMap[key.mKey] = key.mVirtualKey;
    gpEditorHostData = new EditorHostData();
    gpEditorHostData->pfnDrawWindows = pfnDrawWindows;
    gpEditorHostData->lastFrameMs = TimerGetTimeMs();
    PlatformSetBeforeSwap(sDrawFrame);
    return true;
}

void EditorHostClose()
{
    if (gpEditorHostData == nullptr)
        return;
    // The hook goes first, so that no frame can draw with ImGui already shut down.
    PlatformSetBeforeSwap(nullptr);
    ImGuiGlueShutdown();
    delete gpEditorHostData;
    gpEditorHostData = nullptr;
}

bool EditorHostIsOpen()
{
    return gpEditorHostData != nullptr;
}

RectF EditorHostGetPicture()
{
    // The host must be open: unlike the post, this does not check the pointer.
    return gpEditorHostData->picture;
}

bool EditorHostPictureChanged()
{
    return gpEditorHostData->pictureChanged;
}

void EditorHostPost(std::function<void()> action)
{
    if (gpEditorHostData == nullptr)
        return;
    gpEditorHostData->actions.push_back(std::move(action));
    // One message goes out per action, but the first to arrive empties the whole queue; later ones
    // find nothing to do.
    PostMessageW(gMainWindow, EDITOR_HOST_RUN_ACTIONS, 0, 0);
}

// An action may close the host, which drops what is still pending.
static void sRunActions()
{
    while (gpEditorHostData != nullptr && !gpEditorHostData->actions.empty())
    {
        // Moved out and erased before the call, because the action may post another, which can
        // reallocate the vector, or close the host, which deletes it. The loop reads the global
        // again for the same reason.
        std::function<void()> action = std::move(gpEditorHostData->actions.front());
        gpEditorHostData->actions.erase(gpEditorHostData->actions.begin());
        action();
    }
}

// Windows can send a quick second press as a double-click message instead of a down message, so
// both count as down.
static bool sButtonMessage(UINT message, int* pButton, bool* pDown)
{
    static const struct
    {
        UINT mMessage;
        int mButton;
        bool mDown;
    } kButtons[] = {
        {WM_LBUTTONDOWN, 0, true}, {WM_LBUTTONDBLCLK, 0, true}, {WM_LBUTTONUP, 0, false},
        {WM_RBUTTONDOWN, 1, true}, {WM_RBUTTONDBLCLK, 1, true}, {WM_RBUTTONUP, 1, false},
        {WM_MBUTTONDOWN, 2, true}, {WM_MBUTTONDBLCLK, 2, true}, {WM_MBUTTONUP, 2, false},
    };
    for (const auto& button : kButtons)
    {
        if (button.mMessage == message)
        {
            *pButton = button.mButton;
            *pDown = button.mDown;
            return true;
        }
    }
    return false;
}

static bool sMouseMessage(const MSG* pMsg)
{
    ImGuiIO& io = ImGui::GetIO();
    int button;
    bool down;
    if (sButtonMessage(pMsg->message, &button, &down))
    {
        // The casts to short keep the sign: a captured mouse left of the client area gives 0xFFFF,
        // which must read as -1, not 65535.
        io.MousePos = ImVec2((float)(short)LOWORD((uintptr_t)pMsg->lParam), (float)(short)HIWORD((uintptr_t)pMsg->lParam));
        gpEditorHostData->held[button] = down;
        gpEditorHostData->pressed[button] |= down;
    }
    else if (pMsg->message == WM_MOUSEWHEEL)
        io.MouseWheel += (float)(short)HIWORD(pMsg->wParam) / 120.0f;
    else if (pMsg->message == WM_MOUSEMOVE)
        io.MousePos = ImVec2((float)(short)LOWORD((uintptr_t)pMsg->lParam), (float)(short)HIWORD((uintptr_t)pMsg->lParam));
    else
        return false;
    return true;
}

static bool sKeyMessage(const MSG* pMsg)
{
    ImGuiIO& io = ImGui::GetIO();
    bool down = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
    bool up = pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP;
    // The bound keeps an odd key code from writing past the KeysDown array.
    if ((down || up) && pMsg->wParam < (WPARAM)IM_ARRAYSIZE(io.KeysDown))
        io.KeysDown[pMsg->wParam] = down;
    else if (pMsg->message == WM_CHAR || pMsg->message == WM_SYSCHAR)
        io.AddInputCharacterUTF16((ImWchar16)pMsg->wParam);
    else
        return false;
    return true;
}

// A double click is one gesture: when the tools took its first press, its second is theirs too,
// even where the first one closed what it clicked (a file chosen in the browser) and bared the game.
static bool sTakeLeftButton(const MSG* pMsg)
{
    ImGuiIO& io = ImGui::GetIO();
    EditorHostData* pData = gpEditorHostData;
    if (pMsg->message == WM_LBUTTONUP)
        return io.WantCaptureMouse || pData->leftTaken;
    int nowMs = TimerGetTimeMs();
    // MousePos already holds this press's position, since sMouseMessage ran first.
    ImVec2 d = ImVec2(io.MousePos.x - pData->leftPressAt.x, io.MousePos.y - pData->leftPressAt.y);
    // With ImGui's default 0.3 s and 6 pixels, a press 200 ms later and (4, 4) away is a second
    // one (32 <= 36), while (5, 4) away is not (41).
    bool second = pData->leftTaken && (float)(nowMs - pData->leftPressMs) <= io.MouseDoubleClickTime * 1000.0f &&
                  d.x * d.x + d.y * d.y <= io.MouseDoubleClickMaxDist * io.MouseDoubleClickMaxDist;
    // Stored only after the comparison above, and also for presses the game gets, so the next
    // press is measured from this one.
    pData->leftPressMs = nowMs;
    pData->leftPressAt = io.MousePos;
    pData->leftTaken = io.WantCaptureMouse || second;
    return pData->leftTaken;
}

static bool sIsAltF4(const MSG* pMsg)
{
    return pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == (WPARAM)VK_F4 && (pMsg->lParam & KF_ALTDOWN_BIT) != 0;
}

bool EditorHostFilterMessage(const MSG* pMsg)
{
    if (gpEditorHostData == nullptr)
        return false;
    // Handled before any input and kept from the game.
    if (pMsg->message == EDITOR_HOST_RUN_ACTIONS)
    {
        sRunActions();
        return true;
    }
    // ImGui is fed even when the game gets the message too; the capture flags read below date from
    // the last NewFrame.
    if (sMouseMessage(pMsg))
    {
        bool left = pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK || pMsg->message == WM_LBUTTONUP;
        return left ? sTakeLeftButton(pMsg) : ImGui::GetIO().WantCaptureMouse;
    }
    // F11 closes the tool window, and Alt+F4 the game, even while one of its fields has the keyboard.
    if (sKeyMessage(pMsg))
        return ImGui::GetIO().WantCaptureKeyboard && pMsg->wParam != (WPARAM)VK_F11 && !sIsAltF4(pMsg);
    return false;
}
