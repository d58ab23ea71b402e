// The main window and the conversions between its pixels and the virtual screen.
#pragma once

#include "math/Vector.h"

#include "WinUser.h"

extern HWND gMainWindow;      // null until the window exists

Vec2 WindowToVirtualPoint(int x, int y);
POINT VirtualToWindowPoint(float x, float y);
void WindowsAppQuit();        // closes the main window, or posts the quit message without one
