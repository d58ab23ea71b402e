// The signals a process is sent from outside: the file-size limit's (SIGXFSZ).
#pragma once

// From here on a write past the process's file-size limit fails ("File too large") as any other
// failed write does, where the system would end the process without a word. The programs this one
// starts keep it so.
void PlatformTakeFileSizeLimitAsFailure();
