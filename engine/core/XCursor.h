// The mouse in virtual-screen coordinates, mouse capture, the system cursor and key state.
#pragma once

#include "math/Vector.h"

constexpr int XCURSOR_ARROW = 1;
constexpr int XCURSOR_HAND = 2;

// True only inside the virtual screen; the position is written whenever it could be read.
bool XGetMousePosition(Vec2* pOut);
void XSetMousePosition(Vec2 position);
void XSetMouseCapture();
void XReleaseMouseCapture();        // only when the main window holds the capture
void XSetCursor(int id);            // only while the mouse is over the virtual screen
bool XIsKeyDown(int virtualKey);    // and the application is active with the keyboard focus
