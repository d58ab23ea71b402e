/*
 * Carries input events from the code that posts them to the code that consumes them. Once a frame
 * the queue is walked and each unhandled event is offered to the hot keys, the profiler and the
 * application in turn; what none of them takes stays unhandled for later readers of the queue.
 * Consuming an event only marks it, and InputClear does the removing. The queue, mouse buttons,
 * frame counter and Ctrl chords share one record that lives from InputInitForApp to
 * InputDisposeForApp; InputNoteKey and InputSetMouseButtons tolerate its absence, the queue
 * functions do not.
 */
#include "Input.h"

#include "App.h"
#include "AppInterface.h"
#include "GameState.h"

#include "core/Profiler.h"
#include "core/XAssert.h"
#include "data/AssetCatalog.h"
#include "render/GraphicsInterface.h"
#include "Windows/EditorWindow.h"
#include "Windows/SDLController.h"

#include "WinUser.h"

#include <new>

constexpr int INPUT_VIRTUAL_KEY_COUNT = 256;

struct InputAppData
{
    XList<InputData> mEvents;   // this frame's events; emptied after every step
    int mMouseButtons;
    int mFrame;                 // frames whose input was dispatched
    bool mCtrlChordKeys[INPUT_VIRTUAL_KEY_COUNT];   // by virtual key: held since a press with Ctrl
};

static InputAppData* gpInputAppData = nullptr;

void InputInitForApp()
{
    XASSERT(gpInputAppData == NULL);
    gpInputAppData = new (XAllocZero((int)sizeof(InputAppData))) InputAppData();
}

void InputDisposeForApp()
{
    // The record was built with placement new, so its destructor must be called by hand before the
    // memory goes back.
    gpInputAppData->~InputAppData();
    XAllocFree(gpInputAppData, (int)sizeof(InputAppData));
    gpInputAppData = nullptr;
}

void AppPostInputEvent(const InputData* pEvent)
{
    if (gpGameData != nullptr)
        InputPost(pEvent);
}

// An autorepeat changes nothing: after Ctrl+S, letting go of Ctrl while S still repeats keeps the
// chord set until S itself comes up. A fresh press without Ctrl clears it.
void InputNoteKey(const InputData* pEvent)
{
    if (gpInputAppData == nullptr || pEvent->mKey < 0 || pEvent->mKey >= INPUT_VIRTUAL_KEY_COUNT)
        return;
    bool* pChord = &gpInputAppData->mCtrlChordKeys[pEvent->mKey];
    if (pEvent->mType == INPUT_KEY_UP)
        *pChord = false;
    else if (pEvent->mType == INPUT_KEY_DOWN && (pEvent->mModifiers & INPUT_MOD_REPEAT) == 0)
        *pChord = (pEvent->mModifiers & INPUT_MOD_CTRL) != 0;
}

// Keys that must work while the game is paused, when no step drains the queue.
static bool sActsWhilePaused(const InputData* pEvent)
{
    return pEvent->mType == INPUT_KEY_DOWN &&
           (pEvent->mKey == VK_F5 || pEvent->mKey == VK_F10 || pEvent->mKey == VK_F11);
}

void InputPost(const InputData* pEvent)
{
    if (gpGameData != nullptr && gpGameData->mPaused && sActsWhilePaused(pEvent))
    {
        // Dispatch needs a writable event, hence the copy. Its result is dropped, so an event
        // nobody consumes here is not queued either.
        InputData event = *pEvent;
        InputDispatchEvent(&event);
        return;
    }
    gpInputAppData->mEvents.AddTail(*pEvent);
}

void InputPostSimple(int type, int key)
{
    InputData event = {};
    event.mType = type;
    event.mKey = key;
    InputPost(&event);
}

void InputDispatchAll()
{
    // The counter moves before anything is dispatched, so handlers and the steps that follow see
    // the same frame number.
    InputBeginFrame();
    SDLControllerInputUpdate();
    // Events posted while dispatching join the walk at the tail.
    InputIterator iter = nullptr;
    while (InputGetNextUnhandled(&iter))
    {
        if (InputDispatchEvent(&iter->mValue))
            iter->mValue.mHandled = true;
    }
}

enum HotKeyModifiers
{
    HOTKEY_PLAIN,         // none of Shift, Ctrl and Alt; the repeat bit does not matter
    HOTKEY_CTRL,          // Ctrl among others
    HOTKEY_EXACTLY_ALT,   // Alt alone, not repeated
    HOTKEY_EXACTLY_CTRL,  // Ctrl alone, not repeated
};

// The first entry whose key and modifiers match ends the search, and mConsumed decides whether the
// event stops there. Only sToggleDebugFlag reads mFlag.
struct HotKey
{
    int mKey;
    HotKeyModifiers mModifiers;
    void (*mAct)(uint32_t flag);
    uint32_t mFlag;
    bool mConsumed;
};

static void sToggleFullScreen(uint32_t)
{
    gAppInterface->mFullScreen = !gAppInterface->mFullScreen;
    gGraphicsInterface->ApplyFullScreen();
}

static void sToggleDebugFlag(uint32_t flag)
{
    // Keys that share a bit undo each other: F3 turns the flag on, Ctrl+F turns it off again.
    GetGameData()->mDebugFlags ^= flag;
}

