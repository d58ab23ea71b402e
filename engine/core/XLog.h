// The three log sinks (debugger output, log file, both), bounded formatting and the crash report.
#pragma once

#include "XDefs.h"

#include <cstdarg>
#include <cstdint>

struct EXCEPTION_POINTERS;

// Longest message of a sink, terminator included.
constexpr int XLOG_MESSAGE_SIZE = 1024;

// Sets the log path ("log.txt" in the save folder, or in the working folder while compiling),
// creates that folder and installs the crash handler.
void XLogInitForApp();
// The crash report's copy of the program writes to the log of the process that crashed; no crash
// handler is installed, so a fault in the copy only ends it. False when the path does not fit.
bool XLogInitForCopy(const char* path);
const char* XLogGetPath();   // absolute; empty before XLogInitForApp

// Each message is cut to 1023 characters and always ends in a newline.
void XDebugPrintf(const char* format, ...) XPRINTF_FORMAT(1, 2);
void XLogPrintf(const char* format, ...) XPRINTF_FORMAT(1, 2);
void XDebugLogPrintf(const char* format, ...) XPRINTF_FORMAT(1, 2);
// Appended as it is; false when it is not in the log (off or failed). A failure is said on the
// debugger output with the file and the system's reason, once for each reason in a run.
bool XLogWrite(const char* text);
// While on, what goes to the debugger output goes to the log as well: a tool run reads the
// sources it is named so, and a refusal that points to the log finds the reason there.
void XLogCopyDebugOutput(bool copy);
void XLogWriteSignalSafe(const char* text);    // the same with raw calls only, for the crash path
void XOutputDebugString(const char* text);

// Length written, never more than size - 1; the buffer is always terminated (size > 0).
int XVsnprintf(char* buffer, int size, const char* format, va_list args) XPRINTF_FORMAT(3, 0);
int XSnprintf(char* buffer, int size, const char* format, ...) XPRINTF_FORMAT(3, 4);
// XVsnprintf, then the text is made to end in exactly one newline within the buffer.
void XVsnprintfNewline(char* buffer, int size, const char* format, va_list args) XPRINTF_FORMAT(3, 0);

// Runs inside the fatal-signal handler: writes the report and the faulting stack to the log
// with async-signal-safe calls only, then lets the process die by its signal.
int32_t XUnhandledExceptionFilter(EXCEPTION_POINTERS* pointers);
