// Collects what the engine sends to the debugger output while it lives.
#pragma once

#include <string>

class DebugOutputCapture
{
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    const std::string& Text() const;
    // Whether one line said holds both: a refusal's words and the file it names.
    bool SaidLineWith(const std::string& words, const std::string& file) const;
    void Clear();
};
