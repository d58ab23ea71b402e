// Stack capture and symbol look-up for diagnostic reports.
#pragma once

#include "WinTypes.h"

struct CONTEXT;

// Return addresses of the caller's stack, innermost first; frame 0 is the caller itself.
USHORT RtlCaptureStackBackTrace(DWORD framesToSkip, DWORD framesToCapture, void** backTrace, DWORD* backTraceHash);

// Frames of a faulting context (from the crash path), innermost first; async-signal-safe
// once SetUnhandledExceptionFilter has run.
USHORT PlatformCaptureStackFromContext(const CONTEXT* context, DWORD framesToSkip, DWORD framesToCapture,
                                       void** backTrace);

// A symbol session reads the process's modules and their debug information.
BOOL SymInitialize(HANDLE process, const char* searchPath, BOOL invadeProcess);
BOOL SymCleanup(HANDLE process);

struct SYMBOL_INFO
{
    ULONG SizeOfStruct;
    DWORD64 Address;
    ULONG NameLen;
    ULONG MaxNameLen;   // capacity of Name, which the caller allocates behind the record
    CHAR Name[1];       // demangled
};

// Valid until SymCleanup.
struct IMAGEHLP_LINE64
{
    DWORD SizeOfStruct;
    DWORD LineNumber;
    const char* FileName;
    DWORD64 Address;
};

BOOL SymFromAddr(HANDLE process, DWORD64 address, DWORD64* displacement, SYMBOL_INFO* symbol);
BOOL SymGetLineFromAddr64(HANDLE process, DWORD64 address, DWORD* displacement, IMAGEHLP_LINE64* line);

// Async-signal-safe: the nearest exported symbol's raw (mangled) name, or null.
const char* PlatformRawSymbolName(const void* address, const void** symbolStart);
