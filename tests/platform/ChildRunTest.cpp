// The tests' own child processes: bounded, and gone with everything they started.
#include "support/ChildRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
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

// A killed process ends at once, but a busy machine may take a while to get there. Ended here
// should the helper have left it, so that a failure leaves nothing behind either.
bool EndsSoon(pid_t pid)
{
    for (int i = 0; i < 1000 && !Ended(pid); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bool ended = Ended(pid);
    if (!ended)
        kill(pid, SIGKILL);
    return ended;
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

// Whether the sleeper whose id a child wrote to the pipe ends soon; false when none was written.
bool SleeperEndsSoon(int ids[2])
{
    close(ids[1]);
    pid_t sleeper = 0;
    bool told = read(ids[0], &sleeper, sizeof(sleeper)) == (ssize_t)sizeof(sleeper);
    close(ids[0]);
    return told && sleeper > 0 && EndsSoon(sleeper);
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
        EXPECT_EQ(end.mInTime, !test.mHangs);
        EXPECT_EQ(test.mHangs ? WIFSIGNALED(end.mStatus) && WTERMSIG(end.mStatus) == SIGKILL
                              : WIFEXITED(end.mStatus) && WEXITSTATUS(end.mStatus) == 0,
                  true);
        EXPECT_TRUE(SleeperEndsSoon(ids));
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

// Started as from a shell in the folder, with a variable set and one unset; what it writes on
// either output comes back in order, and what it left running in the background is gone after it
// ended by itself.
TEST(ChildRun, AProgramInAFolderGetsItsEnvironmentAndLeavesNothingRunning)
{
    ScratchFolder folder("child-run");
    setenv("CHILD_RUN_UNSET", "there", 1);
    ChildProgramEnd end = ChildRunProgramIn(
        folder.Path(),
        {"sh", "-c", "pwd; echo \"$CHILD_RUN_SET|${CHILD_RUN_UNSET-unset}\"; echo error >&2; sleep 600 & echo $!; exit 4"},
        {"CHILD_RUN_SET=set", "CHILD_RUN_UNSET"});
    unsetenv("CHILD_RUN_UNSET");
    EXPECT_EQ(end.mExitCode, 4);
    std::istringstream lines(end.mOutput);
    std::string where, variables, error;
    pid_t sleeper = 0;
    lines >> where >> variables >> error >> sleeper;
    EXPECT_EQ(where, std::filesystem::canonical(folder.Path()).string());
    EXPECT_EQ(variables, "set|unset");
    EXPECT_EQ(error, "error");
    ASSERT_GT(sleeper, 0) << end.mOutput;
    EXPECT_TRUE(EndsSoon(sleeper));
}

// The child starts "sleep 600" (its id to the pipe), tells the test, and waits to be killed.
[[noreturn]] void SleepBeside(ChildBeside& self, int pipeOut)
{
    StartSleeper(pipeOut);
    // The alarm ends a child the helper failed to kill, so that this test fails instead.
    alarm(60);
    self.Tell();
    for (;;)
        pause();
}


// Whether the test kills it or leaves it (as an ASSERT that fails does), the child and what it
// started are gone once the test is out of its scope.
TEST(ChildBeside, AChildAndWhatItStartedAreGoneHoweverTheTestLeavesIt)
{
    struct Case
    {
        const char* mLabel;
        bool mKilled;
    } cases[] = {
        {"killed", true},
        {"left at the end of the scope", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mLabel);
        int ids[2];
        ASSERT_EQ(pipe(ids), 0);
        {
            ChildBeside child([&](ChildBeside& self) { SleepBeside(self, ids[1]); });
            EXPECT_TRUE(child.Heard());
            if (test.mKilled)
            {
                int status = child.Kill();
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            }
        }
        EXPECT_TRUE(SleeperEndsSoon(ids));
    }
}

// Each side hears what the other tells, in order; once the child has ended nothing more comes,
// and a child that says nothing is not waited for past the limit.
TEST(ChildBeside, TheTestAndItsChildTellEachOther)
{
    ChildBeside child([](ChildBeside& self) {
        if (!self.Heard())
            _exit(1);
        self.Tell();
        self.Tell();
    });
    EXPECT_TRUE(child.Tell());
    EXPECT_TRUE(child.Heard());
    EXPECT_TRUE(child.Heard());
    EXPECT_FALSE(child.Heard());
    ChildEnd end = child.Wait();
    EXPECT_TRUE(end.mInTime && WIFEXITED(end.mStatus) && WEXITSTATUS(end.mStatus) == 0);

    ChildBeside silent([](ChildBeside&) {
        alarm(60);
        pause();
    });
    bool heard = true;
    EXPECT_NONFATAL_FAILURE(heard = silent.Heard(1), "said nothing within 1 s");
    EXPECT_FALSE(heard);
}

// A child started by a child stays in that one's group: when the outer child ends without letting
// the inner one go (as a check that fails and exits does), its end takes the inner one along with
// what that started.
TEST(ChildBeside, AChildOfAChildGoesWithTheOuterOnesGroup)
{
    int ids[2];
    ASSERT_EQ(pipe(ids), 0);
    ChildEnd end = ChildRun([&] {
        ChildBeside inner([&](ChildBeside& self) { SleepBeside(self, ids[1]); });
        _exit(inner.Heard() ? 0 : 1);
    });
    EXPECT_TRUE(end.mInTime && WIFEXITED(end.mStatus) && WEXITSTATUS(end.mStatus) == 0);
    EXPECT_TRUE(SleeperEndsSoon(ids));
}

// A test program that dies on purpose never reaches the end of main, which removes its save
// folder: it removes the folder itself first and names it, so that its parent sees it gone.
void RemoveOwnSaveFolder()
{
    const char* folder = getenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    printf("save folder %s\n", folder);
}

// The folder the dying program named, checked gone.
void ExpectSaveFolderGone(const std::string& output)
{
    size_t at = output.find("save folder ");
    ASSERT_NE(at, std::string::npos) << output;
    std::string folder = output.substr(at + 12, output.find('\n', at) - at - 12);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "left behind: " << folder;
}

// Run by the next test in a program of its own: the child prints its id, and the program dies
// without ending it, as a crash would.
TEST(ChildBeside, DISABLED_StartsAChildAndDies)
{
    ChildBeside child([](ChildBeside& self) {
        printf("child %d\n", (int)getpid());
        fflush(stdout);
        alarm(60);
        self.Tell();
        for (;;)
            pause();
    });
    bool heard = child.Heard();
    RemoveOwnSaveFolder();
    fflush(stdout);
    _exit(heard ? 3 : 1);
}

// A forked child leads a group of its own, which the end of the program that forked it does not
// reach: the child dies with that program all the same.
TEST(ChildBeside, AForkedChildDiesWithTheProgramThatForkedIt)
{
    std::string output;
    EXPECT_EQ(ChildRunProgram({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                               "--gtest_filter=ChildBeside.DISABLED_StartsAChildAndDies"},
                              &output),
              3)
        << output;
    size_t at = output.find("child ");
    ASSERT_NE(at, std::string::npos) << output;
    pid_t child = (pid_t)atoi(output.c_str() + at + 6);
    ASSERT_GT(child, 0) << output;
    EXPECT_TRUE(EndsSoon(child));
    ExpectSaveFolderGone(output);
}

// The ways a test starts a program, each run by the helper below when CHILD_RUN_STARTER names it.
const struct
{
    const char* mName;
    void (*mStart)(const std::vector<std::string>& arguments);
} kProgramStarters[] = {
    {"beside",
     [](const std::vector<std::string>& arguments) {
         ChildProgram program;
         program.mArguments = arguments;
         static std::optional<ChildBeside> child;
         child.emplace(program);
     }},
    {"run", [](const std::vector<std::string>& arguments) { ChildRunProgram(arguments); }},
    {"run in a folder", [](const std::vector<std::string>& arguments) { ChildRunProgramIn("/", arguments, {}); }},
};

// Run by the next test in a program of its own: it starts a shell, which starts "sleep 600" and
// writes both ids, the way CHILD_RUN_STARTER names. The start is held where it ends, once the
// program may run, until the ids come; the program prints them and dies there without unwinding,
// as an ASan report or a kill does: whatever the start does after that point never happens.
TEST(ChildBeside, DISABLED_StartsAProgramAndAborts)
{
    static int ids[2];
    ASSERT_EQ(pipe(ids), 0);
    const std::vector<std::string> arguments = {
        "sh", "-c", "sleep 600 & echo $$ $! >/dev/fd/" + std::to_string(ids[1]) + "; wait"};
    const char* starter = getenv("CHILD_RUN_STARTER");
    ASSERT_NE(starter, nullptr);
    ChildRunSetStartedHook([] {
        char line[64] = {};
        if (read(ids[0], line, sizeof(line) - 1) <= 0)
            _exit(1);
        printf("ids %s", line);
        RemoveOwnSaveFolder();
        fflush(stdout);
        abort();
    });
    for (const auto& start : kProgramStarters)
    {
        if (strcmp(start.mName, starter) == 0)
            start.mStart(arguments);
    }
    ChildRunSetStartedHook(nullptr);
    FAIL() << "no start of " << starter << " reached its end";
}

// A program a test started, and what that started, go with the test program when it dies
// without unwinding, however the test started it.
TEST(ChildBeside, AProgramAndWhatItStartedDieWithATestProgramThatAborts)
{
    for (const auto& start : kProgramStarters)
    {
        SCOPED_TRACE(start.mName);
        ChildProgramEnd end = ChildRunProgramIn(std::filesystem::current_path(),
                                                {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                                 "--gtest_filter=ChildBeside.DISABLED_StartsAProgramAndAborts"},
                                                {std::string("CHILD_RUN_STARTER=") + start.mName});
        EXPECT_EQ(end.mExitCode, -1) << end.mOutput;
        size_t at = end.mOutput.find("ids ");
        ASSERT_NE(at, std::string::npos) << end.mOutput;
        std::istringstream ids(end.mOutput.substr(at + 4));
        pid_t shell = 0, sleeper = 0;
        ids >> shell >> sleeper;
        ASSERT_GT(shell, 0) << end.mOutput;
        ASSERT_GT(sleeper, 0) << end.mOutput;
        EXPECT_TRUE(EndsSoon(shell));
        EXPECT_TRUE(EndsSoon(sleeper));
        ExpectSaveFolderGone(end.mOutput);
    }
}

} // namespace
