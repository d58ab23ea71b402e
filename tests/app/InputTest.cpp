/*
 * Follows input events from posting to the application. Post puts an event in through
 * AppPostInputEvent, and a frame run by TestAppRunSteps lets the hot keys take theirs and hands
 * the others to the application, which records them in mInputs. What it does not consume can be
 * read with InputGetNextUnhandled during the first step. While the game is paused, F10 and F5 act
 * as soon as they are posted, without a frame. The last test skips the queue and feeds
 * InputNoteKey directly.
 */
#include "app/Input.h"

#include "app/App.h"
#include "app/GameState.h"
#include "support/TestApp.h"

#include "WinUser.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Takes the event by value so that a temporary such as TestKeyDown('A') has an address to pass on.
void Post(InputData event)
{
    AppPostInputEvent(&event);
}

using Input = RunningAppTest;

struct HotKeyCase
{
    const char* mLabel;
    InputData mEvent;
    // The bits that differ between before the post and inside the step; 0 when the key must leave
    // the flags alone.
    uint32_t mFlagsToggled;
    bool mReachesApp;
};

TEST_F(Input, HotKeysToggleTheirDebugFlagsUnderTheirModifierRules)
{
    // The flags are not cleared between cases, so a row checks a change and not a value: the first
    // F1 sets its flag, the held one clears it, and both differ by the same bit. F3 and the two
    // Ctrl+F rows likewise flip one flag in turn.
    const HotKeyCase cases[] = {
        {"F1", TestKeyDown(VK_F1), GAME_DEBUG_STRUCTURES, false},
        {"F1 held down still toggles", TestKeyDown(VK_F1, INPUT_MOD_REPEAT), GAME_DEBUG_STRUCTURES, false},
        {"Shift+F1 goes to the application", TestKeyDown(VK_F1, INPUT_MOD_SHIFT), 0, true},
        {"F2", TestKeyDown(VK_F2), GAME_DEBUG_F2, false},
        {"F3", TestKeyDown(VK_F3), GAME_DEBUG_FPS, false},
        {"Ctrl+F", TestKeyDown('F', INPUT_MOD_CTRL), GAME_DEBUG_FPS, false},
        {"the other Ctrl bit counts as Ctrl", TestKeyDown('F', 0x08), GAME_DEBUG_FPS, false},
        {"F4", TestKeyDown(VK_F4), GAME_DEBUG_DRAW_STATS, false},
        {"Ctrl+1", TestKeyDown('1', INPUT_MOD_CTRL), GAME_DEBUG_SPRITE_SWAP_TRACE, false},
        {"Ctrl+Shift+1", TestKeyDown('1', INPUT_MOD_CTRL | INPUT_MOD_SHIFT), GAME_DEBUG_SPRITE_SWAP_TRACE, false},
        {"plain 1 goes to the application", TestKeyDown('1'), 0, true},
        {"Ctrl+B", TestKeyDown('B', INPUT_MOD_CTRL), GAME_DEBUG_DRAW_STATS, false},
        {"F7", TestKeyDown(VK_F7), GAME_DEBUG_F7, false},
        {"Alt+F7 goes to the application", TestKeyDown(VK_F7, INPUT_MOD_ALT), 0, true},
        {"Ctrl+R purges and still reaches the application", TestKeyDown('R', INPUT_MOD_CTRL), 0, true},
        {"a key-up is never a hot key", InputData{INPUT_KEY_UP, VK_F1, 0, 0, {}, false}, 0, true},
        {"a character is never a hot key", InputData{INPUT_CHAR, VK_F1, 0, 0, {}, false}, 0, true},
    };
    // Seen by the step: the sprite trace flag lasts only until the frame's overlay ends.
    uint32_t inStep = 0;
    mApp.mOnUpdate = [&] { inStep = GetGameData()->mDebugFlags; };
    for (const HotKeyCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        uint32_t before = GetGameData()->mDebugFlags;
        mApp.mInputs.clear();
        Post(c.mEvent);
        // Fatal, because without a step inStep would still hold the previous case's flags.
        ASSERT_EQ(TestAppRunSteps(1), 1);
        EXPECT_EQ(inStep ^ before, c.mFlagsToggled);
        EXPECT_EQ(mApp.mInputs.size(), c.mReachesApp ? 1u : 0u);
    }
}

