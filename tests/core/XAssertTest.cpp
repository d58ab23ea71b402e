#include "core/XAssert.h"

#include "core/XCallStack.h"
#include "core/XLog.h"
#include "support/AssertCapture.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"

#include "WinUser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Each death test logs into a folder of its own.
class XAssertReportTest : public testing::Test
{
protected:
    // Runs in the child: the log goes to the test's folder.
    void StartLog() const
    {
        std::filesystem::current_path(mFolder.Path());
        XLogInitForApp();
    }

    std::string Log() const { return mFolder.Read("log.txt"); }

    ScratchFolder mFolder{"assert"};
};

// Frames are named with file and line only where the build keeps line tables (-g): the stack of
// this very function shows whether it did.
__attribute__((noinline)) bool BuildHasLineTables()
{
    XCallStack callStack;
    XCallStackCapture(&callStack, 0);
    DebugOutputCapture capture;
    XCallStackPrintDebug(&callStack);
    return capture.Text().find("XAssertTest.cpp(") != std::string::npos;
}

__attribute__((noinline)) void FailCheckInNamedFunction(int value)
{
    XASSERTMSG(value == 2, "value must be two");
}

TEST_F(XAssertReportTest, FailedCheckLogsReportAndNamedStackThenExitsNonZero)
{
    EXPECT_EXIT(
        {
            StartLog();
            FailCheckInNamedFunction(1);
        },
        testing::ExitedWithCode(XASSERT_EXIT_CODE), "assertion failed 'value == 2'");

    std::string log = Log();
    std::string report = "\nassertion failed 'value == 2'\nvalue must be two\nFailCheckInNamedFunction (";
    EXPECT_EQ(log.rfind(report, 0), 0u) << log;
    size_t stack = log.find("\nStack:\n");
    ASSERT_NE(stack, std::string::npos) << log;
    std::string frames = log.substr(stack + 8);
    EXPECT_EQ(frames.rfind("  ", 0), 0u);
    EXPECT_LE(std::count(frames.begin(), frames.end(), '\n'), 8);
    if (!BuildHasLineTables())
        GTEST_SKIP() << "naming the frames needs debug information, which this build (Release) does not have";
    // The first frame is the reporter itself, then the failing function, with file and line.
    EXPECT_NE(frames.find("XAssert.cpp("), std::string::npos) << frames;
    EXPECT_NE(frames.find("XAssertReport"), std::string::npos) << frames;
    EXPECT_NE(frames.find("XAssertTest.cpp("), std::string::npos) << frames;
    EXPECT_NE(frames.find("FailCheckInNamedFunction"), std::string::npos) << frames;
}

TEST_F(XAssertReportTest, UnconditionalFailureHasNoExpressionLine)
{
    EXPECT_EXIT(
        {
            StartLog();
            XASSERTFAIL("bad cursor");
        },
        testing::ExitedWithCode(XASSERT_EXIT_CODE), "assertion failed");
    EXPECT_EQ(Log().rfind("\nassertion failed\nbad cursor\n", 0), 0u) << Log();
}

TEST_F(XAssertReportTest, CrashLogsTheFaultAndDiesByItsSignal)
{
    EXPECT_EXIT(
        {
            StartLog();
            raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "Unhandled Exception");
    std::string log = Log();
    EXPECT_EQ(log.rfind("\nUnhandled Exception\n\nStack:\n  ", 0), 0u) << log;
}

// With a display, the crash's box comes from a new process of the message box program, which the
// crashing one waits for; the notice also goes to standard error.
TEST_F(XAssertReportTest, CrashShowsItsMessageBoxFromANewProcess)
{
    const std::filesystem::path program = mFolder.Path() / "message_box.sh";
    const std::filesystem::path shown = mFolder.Path() / "shown.txt";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s|%s|%s' \"$1\" \"$2\" \"$3\" > '" << shown.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    EXPECT_EXIT(
        {
            StartLog();
            setenv("DISPLAY", ":99", 1);
            unsetenv("GORB_TEST");
            unsetenv("CI");
            PlatformSetMessageBoxProgram(program.c_str());
            raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "\\[Assert\\] Unhandled Exception");
    EXPECT_EQ(mFolder.Read("shown.txt"), "-message_box|Assert|Unhandled Exception");
}

TEST(XAssert, PassingCheckReportsNothing)
{
    AssertCapture capture;
    EXPECT_NO_THROW(XASSERT(1 + 1 == 2));
}

TEST(XAssert, HookReceivesExpressionMessageAndFunction)
{
    AssertCapture capture;
    try
    {
        FailCheckInNamedFunction(3);
        FAIL() << "no report";
    }
    catch (const XAssertFailure& failure)
    {
        EXPECT_EQ(failure.mExpression, "value == 2");
        EXPECT_EQ(failure.mMessage, "value must be two");
        EXPECT_EQ(failure.mFunction, "FailCheckInNamedFunction");
    }
}

} // namespace
