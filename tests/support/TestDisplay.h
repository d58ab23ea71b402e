// A display test program's own X server: a virtual one (Xvfb) on a display number the server picks
// free. Programs run side by side then share no pointer, keyboard focus or window list, and what
// a test starts (the game, xdotool) reaches the program's display through DISPLAY.
#pragma once

#include <string>

// Starts the server, waits until it takes connections and points DISPLAY at it; false, with the
// reason in *pError, when none came up. The server ends with this process, however that ends.
bool TestDisplayStart(std::string* pError);
// Ends the server TestDisplayStart started, if any, and waits for it.
void TestDisplayStop();
