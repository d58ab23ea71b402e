// Game controller input through SDL2's joystick interface: buttons become input events.
#pragma once

#include "math/Vector.h"

#include <cstdint>

union SDL_Event;

constexpr int SDL_CONTROLLER_BUTTON_COUNT = 15;   // button indexes with a key bit

void SDLControllerInitialize();      // opens joystick 0 when one is connected
void SDLControllerDispose();
void SDLControllerInputUpdate();     // once per frame: reopens a lost joystick, drains SDL's queue
void SDLJoystickInputMessage(const SDL_Event* pEvent);   // a button event becomes an input event
int SDLButtonToKey(int button);      // the button's bit; 0 for a button without one

bool InputHasController();
bool InputGetLeftStick(Vec2* pOut);  // x right, y up, each in [-1, 1]
bool InputGetRightStick(Vec2* pOut);
float SDLAxisToFloat(int16_t raw);
float InputAxisToFloat(int raw);
void InputAxesToVec2(int x, int y, Vec2* pOut);
