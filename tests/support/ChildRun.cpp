#include "ChildRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

constexpr int kNotStartedExit = 127;
constexpr int kPollMilliseconds = 10;

// Set in every forked child: the children it starts stay in its group.
bool gInChild = false;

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
        usleep(kPollMilliseconds * 1000);
    }
}

// This process's environment with the list's changes: "NAME=value" set, a bare "NAME" unset.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> entries;
    for (char** pEntry = environ; *pEntry != nullptr; pEntry++)
        entries.push_back(*pEntry);
    for (const std::string& change : changes)
    {
        std::string prefix = change.substr(0, change.find('=')) + "=";
        std::erase_if(entries, [&](const std::string& entry) { return entry.compare(0, prefix.size(), prefix) == 0; });
        if (change.find('=') != std::string::npos)
            entries.push_back(change);
    }
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Spawned rather than forked: the test program may be large and run threads (SDL's, the driver's).
// Its process id, 0 when it could not be started.
pid_t Spawn(const ChildProgram& program, bool ownGroup)
{
    if (program.mArguments.empty())
        return 0;
    std::vector<std::string> arguments = program.mArguments;
    std::vector<std::string> environment = ChildEnvironment(program.mEnvironment);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
    if (ownGroup)
    {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    if (!program.mFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, program.mFolder.c_str());
    if (program.mOutput >= 0)
        posix_spawn_file_actions_adddup2(&actions, program.mOutput, STDOUT_FILENO);
    if (program.mErrors >= 0)
        posix_spawn_file_actions_adddup2(&actions, program.mErrors, STDERR_FILENO);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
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

// The program run to its end or the limit; what it wrote to standard output (and standard error,
// when asked) goes to *pOutput when given.
int RunProgram(ChildProgram program, std::string* pOutput, bool errorsWithOutput, int limitSeconds)
{
    FILE* output = pOutput != nullptr ? tmpfile() : nullptr;
    if (pOutput != nullptr && output == nullptr)
        return kNotStartedExit;
    if (output != nullptr)
        program.mOutput = fileno(output);
    if (output != nullptr && errorsWithOutput)
        program.mErrors = program.mOutput;
    ChildBeside child(program);
    ChildEnd end = child.Wait(limitSeconds);
    if (output != nullptr)
    {
        *pOutput = ReadAll(output);
        fclose(output);
    }
    if (!child.Started())
        return kNotStartedExit;
    return end.mInTime && WIFEXITED(end.mStatus) ? WEXITSTATUS(end.mStatus) : -1;
}

} // namespace

ChildBeside::ChildBeside(const std::function<void(ChildBeside&)>& body) : mLeadsGroup(!gInChild)
{
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
    {
        ADD_FAILURE() << "socketpair: " << strerror(errno);
        return;
    }
    pid_t parent = getpid();
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0)
    {
        gInChild = true;
        mChannel = channel[1];
        close(channel[0]);
        if (mLeadsGroup)
            setpgid(0, 0);
        // Killed when the thread that forked it ends (with the test program, should that die
        // first), also when that happened before this call.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(1);
        body(*this);
        _exit(0);
    }
    int forkError = errno;
    close(channel[1]);
    mChannel = channel[0];
    if (child < 0)
    {
        ADD_FAILURE() << "fork: " << strerror(forkError);
        return;
    }
    mPid = child;
    mStarted = true;
    // From both sides, so the group is there whichever runs first.
    if (mLeadsGroup)
        setpgid(child, child);
}

ChildBeside::ChildBeside(const ChildProgram& program) : mLeadsGroup(!gInChild)
{
    mPid = Spawn(program, mLeadsGroup);
    mStarted = mPid > 0;
}

ChildBeside::~ChildBeside()
{
    Kill();
    if (mChannel >= 0)
        close(mChannel);
}

bool ChildBeside::Started() const
{
    return mStarted;
}

bool ChildBeside::Tell()
{
    char byte = 1;
    return mChannel >= 0 && send(mChannel, &byte, 1, MSG_NOSIGNAL) == 1;
}

bool ChildBeside::Heard(int limitSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (mChannel >= 0)
    {
        pollfd entry = {mChannel, POLLIN, 0};
        int ready = poll(&entry, 1, 100);
        if (ready > 0)
        {
            char byte = 0;
            return recv(mChannel, &byte, 1, 0) == 1;
        }
        if (ready < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= end)
        {
            ADD_FAILURE() << "a child process said nothing within " << limitSeconds << " s";
            return false;
        }
    }
    return false;
}

ChildEnd ChildBeside::Wait(int limitSeconds)
{
    if (mPid <= 0)
        return ChildEnd{false, 0};
    bool inTime = AwaitEnd(mPid, limitSeconds);
    int status = EndNow();
    if (!inTime)
        ADD_FAILURE() << "a child process ran past " << limitSeconds << " s and was killed";
    return ChildEnd{inTime, status};
}

int ChildBeside::Kill()
{
    return mPid > 0 ? EndNow() : 0;
}

int ChildBeside::EndNow()
{
    kill(mLeadsGroup ? -mPid : mPid, SIGKILL);
    int status = 0;
    while (waitpid(mPid, &status, 0) < 0 && errno == EINTR)
    {
    }
    mPid = 0;
    return status;
}

ChildEnd ChildRun(const std::function<void()>& body, int limitSeconds)
{
    ChildBeside child([&](ChildBeside&) { body(); });
    return child.Wait(limitSeconds);
}

int ChildRunProgram(const std::vector<std::string>& arguments, std::string* pOutput, int limitSeconds)
{
    ChildProgram program;
    program.mArguments = arguments;
    return RunProgram(program, pOutput, false, limitSeconds);
}

ChildProgramEnd ChildRunProgramIn(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment, int limitSeconds)
{
    ChildProgramEnd end = {kNotStartedExit, ""};
    ChildProgram program;
    program.mArguments = arguments;
    program.mFolder = folder;
    program.mEnvironment = environment;
    end.mExitCode = RunProgram(program, &end.mOutput, true, limitSeconds);
    return end;
}
