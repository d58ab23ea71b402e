#include "WinSignal.h"

#include <SDL_hints.h>
#include <csignal>
#include <cstring>

static const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Set by the handler; never cleared.
static volatile sig_atomic_t gStopSignal = 0;   // the first one
static volatile sig_atomic_t gStopCount = 0;
static bool gStopCaught = false;
static bool gStopClosesWindow = false;          // set once the run is known to open such a window
static sig_atomic_t gCloseAsked = 0;            // the count the latest close ask answered

void PlatformTakeFileSizeLimitAsFailure()
{
    struct sigaction ignore;
    memset(&ignore, 0, sizeof(ignore));
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

static void sNoteNothing(int)
{
}

void PlatformTakeClosedPipeAsFailure()
{
    // A handler of our own, unlike an ignored signal, goes back to the default in a program started
    // from here.
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = sNoteNothing;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

// Async-signal-safe: two stores. The other stop signals are blocked meanwhile, so the first stays.
static void sNoteStopSignal(int signal)
{
    if (gStopSignal == 0)
        gStopSignal = signal;
    gStopCount = gStopCount + 1;
}

void PlatformCatchStopSignals()
{
    if (gStopCaught)
        return;
    // SDL would put its own handler over a default action when its events start: its switch keeps
    // it from doing so, and ours is in place before it starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = sNoteStopSignal;
    // A read or write the signal lands in goes on: the work decides where it stops.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : kStopSignals)
    {
        struct sigaction before;
        sigaction(signal, nullptr, &before);
        // One the process was started ignoring stays so, as a shell's background job expects.
        if (before.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
    gStopCaught = true;
}

void PlatformStopSignalsCloseWindow()
{
    gStopClosesWindow = true;
}

int PlatformStopSignal()
{
    return gStopClosesWindow ? 0 : gStopSignal;
}

bool PlatformStopSignalAsksClose()
{
    sig_atomic_t count = gStopCount;
    if (!gStopClosesWindow || count == gCloseAsked)
        return false;
    gCloseAsked = count;
    return true;
}

const char* PlatformSignalName(int signal)
{
    static const struct
    {
        int mSignal;
        const char* mName;
    } kNames[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
    for (const auto& name : kNames)
    {
        if (name.mSignal == signal)
            return name.mName;
    }
    return "a signal";
}
