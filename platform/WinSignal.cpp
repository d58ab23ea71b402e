#include "WinSignal.h"

#include <csignal>
#include <cstring>

static const int kStopSignals[] = {SIGINT, SIGTERM};

static volatile sig_atomic_t gStopSignal = 0;   // set by the handler once; never cleared
static struct sigaction gStopActionsBefore[2];   // kept by the catch for the release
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
    for (size_t i = 0; i < sizeof(kStopSignals) / sizeof(kStopSignals[0]); i++)
    {
        sigaction(kStopSignals[i], nullptr, &gStopActionsBefore[i]);
        // One the process was started ignoring stays so, as a shell's background job expects.
        if (gStopActionsBefore[i].sa_handler != SIG_IGN)
            sigaction(kStopSignals[i], &action, nullptr);
    }
    gStopCaught = true;
}

void PlatformReleaseStopSignals()
{
    if (!gStopCaught)
        return;
    for (size_t i = 0; i < sizeof(kStopSignals) / sizeof(kStopSignals[0]); i++)
        sigaction(kStopSignals[i], &gStopActionsBefore[i], nullptr);
    gStopCaught = false;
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
