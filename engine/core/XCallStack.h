// Call-stack capture and symbolised printing for the assertion and crash reports.
#pragma once

struct CONTEXT;
struct EXCEPTION_POINTERS;

constexpr int XCALLSTACK_MAX_FRAMES = 8;

// The first argument that makes the program the crash report's copy (see XCallStackLogContext).
constexpr char XCALLSTACK_COPY_SWITCH[] = "-crash_stack";

struct XCallStack
{
    int mNumFrames;                          // 0..XCALLSTACK_MAX_FRAMES
    void* mFrames[XCALLSTACK_MAX_FRAMES];    // code addresses, innermost first
};

// skip counts frames from the caller of XCallStackCapture (0 keeps XCallStackCapture's own frame).
void XCallStackCapture(XCallStack* pCallStack, int skip);
void XCallStackWalk(XCallStack* pCallStack, const CONTEXT* pContext, int skip);
// One line a frame: "  file(line): symbol", "  unknown file" or "  unknown symbol %d".
void XCallStackPrint(const XCallStack* pCallStack, bool toLog);
void XCallStackPrintDebug(const XCallStack* pCallStack);
void XCallStackLogCurrent();
// Async-signal-safe. The faulting frames go to a new process of the program (the copy), started
// as "program -crash_stack <log> <module> <offset>…", a module file and a hexadecimal offset within
// it a frame, which names them in the log in the forms of XCallStackPrint. When the copy cannot
// be started or fails, raw symbol names ("  symbol+0xoffset") go straight to the log instead.
void XCallStackLogContext(const EXCEPTION_POINTERS* pPointers);
// How long XCallStackLogContext waits for its copy before killing it and writing the raw names
// itself: a copy that takes longer has hung.
constexpr unsigned XCALLSTACK_COPY_LIMIT_MS = 30000;
// Tests shorten the wait, so that a copy that never ends shows the limit at work within the test.
void XCallStackSetCopyLimit(unsigned milliseconds);
// The copy's work: arguments are what follows the switch. At most XCALLSTACK_MAX_FRAMES frames,
// each offset lower-case hexadecimal; a module that cannot be read ("" for an address in none)
// names its frame "unknown symbol". 0 once the lines are in the log; 1, with the reason on the
// debugger output, when the arguments are refused.
int XCallStackLogHandedFrames(int count, const char* const* arguments);
