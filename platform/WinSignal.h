// The signals a process is sent from outside: the file-size limit's (SIGXFSZ) and the asks to stop
// (SIGINT from Ctrl+C, SIGTERM).
#pragma once

// From here on a write past the process's file-size limit fails ("File too large") as any other
// failed write does, where the system would end the process without a word. The programs this one
// starts keep it so.
void PlatformTakeFileSizeLimitAsFailure();

// From here on SIGINT and SIGTERM only note that they came: the handler sets a flag, which work
// that runs on looks at between its pieces. One the process was started ignoring (a shell's
// background job) stays ignored.
void PlatformCatchStopSignals();
// The first stop signal that came while caught; 0 while none did.
int PlatformStopSignal();
// "SIGINT", "SIGTERM"; "a signal" for any other.
const char* PlatformSignalName(int signal);
