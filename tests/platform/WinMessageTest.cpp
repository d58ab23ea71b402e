/*
 * Checks the message queue, key states, key translation and window destruction on a headless
 * window. Messages are posted, then taken and dispatched by the fixture's Take, which leads to a
 * window procedure that records them or to a timer callback that counts its calls. Both results
 * are globals, as plain callbacks have no access to the fixture, so SetUp resets them for each
 * test.
 */
#include "WinMessage.h"

#include "WinUser.h"
#include "WinWindow.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

std::vector<UINT> gReceived;

// Records first and then hands on to the default procedure, which the tests rely on, for instance
// to validate the window on WM_PAINT.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    gReceived.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

int gTimerCalls = 0;
void CountingTimer(HWND, UINT, UINT_PTR, DWORD)
{
    gTimerCalls++;
}

// A window without SDL and an empty queue.
class WinMessage : public testing::Test
{
protected:
    // Headless mode is switched on before the window is created. The record is cleared only
    // afterwards, so messages sent during creation don't count.
    void SetUp() override
    {
        PlatformSetHeadlessWindows(true);
        WNDCLASSEXW windowClass = {sizeof(WNDCLASSEXW), RecordingProc, nullptr, u"MessageTestClass", nullptr, nullptr};
        RegisterClassExW(&windowClass);
        mWindow = CreateWindowExW(0, u"MessageTestClass", u"test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        gReceived.clear();
        gTimerCalls = 0;
    }

    // The queue outlives the window, so whatever a test left in it, such as a quit message, is
    // drained here and can't reach the next test. The class is unregistered only once its window
    // is gone.
    void TearDown() override
    {
        DestroyWindow(mWindow);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        UnregisterClassW(u"MessageTestClass", nullptr);
        PlatformSetHeadlessWindows(false);
    }

    // Takes and dispatches one message, as one turn of a message loop would, and returns its
    // number. It doesn't wait: 0 means the queue had nothing to give.
    UINT Take()
    {
        MSG msg = {};
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return 0;
        DispatchMessageW(&msg);
        return msg.message;
    }

    HWND mWindow = nullptr;
};

TEST_F(WinMessage, PostedComeBeforeQuitThenPaintThenADueTimer)
{
    UINT_PTR timer = SetTimer(nullptr, 1, 200, CountingTimer);
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(Take(), 0u);   // not due yet
    // Lets the 200 ms timer fall due before anything else is queued, so the timer coming last
    // below is down to priority and not to time.
    std::this_thread::sleep_for(std::chrono::milliseconds(210));
    ShowWindow(mWindow, SW_SHOW);   // needs painting
    PostMessageW(mWindow, WM_KEYDOWN, 'A', 1);
    PostQuitMessage(5);

    MSG msg = {};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);   // looked at, still there
    EXPECT_EQ(Take(), (UINT)WM_KEYDOWN);
    // Taken without Take, since the exit code in wParam has to be looked at.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(Take(), (UINT)WM_PAINT);          // the default procedure validates
    EXPECT_EQ(Take(), (UINT)WM_TIMER);
    EXPECT_EQ(gTimerCalls, 1);
    EXPECT_EQ(Take(), 0u);                      // due again only a period later
    // The id returned by SetTimer names the timer, as it has no window. The second call fails
    // because the first one removed it.
    EXPECT_TRUE(KillTimer(nullptr, timer));
    EXPECT_FALSE(KillTimer(nullptr, timer));
}

TEST_F(WinMessage, KeyStateFollowsTakenMessagesNotPostedOnes)
{
    PostMessageW(mWindow, WM_KEYDOWN, VK_SHIFT, 1 | KF_EXTENDED_BIT);   // the right Shift
    // GetKeyState returns a signed value whose top bit means down, so negative is down. The key
    // still counts as up here because its message is only posted, not taken.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    Take();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
    // The left one going up leaves Shift down while the right one still is.
    PostMessageW(mWindow, WM_KEYUP, VK_SHIFT, 1 | KF_REPEAT_BIT | KF_UP_BIT);
    Take();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    // Left and right Shift share VK_SHIFT in the message; the extended bit marks this as the right
    // one. With both up, the common state clears.
    PostMessageW(mWindow, WM_KEYUP, VK_SHIFT, 1 | KF_EXTENDED_BIT | KF_REPEAT_BIT | KF_UP_BIT);
    Take();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    PostMessageW(mWindow, WM_RBUTTONDOWN, 0, 0);
    Take();
    EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
    PostMessageW(mWindow, WM_RBUTTONUP, 0, 0);
    Take();
    EXPECT_GE(GetKeyState(VK_RBUTTON), 0);
}

