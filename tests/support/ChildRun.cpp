#include "ChildRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

constexpr int kNotStartedExit = 127;
constexpr int kPollMilliseconds = 10;

// Set in every forked child: the children it starts stay in its group.
bool gInChild = false;
// Set by a test of this helper; run as each program's start ends.
std::function<void()> gStartedHook;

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

// The file a program's name stands for: the name itself when it holds a '/', otherwise the first
// file of that name in a folder of PATH that may be run, as a shell finds it; empty when none.
std::string ProgramFile(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return name;
    const char* path = getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();)
    {
        size_t end = std::min(folders.find(':', start), folders.size());
        std::string folder = end > start ? folders.substr(start, end - start) : ".";
        std::string file = folder + "/" + name;
        struct stat info;
        if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0)
            return file;
        start = end + 1;
    }
    return std::string();
}

// All a program's start needs, made before the fork: the child may then only make
// async-signal-safe calls, as the test program may run threads (SDL's, the driver's).
struct ProgramStart
{
    std::string mFile;
    std::vector<std::string> mArguments;
    std::vector<std::string> mEnvironment;
    std::vector<char*> mArgv;
    std::vector<char*> mEnvp;
};

// Writes what failed (errno) to the parent over the pipe, which closes unwritten when exec succeeds.
[[noreturn]] void FailInChild(int report)
{
    int error = errno;
    ssize_t written = write(report, &error, sizeof(error));
    (void)written;
    _exit(kNotStartedExit);
}

// In the forked child until the program replaces it. It dies when the thread that started it
// ends (with the test program, should that die first), also when that happened before this call.
// It runs the program only once the parent says so on release: the watcher of its group is in
// place by then.
[[noreturn]] void ExecInChild(const ChildProgram& program, const ProgramStart& start, bool ownGroup, pid_t parent,
                              int report, const int release[2])
{
    close(release[1]);
    if (ownGroup)
        setpgid(0, 0);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        FailInChild(report);
    if (!program.mFolder.empty() && chdir(program.mFolder.c_str()) != 0)
        FailInChild(report);
    if (program.mOutput >= 0 && dup2(program.mOutput, STDOUT_FILENO) < 0)
        FailInChild(report);
    if (program.mErrors >= 0 && dup2(program.mErrors, STDERR_FILENO) < 0)
        FailInChild(report);
    struct rlimit limit = {(rlim_t)program.mFileSizeLimit, (rlim_t)program.mFileSizeLimit};
    if (program.mFileSizeLimit >= 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0)
        FailInChild(report);
    // Ctrl+C, Ctrl+\\, a hang-up and a termination reach it as they reach a program a shell runs
    // in the foreground, whatever this process was started ignoring (a shell's background job
    // ignores SIGINT and SIGQUIT).
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    {
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
    }
    char go = 0;
    ssize_t got;
    while ((got = read(release[0], &go, 1)) < 0 && errno == EINTR)
    {
    }
    if (got != 1)
        FailInChild(report);
    execve(start.mFile.c_str(), start.mArgv.data(), start.mEnvp.data());
    FailInChild(report);
}

// Whether the child got as far as running the program: its report pipe closes unwritten then.
bool ExecSucceeded(int report)
{
    int error = 0;
    ssize_t read = 0;
    while ((read = ::read(report, &error, sizeof(error))) < 0 && errno == EINTR)
    {
    }
    return read == 0;
}

// The program's group goes when the thread that started the program ends (with the test
// program, should that die first), what the program started included: a process of the group
// waits for that and kills the group. Async-signal-safe after the fork; it holds no descriptor,
// so it keeps no pipe of the test's open. Its process id, 0 when it could not be made.
pid_t WatchGroup(pid_t group, bool joinsGroup)
{
    pid_t parent = getpid();
    pid_t watcher = fork();
    if (watcher == 0)
    {
        close_range(0, ~0U, 0);
        sigset_t deathSignal;
        sigemptyset(&deathSignal);
        sigaddset(&deathSignal, SIGUSR1);
        sigprocmask(SIG_BLOCK, &deathSignal, nullptr);
        if (joinsGroup)
            setpgid(0, group);
        int signal = 0;
        if (prctl(PR_SET_PDEATHSIG, SIGUSR1) == 0 && getppid() == parent)
            sigwait(&deathSignal, &signal);
        kill(-group, SIGKILL);
        _exit(0);
    }
    if (watcher > 0 && joinsGroup)
        setpgid(watcher, group);
    return watcher > 0 ? watcher : 0;
}

