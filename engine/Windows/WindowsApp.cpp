#include "WindowsApp.h"

HWND gMainWindow = nullptr;

// Without a window every point maps to the origin, as for an empty client area.
Vec2 WindowToVirtualPoint(int, int)
{
    return Vec2{0.0f, 0.0f};
}

POINT VirtualToWindowPoint(float, float)
{
    return POINT{0, 0};
}

void WindowsAppQuit() {}
