// A full disk or a read-only folder on demand: a check runs in a child process that sees a folder
// as a tiny file system of its own, or as one it cannot write. Mounting needs root or a user
// namespace; where neither works the run is unavailable.
#pragma once

#include "ChildCheck.h"

#include <filesystem>
#include <functional>

// The check runs in the child with the folder empty and kilobytes in size; it reports its own
// failures on standard error and returns whether it passed.
ChildCheckResult SmallDiskRun(const std::filesystem::path& folder, int kilobytes, const std::function<bool()>& check);
// The check runs in the child with the folder as it is, mounted read-only over itself: no write
// reaches it, whoever the child runs as (root included), and what the check starts inherits that.
ChildCheckResult ReadOnlyFolderRun(const std::filesystem::path& folder, const std::function<bool()>& check,
                                   int limitSeconds = CHILD_RUN_LIMIT_SECONDS);
