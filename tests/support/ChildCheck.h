// A check that runs in a child process set apart first (a file system of its own, another user),
// so nothing it changes reaches the test program. The child reports its own failures on standard
// error and exits with whether it passed; it runs as ChildRun runs its body (bounded, and gone with
// all it started).
#pragma once

#include "ChildRun.h"

#include <filesystem>
#include <functional>

enum ChildCheckResult
{
    CHILD_CHECK_PASSED,
    CHILD_CHECK_FAILED,        // also when the child outlived its limit
    CHILD_CHECK_UNAVAILABLE,   // the child could not be set apart here
};

// enter sets the child apart and returns false when it cannot; check then runs, within the limit.
ChildCheckResult ChildCheckRun(const std::function<bool()>& enter, const std::function<bool()>& check,
                               int limitSeconds = CHILD_RUN_LIMIT_SECONDS);

// The check runs as a user without privileges, bound by file permissions: a root program's child
// becomes the user "nobody" (uid and gid 65534); anyone else's runs as itself. Unavailable when
// that user cannot reach the folder the check works in.
ChildCheckResult ChildCheckRunUnprivileged(const std::filesystem::path& folder, const std::function<bool()>& check);
