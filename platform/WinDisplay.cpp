/*
 * Moves the program's window in and out of full screen through SDL, and computes where a picture
 * fits in a client area. ChangeDisplaySettingsA checks the request and hands it to one of two
 * helpers, which look the window up afresh on each call. PlatformPictureRect is plain arithmetic
 * and needs neither SDL nor a window.
 */
#include "WinDisplay.h"

#include "WinWindowRecord.h"

#include <SDL.h>

#include <cstdint>

static LONG sLeaveFullScreen()
{
    HWND window = PlatformWindowFromSdlId(0);
    // Without a window there is no full screen to leave, so this succeeds, whereas entering fails
    // in the same case.
    if (window == nullptr || window->mSdlWindow == nullptr)
        return DISP_CHANGE_SUCCESSFUL;
    return SDL_SetWindowFullscreen(window->mSdlWindow, 0) == 0 ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

static LONG sEnterFullScreen(const DEVMODEA* mode)
{
    HWND window = PlatformWindowFromSdlId(0);
    if (window == nullptr || window->mSdlWindow == nullptr)
        return DISP_CHANGE_FAILED;
    SDL_Window* sdlWindow = window->mSdlWindow;
    // The zeroed pixel format and refresh rate leave those choices to SDL; just the size is asked
    // for.
    SDL_DisplayMode wanted = {};
    wanted.w = (int)mode->dmPelsWidth;
    wanted.h = (int)mode->dmPelsHeight;
    SDL_DisplayMode closest;
    int display = SDL_GetWindowDisplayIndex(sdlWindow);
    if (display < 0 || SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr)
        return DISP_CHANGE_FAILED;
    // The mode is set first, since SDL uses the window's stored mode when it goes full screen.
    if (SDL_SetWindowDisplayMode(sdlWindow, &closest) != 0 ||
        SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN) != 0)
        return DISP_CHANGE_FAILED;
    return DISP_CHANGE_SUCCESSFUL;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return DISP_CHANGE_FAILED;
    if (mode == nullptr)
        return sLeaveFullScreen();
    const DWORD needed = DM_PELSWIDTH | DM_PELSHEIGHT;
    // Both size fields must be flagged as set, and only full-screen requests are served. The
    // colour depth is not looked at.
    if ((mode->dmFields & needed) != needed || (flags & CDS_FULLSCREEN) == 0)
        return DISP_CHANGE_FAILED;
    return sEnterFullScreen(mode);
}

RECT PlatformPictureRect(const RECT& client, int pictureWidth, int pictureHeight)
{
    LONG width = client.right - client.left;
    LONG height = client.bottom - client.top;
    // An empty picture or area has no aspect; returning early also avoids a division by zero
    // below.
    if (pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0)
        return client;
    LONG fitWidth = width;
    LONG fitHeight = height;
    // Aspects compare cross-multiplied: the wider side gets the bars.
    if ((int64_t)width * pictureHeight > (int64_t)height * pictureWidth)
        fitWidth = (LONG)((int64_t)height * pictureWidth / pictureHeight);
    else
        fitHeight = (LONG)((int64_t)width * pictureHeight / pictureWidth);
    // A 640×480 picture in 1920×1080 gets the width 1080 × 640 / 480 = 1440, and so 240 pixels of
    // bar on each side. An odd remainder puts the extra pixel at the right or bottom.
    LONG left = client.left + (width - fitWidth) / 2;
    LONG top = client.top + (height - fitHeight) / 2;
    return RECT{left, top, left + fitWidth, top + fitHeight};
}
