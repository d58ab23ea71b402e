#include "WinProcess.h"

#include "support/ChildCheck.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace
{

// The copy program is a script that records its arguments and its process id, then does what the
// case says.
class PlatformRunCopyTest : public testing::Test
{
protected:
    void TearDown() override { PlatformSetCopyProgram(nullptr); }

    void SetCopy(const std::string& then)
    {
        const std::string program = mFolder.File("copy.sh");
        std::ofstream(program) << "#!/bin/sh\necho $$ > '" << mFolder.File("pid") << "'\nprintf '%s|' \"$@\" > '"
                               << mFolder.File("arguments") << "'\n" << then << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        PlatformSetCopyProgram(program.c_str());
    }

    ScratchFolder mFolder{"run-copy"};
};

TEST_F(PlatformRunCopyTest, TheCopyGetsTheArgumentsAndItsExitStatusComesBack)
{
    SetCopy("exit 3");
    const char* arguments[] = {"-crash_stack", "a b", "", nullptr};
    EXPECT_EQ(PlatformRunCopy(arguments, 0), 3);
    EXPECT_EQ(mFolder.Read("arguments"), "-crash_stack|a b||");

    PlatformSetCopyProgram(mFolder.File("missing").c_str());
    EXPECT_EQ(PlatformRunCopy(arguments, 0), 127);
    PlatformSetCopyProgram(nullptr);
    EXPECT_EQ(PlatformRunCopy(arguments, 0), -1);
}

// A copy that hangs is ended at the limit, and gone (reaped) by the time the call returns. The
// wait runs in a bounded child, so a wait without the limit fails instead of hanging the test, and
// the copy goes with the child's group, pass or fail.
TEST_F(PlatformRunCopyTest, ACopyStillRunningAtTheLimitIsKilled)
{
    SetCopy("exec sleep 600");
    const char* arguments[] = {"-crash_stack", nullptr};
    ChildCheckResult waited = ChildCheckRun([] { return true; }, [&] {
        bool limited = PlatformRunCopy(arguments, 2000) == -1;
        // On a slow machine the limit may come before the script has noted itself.
        const std::string pid = mFolder.Read("pid");
        bool gone = pid.empty() || (kill((pid_t)std::stol(pid), 0) == -1 && errno == ESRCH);
        fprintf(stderr, "ended at the limit %d, gone %d\n", limited, gone);
        return limited && gone;
    });
    EXPECT_EQ(waited, CHILD_CHECK_PASSED);
}

} // namespace
