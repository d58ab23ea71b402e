// The shell's driving of the window with the X server's own input, under the test display.
#include "support/TestShell.h"

#include "app/Input.h"

#include "WinUser.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

using TestShell = ShellWindowTest;

// The server repeats a held key a millisecond after its press, far sooner than xdotool starts,
// until the scope ends: then at its own pace again.
class EagerAutorepeat
{
public:
    EagerAutorepeat() : mpDisplay(XOpenDisplay(nullptr))
    {
        if (mpDisplay == nullptr || !XkbGetAutoRepeatRate(mpDisplay, XkbUseCoreKbd, &mDelay, &mInterval))
            return;
        mSet = XkbSetAutoRepeatRate(mpDisplay, XkbUseCoreKbd, 1, 5);
        XSync(mpDisplay, False);
    }
    ~EagerAutorepeat()
    {
        if (mSet)
            XkbSetAutoRepeatRate(mpDisplay, XkbUseCoreKbd, mDelay, mInterval);
        if (mpDisplay != nullptr)
            XCloseDisplay(mpDisplay);
    }
    bool Set() const { return mSet; }

private:
    Display* mpDisplay;
    unsigned mDelay = 0;
    unsigned mInterval = 0;
    bool mSet = false;
};

// Each key of a tapped combination is one press to the program, in order, however long the tap
// takes next to the server's delay before it repeats a held key (two runs of xdotool on a busy
// machine: a repeated F11 closes the Game Editor the tap opened).
TEST_F(TestShell, EachKeyOfATapIsOnePressHoweverLongTheTapTakes)
{
    const struct
    {
        const char* mLabel;
        const char* mCombination;
        std::vector<int> mKeys;
    } kCases[] = {
        {"one key", "x", {'X'}},
        {"keys pressed together", "ctrl+shift+x", {VK_CONTROL, VK_SHIFT, 'X'}},
    };
    // The game that takes the window's input, and a hand whose keys are over the window.
    TestShellRunSteps(1);
    ASSERT_TRUE(TestShellXMove(100, 100));
    EagerAutorepeat eager;
    ASSERT_TRUE(eager.Set());
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mLabel);
        mApp.mInputs.clear();
        ASSERT_TRUE(TestShellXKeys(c.mCombination));
        TestShellRunSteps(1);
        std::vector<int> pressed;
        for (const InputData& input : mApp.mInputs)
        {
            if (input.mType == INPUT_KEY_DOWN)
                pressed.push_back((input.mModifiers & INPUT_MOD_REPEAT) != 0 ? -input.mKey : input.mKey);
        }
        EXPECT_EQ(pressed, c.mKeys) << "a repeat reads as its key negated";
    }
}

} // namespace
