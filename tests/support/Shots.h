// Frames saved by tests for people to look at: the program's window as the display shows it,
// written as shots/<name>.png in the build's tests folder (beside the test programs).
#pragma once

#include <string>

std::string TestShotPath(const char* name);

// The name is lower case with '_' between words ("combat_board"). False, with a test failure,
// when there is no main window on an X11 display or the file cannot be written.
bool TestSaveShot(const char* name);
