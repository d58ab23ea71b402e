#include "DbgHelp.h"

#include "WinException.h"

#include <cerrno>
#include <csignal>
#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <link.h>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

static Dwfl* gDwfl = nullptr;
static bool gDwflInvaded = false;   // the session reads this process, so dladdr may answer too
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

BOOL SymInitialize(HANDLE, const char*, BOOL invadeProcess)
{
    if (gDwfl != nullptr)
        return TRUE;
    gDwfl = dwfl_begin(&kProcessCallbacks);
    if (gDwfl == nullptr)
        return FALSE;
    if ((invadeProcess && dwfl_linux_proc_report(gDwfl, getpid()) != 0) || dwfl_report_end(gDwfl, nullptr, nullptr) != 0)
    {
        dwfl_end(gDwfl);
        gDwfl = nullptr;
        return FALSE;
    }
    gDwflInvaded = invadeProcess;
    return TRUE;
}

BOOL SymCleanup(HANDLE)
{
    if (gDwfl != nullptr)
        dwfl_end(gDwfl);
    gDwfl = nullptr;
    gDwflInvaded = false;
    return TRUE;
}

DWORD64 SymLoadModuleEx(HANDLE, HANDLE, const char* imageName, const char*, DWORD64 baseOfDll, DWORD, void*, DWORD)
{
    if (gDwfl == nullptr || imageName == nullptr || imageName[0] == 0)
    {
        errno = EINVAL;
        return 0;
    }
    // A device or a pipe could be read without end.
    struct stat status;
    if (stat(imageName, &status) != 0)
        return 0;
    if (!S_ISREG(status.st_mode))
    {
        errno = ENOEXEC;
        return 0;
    }
    dwfl_report_begin_add(gDwfl);
    Dwfl_Module* module = dwfl_report_elf(gDwfl, imageName, imageName, -1, (GElf_Addr)baseOfDll, false);
    dwfl_report_end(gDwfl, nullptr, nullptr);
    GElf_Addr bias = 0;
    if (module == nullptr || dwfl_module_getelf(module, &bias) == nullptr)
    {
        errno = ENOEXEC;
        return 0;
    }
    return (DWORD64)bias;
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
    const char* raw = gDwflInvaded ? PlatformRawSymbolName((const void*)(uintptr_t)address, &start) : nullptr;
    if (raw == nullptr)
    {
        errno = EFAULT;
        return FALSE;
    }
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

// The noted modules: address ranges, and their file names in one pool (no heap, so that the crash
// path can read them). A new note fills the table the crash path does not read, then switches.
struct PlatformModule
{
    uintptr_t mStart;
    uintptr_t mEnd;
    uintptr_t mBias;
    int mName;   // offset in mNames; -1 for the program itself
};

static const int kMaxModules = 256;

struct PlatformModuleTable
{
    PlatformModule mModules[kMaxModules];
    int mCount;
    char mNames[64 * 1024];
    int mNamesUsed;
};

static PlatformModuleTable gModuleTables[2];   // filled by PlatformNoteModules
static volatile sig_atomic_t gModuleTable = 0;  // the one the crash path reads
static char gProgramPath[32];                   // "/proc/<pid>/exe", written by each look-up

static int sNoteModule(dl_phdr_info* info, size_t, void* data)
{
    PlatformModuleTable* table = (PlatformModuleTable*)data;
    bool program = info->dlpi_name == nullptr || info->dlpi_name[0] == 0;
    // The kernel's vDSO has no file to read.
    if (table->mCount == kMaxModules || (!program && info->dlpi_name[0] != '/'))
        return 0;
    uintptr_t start = UINTPTR_MAX;
    uintptr_t end = 0;
    for (int i = 0; i < info->dlpi_phnum; i++)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        uintptr_t segment = info->dlpi_addr + header.p_vaddr;
        start = segment < start ? segment : start;
        end = segment + header.p_memsz > end ? segment + header.p_memsz : end;
    }
    size_t length = program ? 0 : strlen(info->dlpi_name) + 1;
    if (start >= end || length > sizeof(table->mNames) - (size_t)table->mNamesUsed)
        return 0;
    int name = program ? -1 : table->mNamesUsed;
    if (!program)
        memcpy(table->mNames + name, info->dlpi_name, length);
    table->mNamesUsed += (int)length;
    table->mModules[table->mCount++] = PlatformModule{start, end, (uintptr_t)info->dlpi_addr, name};
    return 0;
}

void PlatformNoteModules()
{
    int next = 1 - gModuleTable;
    PlatformModuleTable* table = &gModuleTables[next];
    table->mCount = 0;
    table->mNamesUsed = 0;
    dl_iterate_phdr(sNoteModule, table);
    __atomic_store_n(&gModuleTable, next, __ATOMIC_RELEASE);
}

// Decimal digits of value at out, which has room for them; the end of the text.
static char* sWriteDecimal(unsigned long value, char* out)
{
    char digits[24];
    int count = 0;
    do
    {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

static const char* sProgramPath()
{
    char* end = sWriteDecimal((unsigned long)getpid(), gProgramPath + strlen("/proc/"));
    memcpy(gProgramPath, "/proc/", strlen("/proc/"));
    memcpy(end, "/exe", sizeof("/exe"));
    return gProgramPath;
}

const char* PlatformModuleOfAddress(const void* address, DWORD64* offset)
{
    uintptr_t value = (uintptr_t)address;
    const PlatformModuleTable& table = gModuleTables[__atomic_load_n(&gModuleTable, __ATOMIC_ACQUIRE)];
    for (int i = 0; i < table.mCount; i++)
    {
        const PlatformModule& module = table.mModules[i];
        if (value < module.mStart || value >= module.mEnd)
            continue;
        *offset = (DWORD64)(value - module.mBias);
        return module.mName < 0 ? sProgramPath() : table.mNames + module.mName;
    }
    return nullptr;
}
