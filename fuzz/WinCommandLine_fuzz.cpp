// The command line: arguments of any bytes (NUL-separated in the input) come back unchanged from
// the line built of them, and a line of any text splits into arguments that build a line which
// splits the same way again.
#include "FuzzSupport.h"

#include "WinCommandLine.h"
#include "WinMain.h"
#include "WinString.h"

#include <string>
#include <vector>

static std::u16string sFuzzWiden(const std::string& text)
{
    int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::u16string wide((size_t)(units > 0 ? units : 1), u'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), units);
    wide.pop_back();
    return wide;
}

static std::vector<std::u16string> sFuzzSplit(const char16_t* line)
{
    int count = 0;
    WCHAR** list = CommandLineToArgvW(line, &count);
    if (list == nullptr)
        FuzzFail("the splitter ran out of memory");
    std::vector<std::u16string> arguments(list, list + count);
    LocalFree(list);
    return arguments;
}

// The arguments as main() would get them, through the line the process is given, split again.
static std::vector<std::u16string> sFuzzBuildAndSplit(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    PlatformSetArguments((int)argv.size(), argv.data());
    std::vector<std::u16string> split = sFuzzSplit(GetCommandLineW());
    PlatformSetArguments(0, nullptr);
    return split;
}

static void sFuzzArgumentsRoundTrip(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; i++)
    {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += (char)data[i];
    }
    std::vector<std::u16string> expected;
    for (const std::string& argument : arguments)
        expected.push_back(sFuzzWiden(argument));
    if (sFuzzBuildAndSplit(arguments) != expected)
        FuzzFail("split(build(arguments)) differs from the arguments");
}

// The input's bytes as UTF-16 units of a line, cut at the first zero unit.
static void sFuzzLineRoundTrip(const uint8_t* data, size_t size)
{
    std::u16string line;
    for (size_t i = 0; i + 1 < size; i += 2)
        line += (char16_t)(data[i] | data[i + 1] << 8);
    line = line.c_str();
    if (line.empty())
        return;
    std::vector<std::u16string> first = sFuzzSplit(line.c_str());
    // Lone surrogates do not survive UTF-8: only arguments that convert both ways are rebuilt.
    std::vector<std::string> narrow;
    for (const std::u16string& argument : first)
    {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, argument.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string text((size_t)(bytes > 0 ? bytes : 1), '\0');
        if (bytes > 0)
            WideCharToMultiByte(CP_UTF8, 0, argument.c_str(), -1, text.data(), bytes, nullptr, nullptr);
        text.pop_back();
        if (sFuzzWiden(text) != argument)
            return;
        narrow.push_back(text);
    }
    if (sFuzzBuildAndSplit(narrow) != first)
        FuzzFail("a split line, built again, splits differently");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sFuzzArgumentsRoundTrip(data, size);
    sFuzzLineRoundTrip(data, size);
    return 0;
}
