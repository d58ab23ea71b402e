// Input events, their queue and the global hot keys.
#pragma once

#include "core/XList.h"
#include "math/Vector.h"

enum InputType
{
    INPUT_CHAR = 0,
    INPUT_KEY_DOWN = 1,
    INPUT_KEY_UP = 2,
    INPUT_LBUTTON_DOWN = 3,
    INPUT_LBUTTON_UP = 4,
    INPUT_MBUTTON_DOWN = 5,
    INPUT_MBUTTON_UP = 6,
    INPUT_RBUTTON_DOWN = 7,
    INPUT_RBUTTON_UP = 8,
    INPUT_WHEEL = 9,
    INPUT_JOY_BUTTON_UP = 10,
    INPUT_JOY_BUTTON_DOWN = 11,
};

constexpr int INPUT_MOD_SHIFT = 0x01;
constexpr int INPUT_MOD_CTRL = 0x02;
constexpr int INPUT_MOD_ALT = 0x04;
constexpr int INPUT_MOD_CTRL_ANY = 0x0A;   // Ctrl, or the bit tested with it that no source sets
constexpr int INPUT_MOD_REPEAT = 0x20;

struct InputData
{
    int mType;          // InputType
    int mKey;           // virtual key, UTF-16 character or controller button bit
    int mModifiers;     // INPUT_MOD_* bits
    int mWheelDelta;    // 120 a notch
    Vec2 mPos;          // virtual-screen position of button and wheel events
    bool mHandled;
};

typedef XListNode<InputData>* InputIterator;   // null: before the first event

void InputInitForApp();
void InputDisposeForApp();
void AppPostInputEvent(const InputData* pEvent);   // dropped while no game exists
void InputPost(const InputData* pEvent);           // while paused, F5, F10 and F11 act at once
void InputPostSimple(int type, int key);
void InputDispatchAll();                           // once per frame, before the steps
bool InputDispatchEvent(InputData* pEvent);        // hot keys, profiler, application; true: consumed
bool InputGetNextUnhandled(InputIterator* pIter);  // the event is (*pIter)->mValue
void InputMarkAllHandled();
void InputClear();
void InputBeginFrame();                            // a frame's input is about to be dispatched
int InputGetFrame();                               // frames whose input was dispatched so far
void InputSetMouseButtons(int bits);               // 1 left, 2 right, 4 middle
bool InputIsMouseButtonDown(int button);           // 0 left, 1 right, 2 middle; only while active
// Every key-down and key-up as the window takes it, before anything may keep it from the queue
// (a tool window's keys, its Ctrl+S), and however the frames fall between the keys.
void InputNoteKey(const InputData* pEvent);
// True from a key's press with Ctrl held (not an autorepeat) to its release, whatever Ctrl does
// meanwhile: the key is part of a command, not a key to act on while it is held.
bool InputIsCtrlChordKey(int virtualKey);
