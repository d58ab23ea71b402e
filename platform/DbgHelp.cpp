#include "DbgHelp.h"

#include "WinException.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static Dwfl* gDwfl = nullptr;
static char* gDebugInfoPath = nullptr;

static const Dwfl_Callbacks kProcessCallbacks = {
    dwfl_linux_proc_find_elf,
    dwfl_standard_find_debuginfo,
    nullptr,
    &gDebugInfoPath,
};

static const DWORD kMaxWalk = 128;

__attribute__((noinline)) USHORT RtlCaptureStackBackTrace(DWORD framesToSkip, DWORD framesToCapture, void** backTrace,
                                                           DWORD* backTraceHash)
{
    void* frames[kMaxWalk];
    int count = backtrace(frames, (int)kMaxWalk);
    // Frame 0 of backtrace() is this function.
    DWORD first = framesToSkip + 1;
    USHORT captured = 0;
    for (DWORD i = first; i < (DWORD)count && captured < framesToCapture; i++)
        backTrace[captured++] = frames[i];
    if (backTraceHash != nullptr)
    {
        DWORD hash = 0;
        for (USHORT i = 0; i < captured; i++)
            hash += (DWORD)(uintptr_t)backTrace[i];
        *backTraceHash = hash;
    }
    return captured;
}

USHORT PlatformCaptureStackFromContext(const CONTEXT* context, DWORD framesToSkip, DWORD framesToCapture,
                                       void** backTrace)
{
    void* frames[kMaxWalk];
    int count = backtrace(frames, (int)kMaxWalk);
    // The unwinder passes through the signal frame; the walk of the fault starts at its address.
    int start = 0;
    for (int i = 0; i < count; i++)
    {
        if ((DWORD64)(uintptr_t)frames[i] == context->Rip)
        {
            start = i;
            break;
        }
    }
    USHORT captured = 0;
    for (int i = start + (int)framesToSkip; i < count && captured < framesToCapture; i++)
        backTrace[captured++] = frames[i];
    return captured;
}

BOOL SymInitialize(HANDLE, const char*, BOOL)
{
    if (gDwfl != nullptr)
        return TRUE;
    gDwfl = dwfl_begin(&kProcessCallbacks);
    if (gDwfl == nullptr)
        return FALSE;
    if (dwfl_linux_proc_report(gDwfl, getpid()) != 0 || dwfl_report_end(gDwfl, nullptr, nullptr) != 0)
    {
        dwfl_end(gDwfl);
        gDwfl = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL SymCleanup(HANDLE)
{
    if (gDwfl != nullptr)
        dwfl_end(gDwfl);
    gDwfl = nullptr;
    return TRUE;
}

static void sCopyDemangled(const char* raw, SYMBOL_INFO* symbol)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    const char* name = status == 0 && demangled != nullptr ? demangled : raw;
    size_t length = strlen(name);
    if (symbol->MaxNameLen == 0)
        length = 0;
    else if (length >= symbol->MaxNameLen)
        length = symbol->MaxNameLen - 1;
    memcpy(symbol->Name, name, length);
    symbol->Name[length] = 0;
    symbol->NameLen = (ULONG)length;
    free(demangled);
}

BOOL SymFromAddr(HANDLE, DWORD64 address, DWORD64* displacement, SYMBOL_INFO* symbol)
{
    if (gDwfl != nullptr)
    {
        Dwfl_Module* module = dwfl_addrmodule(gDwfl, (Dwarf_Addr)address);
        GElf_Off offset = 0;
        GElf_Sym elfSymbol;
        const char* raw = module != nullptr
                              ? dwfl_module_addrinfo(module, (GElf_Addr)address, &offset, &elfSymbol, nullptr, nullptr, nullptr)
                              : nullptr;
        if (raw != nullptr)
        {
            sCopyDemangled(raw, symbol);
            symbol->Address = address - offset;
            if (displacement != nullptr)
                *displacement = offset;
            return TRUE;
        }
    }
    const void* start = nullptr;
    const char* raw = PlatformRawSymbolName((const void*)(uintptr_t)address, &start);
    if (raw == nullptr)
        return FALSE;
    sCopyDemangled(raw, symbol);
    symbol->Address = (DWORD64)(uintptr_t)start;
    if (displacement != nullptr)
        *displacement = address - symbol->Address;
    return TRUE;
}

BOOL SymGetLineFromAddr64(HANDLE, DWORD64 address, DWORD* displacement, IMAGEHLP_LINE64* line)
{
    if (gDwfl == nullptr)
        return FALSE;
    Dwfl_Module* module = dwfl_addrmodule(gDwfl, (Dwarf_Addr)address);
    Dwfl_Line* found = module != nullptr ? dwfl_module_getsrc(module, (Dwarf_Addr)address) : nullptr;
    if (found == nullptr)
        return FALSE;
    Dwarf_Addr lineAddress = 0;
    int lineNumber = 0;
    const char* file = dwfl_lineinfo(found, &lineAddress, &lineNumber, nullptr, nullptr, nullptr);
    if (file == nullptr)
        return FALSE;
    line->FileName = file;
    line->LineNumber = (DWORD)lineNumber;
    line->Address = lineAddress;
    if (displacement != nullptr)
        *displacement = (DWORD)(address - lineAddress);
    return TRUE;
}

const char* PlatformRawSymbolName(const void* address, const void** symbolStart)
{
    Dl_info info;
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr)
        return nullptr;
    if (symbolStart != nullptr)
        *symbolStart = info.dli_saddr;
    return info.dli_sname;
}