void Reap(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

// Forked rather than spawned, so that the program's life is tied to the test program's before it
// runs: the child waits until its group's watcher (*pWatcher) is in place, so that a test program
// that dies right after the start takes along what the program started too. Its process id, 0
// when it could not be started.
pid_t Spawn(const ChildProgram& program, bool ownGroup, pid_t* pWatcher)
{
    if (program.mArguments.empty())
        return 0;
    ProgramStart start;
    start.mFile = ProgramFile(program.mArguments[0]);
    if (start.mFile.empty())
        return 0;
    start.mArguments = program.mArguments;
    start.mEnvironment = ChildEnvironment(program.mEnvironment);
    start.mArgv = Pointers(start.mArguments);
    start.mEnvp = Pointers(start.mEnvironment);
    int report[2], release[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return 0;
    if (pipe2(release, O_CLOEXEC) != 0)
    {
        close(report[0]);
        close(report[1]);
        return 0;
    }
    pid_t parent = getpid();
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0)
        ExecInChild(program, start, ownGroup, parent, report[1], release);
    close(report[1]);
    close(release[0]);
    // From both sides, so the group is there whichever runs first.
    if (child > 0 && ownGroup)
        setpgid(child, child);
    pid_t watcher = child > 0 ? WatchGroup(ownGroup ? child : getpgrp(), ownGroup) : 0;
    // Closed unwritten when there is no watcher: the child then fails without running the program.
    char go = 1;
    bool released = watcher > 0 && write(release[1], &go, 1) == 1;
    close(release[1]);
    bool started = released && ExecSucceeded(report[0]);
    close(report[0]);
    if (child > 0 && !started)
        Reap(child);
    if (watcher > 0 && !started)
    {
        kill(watcher, SIGKILL);
        Reap(watcher);
    }
    *pWatcher = started ? watcher : 0;
    return started ? child : 0;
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
        *pOutput = ChildReadOutput(output);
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
    mPid = Spawn(program, mLeadsGroup, &mWatcher);
    mStarted = mPid > 0;
    if (mStarted && gStartedHook)
        gStartedHook();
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

pid_t ChildBeside::Pid() const
{
    return mPid;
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

bool ChildBeside::Signal(int signal)
{
    return mPid > 0 && kill(mPid, signal) == 0;
}

int ChildBeside::EndNow()
{
    kill(mLeadsGroup ? -mPid : mPid, SIGKILL);
    int status = 0;
    while (waitpid(mPid, &status, 0) < 0 && errno == EINTR)
    {
    }
    mPid = 0;
    // Outside the group when the child does not lead one.
    if (mWatcher > 0)
    {
        kill(mWatcher, SIGKILL);
        while (waitpid(mWatcher, nullptr, 0) < 0 && errno == EINTR)
        {
        }
        mWatcher = 0;
    }
    return status;
}

void ChildRunSetStartedHook(const std::function<void()>& hook)
{
    gStartedHook = hook;
}

ChildEnd ChildRun(const std::function<void()>& body, int limitSeconds)
{
    ChildBeside child([&](ChildBeside&) { body(); });
    return child.Wait(limitSeconds);
}

bool ChildEndedBySignal(const ChildEnd& end, int signal)
{
    return end.mInTime && WIFSIGNALED(end.mStatus) && WTERMSIG(end.mStatus) == signal;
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

ChildWatched::ChildWatched(ChildProgram program)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
    {
        ADD_FAILURE() << "pipe: " << strerror(errno);
        return;
    }
    program.mOutput = program.mErrors = ends[1];
    mChild = std::make_unique<ChildBeside>(program);
    // The program's copy is then the only writer: the pipe closes with the program.
    close(ends[1]);
    mPipe = ends[0];
}

ChildWatched::~ChildWatched()
{
    mChild.reset();
    if (mPipe >= 0)
        close(mPipe);
}

bool ChildWatched::Started() const
{
    return mChild != nullptr && mChild->Started();
}

pid_t ChildWatched::Pid() const
{
    return Started() ? mChild->Pid() : 0;
}

void ChildWatched::StopReading()
{
    if (mPipe >= 0)
        close(mPipe);
    mPipe = -1;
}

bool ChildWatched::ReadSome(int milliseconds, int wake)
{
    if (mPipe < 0)
        return false;
    pollfd entries[2] = {{mPipe, POLLIN, 0}, {wake, POLLIN, 0}};
    int ready = poll(entries, wake >= 0 ? 2 : 1, milliseconds);
    if (ready <= 0 || entries[0].revents == 0)
        return ready >= 0 || errno == EINTR;
    char buffer[4096];
    ssize_t read = ::read(mPipe, buffer, sizeof(buffer));
    if (read > 0)
        mOutput.append(buffer, (size_t)read);
    return read > 0 || (read < 0 && errno == EINTR);
}

bool ChildWatched::Await(const std::function<bool(const std::string& output)>& seen, int limitSeconds, int wake)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (Started() && !seen(mOutput))
    {
        if (!ReadSome(100, wake))
            return seen(mOutput);
        if (std::chrono::steady_clock::now() >= end)
        {
            ADD_FAILURE() << "a child program did not show what was awaited within " << limitSeconds << " s";
            return false;
        }
    }
    return Started();
}

const std::string& ChildWatched::ReadNow()
{
    for (pollfd entry = {mPipe, POLLIN, 0}; mPipe >= 0 && poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN);)
    {
        char buffer[4096];
        ssize_t read = ::read(mPipe, buffer, sizeof(buffer));
        if (read <= 0)
            break;
        mOutput.append(buffer, (size_t)read);
    }
    return mOutput;
}

bool ChildWatched::Signal(int signal)
{
    return Started() && mChild->Signal(signal);
}

ChildProgramEnd ChildWatched::End(int limitSeconds)
{
    if (!Started())
        return ChildProgramEnd{kNotStartedExit, mOutput};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (ReadSome(100) && std::chrono::steady_clock::now() < end)
    {
    }
    ChildEnd childEnd = mChild->Wait(limitSeconds);
    int exitCode = childEnd.mInTime && WIFEXITED(childEnd.mStatus) ? WEXITSTATUS(childEnd.mStatus) : -1;
    int signal = childEnd.mInTime && WIFSIGNALED(childEnd.mStatus) ? WTERMSIG(childEnd.mStatus) : 0;
    return ChildProgramEnd{exitCode, mOutput, signal};
}

std::string ChildReadOutput(FILE* file)
{
    std::string text;
    rewind(file);
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        text.append(buffer, n);
    return text;
}
