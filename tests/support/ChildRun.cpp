#include "ChildRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int kNotStartedExit = 127;

// Whether the child ended within the limit; it is left unreaped either way, so that its process
// id, which names its group, cannot be taken by another process before the group is killed.
bool AwaitEnd(pid_t child, int limitSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    for (;;)
    {
        siginfo_t info = {};
        if (waitid(P_PID, (id_t)child, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (info.si_pid == child)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        usleep(10 * 1000);
    }
}

// Waits for the child, which leads its own group, then kills the group and reaps the child.
ChildEnd EndChild(pid_t child, int limitSeconds)
{
    bool inTime = AwaitEnd(child, limitSeconds);
    kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!inTime)
        ADD_FAILURE() << "a child process ran past " << limitSeconds << " s and was killed";
    return ChildEnd{inTime, status};
}

// Spawned rather than forked: the test program may be large and run threads (SDL's, the driver's).
// Its process id, 0 when it could not be started.
pid_t SpawnInGroup(const std::vector<std::string>& arguments, FILE* output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr)
        posix_spawn_file_actions_adddup2(&actions, fileno(output), STDOUT_FILENO);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        child = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return child;
}

std::string ReadAll(FILE* file)
{
    std::string text;
    rewind(file);
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        text.append(buffer, n);
    return text;
}

} // namespace

ChildEnd ChildRun(const std::function<void()>& body, int limitSeconds)
{
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0)
    {
        setpgid(0, 0);
        body();
        _exit(0);
    }
    if (child < 0)
    {
        ADD_FAILURE() << "fork: " << strerror(errno);
        return ChildEnd{false, 0};
    }
    // From both sides, so the group is there whichever runs first.
    setpgid(child, child);
    return EndChild(child, limitSeconds);
}

int ChildRunProgram(const std::vector<std::string>& arguments, std::string* pOutput, int limitSeconds)
{
    FILE* output = pOutput != nullptr ? tmpfile() : nullptr;
    if (pOutput != nullptr && output == nullptr)
        return kNotStartedExit;
    pid_t child = SpawnInGroup(arguments, output);
    ChildEnd end = child > 0 ? EndChild(child, limitSeconds) : ChildEnd{};
    if (output != nullptr)
    {
        *pOutput = ReadAll(output);
        fclose(output);
    }
    if (child <= 0)
        return kNotStartedExit;
    return end.mInTime && WIFEXITED(end.mStatus) ? WEXITSTATUS(end.mStatus) : -1;
}
