/*
 * Drives controller input through SDL's virtual joysticks: a test sets a button or an axis on the
 * device, runs one application step, then looks at the inputs the recording application got or at
 * what the stick getters return. The fixture attaches its pad before the application starts and
 * detaches it after the stop, so the start already finds a controller. The device index serves to
 * attach and detach, the instance id to reach the open handle. The last test stands outside the
 * fixture, because it starts a whole shell instead.
 */
#include "Windows/SDLController.h"

#include "app/App.h"
#include "app/GameState.h"
#include "support/TestApp.h"
#include "support/TestShell.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

// A virtual pad with more buttons than the key table, attached before the application starts.
class SDLController : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        // Four axes, sixteen buttons, no hat: buttons run from 0 to 15, one more than have a bit.
        mDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 16, 0);
        ASSERT_GE(mDevice, 0) << SDL_GetError();
        mInstance = SDL_JoystickGetDeviceInstanceID(mDevice);
        TestAppStart(&mApp);
        ASSERT_TRUE(InputHasController());
    }

    void TearDown() override
    {
        TestAppStop();
        SDL_JoystickDetachVirtual(mDevice);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // The controller's own handle; the test takes no reference of its own.
    SDL_Joystick* Pad() { return SDL_JoystickFromInstanceID(mInstance); }

    // A step follows each change, so the press and the release are seen apart. A button with a bit
    // gives two inputs, one without gives none.
    std::vector<InputData> PressAndRelease(int button)
    {
        mApp.mInputs.clear();
        SDL_JoystickSetVirtualButton(Pad(), button, SDL_PRESSED);
        TestAppRunSteps(1);
        SDL_JoystickSetVirtualButton(Pad(), button, SDL_RELEASED);
        TestAppRunSteps(1);
        return mApp.mInputs;
    }

    RecordingApp mApp;
    int mDevice = -1;
    SDL_JoystickID mInstance = -1;
};

TEST_F(SDLController, ButtonsBecomeDownAndUpEventsWithTheirBits)
{
    // Indexed by button. The bits do not simply double: button 9 is 0x0200, button 10 jumps to
    // 0x1000 and button 14 goes back to 0x0400.
    const int kBits[] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080,
                         0x0100, 0x0200, 0x1000, 0x2000, 0x4000, 0x8000, 0x0400};
    for (int button = 0; button < 15; button++)
    {
        SCOPED_TRACE(button);
        std::vector<InputData> events = PressAndRelease(button);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].mType, INPUT_JOY_BUTTON_DOWN);
        EXPECT_EQ(events[1].mType, INPUT_JOY_BUTTON_UP);
        EXPECT_EQ(events[0].mKey, kBits[button]);
        EXPECT_EQ(events[1].mKey, kBits[button]);
        EXPECT_EQ(events[0].mModifiers, 0);
    }
}

TEST_F(SDLController, ButtonWithoutABitIsIgnored)
{
    // 15 lies just past the table and -1 before it; the key 0 stands for no event.
    EXPECT_EQ(SDLButtonToKey(15), 0);
    EXPECT_EQ(SDLButtonToKey(-1), 0);
    EXPECT_TRUE(PressAndRelease(15).empty());
}

TEST_F(SDLController, SticksAreScaledAndYPointsUp)
{
    // Axes 0 and 1 are the left stick, 2 and 3 the right. The getters flip y: 32767 on axis 1
    // reads -1, and -16384 on axis 3 reads 16384 / 32768 = 0.5.
    SDL_JoystickSetVirtualAxis(Pad(), 0, -32768);
    SDL_JoystickSetVirtualAxis(Pad(), 1, 32767);
    SDL_JoystickSetVirtualAxis(Pad(), 2, 32767);
    SDL_JoystickSetVirtualAxis(Pad(), 3, -16384);
    TestAppRunSteps(1);
    Vec2 left, right;
    EXPECT_TRUE(InputGetLeftStick(&left));
    EXPECT_TRUE(InputGetRightStick(&right));
    EXPECT_FLOAT_EQ(left.x, -1.0f);
    EXPECT_FLOAT_EQ(left.y, -1.0f);
    EXPECT_FLOAT_EQ(right.x, 1.0f);
    EXPECT_FLOAT_EQ(right.y, 0.5f);

    Vec2 axes;
    // The bare conversion keeps the sign of y.
    InputAxesToVec2(-32768, 32767, &axes);
    EXPECT_FLOAT_EQ(axes.x, -1.0f);
    EXPECT_FLOAT_EQ(axes.y, 1.0f);
    EXPECT_FLOAT_EQ(InputAxisToFloat(0), 0.0f);
}

TEST_F(SDLController, WithoutAGameEventsAreDrainedAndDropped)
{
    AppRequestStopGame();
    AppUpdate();
    SDL_JoystickSetVirtualButton(Pad(), 10, SDL_PRESSED);
    SDLControllerInputUpdate();
    SDL_PumpEvents();
    // A peek without a buffer only counts what is still queued.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP), 0);

    AppRequestStartGame(nullptr);
    AppUpdate();
    TestAppRunSteps(1);
    EXPECT_TRUE(mApp.mInputs.empty());
}

TEST_F(SDLController, PollKeepsOneReferenceAndReopensAfterADetach)
{
    for (int i = 0; i < 5; i++)
        TestAppRunSteps(1);
    SDL_JoystickDetachVirtual(mDevice);
    TestAppRunSteps(1);
    EXPECT_FALSE(InputHasController());

    // A pad attached again has a new instance id, so both members are refreshed for Pad() and
    // TearDown.
    mDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 16, 0);
    mInstance = SDL_JoystickGetDeviceInstanceID(mDevice);
    for (int i = 0; i < 5; i++)
        TestAppRunSteps(1);
    EXPECT_TRUE(InputHasController());
    EXPECT_EQ(PressAndRelease(10).size(), 2u);

    // One close releases it entirely: the frames took no reference of their own.
    SDLControllerDispose();
    // SDL finds a joystick by its instance id only while it is open.
    EXPECT_EQ(SDL_JoystickFromInstanceID(mInstance), nullptr);
    SDLControllerInitialize();
}

TEST(SDLControllerWithWindow, ButtonsArriveWhileNoWindowHasTheFocus)
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 16, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    RecordingApp app;
    ASSERT_TRUE(TestShellStart(&app, {"gorb"}));
    // With a focused window the case would prove nothing.
    ASSERT_EQ(SDL_GetKeyboardFocus(), nullptr);

    SDL_Joystick* pPad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    SDL_JoystickSetVirtualButton(pPad, 10, SDL_PRESSED);
    TestAppRunSteps(1);
    ASSERT_EQ(app.mInputs.size(), 1u);
    EXPECT_EQ(app.mInputs[0].mType, INPUT_JOY_BUTTON_DOWN);

    TestShellStop();
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace
