// Linked into the program only: tests bring their own main().
#include "WinMain.h"
#include "WinProcess.h"
#include "WinShell.h"
#include "WinSignal.h"
#include "WinUser.h"

#include <cstring>

int main(int argc, char** argv)
{
    // A stop signal reaches the program's own flag from its first instruction on, whatever starts
    // later.
    PlatformCatchStopSignals();
    // A write past the file-size limit fails with its message, as on a full disk, in this program
    // and the copies of it started below.
    PlatformTakeFileSizeLimitAsFailure();
    // Likewise a write to a pipe whose reader has gone.
    PlatformTakeClosedPipeAsFailure();
    // The fault handler's box, shown from a fresh process (see MessageBoxA).
    if (argc == 4 && strcmp(argv[1], "-message_box") == 0)
        return MessageBoxA(nullptr, argv[3], argv[2], MB_OK) == IDOK ? 0 : 1;
    // The fault handler's copies run this very file, even when it has been replaced on disk since.
    PlatformSetCopyProgram("/proc/self/exe");
    PlatformSetArguments(argc, argv);
    char emptyCommandLine[] = "";
    return WinMain(nullptr, nullptr, emptyCommandLine, SW_SHOWNORMAL);
}
