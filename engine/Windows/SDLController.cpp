#include "SDLController.h"

#include "app/Input.h"
#include "core/Profiler.h"
#include "core/XAlloc.h"
#include "core/XAssert.h"

#include <SDL.h>

struct SDLControllerAppData
{
    SDL_Joystick* mJoystick;   // joystick 0, null while none is connected
};

static SDLControllerAppData* gpSDLControllerAppData = nullptr;

// XInput's button masks by SDL button index: D-pad, Start, Back, stick buttons, shoulders,
// then A, B, X, Y; index 14 has the one bit left over.
static const int kButtonKeys[SDL_CONTROLLER_BUTTON_COUNT] = {
    0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080,
    0x0100, 0x0200, 0x1000, 0x2000, 0x4000, 0x8000, 0x0400,
};

// A joystick is opened only when none is held or the held one went away, so the reference
// count SDL keeps for it stays at one.
static void sOpenJoystick()
{
    SDL_Joystick*& joystick = gpSDLControllerAppData->mJoystick;
    if (joystick != nullptr && SDL_JoystickGetAttached(joystick))
        return;
    if (joystick != nullptr)
        SDL_JoystickClose(joystick);
    joystick = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
}

void SDLControllerInitialize()
{
    XASSERT(gpSDLControllerAppData == NULL);
    // Button events reach the poll whichever window has the focus, or none.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    gpSDLControllerAppData = (SDLControllerAppData*)XAllocZero((int)sizeof(SDLControllerAppData));
    sOpenJoystick();
}

void SDLControllerDispose()
{
    if (gpSDLControllerAppData->mJoystick != nullptr)
        SDL_JoystickClose(gpSDLControllerAppData->mJoystick);
    XAllocFree(gpSDLControllerAppData, (int)sizeof(SDLControllerAppData));
    gpSDLControllerAppData = nullptr;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Every event left in SDL's queue is taken; the window's own were taken before.
void SDLControllerInputUpdate()
{
    static int sPerfSlot = -1;
    PerfEvent perf("SDLControllerInputUpdate", "", &sPerfSlot);
    sOpenJoystick();
    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP)
            SDLJoystickInputMessage(&event);
    }
}

void SDLJoystickInputMessage(const SDL_Event* pEvent)
{
    if (pEvent->type != SDL_JOYBUTTONDOWN && pEvent->type != SDL_JOYBUTTONUP)
    {
        XASSERTFAIL("");
        return;
    }
    int key = SDLButtonToKey(pEvent->jbutton.button);
    if (key == 0)
        return;
    InputData input = {};
    input.mType = pEvent->type == SDL_JOYBUTTONDOWN ? INPUT_JOY_BUTTON_DOWN : INPUT_JOY_BUTTON_UP;
    input.mKey = key;
    AppPostInputEvent(&input);
}

// Pads with more buttons than the table are common: their extra buttons are ignored.
int SDLButtonToKey(int button)
{
    return button >= 0 && button < SDL_CONTROLLER_BUTTON_COUNT ? kButtonKeys[button] : 0;
}

bool InputHasController()
{
    return gpSDLControllerAppData != nullptr && gpSDLControllerAppData->mJoystick != nullptr;
}

static bool sGetStick(int xAxis, Vec2* pOut)
{
    SDL_Joystick* joystick = gpSDLControllerAppData->mJoystick;
    pOut->x = SDLAxisToFloat(SDL_JoystickGetAxis(joystick, xAxis));
    pOut->y = -SDLAxisToFloat(SDL_JoystickGetAxis(joystick, xAxis + 1));
    return true;
}

bool InputGetLeftStick(Vec2* pOut)
{
    return sGetStick(0, pOut);
}

bool InputGetRightStick(Vec2* pOut)
{
    return sGetStick(2, pOut);
}

// The two halves of the range differ by one, so both ends reach exactly -1 and 1.
float SDLAxisToFloat(int16_t raw)
{
    return raw < 0 ? (float)raw / 32768.0f : (float)raw / 32767.0f;
}

float InputAxisToFloat(int raw)
{
    return SDLAxisToFloat((int16_t)raw);
}

void InputAxesToVec2(int x, int y, Vec2* pOut)
{
    pOut->x = InputAxisToFloat(x);
    pOut->y = InputAxisToFloat(y);
}
