// Frames saved by tests for people to look at: the program's window as the display shows it,
// written as shots/<name>.png in the build's tests folder (beside the test programs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string TestShotPath(const char* name);

// The name is lower case with '_' between words ("combat_board"). False, with a test failure,
// when there is no main window on an X11 display or the file cannot be written.
bool TestSaveShot(const char* name);

// The main window's pixels as the display shows them: rows of r, g, b bytes from the top.
bool TestReadWindow(std::vector<uint8_t>* pRgb, int* pWidth, int* pHeight);
// The main window's icon as the X server holds it (_NET_WM_ICON: width, height, then an ARGB word
// per pixel, rows from the top), read over a connection of the test's own; empty when it has none.
// False when there is no main window on an X11 display.
bool TestReadWindowIcon(std::vector<unsigned long>* pIcon);
// Any picture of that form, written as shots/<name>.png like a shot.
bool TestSavePixels(const char* name, const std::vector<uint8_t>& rgb, int width, int height);
