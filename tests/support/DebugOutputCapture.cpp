#include "DebugOutputCapture.h"

#include "WinDebug.h"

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

void DebugOutputCapture::Clear()
{
    gCaptured.clear();
}
