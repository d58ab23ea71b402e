/*
 * Merges queued messages with ones made up on demand into a single stream for the message loop.
 * PeekMessageW serves gQueue first, pumps SDL when that is empty, and only then lets sSynthesize
 * offer quit, paint or a due timer. Taking a queued message updates key, button and focus state,
 * which TranslateMessage then reads, so a key-down has to be removed from the queue before it is
 * translated. DispatchMessageW finally calls a timer's callback or sends the message to its
 * window. The state is plain statics without locking, for use from one thread.
 */
#include "WinMessage.h"

#include "WinTime.h"
#include "WinUser.h"
#include "WinWindowRecord.h"

#include <SDL.h>
#include <algorithm>
#include <deque>
#include <vector>

struct ThreadTimer
{
    UINT_PTR mId;
    uint64_t mPeriodMs;
    // On the clock of sNowMs(), not a time left.
    uint64_t mDueMs;
    TIMERPROC mCallback;
};

static std::deque<MSG> gQueue;
static std::vector<ThreadTimer> gTimers;
static UINT_PTR gLastTimerId = 0;
static bool gQuitPosted = false;
static int gQuitCode = 0;

static uint64_t sNowMs()
{
    // Multiplying before dividing keeps the milliseconds: 2,500 counts at 1,000 a second give
    // 2,500 ms, where dividing first would give 2,000.
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return (uint64_t)count.QuadPart * 1000 / (uint64_t)frequency.QuadPart;
}

// Events of a window already destroyed have nowhere to go.
void PlatformQueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool atFront)
{
    if (window == nullptr && message != WM_QUIT)
        return;
    MSG msg = {window, message, wParam, lParam};
    if (atFront)
        gQueue.push_front(msg);
    else
        gQueue.push_back(msg);
}

void PlatformDropWindowMessages(HWND window)
{
    gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(), [window](const MSG& msg) { return msg.hwnd == window; }),
                 gQueue.end());
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(window))
        return FALSE;
    PlatformQueueMessage(window, message, wParam, lParam, false);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    // Kept as a flag rather than queued, so messages already waiting are delivered first. A second
    // call before the quit is taken replaces the exit code.
    gQuitPosted = true;
    gQuitCode = exitCode;
}

// The generic Shift, Ctrl and Alt keys are down while either of their two sides is.
static void sNoteKey(int virtualKey, LPARAM lParam, bool down)
{
    PlatformSetKeyDown(virtualKey, down);
    if (virtualKey < VK_SHIFT || virtualKey > VK_MENU)
        return;
    // The sided codes run in left and right pairs in the order Shift, Ctrl, Alt. Ctrl is one past
    // VK_SHIFT, so its left key is VK_LSHIFT + 2, and the extended bit adds 1 for the right one.
    int left = VK_LSHIFT + 2 * (virtualKey - VK_SHIFT);
    PlatformSetKeyDown(left + ((lParam & KF_EXTENDED_BIT) != 0 ? 1 : 0), down);
    // Replaces the state set above: releasing left Shift while right Shift is held leaves VK_SHIFT
    // down. GetKeyState is negative for a key that is down.
    PlatformSetKeyDown(virtualKey, GetKeyState(left) < 0 || GetKeyState(left + 1) < 0);
}

struct ButtonMessage
{
    UINT mMessage;
    int mVirtualKey;
    bool mDown;
};

static const ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, VK_LBUTTON, true}, {WM_LBUTTONUP, VK_LBUTTON, false}, {WM_RBUTTONDOWN, VK_RBUTTON, true},
    {WM_RBUTTONUP, VK_RBUTTON, false},  {WM_MBUTTONDOWN, VK_MBUTTON, true}, {WM_MBUTTONUP, VK_MBUTTON, false},
};

// What taking a message tells the key state and the focus, as the thread's input state would.
static void sNoteTaken(const MSG& msg)
{
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        sNoteKey((int)msg.wParam, msg.lParam, true);
    else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
        sNoteKey((int)msg.wParam, msg.lParam, false);
    else if (msg.message == WM_ACTIVATEAPP)
        PlatformSetActiveWindow(msg.wParam != 0 ? msg.hwnd : nullptr);
    for (const ButtonMessage& button : kButtonMessages)
    {
        if (button.mMessage == msg.message)
            PlatformSetKeyDown(button.mVirtualKey, button.mDown);
    }
}

