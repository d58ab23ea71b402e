// A GL function table for tests: every entry counts its calls, then calls the driver's function,
// so a test can tell which state sets reached GL.
#pragma once

#include "Windows/GLFunctions.h"

// Puts counting wrappers in front of the loaded table (a context must be current); the counts
// start at 0. Remove restores the driver's table.
void CountingGLInstall();
void CountingGLRemove();
int CountingGLCalls(GLFunctionId id);
void CountingGLClear();