TEST_F(Input, AltEnterTogglesFullScreenOnceWhileHeld)
{
    // One press and two autorepeats before a single frame: only the press switches, otherwise
    // three switches would be counted.
    Post(TestKeyDown(VK_RETURN, INPUT_MOD_ALT));
    Post(TestKeyDown(VK_RETURN, INPUT_MOD_ALT | INPUT_MOD_REPEAT));
    Post(TestKeyDown(VK_RETURN, INPUT_MOD_ALT | INPUT_MOD_REPEAT));
    TestAppRunSteps(1);
    EXPECT_TRUE(mApp.mFullScreen);
    EXPECT_EQ(mGraphics->mApplyFullScreenCalls, 1);
    // The repeats go on to the application.
    ASSERT_EQ(mApp.mInputs.size(), 2u);
    // INPUT_MOD_ALT and INPUT_MOD_REPEAT together, just as posted.
    EXPECT_EQ(mApp.mInputs[0].mModifiers, 0x24);

    // A press without the repeat bit counts as new and switches back, though no key-up came in
    // between.
    Post(TestKeyDown(VK_RETURN, INPUT_MOD_ALT));
    TestAppRunSteps(1);
    EXPECT_FALSE(mApp.mFullScreen);
    EXPECT_EQ(mGraphics->mApplyFullScreenCalls, 2);
    // Ctrl+Alt+Enter is not the hot key.
    Post(TestKeyDown(VK_RETURN, INPUT_MOD_ALT | INPUT_MOD_CTRL));
    TestAppRunSteps(1);
    EXPECT_EQ(mGraphics->mApplyFullScreenCalls, 2);
}

TEST_F(Input, PauseStepAndFastForwardKeys)
{
    Post(TestKeyDown(VK_F10));
    TestAppRunSteps(1);
    ASSERT_TRUE(GetGameData()->mPaused);

    // While paused F10 acts when posted; several presses before a frame still give one step.
    Post(TestKeyDown(VK_F10));
    EXPECT_TRUE(GetGameData()->mSingleStep);
    Post(TestKeyDown(VK_F10));
    Post(TestKeyDown('A'));
    // Time for three steps is given but one runs: both F10 presses set the same flag, they do not
    // add up. The game stays paused, so the next call runs none.
    EXPECT_EQ(TestAppRunSteps(3), 1);
    EXPECT_EQ(TestAppRunSteps(3), 0);
    // Other keys waited in the queue for the frame that ran the step.
    ASSERT_EQ(mApp.mInputs.size(), 1u);
    EXPECT_EQ(mApp.mInputs[0].mKey, 'A');

    Post(TestKeyDown(VK_F5));
    // Checked before any frame has run: while paused, F5 resumes at the moment it is posted.
    EXPECT_FALSE(GetGameData()->mPaused);
    EXPECT_EQ(TestAppRunSteps(2), 2);

    Post(TestKeyDown(VK_F6));
    TestAppRunSteps(1);
    EXPECT_TRUE(GetGameData()->mFastForward);
    // In a running game F5 ends fast-forward instead, and only once a frame has handled it.
    Post(TestKeyDown(VK_F5));
    TestAppRunSteps(1);
    EXPECT_FALSE(GetGameData()->mFastForward);
}

TEST_F(Input, UnconsumedEventsAreVisibleDuringTheFirstStepOnly)
{
    std::vector<int> unhandledPerStep;
    mApp.mOnUpdate = [&] {
        int count = 0;
        // Iteration begins from null, and the call moves the iterator on until it returns false.
        InputIterator iter = nullptr;
        while (InputGetNextUnhandled(&iter))
            count++;
        unhandledPerStep.push_back(count);
    };
    Post(TestKeyDown('A'));
    Post(TestKeyDown(VK_F1));   // taken by its hot key
    Post(TestKeyDown('B'));
    TestAppRunSteps(3);
    // Three events were posted, but F1 went to its hot key, leaving two. The queue is emptied
    // after the first step, so the others see none.
    EXPECT_EQ(unhandledPerStep, (std::vector<int>{2, 0, 0}));

    unhandledPerStep.clear();
    // Now the application consumes what it is handed, so the same key is no longer unhandled by
    // the time the step looks.
    mApp.mConsumeInput = true;
    Post(TestKeyDown('A'));
    TestAppRunSteps(1);
    EXPECT_EQ(unhandledPerStep, std::vector<int>{0});
    mApp.mOnUpdate = nullptr;
}

TEST_F(Input, MarkAllHandledHidesEveryEvent)
{
    mApp.mOnUpdate = [] {
        InputMarkAllHandled();
        InputIterator iter = nullptr;
        EXPECT_FALSE(InputGetNextUnhandled(&iter));
    };
    Post(TestKeyDown('A'));
    Post(TestKeyDown('B'));
    // The step count matters: had no step run, the check inside the hook would have been skipped
    // unnoticed.
    EXPECT_EQ(TestAppRunSteps(1), 1);
    mApp.mOnUpdate = nullptr;
}

