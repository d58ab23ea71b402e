/*
 * Turns a child's exit status into a check result: the child exits with 0 or 1 for the check and
 * with 77 when it could not be set apart.
 */
#include "ChildCheck.h"
#include "ChildRun.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int kUnavailableExit = 77;
constexpr unsigned kNobody = 65534;

bool DropPrivileges()
{
    if (geteuid() != 0)
        return true;
    // setuid comes last, as the process needs root to drop its groups and change its gid.
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && geteuid() == kNobody;
}

} // namespace

ChildCheckResult ChildCheckRun(const std::function<bool()>& enter, const std::function<bool()>& check,
                               int limitSeconds)
{
    ChildEnd end = ChildRun(
        [&] {
            if (!enter())
                _exit(kUnavailableExit);
            _exit(check() ? 0 : 1);
        },
        limitSeconds);
    // A child that ran out of time or was ended by a signal counts as failed, however far it got.
    if (!end.mInTime || !WIFEXITED(end.mStatus))
        return CHILD_CHECK_FAILED;
    if (WEXITSTATUS(end.mStatus) == kUnavailableExit)
        return CHILD_CHECK_UNAVAILABLE;
    return WEXITSTATUS(end.mStatus) == 0 ? CHILD_CHECK_PASSED : CHILD_CHECK_FAILED;
}

ChildCheckResult ChildCheckRunUnprivileged(const std::filesystem::path& folder, const std::function<bool()>& check)
{
    return ChildCheckRun([&] { return DropPrivileges() && access(folder.c_str(), X_OK) == 0; }, check);
}
