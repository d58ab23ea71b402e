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

// Waited for without a limit, so the waits run in a bounded child.
TEST_F(PlatformRunCopyTest, TheCopyGetsTheArgumentsAndItsExitStatusComesBack)
{
    SetCopy("exit 3");
    const char* arguments[] = {"-crash_stack", "a b", "", nullptr};
    ChildCheckResult result = ChildCheckRun([] { return true; }, [&] {
        int exited = PlatformRunCopy(arguments, 0);
        PlatformSetCopyProgram(mFolder.File("missing").c_str());
        int missing = PlatformRunCopy(arguments, 0);
        PlatformSetCopyProgram(nullptr);
        int none = PlatformRunCopy(arguments, 0);
        fprintf(stderr, "exit status %d, a missing program's %d, with none set %d\n", exited, missing, none);
        return exited == 3 && missing == 127 && none == -1;
    });
    EXPECT_EQ(result, CHILD_CHECK_PASSED);
    EXPECT_EQ(mFolder.Read("arguments"), "-crash_stack|a b||");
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