static ThreadTimer* sDueTimer()
{
    // The first due timer in order of creation wins, even if a later one is more overdue.
    uint64_t now = sNowMs();
    for (ThreadTimer& timer : gTimers)
    {
        if (now >= timer.mDueMs)
            return &timer;
    }
    return nullptr;
}

// Low-priority messages, made only when nothing is queued: quit, paint, then a due timer.
static bool sSynthesize(MSG* msg, bool remove)
{
    if (gQuitPosted)
    {
        *msg = MSG{nullptr, WM_QUIT, (WPARAM)gQuitCode, 0};
        // A mere peek leaves the quit pending.
        gQuitPosted = gQuitPosted && !remove;
        return true;
    }
    HWND painting = PlatformWindowNeedingPaint();
    // Taking this message clears nothing here, so it is offered again until the window no longer
    // needs painting.
    if (painting != nullptr)
    {
        *msg = MSG{painting, WM_PAINT, 0, 0};
        return true;
    }
    ThreadTimer* timer = sDueTimer();
    if (timer == nullptr)
        return false;
    *msg = MSG{nullptr, WM_TIMER, timer->mId, (LPARAM)timer->mCallback};
    // Counted from now, not from the missed due time, so late ticks don't pile up: a 100 ms timer
    // due at 100 but taken at 350 is next due at 450.
    if (remove)
        timer->mDueMs = sNowMs() + timer->mPeriodMs;
    return true;
}

BOOL PeekMessageW(MSG* msg, HWND window, UINT firstMessage, UINT lastMessage, UINT removeFlags)
{
    if (window != nullptr || firstMessage != 0 || lastMessage != 0)
        return FALSE;
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (gQueue.empty() && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        PlatformPumpSdlEvents();
    if (gQueue.empty())
        return sSynthesize(msg, remove) ? TRUE : FALSE;
    *msg = gQueue.front();
    if (remove)
    {
        gQueue.pop_front();
        // Only on removal, so the key state follows the messages the program has taken, not those
        // still waiting.
        sNoteTaken(*msg);
    }
    return TRUE;
}

struct ControlCharacter
{
    int mVirtualKey;
    WPARAM mCharacter;
    WPARAM mWithCtrl;   // 0: none with Ctrl held
};

static const ControlCharacter kControlCharacters[] = {
    {VK_BACK, 8, 127},
    {VK_TAB, 9, 0},
    {VK_RETURN, 13, 10},
    {VK_ESCAPE, 27, 27},
};

static WPARAM sControlCharacter(int virtualKey, bool ctrl)
{
    // Letter key codes equal the capital letters, so Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (ctrl && virtualKey >= 'A' && virtualKey <= 'Z')
        return (WPARAM)(virtualKey - 'A' + 1);
    for (const ControlCharacter& entry : kControlCharacters)
    {
        if (entry.mVirtualKey == virtualKey)
            return ctrl ? entry.mWithCtrl : entry.mCharacter;
    }
    return 0;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    bool alt = GetKeyState(VK_MENU) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Ctrl with Alt is AltGr on many layouts: its characters come from text input.
    WPARAM character = ctrl && alt ? 0 : sControlCharacter((int)msg->wParam, ctrl);
    if (character == 0)
        return FALSE;
    UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // At the front, so that the character comes before anything already queued, such as the same
    // key's release.
    PlatformQueueMessage(msg->hwnd, message, character, msg->lParam, true);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    // lParam carries the callback that sSynthesize put there. No pointer into gTimers is held, so
    // the callback may set or kill timers.
    if (msg->message == WM_TIMER && msg->lParam != 0)
    {
        ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, (DWORD)sNowMs());
        return 0;
    }
    LRESULT result = SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // The handler corrects the rectangle behind lParam during the send, so it can be applied only
    // afterwards.
    if (msg->message == WM_SIZING)
        PlatformApplySizing(msg->hwnd);
    return result;
}

UINT_PTR SetTimer(HWND window, UINT_PTR, UINT elapseMs, TIMERPROC callback)
{
    if (window != nullptr || callback == nullptr)
        return 0;
    // An elapse of 0 becomes 1 ms.
    uint64_t period = std::max<UINT>(elapseMs, 1);
    // Ids start at 1 and are not reused after KillTimer, which leaves 0 to mean failure.
    gTimers.push_back({++gLastTimerId, period, sNowMs() + period, callback});
    return gLastTimerId;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    auto found = std::find_if(gTimers.begin(), gTimers.end(), [id](const ThreadTimer& timer) { return timer.mId == id; });
    if (window != nullptr || found == gTimers.end())
        return FALSE;
    gTimers.erase(found);
    return TRUE;
}
