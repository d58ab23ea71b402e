#include "WinSignal.h"

#include <csignal>
#include <cstring>

static const int kStopSignals[] = {SIGINT, SIGTERM};

static volatile sig_atomic_t gStopSignal = 0;   // set by the handler once; never cleared
static bool gStopCaught = false;

void PlatformTakeFileSizeLimitAsFailure()
{
    struct sigaction ignore;
    memset(&ignore, 0, sizeof(ignore));
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

// Async-signal-safe: one store. The other stop signal is blocked meanwhile, so the first stays.
static void sNoteStopSignal(int signal)
{
    if (gStopSignal == 0)
        gStopSignal = signal;
}

void PlatformCatchStopSignals()
{
    if (gStopCaught)
        return;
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

int PlatformStopSignal()
{
    return gStopSignal;
}

const char* PlatformSignalName(int signal)
{
    static const struct
    {
        int mSignal;
        const char* mName;
    } kNames[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
    for (const auto& name : kNames)
    {
        if (name.mSignal == signal)
            return name.mName;
    }
    return "a signal";
}
