// The signals a process is sent from outside: the file-size limit's (SIGXFSZ), a closed pipe's
// (SIGPIPE) and the asks to stop (SIGINT from Ctrl+C, SIGQUIT from Ctrl+\, SIGTERM, SIGHUP when the
// terminal closes).
#pragma once

// From here on a write past the process's file-size limit fails ("File too large") as any other
// failed write does, where the system would end the process without a word. The programs this one
// starts keep it so.
void PlatformTakeFileSizeLimitAsFailure();
// From here on a write to a pipe whose reader has gone fails ("Broken pipe") as any other failed
// write does, where the system would end the process in the middle of its work (as when the
// terminal under "gorb … | tee" closes and takes tee along). The programs this one starts do not
// keep it.
void PlatformTakeClosedPipeAsFailure();

// From here on SIGINT, SIGTERM, SIGHUP and SIGQUIT only note that they came: the handler counts them and
// keeps the first. Called first thing, before any library starts; SDL is told to install no
// handler of its own, which would take the signal for a quit event that only a window's loop reads.
// One the process was started ignoring (a shell's background job, nohup) stays ignored.
void PlatformCatchStopSignals();
// A run that opens the game's or the editor's window takes each stop signal as an ask to close
// that window (PlatformStopSignalAsksClose), and no work stops on one; otherwise work that ends
// by itself stops on PlatformStopSignal between its pieces.
void PlatformStopSignalsCloseWindow();
// The first stop signal caught; 0 while none came, and always in a run whose signals close the
// window.
int PlatformStopSignal();
// In a run whose signals close the window: true once for each stop signal that came since the
// last call (signals that came together ask once).
bool PlatformStopSignalAsksClose();
// "SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT"; "a signal" for any other.
const char* PlatformSignalName(int signal);
