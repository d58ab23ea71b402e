// What a window handle points at; private to the stand-ins.
#pragma once

#include "WinTypes.h"

struct SDL_Window;

struct HWND__
{
    SDL_Window* mSdlWindow;   // null for a window that only exists for tests
};