TEST_F(Input, EventsWithoutAGameAreDropped)
{
    AppRequestStopGame();
    AppUpdate();
    ASSERT_FALSE(GameIsInitialized());
    // Both ways in are tried without a game: posting, which must leave nothing for a later game,
    // and dispatching, which must report the event as not handled.
    Post(TestKeyDown('A'));
    InputData event = TestKeyDown('B');
    EXPECT_FALSE(InputDispatchEvent(&event));

    AppRequestStartGame(nullptr);
    AppUpdate();
    TestAppRunSteps(1);
    // The new game has run a step by now, so an event held back from before its start would have
    // shown up here.
    EXPECT_TRUE(mApp.mInputs.empty());
}

TEST_F(Input, MouseButtonsCountOnlyWhileActive)
{
    // Button n is bit n of the mask: 1 is button 0 and 4 is button 2, while bit 1 stays clear.
    InputSetMouseButtons(1 | 4);
    EXPECT_TRUE(InputIsMouseButtonDown(0));
    EXPECT_FALSE(InputIsMouseButtonDown(1));
    EXPECT_TRUE(InputIsMouseButtonDown(2));
    AppSetActive(false);
    // The mask was not changed in between; losing activation alone makes the button read as up.
    EXPECT_FALSE(InputIsMouseButtonDown(0));
}

TEST_F(Input, SimplePostCarriesOnlyTypeAndKey)
{
    InputPostSimple(INPUT_JOY_BUTTON_DOWN, 0x1000);
    TestAppRunSteps(1);
    ASSERT_EQ(mApp.mInputs.size(), 1u);
    EXPECT_EQ(mApp.mInputs[0].mType, INPUT_JOY_BUTTON_DOWN);
    EXPECT_EQ(mApp.mInputs[0].mKey, 0x1000);
    EXPECT_EQ(mApp.mInputs[0].mModifiers, 0);
}

// A key pressed with Ctrl stays a command until it is let go, whatever Ctrl and the autorepeat do
// meanwhile; a key pressed alone stays one to act on.
TEST_F(Input, AKeyPressedWithCtrlIsAChordKeyUntilItIsLetGo)
{
    const InputData up = {INPUT_KEY_UP, 'W', 0, 0, {}, false};
    // What decides is the first press, not the repeats: W pressed with Ctrl stays a chord key
    // through repeats without Ctrl, and W pressed alone does not become one through repeats that
    // carry it. Only W's own key-up ends the state. The last row's key is 0x10000 above 'W', so
    // its low 16 bits equal 'W' and it would be mistaken for it if the value were cut short.
    const struct
    {
        const char* label;
        std::vector<InputData> events;
        bool chord;
    } kCases[] = {
        {"pressed with Ctrl", {TestKeyDown('W', INPUT_MOD_CTRL)}, true},
        {"Ctrl let go first, its repeats without Ctrl",
         {TestKeyDown('W', INPUT_MOD_CTRL), TestKeyDown('W', INPUT_MOD_REPEAT)}, true},
        {"let go", {TestKeyDown('W', INPUT_MOD_CTRL), up}, false},
        {"pressed alone", {TestKeyDown('W')}, false},
        {"held when Ctrl goes down: its repeats carry Ctrl",
         {TestKeyDown('W'), TestKeyDown('W', INPUT_MOD_CTRL | INPUT_MOD_REPEAT)}, false},
        {"pressed alone again after a chord", {TestKeyDown('W', INPUT_MOD_CTRL), up, TestKeyDown('W')}, false},
        {"with Ctrl and Shift", {TestKeyDown('W', INPUT_MOD_CTRL | INPUT_MOD_SHIFT)}, true},
        {"another key's press and release", {TestKeyDown('W', INPUT_MOD_CTRL), TestKeyDown('S'),
                                             InputData{INPUT_KEY_UP, 'S', 0, 0, {}, false}}, true},
        {"a character is no key", {TestKeyDown('W', INPUT_MOD_CTRL), InputData{INPUT_CHAR, 'W', 0, 0, {}, false}}, true},
        {"no virtual key", {InputData{INPUT_KEY_DOWN, 0x10000 + 'W', INPUT_MOD_CTRL, 0, {}, false}}, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.label);
        // The noted keys outlast a case, so W is let go first; otherwise a chord from the row
        // before would carry over.
        InputNoteKey(&up);
        for (const InputData& event : c.events)
            InputNoteKey(&event);
        EXPECT_EQ(InputIsCtrlChordKey('W'), c.chord);
        // S is pressed in one row only, and without Ctrl, so it must not pick up W's state.
        EXPECT_FALSE(InputIsCtrlChordKey('S'));
    }
    // The values just outside 0 to 255 on either side must answer false.
    EXPECT_FALSE(InputIsCtrlChordKey(-1));
    EXPECT_FALSE(InputIsCtrlChordKey(256));
}

} // namespace
