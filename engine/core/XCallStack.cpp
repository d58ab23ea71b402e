#include "XCallStack.h"

#include "XLog.h"

#include "DbgHelp.h"
#include "WinException.h"
#include "WinProcess.h"

#include <cstring>

static const int kSymbolNameCapacity = 1024;

__attribute__((noinline)) void XCallStackCapture(XCallStack* pCallStack, int skip)
{
    // The platform walk counts this function as its frame 0.
    pCallStack->mNumFrames = RtlCaptureStackBackTrace((DWORD)skip, XCALLSTACK_MAX_FRAMES, pCallStack->mFrames, nullptr);
}

void XCallStackWalk(XCallStack* pCallStack, const CONTEXT* pContext, int skip)
{
    pCallStack->mNumFrames =
        PlatformCaptureStackFromContext(pContext, (DWORD)skip, XCALLSTACK_MAX_FRAMES, pCallStack->mFrames);
}

// Return addresses point past their call; one byte back lands inside the calling line.
static DWORD64 sLookupAddress(const XCallStack* pCallStack, int index)
{
    return (DWORD64)(uintptr_t)pCallStack->mFrames[index] - 1;
}

// The frame's line in one of the three forms, from the symbol session open now.
static void sFrameLine(HANDLE process, DWORD64 address, char* text, int size)
{
    alignas(SYMBOL_INFO) char record[sizeof(SYMBOL_INFO) + kSymbolNameCapacity] = {};
    SYMBOL_INFO* pSymbol = (SYMBOL_INFO*)record;
    pSymbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    pSymbol->MaxNameLen = kSymbolNameCapacity;
    IMAGEHLP_LINE64 line = {};
    line.SizeOfStruct = sizeof(line);
    if (!SymFromAddr(process, address, nullptr, pSymbol))
        XSnprintf(text, size, "  unknown symbol %d", (int)GetLastError());
    else if (SymGetLineFromAddr64(process, address, nullptr, &line))
        XSnprintf(text, size, "  %s(%d): %s", line.FileName, (int)line.LineNumber, pSymbol->Name);
    else
        XSnprintf(text, size, "  unknown file");
}

void XCallStackPrint(const XCallStack* pCallStack, bool toLog)
{
    HANDLE process = GetCurrentProcess();
    SymInitialize(process, nullptr, TRUE);
    for (int i = 0; i < pCallStack->mNumFrames; i++)
    {
        char text[XLOG_MESSAGE_SIZE];
        sFrameLine(process, sLookupAddress(pCallStack, i), text, sizeof(text));
        if (toLog)
            XLogPrintf("%s", text);
        else
            XDebugPrintf("%s", text);
    }
    SymCleanup(process);
}

void XCallStackPrintDebug(const XCallStack* pCallStack)
{
    XCallStackPrint(pCallStack, false);
}

__attribute__((noinline)) void XCallStackLogCurrent()
{
    XCallStack callStack;
    XCallStackCapture(&callStack, 2);
    XCallStackPrint(&callStack, true);
}

// Lower-case hexadecimal of value into out (at least 17 bytes); no library calls.
static void sFormatHex(uint64_t value, char* out)
{
    char digits[16];
    int count = 0;
    do
    {
        digits[count++] = "0123456789abcdef"[value & 15];
        value >>= 4;
    } while (value != 0);
    for (int i = 0; i < count; i++)
        out[i] = digits[count - 1 - i];
    out[count] = 0;
}

static void sLogRawFrames(const XCallStack* pCallStack)
{
    for (int i = 0; i < pCallStack->mNumFrames; i++)
    {
        const void* start = nullptr;
        const char* name = PlatformRawSymbolName(pCallStack->mFrames[i], &start);
        char hex[20];
        XLogWriteSignalSafe("  ");
        if (name != nullptr)
        {
            XLogWriteSignalSafe(name);
            sFormatHex((uint64_t)((const char*)pCallStack->mFrames[i] - (const char*)start), hex);
        }
        else
        {
            sFormatHex((uint64_t)(uintptr_t)pCallStack->mFrames[i], hex);
        }
        XLogWriteSignalSafe("+0x");
        XLogWriteSignalSafe(hex);
        XLogWriteSignalSafe("\n");
    }
}

// A copy that takes longer has hung (a stalled file system, say): the crashed process names the
// frames itself rather than never ending. Set before any fault; read by the fault handler.
static DWORD gCopyLimitMilliseconds = XCALLSTACK_COPY_LIMIT_MS;

void XCallStackSetCopyLimit(unsigned milliseconds)
{
    gCopyLimitMilliseconds = milliseconds;
}

