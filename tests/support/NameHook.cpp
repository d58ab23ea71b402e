/*
 * Replaces rename and link for the program: a rename whose target ends in the set suffix runs a
 * stored step once, before or after the real call, and links can be refused without reaching the
 * real call. The NameHook functions set the shared state that both wrappers read.
 */
#include "NameHook.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <utility>

namespace
{

std::string gRenameSuffix;
NameHookWhen gRenameWhen = NAME_HOOK_BEFORE;
std::function<void()> gAtRename;
int gLinkRefusals = 0;   // links still to refuse; negative: all of them
int gLinkError = 0;

bool EndsWith(const char* path, const std::string& suffix)
{
    size_t length = strlen(path);
    return length >= suffix.size() && suffix.compare(0, std::string::npos, path + length - suffix.size()) == 0;
}

// The step of this rename, taken so that it runs once.
std::function<void()> TakeStep(const char* to, NameHookWhen when)
{
    if (!gAtRename || gRenameWhen != when || !EndsWith(to, gRenameSuffix))
        return nullptr;
    // Empties the slot before the step runs, so renames made inside the step do not start it
    // again.
    return std::exchange(gAtRename, nullptr);
}

} // namespace

void NameHookAtRename(const std::string& suffix, NameHookWhen when, std::function<void()> step)
{
    gRenameSuffix = suffix;
    gRenameWhen = when;
    gAtRename = std::move(step);
}

void NameHookRefuseLinks(int count, int error)
{
    gLinkRefusals = count;
    gLinkError = error;
}

void NameHookClear()
{
    gAtRename = nullptr;
    gLinkRefusals = 0;
}

extern "C" int rename(const char* from, const char* to)
{
    static auto real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    if (std::function<void()> step = TakeStep(to, NAME_HOOK_BEFORE))
        step();
    int result = real(from, to);
    // Saved because the step may change errno. An after step runs even when the rename itself
    // failed.
    int error = errno;
    if (std::function<void()> step = TakeStep(to, NAME_HOOK_AFTER))
        step();
    errno = error;
    return result;
}

extern "C" int link(const char* from, const char* to)
{
    static auto real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
    if (gLinkRefusals == 0)
        return real(from, to);
    if (gLinkRefusals > 0)
        gLinkRefusals--;
    errno = gLinkError;
    return -1;
}
