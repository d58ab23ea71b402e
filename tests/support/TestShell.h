// The Windows shell started the way the program starts it, around a recording application and
// the test clock.
#pragma once

#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <vector>

// InitInstance with these arguments (the program name first); true when the window is up.
bool TestShellStart(RecordingApp* pApp, std::vector<const char*> arguments);
// Closes the window (or ends a loop whose quit a test took), runs the loop to its end, frees the
// back ends and releases every key the messages left down.
void TestShellStop();

// Each test with the shell's window up at a known spot of the test display; skipped without one.
class ShellWindowTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Moves the pointer to a point of the client area and waits until the server reports it there.
    bool WarpTo(int x, int y);

    RecordingApp mApp;
};
