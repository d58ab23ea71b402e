// The process's command line as one wide text, and its splitting into arguments.
#pragma once

#include "WinTypes.h"

// Built from the arguments main() received, each quoted so that splitting gives them back;
// the text stays valid until the next call.
const WCHAR* GetCommandLineW();

// Splits by the Windows rules for arguments: blanks separate arguments and quotes group them (""
// inside quotes is a literal quote that also ends them); 2n backslashes before a quote give n
// and a grouping quote, 2n + 1 give n and a literal quote; other backslashes are literal. The
// program name is read by the same rules (Windows reads it only up to the next quote), so that a
// path holding a quote comes back whole. An empty line gives the executable's path.
// The list and its texts are one block, released with LocalFree; null when out of memory.
WCHAR** CommandLineToArgvW(const WCHAR* commandLine, int* pCount);
HANDLE LocalFree(HANDLE block);   // null on success
