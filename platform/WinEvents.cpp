// SDL's window, keyboard and mouse events turned into the messages of the window they name.
#include "WinMessage.h"
#include "WinSignal.h"
#include "WinString.h"
#include "WinUser.h"
#include "WinWindowRecord.h"

#include <SDL.h>
#include <algorithm>

struct KeyMapping
{
    SDL_Keycode mKey;
    int mVirtualKey;
    bool mExtended;   // the right-hand modifiers
};

// Letters and digits map by range; everything else by this table.
static const KeyMapping kKeyMappings[] = {
    {SDLK_BACKSPACE, VK_BACK, false},  {SDLK_TAB, VK_TAB, false},         {SDLK_RETURN, VK_RETURN, false},
    {SDLK_KP_ENTER, VK_RETURN, true},  {SDLK_PAUSE, 0x13, false},         {SDLK_CAPSLOCK, 0x14, false},
    {SDLK_ESCAPE, VK_ESCAPE, false},   {SDLK_SPACE, 0x20, false},         {SDLK_PAGEUP, 0x21, false},
    {SDLK_PAGEDOWN, 0x22, false},      {SDLK_END, 0x23, false},           {SDLK_HOME, 0x24, false},
    {SDLK_LEFT, 0x25, false},          {SDLK_UP, 0x26, false},            {SDLK_RIGHT, 0x27, false},
    {SDLK_DOWN, 0x28, false},          {SDLK_PRINTSCREEN, 0x2C, false},   {SDLK_INSERT, 0x2D, false},
    {SDLK_DELETE, 0x2E, false},        {SDLK_LGUI, 0x5B, false},          {SDLK_RGUI, 0x5C, false},
    {SDLK_APPLICATION, 0x5D, false},   {SDLK_KP_0, 0x60, false},          {SDLK_KP_1, 0x61, false},
    {SDLK_KP_2, 0x62, false},          {SDLK_KP_3, 0x63, false},          {SDLK_KP_4, 0x64, false},
    {SDLK_KP_5, 0x65, false},          {SDLK_KP_6, 0x66, false},          {SDLK_KP_7, 0x67, false},
    {SDLK_KP_8, 0x68, false},          {SDLK_KP_9, 0x69, false},          {SDLK_KP_MULTIPLY, 0x6A, false},
    {SDLK_KP_PLUS, 0x6B, false},       {SDLK_KP_MINUS, 0x6D, false},      {SDLK_KP_PERIOD, 0x6E, false},
    {SDLK_KP_DIVIDE, 0x6F, false},     {SDLK_F1, 0x70, false},            {SDLK_F2, 0x71, false},
    {SDLK_F3, 0x72, false},            {SDLK_F4, 0x73, false},            {SDLK_F5, 0x74, false},
    {SDLK_F6, 0x75, false},            {SDLK_F7, 0x76, false},            {SDLK_F8, 0x77, false},
    {SDLK_F9, 0x78, false},            {SDLK_F10, 0x79, false},           {SDLK_F11, 0x7A, false},
    {SDLK_F12, 0x7B, false},           {SDLK_NUMLOCKCLEAR, 0x90, false},  {SDLK_SCROLLLOCK, 0x91, false},
    {SDLK_LSHIFT, VK_SHIFT, false},    {SDLK_RSHIFT, VK_SHIFT, true},     {SDLK_LCTRL, VK_CONTROL, false},
    {SDLK_RCTRL, VK_CONTROL, true},    {SDLK_LALT, VK_MENU, false},       {SDLK_RALT, VK_MENU, true},
    {SDLK_SEMICOLON, 0xBA, false},     {SDLK_EQUALS, 0xBB, false},        {SDLK_COMMA, 0xBC, false},
    {SDLK_MINUS, 0xBD, false},         {SDLK_PERIOD, 0xBE, false},        {SDLK_SLASH, 0xBF, false},
    {SDLK_BACKQUOTE, 0xC0, false},     {SDLK_LEFTBRACKET, 0xDB, false},   {SDLK_BACKSLASH, 0xDC, false},
    {SDLK_RIGHTBRACKET, 0xDD, false},  {SDLK_QUOTE, 0xDE, false},
};

// 0 for a key Windows has no code for.
static int sVirtualKey(SDL_Keycode key, bool* pExtended)
{
    *pExtended = false;
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    for (const KeyMapping& mapping : kKeyMappings)
    {
        if (mapping.mKey == key)
        {
            *pExtended = mapping.mExtended;
            return mapping.mVirtualKey;
        }
    }
    return 0;
}

// Whether the latest key event taken from SDL was a system key: text input that follows a key
// is a system character with it.
static bool gLastKeySystem = false;
// Whether each held key was pressed as a system key, by scan code.
static bool gPressedAsSystem[SDL_NUM_SCANCODES];

static bool sAltOnly(Uint16 modifiers)
{
    return (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_CTRL) == 0;
}

// System keys: anything with Alt alone, the Alt key itself and F10. An autorepeat keeps the kind
// of the press it repeats, so Enter held from Alt+Enter never types a plain Enter once Alt is
// let go before it.
static bool sSystemKey(const SDL_KeyboardEvent& key, int virtualKey)
{
    int scanCode = key.keysym.scancode;
    bool known = scanCode >= 0 && scanCode < SDL_NUM_SCANCODES;
    bool pressed = key.state == SDL_PRESSED;
    if (pressed && key.repeat != 0 && known)
        return gPressedAsSystem[scanCode];
    bool system = sAltOnly(key.keysym.mod) || virtualKey == VK_MENU || virtualKey == VK_F10;
    if (pressed && known)
        gPressedAsSystem[scanCode] = system;
    return system;
}

