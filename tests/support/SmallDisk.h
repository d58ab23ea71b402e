// A full disk on demand: a check runs in a child process that sees a folder as a tiny file system
// of its own. Mounting needs root or a user namespace; where neither works the run is unavailable.
#pragma once

#include "ChildCheck.h"

#include <filesystem>
#include <functional>

// The check runs in the child with the folder empty and kilobytes in size; it reports its own
// failures on standard error and returns whether it passed.
ChildCheckResult SmallDiskRun(const std::filesystem::path& folder, int kilobytes, const std::function<bool()>& check);
