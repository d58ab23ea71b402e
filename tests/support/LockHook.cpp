/*
 * Replaces fcntl for the program and, on F_OFD_SETLK calls alone, refuses a set number of them or
 * runs a one-shot step afterwards, as the LockHook functions have set in the variables here.
 */
#include "LockHook.h"

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>

namespace
{

std::function<void()> gAfterNextLock;
int gRefusals = 0;        // locks still to refuse; negative: all of them
int gRefusalError = 0;

} // namespace

void LockHookAfterNext(std::function<void()> step)
{
    gAfterNextLock = std::move(step);
}

bool LockHookStepWaits()
{
    return (bool)gAfterNextLock;
}

void LockHookRefuse(int count, int error)
{
    gRefusals = count;
    gRefusalError = error;
}

void LockHookClear()
{
    gAfterNextLock = nullptr;
    gRefusals = 0;
}

extern "C" int fcntl(int fd, int cmd, ...)
{
    va_list arguments;
    va_start(arguments, cmd);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    static auto real = (int (*)(int, int, ...))dlsym(RTLD_NEXT, "fcntl");
    if (cmd != F_OFD_SETLK)
        return real(fd, cmd, argument);
    int result = -1;
    if (gRefusals == 0)
        result = real(fd, cmd, argument);
    else
    {
        if (gRefusals > 0)
            gRefusals--;
        errno = gRefusalError;
    }
    if (gAfterNextLock)
    {
        int error = errno;
        std::function<void()> step = std::move(gAfterNextLock);
        // Emptied before the step runs, so a lock taken inside the step does not run it again. The
        // caller still sees the lock's own errno, saved above.
        gAfterNextLock = nullptr;
        step();
        errno = error;
    }
    return result;
}
