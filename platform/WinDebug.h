// Debugger presence, breaks and the debugger output.
#pragma once

#include "WinTypes.h"

BOOL IsDebuggerPresent();          // a tracer is attached to this process
void DebugBreak();                 // traps into the attached debugger; nothing without one
void OutputDebugStringA(const char* text);

// Tests capture the debugger output with a hook; null sends it back to standard error.
typedef void (*DebugOutputHook)(const char* text);
void PlatformSetDebugOutputHook(DebugOutputHook hook);
