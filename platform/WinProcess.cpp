#include "WinProcess.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// A fixed non-null value names the current process, as on Windows.
static HANDLE const kCurrentProcess = (HANDLE)(intptr_t)-1;
static char gCopyProgram[4096];   // set once at start-up; read by the fault handler

HANDLE GetCurrentProcess()
{
    return kCurrentProcess;
}

DWORD GetCurrentProcessId()
{
    return (DWORD)getpid();
}

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    if (process != kCurrentProcess)
        return FALSE;
    _exit((int)exitCode);
}

DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size)
{
    if (module != nullptr || size == 0)
        return 0;
    ssize_t n = readlink("/proc/self/exe", fileName, size - 1);
    if (n < 0)
    {
        fileName[0] = 0;
        return 0;
    }
    fileName[n] = 0;
    return (DWORD)n;
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer)
{
    char path[4096];
    if (getcwd(path, sizeof(path)) == nullptr)
        return 0;
    DWORD length = (DWORD)strlen(path);
    if (buffer == nullptr || length + 1 > size)
        return length + 1;
    memcpy(buffer, path, length + 1);
    return length;
}

BOOL SetCurrentDirectoryA(const char* path)
{
    return chdir(path) == 0 ? TRUE : FALSE;
}

void Sleep(DWORD milliseconds)
{
    timespec delay = {(time_t)(milliseconds / 1000), (long)(milliseconds % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR)
    {
    }
}

DWORD GetLastError()
{
    return (DWORD)errno;
}

DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, char* buffer, DWORD size, void*)
{
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || buffer == nullptr || size == 0)
        return 0;
    // GNU strerror_r may hand back its own text instead of filling the buffer.
    const char* text = strerror_r((int)messageId, buffer, size);
    size_t length = strnlen(text, size - 1);
    memmove(buffer, text, length);
    buffer[length] = 0;
    return (DWORD)length;
}

// Async-signal-safe: polls rather than blocks so that a limit (milliseconds, 0 for none) can end a
// child that hangs; a child killed at the limit is reaped before -1 comes back.
static int sWaitForChild(pid_t child, DWORD limitMilliseconds)
{
    const long kPollNanoseconds = 10 * 1000000L;
    long waitedNanoseconds = 0;
    int status = 0;
    for (;;)
    {
        pid_t done = waitpid(child, &status, limitMilliseconds > 0 ? WNOHANG : 0);
        if (done == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 && errno != EINTR)
            return -1;
        if (done == 0)
        {
            if (waitedNanoseconds / 1000000L >= (long)limitMilliseconds)
            {
                kill(child, SIGKILL);
                while (waitpid(child, &status, 0) < 0 && errno == EINTR)
                {
                }
                return -1;
            }
            timespec delay = {0, kPollNanoseconds};
            nanosleep(&delay, nullptr);
            waitedNanoseconds += kPollNanoseconds;
        }
    }
}

int RunProgramAndWait(const char* const* arguments)
{
    pid_t child;
    if (arguments == nullptr || arguments[0] == nullptr ||
        posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
        return -1;
    return sWaitForChild(child, 0);
}

void PlatformSetCopyProgram(const char* path)
{
    size_t length = path != nullptr ? strnlen(path, sizeof(gCopyProgram)) : 0;
    // A path that does not fit names no program.
    if (length == sizeof(gCopyProgram))
        length = 0;
    if (length > 0)
        memcpy(gCopyProgram, path, length);
    gCopyProgram[length] = 0;
}

int PlatformRunCopy(const char* const* arguments, DWORD limitMilliseconds)
{
    static const int kMaxArguments = 32;
    const char* argv[kMaxArguments + 2] = {gCopyProgram};
    int count = 0;
    while (arguments[count] != nullptr && count < kMaxArguments)
    {
        argv[count + 1] = arguments[count];
        count++;
    }
    if (gCopyProgram[0] == 0 || arguments[count] != nullptr)
        return -1;
    // fork() runs the atfork handlers and takes malloc's locks, which a fault may hold; _Fork() does
    // neither, and the child only execs.
    pid_t child = _Fork();
    if (child == 0)
    {
        execv(gCopyProgram, const_cast<char* const*>(argv));
        _exit(127);
    }
    return child > 0 ? sWaitForChild(child, limitMilliseconds) : -1;
}
