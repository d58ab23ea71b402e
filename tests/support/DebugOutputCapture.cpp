/*
 * Gathers debugger output in one string for the whole program, through a hook set while a capture
 * lives. Captures must not overlap: a second empties the text, and the first to end removes the
 * hook for both.
 */
#include "DebugOutputCapture.h"

#include "WinDebug.h"

#include <sstream>

static std::string gCaptured;

static void sCapture(const char* text)
{
    gCaptured += text;
}

DebugOutputCapture::DebugOutputCapture()
{
    gCaptured.clear();
    PlatformSetDebugOutputHook(sCapture);
}

DebugOutputCapture::~DebugOutputCapture()
{
    PlatformSetDebugOutputHook(nullptr);
}

const std::string& DebugOutputCapture::Text() const
{
    return gCaptured;
}

bool DebugOutputCapture::SaidLineWith(const std::string& words, const std::string& file) const
{
    // Split by line, so words and file from different lines don't match.
    std::istringstream lines(gCaptured);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find(words) != std::string::npos && line.find(file) != std::string::npos)
            return true;
    }
    return false;
}

void DebugOutputCapture::Clear()
{
    gCaptured.clear();
}
