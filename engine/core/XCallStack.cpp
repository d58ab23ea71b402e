#include "XCallStack.h"

#include "XLog.h"

#include "DbgHelp.h"
#include "WinException.h"
#include "WinProcess.h"

#include <cstdlib>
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

void XCallStackPrint(const XCallStack* pCallStack, bool toLog)
{
    HANDLE process = GetCurrentProcess();
    SymInitialize(process, nullptr, TRUE);
    SYMBOL_INFO* pSymbol = (SYMBOL_INFO*)calloc(1, sizeof(SYMBOL_INFO) + kSymbolNameCapacity);
    for (int i = 0; i < pCallStack->mNumFrames; i++)
    {
        pSymbol->SizeOfStruct = sizeof(SYMBOL_INFO);
        pSymbol->MaxNameLen = kSymbolNameCapacity;
        DWORD64 address = sLookupAddress(pCallStack, i);
        IMAGEHLP_LINE64 line = {};
        line.SizeOfStruct = sizeof(line);
        char text[XLOG_MESSAGE_SIZE];
        if (pSymbol == nullptr || !SymFromAddr(process, address, nullptr, pSymbol))
            XSnprintf(text, sizeof(text), "  unknown symbol %d", (int)GetLastError());
        else if (SymGetLineFromAddr64(process, address, nullptr, &line))
            XSnprintf(text, sizeof(text), "  %s(%d): %s", line.FileName, (int)line.LineNumber, pSymbol->Name);
        else
            XSnprintf(text, sizeof(text), "  unknown file");
        if (toLog)
            XLogPrintf("%s", text);
        else
            XDebugPrintf("%s", text);
    }
    free(pSymbol);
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

void XCallStackLogContext(const EXCEPTION_POINTERS* pPointers)
{
    XCallStack callStack;
    XCallStackWalk(&callStack, pPointers->ContextRecord, 0);
    for (int i = 0; i < callStack.mNumFrames; i++)
    {
        const void* start = nullptr;
        const char* name = PlatformRawSymbolName(callStack.mFrames[i], &start);
        char hex[20];
        XLogWriteSignalSafe("  ");
        if (name != nullptr)
        {
            XLogWriteSignalSafe(name);
            sFormatHex((uint64_t)((const char*)callStack.mFrames[i] - (const char*)start), hex);
        }
        else
        {
            sFormatHex((uint64_t)(uintptr_t)callStack.mFrames[i], hex);
        }
        XLogWriteSignalSafe("+0x");
        XLogWriteSignalSafe(hex);
        XLogWriteSignalSafe("\n");
    }
}
