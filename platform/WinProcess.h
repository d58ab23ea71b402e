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
// Starts the program named by arguments[0] (looked up on PATH) with that argument vector, never
// through a shell, and waits for it; its exit status, or -1 when it did not start or was killed.
int RunProgramAndWait(const char* const* arguments);
// The program that serves the fault handler (the game itself, set at start-up; none: nothing is
// started). PlatformRunCopy starts it with the null-ended arguments after its name and waits for it,
// at most the limit in milliseconds (0: no limit), killing it there; its exit status (127 when the
// program cannot be run), or -1 when none is set, it was killed or reached the limit.
// Async-signal-safe.
void PlatformSetCopyProgram(const char* path);
int PlatformRunCopy(const char* const* arguments, DWORD limitMilliseconds);

// The system's text for an error code (FORMAT_MESSAGE_FROM_SYSTEM only, without inserts);
// the length written, 0 on failure.
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x0200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char* buffer, DWORD size,
                     void* arguments);
