// The process-wide handler of fatal faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT).
#pragma once

#include "WinTypes.h"

constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005u;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001Du;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094u;
constexpr DWORD STATUS_FATAL_APP_EXIT = 0x40000015u;
constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;

struct EXCEPTION_RECORD
{
    DWORD ExceptionCode;
    void* ExceptionAddress;
    int mSignal;            // the signal behind the exception
};

// The faulting thread's registers that stack walks start from.
struct CONTEXT
{
    DWORD64 Rip;
    DWORD64 Rsp;
    DWORD64 Rbp;
};

struct EXCEPTION_POINTERS
{
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};

typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* pointers);

// The filter runs on an alternate stack inside the signal handler, so it must only make
// async-signal-safe calls. After it returns the process dies by the same signal. Installing it
// also notes the modules loaded now (PlatformNoteModules), which the crash path names.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
// True while the filter runs: calls that are not async-signal-safe must take another way.
bool PlatformInFatalFault();
