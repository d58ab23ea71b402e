/*
 * Checks how a command line is split into arguments, and that arguments given to
 * PlatformSetArguments survive being joined by GetCommandLineW and split again by
 * CommandLineToArgvW. Split does the second half for every test and hands back plain strings. The
 * fixed cases pin down the quoting rules, and the round trips show that joining follows the same
 * rules.
 */
#include "WinCommandLine.h"

#include "WinMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Copies the arguments out and frees the list, so callers own what they get. The count starts at
// -1 so that a call which never sets it cannot pass for an empty list.
std::vector<std::u16string> Split(const char16_t* line)
{
    int count = -1;
    WCHAR** list = CommandLineToArgvW(line, &count);
    EXPECT_NE(list, nullptr);
    std::vector<std::u16string> arguments;
    for (int i = 0; list != nullptr && i < count; i++)
        arguments.push_back(list[i]);
    // The list ends in a null pointer after the last argument, as argv does.
    EXPECT_EQ(list[count], nullptr);
    LocalFree(list);
    return arguments;
}

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());   // the cases are ASCII
}

struct SplitCase
{
    const char* mLabel;
    const char16_t* mLine;
    std::vector<std::u16string> mExpected;
};

TEST(WinCommandLine, SplitsByTheWindowsRules)
{
    // In the doubled quote case the first quote opens a group, the pair after a gives one literal
    // quote and closes it, and so the blank after b separates: a"b, then c. In the even case two
    // backslashes become one and the quote still groups, which keeps the blank in b c.
    const SplitCase cases[] = {
        {"blanks separate", u"prog  -opengl\tx", {u"prog", u"-opengl", u"x"}},
        {"quoted program name keeps its blanks and backslashes", u"\"C:\\My Games\\gorb.exe\" a",
         {u"C:\\My Games\\gorb.exe", u"a"}},
        {"quotes group", u"p \"a b\" c", {u"p", u"a b", u"c"}},
        {"even backslashes before a quote halve and the quote groups", u"p a\\\\\"b c\"", {u"p", u"a\\b c"}},
        {"odd backslashes before a quote give a literal quote", u"p a\\\"b", {u"p", u"a\"b"}},
        {"other backslashes are literal", u"p a\\\\b\\", {u"p", u"a\\\\b\\"}},
        {"doubled quote inside quotes is literal and ends them", u"p \"a\"\"b c\"", {u"p", u"a\"b", u"c"}},
        {"empty quotes give an empty argument", u"p \"\" x", {u"p", u"", u"x"}},
        {"unterminated quote runs to the end", u"p \"a b", {u"p", u"a b"}},
        {"trailing blanks add nothing", u"p a   ", {u"p", u"a"}},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        EXPECT_EQ(Split(c.mLine), c.mExpected);
    }
}

TEST(WinCommandLine, EmptyLineGivesTheExecutable)
{
    std::vector<std::u16string> arguments = Split(u"");
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_NE(Narrow(arguments[0]).find("test_platform"), std::string::npos) << Narrow(arguments[0]);
}

TEST(WinCommandLine, ArgumentsComeBackUnchanged)
{
    // The last literal is written in two pieces because b, a and d are hex digits and would
    // otherwise be read as part of the \xFF escape.
    const char* argv[] = {"/opt/my games/gorb", "-opengl", "two words", "", "quote\"d", "back\\slash\\",
                          "tail\\\\\"x", "\xC3\xA9t\xC3\xA9", "\xFF" "bad"};
    const int argc = (int)(sizeof(argv) / sizeof(argv[0]));
    PlatformSetArguments(argc, (char**)argv);
    std::vector<std::u16string> arguments = Split(GetCommandLineW());
    // Clears the arguments so that later tests do not start with these.
    PlatformSetArguments(0, nullptr);

    ASSERT_EQ((int)arguments.size(), argc);
    // The last two arguments are not ASCII, which Narrow cannot handle, so they are compared as
    // UTF-16 below.
    for (int i = 0; i < argc - 2; i++)
        EXPECT_EQ(Narrow(arguments[i]), argv[i]) << "argument " << i;
    EXPECT_EQ(arguments[argc - 2], u"\u00E9t\u00E9");
    // Bytes that are not UTF-8 become replacement characters rather than ending the line.
    EXPECT_EQ(arguments[argc - 1], u"\uFFFDbad");
}

// A program path may hold quotes and backslashes on this system; built and split again it must
// neither lose nor merge arguments, nor let its text become one ("-opengl" here).
TEST(WinCommandLine, ProgramNameComesBackUnchangedWhateverItHolds)
{
    const char* names[] = {"/opt/gorb\" -opengl \"", "/opt/a\\\"b", "/opt/dir\\", "\"", "\"\"", "",
                           "/opt/my games/gorb", "/opt/tab\there"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        // Two plain arguments follow the name, so a quote or backslash in it that swallowed its
        // neighbour or split off a piece would change the count from 3.
        const char* argv[] = {name, "x", "-y"};
        PlatformSetArguments(3, (char**)argv);
        std::vector<std::u16string> arguments = Split(GetCommandLineW());
        PlatformSetArguments(0, nullptr);
        ASSERT_EQ(arguments.size(), 3u);
        EXPECT_EQ(Narrow(arguments[0]), name);
        EXPECT_EQ(Narrow(arguments[1]), "x");
        EXPECT_EQ(Narrow(arguments[2]), "-y");
    }
}

} // namespace
