// Process, module, working-folder and thread services.
#pragma once

#include "WinTypes.h"

HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
BOOL TerminateProcess(HANDLE process, UINT exitCode);   // only the current process can be ended
DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size); // null module: the executable
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);   // length written, or the size needed
BOOL SetCurrentDirectoryA(const char* path);
void Sleep(DWORD milliseconds);
DWORD GetLastError();                                    // errno of the last failed call
