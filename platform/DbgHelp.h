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

// A symbol session reads the process's own modules and their debug information when it invades
// the process; otherwise it starts empty and SymLoadModuleEx places module files in it.
BOOL SymInitialize(HANDLE process, const char* searchPath, BOOL invadeProcess);
BOOL SymCleanup(HANDLE process);
// Places the ELF file imageName in the session at baseOfDll (file and module name, size, data and
// flags are not used); answers its load bias, so that bias + an address within the file is looked
// up, or 0 when the file cannot be read (errno says why).
DWORD64 SymLoadModuleEx(HANDLE process, HANDLE file, const char* imageName, const char* moduleName, DWORD64 baseOfDll,
                        DWORD dllSize, void* data, DWORD flags);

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

// FALSE with errno EFAULT when no symbol covers the address.
BOOL SymFromAddr(HANDLE process, DWORD64 address, DWORD64* displacement, SYMBOL_INFO* symbol);
BOOL SymGetLineFromAddr64(HANDLE process, DWORD64 address, DWORD* displacement, IMAGEHLP_LINE64* line);

// Async-signal-safe: the nearest exported symbol's raw (mangled) name, or null.
const char* PlatformRawSymbolName(const void* address, const void** symbolStart);

// Notes the modules loaded now (their files and address ranges) for PlatformModuleOfAddress; run
// by SetUnhandledExceptionFilter, and again once libraries loaded later (drivers) are in.
void PlatformNoteModules();
// Async-signal-safe: the file of the noted module holding the address ("/proc/<pid>/exe" for the
// program itself) and the address's offset from the module's load bias; null when none holds it.
// The text stays valid until the second PlatformNoteModules after this call.
const char* PlatformModuleOfAddress(const void* address, DWORD64* offset);
