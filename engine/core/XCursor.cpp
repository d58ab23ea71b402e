/*
 * Translates between the main window's client coordinates and the virtual screen for the mouse,
 * and passes capture, cursor and key requests on to the Windows calls.
 */
#include "XCursor.h"

#include "XAssert.h"

#include "app/App.h"
#include "app/AppInterface.h"
#include "Windows/Dx9GraphicsInterface.h"
#include "Windows/WindowsApp.h"

#include "WinUser.h"

bool XGetMousePosition(Vec2* pOut)
{
    POINT point;
    if (gMainWindow == nullptr || !GetCursorPos(&point) || !ScreenToClient(gMainWindow, &point))
        return false;
    *pOut = WindowToVirtualPoint(point.x, point.y);
    // The far edges count as outside: with mWidth 800, x = 799.5 passes and x = 800 fails.
    return pOut->x >= 0.0f && pOut->x < (float)gAppInterface->mWidth && pOut->y >= 0.0f &&
           pOut->y < (float)gAppInterface->mHeight;
}

void XSetMousePosition(Vec2 position)
{
    POINT point = VirtualToWindowPoint(position.x, position.y);
    if (gMainWindow != nullptr && ClientToScreen(gMainWindow, &point))
        SetCursorPos(point.x, point.y);
}

void XSetMouseCapture()
{
    SetCapture(gMainWindow);
}

void XReleaseMouseCapture()
{
    if (gMainWindow != nullptr && GetCapture() == gMainWindow)
        ReleaseCapture();
}

void XSetCursor(int id)
{
    Vec2 position;
    // Only the result matters here; the position itself is not used.
    if (!XGetMousePosition(&position))
        return;
    if (id == XCURSOR_ARROW)
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    else if (id == XCURSOR_HAND)
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
    else
        XASSERTFAIL("");
}

bool XIsKeyDown(int virtualKey)
{
    // The high bit means the key is down; the low bit holds the toggle state, so Caps Lock merely
    // being on doesn't count.
    return (GetKeyState(virtualKey) & 0x8000) != 0 && WindowHasFocus();
}
