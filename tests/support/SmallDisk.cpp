#include "SmallDisk.h"

#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace
{

bool WriteText(const char* path, const std::string& text)
{
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    close(fd);
    return written;
}

// Root mounts in a namespace of its own; anyone else first becomes root of a user namespace.
bool EnterPrivateMounts()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    WriteText("/proc/self/setgroups", "deny");
    return WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Mounts made from here on stay in the child.
bool EnterOwnMounts()
{
    return EnterPrivateMounts() && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool MountSmallDisk(const std::filesystem::path& folder, int kilobytes)
{
    if (!EnterOwnMounts())
        return false;
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// A bind of the folder over itself, then made read-only: a bind takes that flag only in a remount.
bool MountReadOnly(const std::filesystem::path& folder)
{
    return EnterOwnMounts() && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
           mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

} // namespace

ChildCheckResult SmallDiskRun(const std::filesystem::path& folder, int kilobytes, const std::function<bool()>& check)
{
    return ChildCheckRun([&] { return MountSmallDisk(folder, kilobytes); }, check);
}

ChildCheckResult ReadOnlyFolderRun(const std::filesystem::path& folder, const std::function<bool()>& check,
                                   int limitSeconds)
{
    return ChildCheckRun([&] { return MountReadOnly(folder); }, check, limitSeconds);
}
