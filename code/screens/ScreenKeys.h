// The keys the screens answer: virtual keys of key events and characters of character events.
#pragma once

#include "app/Input.h"

constexpr int SCREEN_KEY_ENTER = 13;      // also the character of Enter
constexpr int SCREEN_KEY_ESC = 27;        // also the character of Esc
constexpr int SCREEN_KEY_SPACE = 32;      // also the character of Space
constexpr int SCREEN_KEY_UP = 38;
constexpr int SCREEN_KEY_DOWN = 40;

inline bool ScreenIsChar(const InputData& event, int character)
{
    return event.mType == INPUT_CHAR && event.mKey == character;
}

inline bool ScreenIsKeyDown(const InputData& event, int key)
{
    return event.mType == INPUT_KEY_DOWN && event.mKey == key;
}

// Space, Esc or Enter typed: the keys that move a screen on.
inline bool ScreenIsGoChar(const InputData& event)
{
    return ScreenIsChar(event, SCREEN_KEY_SPACE) || ScreenIsChar(event, SCREEN_KEY_ESC) ||
           ScreenIsChar(event, SCREEN_KEY_ENTER);
}
