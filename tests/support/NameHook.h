// The file stand-in gives files their names through rename() and link(); a program that uses this
// module gets wrappers of them through which a test acts at those moments, as a kill or a file
// system that refuses a second name would. Every other call passes untouched.
#pragma once

#include <functional>
#include <string>

// The step runs at the next rename onto a path ending in the suffix: just before it (the rename is
// then still to come) or just after it.
enum NameHookWhen
{
    NAME_HOOK_BEFORE,
    NAME_HOOK_AFTER,
};
void NameHookAtRename(const std::string& suffix, NameHookWhen when, std::function<void()> step);
// The next count links (every one until NameHookClear when count is negative) are refused with
// the error, no name made.
void NameHookRefuseLinks(int count, int error);
void NameHookClear();
