// A program that stands in for the game under scripts/screenshot: it opens a 320 × 240 window named
// "Gorb Wubbet" and ends on its close (Alt+F4 or the window manager's), while it makes and destroys
// other windows the whole time, as the game's start makes and destroys its probe window. A driver
// that asks every window on the display about itself meets one that has just gone.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Windows alive at once: each step destroys the oldest and makes one anew, so that the display
// always holds some, each gone soon after a driver has listed it. Then the steps before the named
// window shows.
constexpr int kChurnWindows = 64;
constexpr int kStepsBeforeShown = 1000;

struct Churn
{
    Window mWindows[kChurnWindows];
    int mOldest;
};

static void sChurnStart(Display* pDisplay, Churn* pChurn)
{
    for (Window& window : pChurn->mWindows)
    {
        window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
        XMapWindow(pDisplay, window);
    }
    pChurn->mOldest = 0;
}

static void sChurnStep(Display* pDisplay, Churn* pChurn)
{
    Window& oldest = pChurn->mWindows[pChurn->mOldest];
    XDestroyWindow(pDisplay, oldest);
    oldest = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(pDisplay, oldest);
    XSync(pDisplay, False);
    pChurn->mOldest = (pChurn->mOldest + 1) % kChurnWindows;
}

static Window sOpenNamedWindow(Display* pDisplay, Atom deleteWindow)
{
    int screen = DefaultScreen(pDisplay);
    // Apart from the churning windows at (0, 0), so that nothing lies over it when it is shot.
    Window window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 100, 100, kWidth, kHeight, 0, 0,
                                        WhitePixel(pDisplay, screen));
    const char kName[] = "Gorb Wubbet";
    XStoreName(pDisplay, window, kName);
    XChangeProperty(pDisplay, window, XInternAtom(pDisplay, "_NET_WM_NAME", False),
                    XInternAtom(pDisplay, "UTF8_STRING", False), 8, PropModeReplace, (const unsigned char*)kName,
                    (int)strlen(kName));
    XSetWMProtocols(pDisplay, window, &deleteWindow, 1);
    XSelectInput(pDisplay, window, KeyPressMask);
    XMapWindow(pDisplay, window);
    return window;
}

static bool sAskedToClose(const XEvent& event, Atom deleteWindow)
{
    if (event.type == ClientMessage)
        return (Atom)event.xclient.data.l[0] == deleteWindow;
    if (event.type != KeyPress)
        return false;
    XKeyEvent key = event.xkey;
    return XLookupKeysym(&key, 0) == XK_F4 && (key.state & Mod1Mask) != 0;
}

int main()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
    {
        fprintf(stderr, "window-churn: cannot open the display\n");
        return 1;
    }
    Atom deleteWindow = XInternAtom(pDisplay, "WM_DELETE_WINDOW", False);
    Churn churn;
    sChurnStart(pDisplay, &churn);
    bool closed = false;
    for (int step = 0; !closed; step++)
    {
        if (step == kStepsBeforeShown)
            sOpenNamedWindow(pDisplay, deleteWindow);
        sChurnStep(pDisplay, &churn);
        while (!closed && XPending(pDisplay) > 0)
        {
            XEvent event;
            XNextEvent(pDisplay, &event);
            closed = sAskedToClose(event, deleteWindow);
        }
    }
    XCloseDisplay(pDisplay);
    return 0;
}
