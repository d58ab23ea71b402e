#include "core/XAssert.h"

#include "core/XCallStack.h"
#include "core/XLog.h"
#include "support/AssertCapture.h"
#include "support/ChildRun.h"
#include "support/DebugOutputCapture.h"
#include "support/ScratchFolder.h"

#include "WinProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

    // A copy program that records each start of it, a line of its arguments in "calls.txt", then
    // runs the shell command given; its path.
    std::string WriteCopy(const std::string& then) const
    {
        const std::filesystem::path program = mFolder.Path() / "copy.sh";
        std::ofstream(program, std::ios::trunc) << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << mFolder.File("calls.txt")
                                                << "'\necho >> '" << mFolder.File("calls.txt") << "'\n" << then << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program.string();
    }

    // The body runs in a bounded child with the log started and standard error in "stderr.txt";
    // the copies a crash starts go with the child's group, however it ends.
    ChildEnd Crash(const std::function<void()>& body, int limitSeconds = CHILD_RUN_LIMIT_SECONDS) const
    {
        const std::string errors = mFolder.File("stderr.txt");
        std::filesystem::remove(errors);
        return ChildRun(
            [&] {
                int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (file < 0 || dup2(file, STDERR_FILENO) < 0)
                    _exit(1);
                StartLog();
                body();
            },
            limitSeconds);
    }

    static bool DiedBy(const ChildEnd& end, int signal)
    {
        return end.mInTime && WIFSIGNALED(end.mStatus) && WTERMSIG(end.mStatus) == signal;
    }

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

// A recorded start of the report's copy: the switch, the log, then up to 8 frames, each a module
// file and a lower-case hexadecimal offset; the test's own frames come from the program's file as
// the crashed process has it.
void ExpectHandedFrames(const std::string& start, const std::string& log)
{
    std::vector<std::string> fields;
    std::stringstream line(start.substr(0, start.find('\n')));
    for (std::string field; std::getline(line, field, '|');)
        fields.push_back(field);
    ASSERT_GE(fields.size(), 4u) << start;
    EXPECT_EQ(fields[0], "-crash_stack");
    EXPECT_EQ(fields[1], log);
    EXPECT_EQ(fields.size() % 2, 0u) << start;
    EXPECT_LE(fields.size(), 2u + 2 * XCALLSTACK_MAX_FRAMES) << start;
    bool program = false;
    for (size_t i = 2; i + 1 < fields.size(); i += 2)
    {
        const std::string& offset = fields[i + 1];
        EXPECT_EQ(offset.find_first_not_of("0123456789abcdef"), std::string::npos) << start;
        EXPECT_FALSE(offset.empty()) << start;
        const std::string& module = fields[i];
        program = program || (module.rfind("/proc/", 0) == 0 && module.size() > 10 &&
                              module.compare(module.size() - 4, 4, "/exe") == 0);
    }
    EXPECT_TRUE(program) << start;
}

// The copy program records each start of it ("-crash_stack …" for the report's lines, then
// "-message_box …" when a box can show) and exits with the code given; one that exits 0 has
// written the lines, so only a copy that fails or cannot start leaves raw names in the log.
TEST_F(XAssertReportTest, CrashHandsItsFramesToACopyOfTheProgram)
{
    const std::string log = (mFolder.Path() / "log.txt").string();
    struct Case
    {
        const char* mLabel;
        int mExitCode;          // of the copy; -1: no program at the path
        bool mDisplay;
        bool mBox;              // a box is shown by a second copy
        bool mRawLines;         // the crashed process names the frames itself
    } cases[] = {
        {"with a display", 0, true, true, false},
        {"without a display", 0, false, false, false},
        {"copy failing", 3, false, false, true},
        {"copy missing", -1, false, false, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mLabel);
        std::filesystem::remove(log);
        std::filesystem::remove(mFolder.File("calls.txt"));
        std::string program = WriteCopy("exit " + std::to_string(test.mExitCode));
        if (test.mExitCode < 0)
            std::filesystem::remove(program);
        ChildEnd end = Crash([&] {
            unsetenv("GORB_TEST");
            unsetenv("CI");
            unsetenv("WAYLAND_DISPLAY");
            if (test.mDisplay)
                setenv("DISPLAY", ":99", 1);
            else
                unsetenv("DISPLAY");
            PlatformSetCopyProgram(program.c_str());
            raise(SIGSEGV);
        });
        EXPECT_TRUE(DiedBy(end, SIGSEGV));
        EXPECT_NE(mFolder.Read("stderr.txt").find("[Assert] Unhandled Exception\n"), std::string::npos);

        std::string started = mFolder.Read("calls.txt");
        if (test.mExitCode >= 0)
        {
            std::string report = started.substr(0, started.find('\n') + 1);
            ExpectHandedFrames(report, log);
            std::string box = started.substr(report.size());
            EXPECT_EQ(box, test.mBox ? "-message_box|Assert|Unhandled Exception|\n" : "") << started;
        }
        std::string stack = Log().substr(std::string("\nUnhandled Exception\n\nStack:\n").size());
        EXPECT_EQ(Log().rfind("\nUnhandled Exception\n\nStack:\n", 0), 0u) << Log();
        if (test.mRawLines)
            EXPECT_NE(stack.find("+0x"), std::string::npos) << Log();
        else
            EXPECT_EQ(stack, "") << Log();
    }
}

