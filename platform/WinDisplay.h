// Display modes: full-screen mode changes of the program's window, over SDL.
#pragma once

#include "WinTypes.h"
#include "WinWindow.h"

struct DEVMODEA
{
    DWORD dmSize;
    DWORD dmFields;            // DM_* bits naming the fields set
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
};

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;

// SDL changes modes per window, so a mode applies to the program's window (the first one made)
// and takes it full screen; a null mode puts that window back on the desktop's own mode.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

// Not a Windows call: where a picture of that size shows in a client area, the largest rectangle
// of the picture's aspect, centred. A full screen of another aspect shows bars beside it rather
// than a stretched or cropped picture.
RECT PlatformPictureRect(const RECT& client, int pictureWidth, int pictureHeight);
