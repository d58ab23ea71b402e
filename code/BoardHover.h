// What lies under the mouse on the Board, and what a left click does to it.
#pragma once

#include "math/Rect.h"

#include <cstdint>

struct GameObject;

// Where a cleared room's arrow on takes its click, in screen pixels.
constexpr RectF BOARD_CONTINUE_AREA = {920.0f, 340.0f, 1024.0f, 420.0f};

enum HoverKind : int32_t
{
    HOVER_NONE = 0,
    HOVER_BLOCKED = 1,
    HOVER_CONTINUE = 5,
    HOVER_SMALL_MINIMAP = 6,
    HOVER_CENTRE_BUTTON = 9,
    HOVER_KID_ACTION = 10,
    HOVER_OBJECT = 11,
    HOVER_MINIMAP_LOCATION = 25,
    HOVER_MOVE_BUTTON = 31
};

// Rewritten by every hover search.
struct HoverTarget
{
    int32_t kind;               // HoverKind
    GameObject* object;         // HOVER_OBJECT only
    int32_t index;              // kid action slot, or move index
    int32_t locationIndex;      // HOVER_MINIMAP_LOCATION
};

// The current room's layout content is the silver chest's: a candy click sweeps up its neighbours.
bool BoardIsInSilverChestRoom();
