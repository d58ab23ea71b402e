// The crash report's copy over any handed arguments (NUL-separated in the input, after a log of the
// target's own): refused whole, leaving the log untouched, or one line a frame in one of the three
// forms, never an assertion, a hang or a crash.
#include "FuzzSupport.h"

#include "core/XCallStack.h"

#include <cstdio>
#include <string>
#include <vector>

static bool sFuzzIsFrameLine(const std::string& line)
{
    if (line.rfind("  ", 0) != 0)
        return false;
    std::string rest = line.substr(2);
    if (rest == "unknown file")
        return true;
    if (rest.rfind("unknown symbol ", 0) == 0)
        return rest.size() > 15 && rest.find_first_not_of("0123456789", 15) == std::string::npos;
    size_t colon = rest.find("): ");
    return colon != std::string::npos && rest.find('(') < colon;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string log = FuzzScratchPath("log.txt");
    std::vector<std::string> handed(2, "");
    handed[0] = log;
    for (size_t i = 0; i < size; i++)
    {
        if (data[i] == 0)
            handed.emplace_back();
        else
            handed.back() += (char)data[i];
    }
    std::vector<const char*> arguments;
    for (const std::string& argument : handed)
        arguments.push_back(argument.c_str());

    remove(log.c_str());
    int result = XCallStackLogHandedFrames((int)arguments.size(), arguments.data());
    std::string text = FuzzReadFile(log);
    if (result != 0)
    {
        if (!text.empty())
            FuzzFail("refused arguments reached the log");
        return 0;
    }
    size_t lines = 0;
    for (size_t start = 0; start < text.size(); lines++)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos || !sFuzzIsFrameLine(text.substr(start, end - start)))
            FuzzFail("a logged line of no known form");
        start = end + 1;
    }
    if (lines != (arguments.size() - 1) / 2)
        FuzzFail("not one line a frame");
    return 0;
}
