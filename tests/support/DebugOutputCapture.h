// Collects what the engine sends to the debugger output while it lives.
#pragma once

#include <string>

class DebugOutputCapture
{
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    const std::string& Text() const;
    void Clear();
};
