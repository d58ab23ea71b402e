// The tests' own child processes: bounded, and gone with everything they started.
#include "support/ChildRun.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// Neither running nor waiting to be reaped as a live process: gone, or dead and not yet reaped by
// whoever took it over.
bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t name = text.rfind(')');
    return name == std::string::npos || name + 2 >= text.size() || text[name + 2] == 'Z' || text[name + 2] == 'X';
}

// A killed process ends at once, but a busy machine may take a while to get there.
bool EndsSoon(pid_t pid)
{
    for (int i = 0; i < 1000 && !Ended(pid); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Ended(pid);
}

// The child starts "sleep 600", hands its id over a pipe, then does what the case says.
pid_t StartSleeper(int pipeOut)
{
    pid_t sleeper = fork();
    if (sleeper == 0)
    {
        execlp("sleep", "sleep", "600", (char*)nullptr);
        _exit(127);
    }
    ssize_t written = write(pipeOut, &sleeper, sizeof(sleeper));
    (void)written;
    return sleeper;
}

TEST(ChildRun, AChildAndWhatItStartedAreGoneWhetherItEndsInTimeOrNot)
{
    struct Case
    {
        const char* mLabel;
        bool mHangs;     // the child waits for ever after starting the sleeper
        int mLimitSeconds;
    } cases[] = {
        {"ends in time", false, CHILD_RUN_LIMIT_SECONDS},
        {"outlives its limit", true, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mLabel);
        int ids[2];
        ASSERT_EQ(pipe(ids), 0);
        auto body = [&] {
            StartSleeper(ids[1]);
            // The alarm ends a hang the helper failed to bound, so that this test fails instead.
            alarm(test.mHangs ? 60 : 0);
            while (test.mHangs)
                pause();
        };
        ChildEnd end = {};
        if (test.mHangs)
            EXPECT_NONFATAL_FAILURE(end = ChildRun(body, test.mLimitSeconds), "ran past 1 s and was killed");
        else
            end = ChildRun(body, test.mLimitSeconds);
        close(ids[1]);
        pid_t sleeper = 0;
        ASSERT_EQ(read(ids[0], &sleeper, sizeof(sleeper)), (ssize_t)sizeof(sleeper));
        close(ids[0]);
        EXPECT_EQ(end.mInTime, !test.mHangs);
        EXPECT_EQ(test.mHangs ? WIFSIGNALED(end.mStatus) && WTERMSIG(end.mStatus) == SIGKILL
                              : WIFEXITED(end.mStatus) && WEXITSTATUS(end.mStatus) == 0,
                  true);
        // Ended here should the helper have left it, so that a failure leaves nothing behind either.
        bool ended = EndsSoon(sleeper);
        if (!ended)
            kill(sleeper, SIGKILL);
        EXPECT_TRUE(ended);
    }
}

TEST(ChildRun, AProgramGivesItsOutputAndExitStatus)
{
    std::string output = "left over";
    EXPECT_EQ(ChildRunProgram({"sh", "-c", "echo 'a b'; exit 3"}, &output), 3);
    EXPECT_EQ(output, "a b\n");
    EXPECT_EQ(ChildRunProgram({"no-such-program-anywhere"}), 127);
    // Past the limit, long before it would end by itself.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ChildRunProgram({"sleep", "60"}, &output, 1), -1), "ran past 1 s");
    EXPECT_EQ(output, "");
}

} // namespace
