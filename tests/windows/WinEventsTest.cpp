/*
 * Drives the Windows-style shell with synthetic SDL events and checks what the application
 * receives and what becomes of the window. A test calls Start, pushes events stamped with the main
 * window's id, then either takes the recorded inputs with TakeEvents or runs the loop until it
 * quits. The recording application and the window id are shared by the helpers, so Start must come
 * before any push. TearDown stops the shell while the application object still exists.
 */
#include "Windows/WindowsApp.h"

#include "app/App.h"
#include "app/AppInterface.h"
#include "app/GameState.h"
#include "support/PictureFile.h"
#include "support/Shots.h"
#include "support/TestShell.h"

#include "WinMain.h"
#include "WinWindowRecord.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

struct ExpectedInput
{
    int mType;
    int mKey;
    int mModifiers;
};

// The sizes are asserted first so that the loop cannot index past the shorter list. That assertion
// returns from this helper alone, so a test that goes on to index the events must check for a
// fatal failure itself.
void ExpectInputs(const std::vector<InputData>& events, const std::vector<ExpectedInput>& expected)
{
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].mType, expected[i].mType);
        EXPECT_EQ(events[i].mKey, expected[i].mKey);
        EXPECT_EQ(events[i].mModifiers, expected[i].mModifiers);
    }
}

// The real shell over SDL under the test display: events pushed into SDL's queue go through
// the message loop, the window procedure and the input queue to the application.
class WinEvents : public testing::Test
{
protected:
    // The title is set here and not in Start, so a test can replace it before the window is
    // created.
    void SetUp() override
    {
        if (getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display";
        mApp.mTitle = "Gorb Wubbet";
    }

    // The id is read once the window exists, and the first Pump runs a step before the game is
    // expected to be initialized.
    void Start(std::vector<const char*> arguments)
    {
        ASSERT_TRUE(TestShellStart(&mApp, std::move(arguments)));
        mWindowId = SDL_GetWindowID(gMainWindow->mSdlWindow);
        Pump();
        ASSERT_TRUE(GameIsInitialized());
    }

    void TearDown() override { TestShellStop(); }

    // Runs the loop's passes until the quit message is taken; false when it never came.
    bool LoopUntilQuit()
    {
        // The limit on passes turns a quit message that does not come into a failed test instead
        // of a hang.
        MSG msg = {};
        for (int i = 0; i < 1000 && msg.message != WM_QUIT; i++)
            WindowsAppLoopStep(&msg);
        return msg.message == WM_QUIT;
    }

    // Runs the loop until it would only tick, then lets one step run so queued input is dispatched.
    void Pump()
    {
        MSG msg = {};
        for (int i = 0; i < 200 && msg.message != WM_QUIT; i++)
        {
            // The peek leaves the message in the queue for WindowsAppLoopStep to take; an empty
            // queue ends the loop, as a further step would just tick.
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
                break;
            WindowsAppLoopStep(&msg);
        }
        // Without application data there is nothing to step.
        if (gpAppData != nullptr)
            TestAppRunSteps(1);
    }

    // SDL copies the event into its queue, so a local one will do. A return of 1 means it was
    // queued; 0 means a filter dropped it.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    // Modifiers are not tracked between calls: pass the state as it is with this event applied, so
    // KMOD_LCTRL when Ctrl goes down and KMOD_NONE when it comes up.
    void PushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers, Uint8 repeat = 0)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.windowID = mWindowId;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = modifiers;
        Push(event);
    }

    // The text is UTF-8 and must fit SDL's fixed text array with its terminator.
    void PushText(const char* text)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = mWindowId;
        strcpy(event.text.text, text);
        Push(event);
    }

    // For a resize the two data values are the new width and height; the other kinds pushed here
    // leave them at zero.
    void PushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = mWindowId;
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        Push(event);
    }

    // Clears the record after copying it, so the next call returns just what arrived since.
    std::vector<InputData> TakeEvents()
    {
        Pump();
        std::vector<InputData> events = mApp.mInputs;
        mApp.mInputs.clear();
        return events;
    }

    // The shell is given a pointer to this object, so it has to live until TestShellStop.
    RecordingApp mApp;
    Uint32 mWindowId = 0;
};

