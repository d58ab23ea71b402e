// Work the tests hand to a child process: a body of their own, or another program. Every child
// leads a process group of its own and is waited for at most a limit, generous for a busy machine;
// once it has ended, or outlived the limit (a failure says so), its whole group is killed, pass or
// fail: no test hangs on a child, and nothing a child started is left running. A child started
// inside another one stays in that one's group, which takes it along when it ends. A child also
// dies with the thread that started it (with the test program, should that die first): a forked
// one itself, a program with its whole group, what it started included.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

constexpr int CHILD_RUN_LIMIT_SECONDS = 120;

// How a child ended: its wait status (waitpid's) when it ended within the limit.
struct ChildEnd
{
    bool mInTime;
    int mStatus;
};

// A program started as a child, never through a shell.
struct ChildProgram
{
    std::vector<std::string> mArguments;     // the first names the program, looked up on PATH
    std::filesystem::path mFolder;           // where it runs; empty: this process's working folder
    std::vector<std::string> mEnvironment;   // over this process's: "NAME=value" set, a bare "NAME" unset
    int mOutput = -1;                        // its standard output goes here; negative: this process's
    int mErrors = -1;                        // its standard error likewise
    long long mFileSizeLimit = -1;           // bytes a file it writes may reach (RLIMIT_FSIZE); negative: none set
};

// A child that runs beside the test while the test goes on. However the test leaves its scope (a
// failed ASSERT included), the child is killed with its group and reaped.
class ChildBeside
{
public:
    // body runs in the forked child, which exits with 0 when body returns.
    explicit ChildBeside(const std::function<void(ChildBeside&)>& body);
    explicit ChildBeside(const ChildProgram& program);
    ~ChildBeside();
    ChildBeside(const ChildBeside&) = delete;
    ChildBeside& operator=(const ChildBeside&) = delete;

    bool Started() const;
    pid_t Pid() const;   // 0 once it has been reaped
    // A forked child and its test say bytes to each other: Tell sends one, Heard takes the next,
    // false when the other side has ended or none came within the limit (a failure says so).
    bool Tell();
    bool Heard(int limitSeconds = CHILD_RUN_LIMIT_SECONDS);
    // Its end within the limit (a failure says so otherwise); its group is killed either way.
    ChildEnd Wait(int limitSeconds = CHILD_RUN_LIMIT_SECONDS);
    int Kill();   // at once, with its group; its wait status (0 when it had already been reaped)
    bool Signal(int signal);   // to the child alone, not its group; false when it is gone

private:
    int EndNow();

    pid_t mPid = 0;           // until it is reaped
    pid_t mWatcher = 0;       // a program's: kills its group should the test program die first
    bool mStarted = false;
    bool mLeadsGroup;         // false inside another child, whose group it stays in
    int mChannel = -1;        // this side's end of the socket pair between child and test
};

// hook runs on the starting thread at the end of each program's start, when the program may run:
// a test of this helper dies there, as a test program may die right after a start. Empty: none.
void ChildRunSetStartedHook(const std::function<void()>& hook);

// body runs in a forked child, which exits with 0 when body returns.
ChildEnd ChildRun(const std::function<void()>& body, int limitSeconds = CHILD_RUN_LIMIT_SECONDS);
// The child ended within the limit by the signal (as one killed where a test's hook raised it).
bool ChildEndedBySignal(const ChildEnd& end, int signal);

// What a child wrote to a file it was handed, from the file's start.
std::string ChildReadOutput(FILE* file);

// A program (looked up on PATH) with its arguments; what it writes on standard output goes to
// *pOutput when given. Its exit status, or -1 when it was killed or outlived the limit (127: it
// could not be started).
int ChildRunProgram(const std::vector<std::string>& arguments, std::string* pOutput = nullptr,
                    int limitSeconds = CHILD_RUN_LIMIT_SECONDS);

struct ChildProgramEnd
{
    int mExitCode;         // as ChildRunProgram's
    std::string mOutput;   // standard output and standard error, as they were written
    int mSignal = 0;       // the signal that ended it within the limit; 0 when it exited
};

// A program running beside the test whose standard output and error come through a pipe, read
// as they come: the test can wait for what shows the run under way, and no file-size limit of the
// program's reaches them. Killed with its group should the test leave first.
class ChildWatched
{
public:
    explicit ChildWatched(ChildProgram program);
    ~ChildWatched();
    ChildWatched(const ChildWatched&) = delete;
    ChildWatched& operator=(const ChildWatched&) = delete;

    bool Started() const;
    pid_t Pid() const;   // the program's, as ChildBeside's
    // Reads what comes until seen() holds, given all the program wrote so far: false when the
    // program closed its output first or the limit passed (a failure says so). seen() is asked
    // again whenever output comes, the descriptor wake (when given) can be read, or a tenth of a
    // second passed.
    bool Await(const std::function<bool(const std::string& output)>& seen,
               int limitSeconds = CHILD_RUN_LIMIT_SECONDS, int wake = -1);
    // All the program wrote until now, what waits in the pipe read without waiting for more.
    const std::string& ReadNow();
    bool Signal(int signal);   // to the program alone, as kill(1) sends it
    // Reads no more: the program's next write finds no reader, as one under "… | tee" does once
    // the terminal closed and took tee along. Await and End then see only what came before.
    void StopReading();
    // Reads the rest and waits for the program's end; its exit code as ChildRunProgram's.
    ChildProgramEnd End(int limitSeconds = CHILD_RUN_LIMIT_SECONDS);

private:
    bool ReadSome(int milliseconds, int wake = -1);   // false once the pipe is closed

    std::unique_ptr<ChildBeside> mChild;
    int mPipe = -1;                    // the read end
    std::string mOutput;
};

// The program as a user starts it from a shell: in the folder, with the environment changes.
ChildProgramEnd ChildRunProgramIn(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment,
                                  int limitSeconds = CHILD_RUN_LIMIT_SECONDS);