// Written to by the fork handlers below, in the crashing child.
int gForkHandlerFile = -1;

void NoteForkHandler()
{
    const char kLine[] = "a fork handler ran\n";
    ssize_t written = write(gForkHandlerFile, kLine, sizeof(kLine) - 1);
    (void)written;
}

// Handlers registered with pthread_atfork (a library's, say) run under fork() and may wait for a
// lock the fault holds: both copies, the report's and the box's, start without them.
TEST_F(XAssertReportTest, TheCrashStartsItsCopiesWithoutForkHandlers)
{
    const std::string program = WriteCopy("exit 0");
    const std::string handlers = mFolder.File("fork-handlers.txt");
    ChildEnd end = Crash([&] {
        unsetenv("GORB_TEST");
        unsetenv("CI");
        setenv("DISPLAY", ":99", 1);
        PlatformSetCopyProgram(program.c_str());
        gForkHandlerFile = open(handlers.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (gForkHandlerFile < 0 || pthread_atfork(NoteForkHandler, NoteForkHandler, NoteForkHandler) != 0)
            _exit(1);
        raise(SIGSEGV);
    });
    EXPECT_TRUE(DiedBy(end, SIGSEGV));
    std::string started = mFolder.Read("calls.txt");
    EXPECT_EQ(std::count(started.begin(), started.end(), '\n'), 2) << started;
    EXPECT_EQ(mFolder.Read("fork-handlers.txt"), "");
}

// A copy that never ends is killed at the limit (shortened here), and the crashed process then
// names the frames itself and dies by its signal.
TEST_F(XAssertReportTest, ACopyThatNeverEndsIsKilledAtTheLimitAndTheRawLinesAreLogged)
{
    const std::string program = WriteCopy("exec sleep 600");
    ChildEnd end = Crash(
        [&] {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            PlatformSetCopyProgram(program.c_str());
            XCallStackSetCopyLimit(1000);
            raise(SIGSEGV);
        },
        60);
    EXPECT_TRUE(DiedBy(end, SIGSEGV));
    std::string log = Log();
    EXPECT_EQ(log.rfind("\nUnhandled Exception\n\nStack:\n  ", 0), 0u) << log;
    EXPECT_NE(log.find("+0x"), std::string::npos) << log;
}

// A busy machine's copy may take seconds to name the frames: by default the crashed process waits
// for one slower than the limit the test above sets, and the lines are the copy's, not raw names.
TEST_F(XAssertReportTest, ACopySlowerThanASecondIsWaitedForByDefault)
{
    const std::string program = WriteCopy("sleep 3; exit 0");
    ChildEnd end = Crash(
        [&] {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            PlatformSetCopyProgram(program.c_str());
            raise(SIGSEGV);
        },
        60);
    EXPECT_TRUE(DiedBy(end, SIGSEGV));
    EXPECT_EQ(mFolder.Read("calls.txt").rfind("-crash_stack|", 0), 0u) << mFolder.Read("calls.txt");
    EXPECT_EQ(Log(), "\nUnhandled Exception\n\nStack:\n") << "raw names: the copy was not waited for";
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