static void sResume(uint32_t) { AppResume(); }
static void sToggleFastForward(uint32_t) { AppToggleFastForward(); }
static void sPauseOrStep(uint32_t) { AppPauseOrStep(); }
static void sToggleEditor(uint32_t) { EditorWindowToggle(); }
static void sPurgeAssets(uint32_t) { AssetCatalogPurgeAllUnlocked(); }

// Tried in this order; the first that matches acts.
static const HotKey kHotKeys[] = {
    {VK_RETURN, HOTKEY_EXACTLY_ALT, sToggleFullScreen, 0, true},
    {VK_F1, HOTKEY_PLAIN, sToggleDebugFlag, GAME_DEBUG_STRUCTURES, true},
    {VK_F2, HOTKEY_PLAIN, sToggleDebugFlag, GAME_DEBUG_F2, true},
    {VK_F3, HOTKEY_PLAIN, sToggleDebugFlag, GAME_DEBUG_FPS, true},
    {'F', HOTKEY_CTRL, sToggleDebugFlag, GAME_DEBUG_FPS, true},
    {VK_F4, HOTKEY_PLAIN, sToggleDebugFlag, GAME_DEBUG_DRAW_STATS, true},
    {'1', HOTKEY_CTRL, sToggleDebugFlag, GAME_DEBUG_SPRITE_SWAP_TRACE, true},
    {'B', HOTKEY_CTRL, sToggleDebugFlag, GAME_DEBUG_DRAW_STATS, true},
    {VK_F5, HOTKEY_PLAIN, sResume, 0, true},
    {VK_F6, HOTKEY_PLAIN, sToggleFastForward, 0, true},
    {VK_F7, HOTKEY_PLAIN, sToggleDebugFlag, GAME_DEBUG_F7, true},
    {VK_F10, HOTKEY_PLAIN, sPauseOrStep, 0, true},
    {VK_F11, HOTKEY_PLAIN, sToggleEditor, 0, true},
    // The purge lets the event go on to the profiler and the application.
    {'R', HOTKEY_EXACTLY_CTRL, sPurgeAssets, 0, false},
};

// The exact rules compare the whole mask, so a held Alt+Enter (0x24 with the repeat bit) fails
// against 0x04 and toggles only once. The plain rule masks the repeat bit out, so a held F1 acts
// on each repeat. Ctrl+Shift (0x03) passes HOTKEY_CTRL but not HOTKEY_EXACTLY_CTRL.
static bool sModifiersMatch(HotKeyModifiers rule, int modifiers)
{
    switch (rule)
    {
    case HOTKEY_PLAIN:
        return (modifiers & (INPUT_MOD_SHIFT | INPUT_MOD_CTRL | INPUT_MOD_ALT)) == 0;
    case HOTKEY_CTRL:
        return (modifiers & INPUT_MOD_CTRL_ANY) != 0;
    case HOTKEY_EXACTLY_ALT:
        return modifiers == INPUT_MOD_ALT;
    case HOTKEY_EXACTLY_CTRL:
        return modifiers == INPUT_MOD_CTRL;
    }
    return false;
}

// True when a hot key took the event.
static bool sHandleHotKey(const InputData* pEvent)
{
    for (const HotKey& hotKey : kHotKeys)
    {
        if (hotKey.mKey == pEvent->mKey && sModifiersMatch(hotKey.mModifiers, pEvent->mModifiers))
        {
            hotKey.mAct(hotKey.mFlag);
            return hotKey.mConsumed;
        }
    }
    return false;
}

bool InputDispatchEvent(InputData* pEvent)
{
    if (gpGameData == nullptr)
        return false;
    // Only the key-down is tried as a hot key; the matching key-up still goes on to the profiler
    // and the application.
    if (pEvent->mType == INPUT_KEY_DOWN && sHandleHotKey(pEvent))
        return true;
    if (ProfilerHandleKey(pEvent))
        return true;
    return gAppInterface->UpcallHandleInput(pEvent);
}

bool InputGetNextUnhandled(InputIterator* pIter)
{
    XASSERT(pIter != NULL);
    while (gpInputAppData->mEvents.IterateNext(pIter))
    {
        if (!(*pIter)->mValue.mHandled)
            return true;
    }
    return false;
}

// The nodes stay in the list, so a walk in progress keeps a valid iterator and simply finds
// nothing more. Events posted afterwards are unhandled as usual.
void InputMarkAllHandled()
{
    InputIterator iter = nullptr;
    while (gpInputAppData->mEvents.IterateNext(&iter))
        iter->mValue.mHandled = true;
}

// Iterators from an earlier walk point at removed nodes after this, so the next walk must start
// from null.
void InputClear()
{
    gpInputAppData->mEvents.RemoveAll();
}

void InputBeginFrame()
{
    gpInputAppData->mFrame++;
}

int InputGetFrame()
{
    return gpInputAppData->mFrame;
}

// The window procedure samples the buttons on every message, also before start-up ends.
void InputSetMouseButtons(int bits)
{
    if (gpInputAppData != nullptr)
        gpInputAppData->mMouseButtons = bits;
}

bool InputIsMouseButtonDown(int button)
{
    // The recorded bits are kept while the application is inactive; only the answer becomes false.
    return (gpInputAppData->mMouseButtons & (1 << button)) != 0 && AppIsActive();
}

bool InputIsCtrlChordKey(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < INPUT_VIRTUAL_KEY_COUNT && gpInputAppData->mCtrlChordKeys[virtualKey];
}
