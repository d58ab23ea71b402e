// Work the tests hand to a child process: a body of their own, or another program. Every child
// leads a process group of its own and is waited for at most a limit, generous for a busy machine;
// once it has ended, or outlived the limit (a failure says so), its whole group is killed, pass or
// fail: no test hangs on a child, and nothing a child started is left running.
#pragma once

#include <functional>
#include <string>
#include <vector>

constexpr int CHILD_RUN_LIMIT_SECONDS = 120;

// How a child ended: its wait status (waitpid's) when it ended within the limit.
struct ChildEnd
{
    bool mInTime;
    int mStatus;
};

// body runs in a forked child, which exits with 0 when body returns.
ChildEnd ChildRun(const std::function<void()>& body, int limitSeconds = CHILD_RUN_LIMIT_SECONDS);

// A program (looked up on PATH) with its arguments, never through a shell; what it writes on
// standard output goes to *pOutput when given. Its exit status, or -1 when it was killed or outlived
// the limit (127: it could not be started).
int ChildRunProgram(const std::vector<std::string>& arguments, std::string* pOutput = nullptr,
                    int limitSeconds = CHILD_RUN_LIMIT_SECONDS);
