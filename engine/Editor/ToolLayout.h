// Where the tool windows go over the game's picture, in the window's client pixels: the Particle
// window down the picture's right edge, the Game Editor beside it at the bottom. Both lie inside
// the picture (the letterboxed rectangle in full screen) and clear of its upper left part, where
// the viewer plays an effect from (200, 200) of the virtual screen. A picture narrower than the
// virtual screen shrinks them with it.
#pragma once

#include "math/Rect.h"

enum ToolLayoutWindow
{
    TOOL_LAYOUT_GAME_EDITOR,
    TOOL_LAYOUT_PARTICLE,
};

constexpr float TOOL_LAYOUT_MARGIN = 8.0f;             // between the windows and the picture's edges
constexpr float TOOL_LAYOUT_PARTICLE_WIDTH = 486.0f;
constexpr float TOOL_LAYOUT_EDITOR_WIDTH = 320.0f;
constexpr float TOOL_LAYOUT_EDITOR_HEIGHT = 120.0f;    // its menu bar and room for a few lines

RectF ToolLayoutRect(ToolLayoutWindow window, RectF picture);
// Inside the editor host's frame, before the window's Begin: places and sizes it by the layout as
// it appears, and again whenever the picture changed (a resize, full screen), so it never stays
// outside.
void ToolLayoutPlaceNextWindow(ToolLayoutWindow window);
