/*
 * Looks for a tracer in the process's own status file, traps only when one is attached, and sends
 * debug text either to a hook or to standard error. The hook is a plain static pointer that
 * replaces standard error while set.
 */
#include "WinDebug.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

static DebugOutputHook gDebugOutputHook = nullptr;

BOOL IsDebuggerPresent()
{
    // Only async-signal-safe calls: the crash path asks this too.
    int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof(buffer) - 1);
    close(fd);
    if (n <= 0)
        return FALSE;
    // The read left one byte free for this terminator, which strstr needs.
    buffer[n] = 0;
    const char* tracer = strstr(buffer, "TracerPid:");
    if (tracer == nullptr)
        return FALSE;
    tracer += strlen("TracerPid:");
    while (*tracer == ' ' || *tracer == '\t')
        tracer++;
    // The value is 0 without a tracer and a process id otherwise, so its first digit decides.
    return *tracer != '0' ? TRUE : FALSE;
}

void DebugBreak()
{
    // SIGTRAP without a tracer would end the process.
    if (IsDebuggerPresent())
        raise(SIGTRAP);
}

void OutputDebugStringA(const char* text)
{
    if (text == nullptr)
        return;
    if (gDebugOutputHook != nullptr)
    {
        gDebugOutputHook(text);
        return;
    }
    size_t length = strlen(text);
    while (length > 0)
    {
        // A write may take only part of the text; the loop goes on from the first byte not yet
        // taken.
        ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= (size_t)written;
    }
}

void PlatformSetDebugOutputHook(DebugOutputHook hook)
{
    gDebugOutputHook = hook;
}