static void sKeyEvent(const SDL_Event& event)
{
    const SDL_KeyboardEvent& key = event.key;
    bool extended;
    int virtualKey = sVirtualKey(key.keysym.sym, &extended);
    bool system = sSystemKey(key, virtualKey);
    gLastKeySystem = system;
    if (virtualKey == 0)
        return;
    bool down = key.state == SDL_PRESSED;
    LPARAM lParam = 1 | (LPARAM)(key.keysym.scancode & 0xFF) << 16;
    lParam |= (extended ? KF_EXTENDED_BIT : 0) | ((key.keysym.mod & KMOD_ALT) != 0 ? KF_ALTDOWN_BIT : 0);
    lParam |= down ? (key.repeat != 0 ? KF_REPEAT_BIT : 0) : KF_REPEAT_BIT | KF_UP_BIT;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PlatformQueueMessage(PlatformWindowFromSdlId(key.windowID), message, (WPARAM)virtualKey, lParam, false);
}

static void sTextEvent(const SDL_Event& event)
{
    WCHAR units[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    int count = MultiByteToWideChar(CP_UTF8, 0, event.text.text, -1, units, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    UINT message = gLastKeySystem ? WM_SYSCHAR : WM_CHAR;
    HWND window = PlatformWindowFromSdlId(event.text.windowID);
    // The count includes the terminator.
    for (int i = 0; i + 1 < count; i++)
        PlatformQueueMessage(window, message, units[i], 1, false);
}

static LPARAM sPointParam(Sint32 x, Sint32 y)
{
    return MAKELPARAM((WORD)x, (WORD)y);
}

static void sButtonEvent(const SDL_Event& event)
{
    const SDL_MouseButtonEvent& button = event.button;
    static const UINT kDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static const UINT kUp[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    // SDL numbers left, middle, right from 1; the side buttons have no message here.
    if (button.button < SDL_BUTTON_LEFT || button.button > SDL_BUTTON_RIGHT)
        return;
    UINT message = (button.state == SDL_PRESSED ? kDown : kUp)[button.button - SDL_BUTTON_LEFT];
    HWND window = PlatformWindowFromSdlId(button.windowID);
    PlatformNotePointer(window, button.x, button.y);
    PlatformQueueMessage(window, message, 0, sPointParam(button.x, button.y), false);
}

// The message carries the delta in 16 signed bits: a larger burst saturates rather than
// overflowing into the other direction.
static const int kMaxWheelNotches = 32767 / 120;

// The position is in client pixels, like the button messages.
static void sWheelEvent(const SDL_Event& event)
{
    const SDL_MouseWheelEvent& wheel = event.wheel;
    int notches = std::clamp(wheel.y, -kMaxWheelNotches, kMaxWheelNotches);
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    if (notches == 0)
        return;
    WPARAM wParam = (WPARAM)(WORD)(short)(notches * 120) << 16;
    PlatformQueueMessage(PlatformWindowFromSdlId(wheel.windowID), WM_MOUSEWHEEL, wParam,
                         sPointParam(wheel.mouseX, wheel.mouseY), false);
}

static void sMotionEvent(const SDL_Event& event)
{
    const SDL_MouseMotionEvent& motion = event.motion;
    HWND window = PlatformWindowFromSdlId(motion.windowID);
    if (PlatformNotePointerMotion(window, motion.x, motion.y))
        PlatformQueueMessage(window, WM_MOUSEMOVE, 0, sPointParam(motion.x, motion.y), false);
}

static void sWindowEvent(const SDL_Event& event)
{
    HWND window = PlatformWindowFromSdlId(event.window.windowID);
    if (window == nullptr)
        return;
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PlatformQueueMessage(window, WM_ACTIVATEAPP, 1, 0, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PlatformQueueMessage(window, WM_ACTIVATEAPP, 0, 0, false);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        PlatformNotePointerLeft(window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PlatformQueueMessage(window, WM_CLOSE, 0, 0, false);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        PlatformInvalidateWindow(window);
        break;
    case SDL_WINDOWEVENT_RESIZED:
        PlatformProposeClientSize(window, event.window.data1, event.window.data2);
        break;
    }
}

struct EventHandler
{
    Uint32 mType;
    void (*mHandle)(const SDL_Event& event);
};

static const EventHandler kEventHandlers[] = {
    {SDL_WINDOWEVENT, sWindowEvent},     {SDL_KEYDOWN, sKeyEvent},         {SDL_KEYUP, sKeyEvent},
    {SDL_TEXTINPUT, sTextEvent},         {SDL_MOUSEMOTION, sMotionEvent},  {SDL_MOUSEBUTTONDOWN, sButtonEvent},
    {SDL_MOUSEBUTTONUP, sButtonEvent},   {SDL_MOUSEWHEEL, sWheelEvent},
};

// A stop signal asks the main window to close, as its close button does, once there is one (SDL,
// told to install no handler, makes no quit event of it).
static void sStopSignalClose()
{
    HWND window = PlatformWindowFromSdlId(0);
    if (window != nullptr && PlatformStopSignalAsksClose())
        PlatformQueueMessage(window, WM_CLOSE, 0, 0, false);
}

// Takes every event below the joystick range in order (window, keyboard, mouse); the joystick and
// later events stay in SDL's queue for the controller poll.
void PlatformPumpSdlEvents()
{
    sStopSignalClose();
    SDL_PumpEvents();
    SDL_Event events[32];
    int count;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_JOYAXISMOTION - 1)) > 0)
    {
        for (int i = 0; i < count; i++)
        {
            for (const EventHandler& handler : kEventHandlers)
            {
                if (handler.mType == events[i].type)
                    handler.mHandle(events[i]);
            }
        }
    }
}
