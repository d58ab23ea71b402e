#include "WinSignal.h"

#include <csignal>
#include <cstring>

void PlatformTakeFileSizeLimitAsFailure()
{
    struct sigaction ignore;
    memset(&ignore, 0, sizeof(ignore));
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}
