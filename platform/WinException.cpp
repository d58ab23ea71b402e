/*
 * Turns fatal POSIX signals into a call of one process-wide filter that receives Windows-style
 * exception records. Installing a filter prepares what the handler needs and then hooks the
 * signals. On a fault, the handler builds the records on its own stack, runs the filter and lets
 * the same signal end the process.
 */
#include "WinException.h"

#include "DbgHelp.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <ucontext.h>

static LPTOP_LEVEL_EXCEPTION_FILTER gFilter = nullptr;
static volatile sig_atomic_t gInFatalFault = 0;   // set while the filter runs
static const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
alignas(16) static char gAlternateStack[64 * 1024];

static DWORD sExceptionCode(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
    case SIGBUS:
        return EXCEPTION_ACCESS_VIOLATION;
    case SIGILL:
        return EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        return EXCEPTION_INT_DIVIDE_BY_ZERO;
    default:
        return STATUS_FATAL_APP_EXIT;
    }
}

static void sFatalSignal(int signal, siginfo_t* info, void* rawContext)
{
    const ucontext_t* uc = (const ucontext_t*)rawContext;
    CONTEXT context = {};
    context.Rip = (DWORD64)uc->uc_mcontext.gregs[REG_RIP];
    context.Rsp = (DWORD64)uc->uc_mcontext.gregs[REG_RSP];
    context.Rbp = (DWORD64)uc->uc_mcontext.gregs[REG_RBP];
    // For SIGSEGV and SIGBUS, si_addr is the memory address whose access failed; the instruction
    // is in context.Rip. Both signals map to one code, so the raw signal is kept to tell them
    // apart.
    EXCEPTION_RECORD record = {sExceptionCode(signal), info->si_addr, signal};
    EXCEPTION_POINTERS pointers = {&record, &context};
    gInFatalFault = 1;
    // The filter's return value is ignored, and a null filter goes straight to the default action.
    if (gFilter != nullptr)
        gFilter(&pointers);
    gInFatalFault = 0;

    // The handler was reset on entry; the signal, blocked until we return, then ends the process.
    struct sigaction fallback;
    memset(&fallback, 0, sizeof(fallback));
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

bool PlatformInFatalFault()
{
    return gInFatalFault != 0;
}

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    LPTOP_LEVEL_EXCEPTION_FILTER previous = gFilter;
    gFilter = filter;

    // The first backtrace() loads the unwinder, which allocates: do it now, not in the handler.
    void* warmUp[4];
    backtrace(warmUp, 4);
    PlatformNoteModules();

    stack_t alternate;
    memset(&alternate, 0, sizeof(alternate));
    // A separate stack lets the handler run even when the fault is an overflow of this thread's
    // own stack.
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = sizeof(gAlternateStack);
    sigaltstack(&alternate, nullptr);

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = sFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // Hooked last, so the first signal caught finds the filter and the stack ready.
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
    return previous;
}