TEST_F(WinEvents, WindowHasTheTitleAndClientSizeOfTheDescription)
{
    Start({"gorb"});
    EXPECT_STREQ(SDL_GetWindowTitle(gMainWindow->mSdlWindow), "Gorb Wubbet");
    RECT client;
    ASSERT_TRUE(GetClientRect(gMainWindow, &client));
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    int width, height;
    SDL_GetWindowSize(gMainWindow->mSdlWindow, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST_F(WinEvents, OpenGLAddsItsSuffixToTheTitle)
{
    Start({"gorb", "-opengl"});
    EXPECT_STREQ(SDL_GetWindowTitle(gMainWindow->mSdlWindow), "Gorb Wubbet (opengl)");
}

TEST_F(WinEvents, LongTitleCutsTheSuffixAtTheCaptionBuffer)
{
    // Four places are left in the buffer, one of them for the terminator, so three characters of "
    // (opengl)" fit: " (o".
    std::string title(WINDOWS_APP_TITLE_SIZE - 4, 'g');
    mApp.mTitle = title.c_str();
    Start({"gorb", "-opengl"});
    EXPECT_EQ(std::string(SDL_GetWindowTitle(gMainWindow->mSdlWindow)), title + " (o");
}

TEST_F(WinEvents, WindowCarriesTheProgramsIconPicture)
{
    Start({"gorb"});
    std::vector<unsigned long> icon;
    ASSERT_TRUE(TestReadWindowIcon(&icon));
    PictureFile picture(TEST_DATA_DIR "/../../../res/app_icon.png");
    ASSERT_TRUE(picture.Read());
    int width = picture.Width();
    int height = picture.Height();
    // The icon is the width, the height, then one ARGB value a pixel, row by row. The size is
    // asserted before the loop indexes it.
    ASSERT_EQ(icon.size(), 2 + (size_t)width * (size_t)height);
    EXPECT_EQ(icon[0], (unsigned long)width);
    EXPECT_EQ(icon[1], (unsigned long)height);
    int differing = 0;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            ColorRgbaI c = picture.At(x, y);
            unsigned long argb = (unsigned long)c.a << 24 | (unsigned long)c.r << 16 | (unsigned long)c.g << 8 | c.b;
            // Differences are counted, so a wrong picture gives one failure and not one a pixel.
            differing += icon[2 + (size_t)y * (size_t)width + (size_t)x] != argb ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(WinEvents, KeysTextButtonsAndWheelReachTheApplication)
{
    Start({"gorb"});
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_NONE);
    PushText("a");
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1);
    // The two UTF-8 bytes of é must arrive as one character: 3 from C3 shifted by six bits, plus
    // 0x29 from A9, is 0xE9.
    PushText("\xC3\xA9");
    PushKey(SDL_KEYUP, SDLK_a, KMOD_NONE);
    // No text event is pushed for Backspace or for Ctrl+C, yet a character is expected for both:
    // 8, and 3 for the third letter.
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE);
    PushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
    PushKey(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL);
    PushKey(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);

    SDL_Event button = {};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = mWindowId;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.state = SDL_PRESSED;
    button.button.x = 512;
    button.button.y = 100;
    Push(button);
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = mWindowId;
    wheel.wheel.y = -1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);

    std::vector<InputData> events = TakeEvents();
    EXPECT_TRUE(AppIsActive());
    const std::vector<ExpectedInput> expected = {
        {INPUT_KEY_DOWN, 'A', 0},          {INPUT_CHAR, 'a', 0},   {INPUT_KEY_DOWN, 'A', INPUT_MOD_REPEAT},
        {INPUT_CHAR, 0xE9, 0},             {INPUT_KEY_UP, 'A', 0}, {INPUT_KEY_DOWN, VK_BACK, 0},
        {INPUT_CHAR, 8, 0},                {INPUT_KEY_DOWN, VK_CONTROL, INPUT_MOD_CTRL},
        {INPUT_KEY_DOWN, 'C', INPUT_MOD_CTRL}, {INPUT_CHAR, 3, INPUT_MOD_CTRL}, {INPUT_KEY_UP, VK_CONTROL, 0},
        {INPUT_RBUTTON_DOWN, 0, 0},        {INPUT_WHEEL, 0, 0},
    };
    // Stops the test on a wrong number of events, since the lines below index entries 11 and 12,
    // the button and the wheel.
    ASSERT_NO_FATAL_FAILURE(ExpectInputs(events, expected));
    EXPECT_FLOAT_EQ(events[11].mPos.x, 512.0f);
    EXPECT_FLOAT_EQ(events[11].mPos.y, 100.0f);
    // One notch is 120, negative when turned towards the user.
    EXPECT_EQ(events[12].mWheelDelta, -120);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    TakeEvents();
    EXPECT_FALSE(AppIsActive());
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WinEvents, WheelBurstSaturatesInsteadOfTurningAround)
{
    Start({"gorb"});
    // The delta has to fit a signed 16-bit value, and the largest whole number of notches that
    // does is 273: 273 × 120 = 32760, while 274 × 120 = 32880 passes 32767. Cut to 16 bits, 1000
    // notches or 120000 would come out as -11072, scrolling the other way. The lowest value is
    // there because its negation does not fit 32 bits.
    const struct
    {
        const char* mLabel;
        Sint32 mNotches;
        Uint32 mDirection;
        int mExpectedDelta;
    } cases[] = {
        {"flipped notch", 1, SDL_MOUSEWHEEL_FLIPPED, -120},
        {"burst beyond 16 bits", 1000, SDL_MOUSEWHEEL_NORMAL, 273 * 120},
        {"lowest value flipped", INT32_MIN, SDL_MOUSEWHEEL_FLIPPED, 273 * 120},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        SDL_Event wheel = {};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = mWindowId;
        wheel.wheel.y = c.mNotches;
        wheel.wheel.direction = c.mDirection;
        Push(wheel);
        std::vector<InputData> events = TakeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].mWheelDelta, c.mExpectedDelta);
    }
}

