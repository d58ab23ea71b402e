// Assertion checks: every precondition and invariant of the system ends here when it fails.
#pragma once

// Exit code of a process ended by a failed assertion.
constexpr int XASSERT_EXIT_CODE = 3;

// Formats the report; outside a debugger it logs it with the stack, shows it and ends the process.
void XAssertReport(const char* expression, const char* message, const char* file, int line, const char* function);
bool XIsDebuggerAttached();
void XDebugBreak();                                 // traps only when a debugger is attached
[[noreturn]] void XTerminateProcess(int exitCode);

// Tests take reports through a hook instead (it may throw to leave the failing code);
// null restores the normal report.
typedef void (*XAssertHook)(const char* expression, const char* message, const char* file, int line,
                            const char* function);
void XAssertSetHook(XAssertHook hook);

// With a debugger the developer may resume after the break as if the check had passed.
// The condition's text is taken before any macro in it expands, so NULL reads as written.
#define XASSERT_CHECK(condition, text, message)                                 \
    do                                                                          \
    {                                                                           \
        if (!(condition))                                                       \
        {                                                                       \
            XAssertReport(text, message, __FILE__, __LINE__, __func__);         \
            XDebugBreak();                                                      \
        }                                                                       \
    } while (0)

#define XASSERT(condition) XASSERT_CHECK(condition, #condition, "")
#define XASSERTMSG(condition, message) XASSERT_CHECK(condition, #condition, message)

// An unconditional failure: the report has no expression.
#define XASSERTFAIL(message)                                          \
    do                                                                \
    {                                                                 \
        XAssertReport("", message, __FILE__, __LINE__, __func__);     \
        XDebugBreak();                                                \
    } while (0)
