// Work that runs in a child process: a check set apart first (a file system of its own, another
// user), so nothing it changes reaches the test program, or another program the test starts.
// Every child leads a process group of its own and is waited for at most a limit, generous for a
// busy machine; once it has ended, or outlived the limit, its whole group is killed, pass or fail:
// no test hangs on a child, and nothing a child started is left running.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

constexpr int CHILD_LIMIT_SECONDS = 120;

// How a child ended: its wait status (waitpid's) when it ended within the limit.
struct ChildEnd
{
    bool mInTime;
    int mStatus;
};

// body runs in a forked child, which exits with 0 when body returns.
ChildEnd ChildRun(const std::function<void()>& body, int limitSeconds = CHILD_LIMIT_SECONDS);

// A program (looked up on PATH) with its arguments, never through a shell; what it writes on
// standard output goes to *pOutput when given. Its exit status, or -1 when it was killed or outlived
// the limit (127: it could not be started).
int ChildRunProgram(const std::vector<std::string>& arguments, std::string* pOutput = nullptr,
                    int limitSeconds = CHILD_LIMIT_SECONDS);

enum ChildCheckResult
{
    CHILD_CHECK_PASSED,
    CHILD_CHECK_FAILED,        // also when the child outlived the limit (a failure says so)
    CHILD_CHECK_UNAVAILABLE,   // the child could not be set apart here
};

// enter sets the child apart and returns false when it cannot; check then runs. The child reports
// its own failures on standard error and exits with whether it passed.
ChildCheckResult ChildCheckRun(const std::function<bool()>& enter, const std::function<bool()>& check);

// The check runs as a user without privileges, bound by file permissions: a root program's child
// becomes the user "nobody" (uid and gid 65534); anyone else's runs as itself. Unavailable when
// that user cannot reach the folder the check works in.
ChildCheckResult ChildCheckRunUnprivileged(const std::filesystem::path& folder, const std::function<bool()>& check);
