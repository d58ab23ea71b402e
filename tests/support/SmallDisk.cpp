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

bool MountSmallDisk(const std::filesystem::path& folder, int kilobytes)
{
    if (!EnterPrivateMounts() || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

} // namespace

ChildCheckResult SmallDiskRun(const std::filesystem::path& folder, int kilobytes, const std::function<bool()>& check)
{
    return ChildCheckRun([&] { return MountSmallDisk(folder, kilobytes); }, check);
}