struct TranslateCase
{
    const char* mLabel;
    // Keys held down while the message is translated.
    std::vector<int> mHeld;
    UINT mMessage;
    WPARAM mKey;
    UINT mExpectedMessage;   // 0: nothing made
    WPARAM mExpectedCharacter;
};

TEST_F(WinMessage, TranslationMakesTheControlCharactersTextInputLacks)
{
    // Ctrl with a letter gives the letter's code less 64: 'A' is 65 and makes 1, 'Z' is 90 and
    // makes 26. Ctrl+Enter makes a line feed, 10, in place of the carriage return, 13.
    const TranslateCase cases[] = {
        {"Backspace", {}, WM_KEYDOWN, VK_BACK, WM_CHAR, 8},
        {"Tab", {}, WM_KEYDOWN, VK_TAB, WM_CHAR, 9},
        {"Enter", {}, WM_KEYDOWN, VK_RETURN, WM_CHAR, 13},
        {"Ctrl+Enter", {VK_CONTROL}, WM_KEYDOWN, VK_RETURN, WM_CHAR, 10},
        {"Esc", {}, WM_KEYDOWN, VK_ESCAPE, WM_CHAR, 27},
        {"Ctrl+A", {VK_CONTROL}, WM_KEYDOWN, 'A', WM_CHAR, 1},
        {"Ctrl+Z", {VK_CONTROL}, WM_KEYDOWN, 'Z', WM_CHAR, 26},
        {"Alt+Backspace", {VK_MENU}, WM_SYSKEYDOWN, VK_BACK, WM_SYSCHAR, 8},
        {"a letter alone comes from text input", {}, WM_KEYDOWN, 'A', 0, 0},
        {"Ctrl+Alt is AltGr", {VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'Q', 0, 0},
        {"Ctrl+Tab makes nothing", {VK_CONTROL}, WM_KEYDOWN, VK_TAB, 0, 0},
        {"a key-up makes nothing", {}, WM_KEYUP, VK_BACK, 0, 0},
    };
    for (const TranslateCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        // Sets the key state directly, so no key messages enter the queue and the only one found
        // there later is the one translation made. The keys are released again before the next
        // case.
        for (int key : c.mHeld)
            PlatformSetKeyDown(key, true);
        MSG msg = {mWindow, c.mMessage, c.mKey, 1};
        EXPECT_EQ(TranslateMessage(&msg), c.mExpectedMessage != 0 ? TRUE : FALSE);
        for (int key : c.mHeld)
            PlatformSetKeyDown(key, false);
        // The character arrives as a new message in the queue; msg itself is never posted. With an
        // empty queue both values compare as 0, which is what the cases that make nothing expect.
        MSG made = {};
        bool any = PeekMessageW(&made, nullptr, 0, 0, PM_REMOVE);
        EXPECT_EQ(any ? made.message : 0u, c.mExpectedMessage);
        EXPECT_EQ(any ? made.wParam : 0u, c.mExpectedCharacter);
    }
}

TEST_F(WinMessage, DestroyedWindowLosesItsQueuedMessagesAndItsHandle)
{
    PostMessageW(mWindow, WM_KEYDOWN, 'A', 1);
    HWND window = mWindow;
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
    // WM_DESTROY alone shows that the queued key press was dropped and not delivered on the way
    // out.
    EXPECT_EQ(gReceived, std::vector<UINT>{WM_DESTROY});
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessageW(window, WM_KEYDOWN, 'A', 1));
    RECT rect;
    EXPECT_FALSE(GetClientRect(window, &rect));
    // Gives TearDown a live window to destroy in place of the one destroyed above.
    mWindow = CreateWindowExW(0, u"MessageTestClass", u"again", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
