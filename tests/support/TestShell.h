// The Windows shell started the way the program starts it, around a recording application and
// the test clock.
#pragma once

#include "support/TestApp.h"

#include <vector>

// InitInstance with these arguments (the program name first); true when the window is up.
bool TestShellStart(RecordingApp* pApp, std::vector<const char*> arguments);
// Closes the window (or ends a loop whose quit a test took), runs the loop to its end, frees the
// back ends and releases every key the messages left down.
void TestShellStop();
