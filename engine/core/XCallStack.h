// Call-stack capture and symbolised printing for the assertion and crash reports.
#pragma once

struct CONTEXT;
struct EXCEPTION_POINTERS;

constexpr int XCALLSTACK_MAX_FRAMES = 8;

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
// Async-signal-safe: raw symbol names ("  symbol+0xoffset"), straight to the log.
void XCallStackLogContext(const EXCEPTION_POINTERS* pPointers);
