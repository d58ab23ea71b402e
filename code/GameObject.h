// The game's object record: one plain record holds the state of every kind of object on the Board.
#pragma once

#include "core/XString.h"

#include <cstdint>

constexpr int32_t GAME_OBJECT_DRAW_LAYER_START = 130000;   // draw sort key base of a new object

// Lives in the Board's pool, which zeroes a record before constructing it, so every member not
// initialised here starts at zero.
struct GameObject
{
    int32_t mObjectType = 0;
    int32_t mState = 0;
    int32_t mStateTimer = 0;    // steps left in the current state
    bool mRemove = false;       // the Board frees the object after the step
    int32_t mDrawLayer = GAME_OBJECT_DRAW_LAYER_START;
    int32_t mObjectAge = 0;     // steps since creation; 0 until the first update
    XString mText;              // text of a popup text object
};