// The copy runs the same files at other addresses, so each frame goes as its module and the
// offset within it; true once the copy has written the lines.
static bool sLogFramesInCopy(const XCallStack* pCallStack, const CONTEXT* pContext)
{
    char offsets[XCALLSTACK_MAX_FRAMES][20];
    const char* arguments[3 + 2 * XCALLSTACK_MAX_FRAMES] = {XCALLSTACK_COPY_SWITCH, XLogGetPath()};
    int count = 2;
    for (int i = 0; i < pCallStack->mNumFrames; i++)
    {
        // The faulting address is exact; the others return past their call, so step back into it.
        const char* address = (const char*)pCallStack->mFrames[i];
        if (i > 0 || (DWORD64)(uintptr_t)address != pContext->Rip)
            address--;
        DWORD64 offset = 0;
        const char* module = PlatformModuleOfAddress(address, &offset);
        sFormatHex(offset, offsets[i]);
        arguments[count++] = module != nullptr ? module : "";
        arguments[count++] = offsets[i];
    }
    arguments[count] = nullptr;
    return XLogGetPath()[0] != 0 && PlatformRunCopy(arguments, gCopyLimitMilliseconds) == 0;
}

void XCallStackLogContext(const EXCEPTION_POINTERS* pPointers)
{
    XCallStack callStack;
    XCallStackWalk(&callStack, pPointers->ContextRecord, 0);
    if (!sLogFramesInCopy(&callStack, pPointers->ContextRecord))
        sLogRawFrames(&callStack);
}

// The copy places each module this far from the previous one, beyond any module's size.
static const DWORD64 kHandedModuleSpan = (DWORD64)1 << 40;

// Lower-case hexadecimal as sFormatHex writes it, below kHandedModuleSpan.
static bool sReadOffset(const char* text, DWORD64* pOffset)
{
    DWORD64 value = 0;
    int digits = 0;
    for (; text[digits] != 0; digits++)
    {
        char c = text[digits];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0 || value >= kHandedModuleSpan)
            return false;
        value = value << 4 | (DWORD64)digit;
    }
    *pOffset = value;
    return digits > 0 && value < kHandedModuleSpan;
}

struct HandedModule
{
    const char* mPath;
    DWORD64 mBias;   // 0 when the file could not be read
    DWORD mError;    // why not
};

// The module of the file, placed in the session on its first frame.
static const HandedModule& sPlaceModule(HANDLE process, const char* path, HandedModule* modules, int* pCount)
{
    for (int i = 0; i < *pCount; i++)
    {
        if (strcmp(modules[i].mPath, path) == 0)
            return modules[i];
    }
    HandedModule& module = modules[(*pCount)++];
    module.mPath = path;
    module.mBias = SymLoadModuleEx(process, nullptr, path, nullptr, kHandedModuleSpan * (DWORD64)*pCount, 0, nullptr, 0);
    module.mError = module.mBias == 0 ? GetLastError() : 0;
    return module;
}

int XCallStackLogHandedFrames(int count, const char* const* arguments)
{
    int frames = (count - 1) / 2;
    DWORD64 offsets[XCALLSTACK_MAX_FRAMES];
    bool valid = count >= 1 && count % 2 == 1 && frames <= XCALLSTACK_MAX_FRAMES;
    for (int i = 0; valid && i < frames; i++)
        valid = sReadOffset(arguments[2 + 2 * i], &offsets[i]);
    if (!valid || !XLogInitForCopy(arguments[0]))
    {
        XDebugPrintf("%s needs a log file and up to %d pairs of a module file and a hexadecimal offset",
                     XCALLSTACK_COPY_SWITCH, XCALLSTACK_MAX_FRAMES);
        return 1;
    }

    // Written at once, so that a copy that fails on the way leaves the report to the crashed process.
    HANDLE process = GetCurrentProcess();
    SymInitialize(process, nullptr, FALSE);
    HandedModule modules[XCALLSTACK_MAX_FRAMES];
    int moduleCount = 0;
    char report[XCALLSTACK_MAX_FRAMES * XLOG_MESSAGE_SIZE + 1];
    int length = 0;
    for (int i = 0; i < frames; i++)
    {
        const HandedModule& module = sPlaceModule(process, arguments[1 + 2 * i], modules, &moduleCount);
        char text[XLOG_MESSAGE_SIZE];
        if (module.mBias == 0)
            XSnprintf(text, sizeof(text), "  unknown symbol %d", (int)module.mError);
        else
            sFrameLine(process, module.mBias + offsets[i], text, sizeof(text));
        length += XSnprintf(report + length, (int)sizeof(report) - length, "%s\n", text);
    }
    SymCleanup(process);
    report[length] = 0;
    // A report that did not reach the log is left to the crashed process's raw lines.
    return XLogWrite(report) ? 0 : 1;
}
