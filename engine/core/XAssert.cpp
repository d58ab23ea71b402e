/*
 * Routes a failed check to the hook when one is set, otherwise to the debugger's output, otherwise
 * to the log, a message box and process exit. The first two paths can return to the failing code.
 */
#include "XAssert.h"

#include "XCallStack.h"
#include "XLog.h"
#include "XPlatform.h"

#include "WinDebug.h"
#include "WinProcess.h"

static XAssertHook gAssertHook = nullptr;

bool XIsDebuggerAttached()
{
    return IsDebuggerPresent() == TRUE;
}

void XDebugBreak()
{
    if (XIsDebuggerAttached())
        DebugBreak();
}

void XTerminateProcess(int exitCode)
{
    TerminateProcess(GetCurrentProcess(), (UINT)exitCode);
    __builtin_unreachable();
}

void XAssertSetHook(XAssertHook hook)
{
    gAssertHook = hook;
}

// Kept out of line so the stack printed below starts at this frame.
__attribute__((noinline)) void XAssertReport(const char* expression, const char* message, const char* file, int line,
                                             const char* function)
{
    if (gAssertHook != nullptr)
    {
        gAssertHook(expression, message, file, line, function);
        return;
    }

    char text[1024];
    if (expression[0] != 0)
        XSnprintf(text, sizeof(text), "\nassertion failed '%s'\n%s\n%s (%s:%d)\n", expression, message, function, file,
                  line);
    else
        XSnprintf(text, sizeof(text), "\nassertion failed\n%s\n%s (%s:%d)\n", message, function, file, line);

    if (XIsDebuggerAttached())
    {
        // The assertion macro calls XDebugBreak after this return, so the text is out before the
        // debugger stops.
        XOutputDebugString(text);
        return;
    }
    // Logging comes before the box and the termination, so the written report depends on neither.
    XLogWrite(text);
    XLogWrite("\nStack:\n");
    XCallStackLogCurrent();
    XMessageBox("Assert", text);
    XTerminateProcess(XASSERT_EXIT_CODE);
}
