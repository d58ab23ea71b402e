// The Windows shell started the way the program starts it, around a recording application and
// the test clock.
#pragma once

#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Waits until the display takes a connection, which one loaded far past its cores now and then
// turns away; false when it took none in that many seconds.
bool TestShellAwaitDisplay(int seconds);
// InitInstance with these arguments (the program name first); true when the window is up.
bool TestShellStart(RecordingApp* pApp, std::vector<const char*> arguments);
// The same around the application that registerApp makes current, as the program's entry does.
bool TestShellStartApp(void (*registerApp)(), std::vector<const char*> arguments);
// Moves the test clock by that many steps, then runs the loop as the program does: every posted
// message taken as the program's loop takes it (noted, offered to the editor's filter and
// dispatched when it leaves it), then one application update.
void TestShellRunSteps(int steps);
// A key pressed and released on the window, as the keyboard sends it; a printable key's character
// (which the program takes from text input, not from the key) follows its press when given.
void TestShellPressKey(int virtualKey, int character = 0);
// Moves the pointer to a point of the client area and waits until the server reports it there.
bool TestShellWarpTo(int x, int y);
// The pointer moved there, then the left button pressed and released there.
bool TestShellClick(int x, int y);
// The X server's own input, as a hand's arrives (xdotool): the pointer moved to a point of the
// client area, or the left button pressed or released where the pointer is. Each waits until the
// program has taken the event from the server; nothing is warped from inside the program.
bool TestShellXMove(int x, int y);
bool TestShellXButton(bool down);
// The pointer moved by the X server to a point off the client area (in client pixels), waiting
// until the program has taken its leaving the window.
bool TestShellXMoveOut(int x, int y);
// The keys of an xdotool combination ("alt+Return") pressed together on the X server, then released:
// a quick tap, each key one press to the program however long the tap takes (the server repeats none).
bool TestShellXKeys(const char* combination);
// One key of xdotool's naming pressed or released on the X server, as a slow hand does it.
bool TestShellXKey(const char* key, bool down);
// Waits until the X server's autorepeat has sent a held key again and the program has taken it.
bool TestShellXAwaitRepeat();
// Closes the window (or ends a loop whose quit a test took), runs the loop to its end, frees the
// back ends and releases every key the messages left down.
void TestShellStop();
// The program started with a tool command's arguments (the program name is put first): it ends
// without a window left open. Its exit code; what it wrote to stderr goes to *pErrors.
int TestShellRunTool(std::vector<const char*> arguments, std::string* pErrors);

// Each test with the shell's window up at a known spot of the test display; skipped without one.
class ShellWindowTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    bool WarpTo(int x, int y) { return TestShellWarpTo(x, y); }

    RecordingApp mApp;
};