TEST_F(WinEvents, AltKeysAreSystemKeysAndAltF4Closes)
{
    Start({"gorb"});
    PushKey(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_x, KMOD_LALT);
    PushText("x");
    std::vector<InputData> events = TakeEvents();
    // Alt down, X down and the character; the last two carry the Alt modifier.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].mModifiers, INPUT_MOD_ALT);
    EXPECT_EQ(events[2].mType, INPUT_CHAR);
    EXPECT_EQ(events[2].mModifiers, INPUT_MOD_ALT);

    PushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
    EXPECT_TRUE(LoopUntilQuit());
    // Quitting by Alt+F4 must also have destroyed the window and cleared its global.
    EXPECT_EQ(gMainWindow, nullptr);
}

// The keyboard goes on repeating a key held from an Alt chord after Alt is let go: the repeats
// stay part of the chord and type nothing (Alt+Enter would otherwise start what plain Enter
// starts), while a fresh press of the key types again.
TEST_F(WinEvents, KeyHeldFromAnAltChordTypesNothingAfterAltIsLetGo)
{
    Start({"gorb"});
    PushKey(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_LALT, 1);
    PushKey(SDL_KEYUP, SDLK_LALT, KMOD_NONE);
    // Alt is no longer in the modifiers, but the repeat flag ties this to the held key: a key down
    // with INPUT_MOD_REPEAT is expected and no character 8 after it.
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, 1);
    PushKey(SDL_KEYUP, SDLK_BACKSPACE, KMOD_NONE);
    // The release in between ends the chord, so this press does give character 8.
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE);
    // Backspace stands for Enter: its character is a control character too, without the hot key.
    const std::vector<ExpectedInput> expected = {
        {INPUT_KEY_DOWN, VK_MENU, INPUT_MOD_ALT},
        {INPUT_KEY_DOWN, VK_BACK, INPUT_MOD_ALT},
        {INPUT_KEY_DOWN, VK_BACK, INPUT_MOD_ALT | INPUT_MOD_REPEAT},
        {INPUT_KEY_UP, VK_MENU, 0},
        {INPUT_KEY_DOWN, VK_BACK, INPUT_MOD_REPEAT},
        {INPUT_KEY_UP, VK_BACK, 0},
        {INPUT_KEY_DOWN, VK_BACK, 0},
        {INPUT_CHAR, 8, 0},
    };
    ExpectInputs(TakeEvents(), expected);
}

TEST_F(WinEvents, CloseButtonEndsTheLoop)
{
    Start({"gorb"});
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(LoopUntilQuit());
    EXPECT_EQ(gMainWindow, nullptr);
}

TEST_F(WinEvents, UserResizeIsCorrectedToTheAspect)
{
    Start({"gorb"});
    // The window really takes the size, and the event then reports it to the shell as a user's
    // resize.
    SDL_SetWindowSize(gMainWindow->mSdlWindow, 900, 900);
    PushWindowEvent(SDL_WINDOWEVENT_RESIZED, 900, 900);
    Pump();
    int width, height;
    SDL_GetWindowSize(gMainWindow->mSdlWindow, &width, &height);
    // The width is kept and the height follows at 4:3: 900 × 3 / 4 = 675.
    EXPECT_EQ(width, 900);
    EXPECT_EQ(height, 675);

    SDL_SetWindowSize(gMainWindow->mSdlWindow, 1020, 900);
    PushWindowEvent(SDL_WINDOWEVENT_RESIZED, 1020, 900);
    Pump();
    SDL_GetWindowSize(gMainWindow->mSdlWindow, &width, &height);
    // At 4:3 a width of 1020 would give 765, but this close to the starting size the window is
    // expected to return to 1024 × 768.
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST_F(WinEvents, JoystickEventsStayForTheControllerPoll)
{
    Start({"gorb"});
    SDL_Event joystick = {};
    joystick.type = SDL_JOYBUTTONDOWN;
    joystick.jbutton.button = 10;
    // Pushed ahead of the key, so the peek below has to pass over it to find the key message.
    Push(joystick);
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_NONE);
    MSG msg = {};
    // Removing the key message without dispatching it keeps it out of the application's record,
    // which leaves the joystick event as the one input expected at the end.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_KEYDOWN);
    // With no buffer given, the peek just counts the matching events: the joystick event must
    // still be queued.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONDOWN), 1);
    // The frame's controller poll turns it into an input event.
    std::vector<InputData> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].mType, INPUT_JOY_BUTTON_DOWN);
    EXPECT_EQ(events[0].mKey, 0x1000);
}

} // namespace
