/*
 * Makes entries on disk that are not regular files, for tests of code that opens files. A caller
 * walks the table and hands a maker a fresh path; the maker answers true once its system calls
 * have succeeded. The finished entry stays on disk, so clearing it is left to the caller.
 */
#include "NotRegularFile.h"

#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

static bool sMakePipe(const std::string& path)
{
    return mkfifo(path.c_str(), 0600) == 0;
}

static bool sMakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0;
}

// Bound under a short name of the temporary folder, then moved into place: a socket's path must fit
// its address, which the scratch folders' long names may not.
static bool sMakeSocket(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof(address.sun_path), "/tmp/gorb-socket-%d", (int)getpid());
    // A socket left under this name by an earlier process with the same id would make bind fail.
    unlink(address.sun_path);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    bool bound = fd >= 0 && bind(fd, (const sockaddr*)&address, sizeof(address)) == 0;
    // Closing the descriptor leaves the bound entry on disk, ready to be moved.
    if (fd >= 0)
        close(fd);
    if (bound && rename(address.sun_path, path.c_str()) == 0)
        return true;
    unlink(address.sun_path);
    return false;
}

static bool sMakeLinkToNothing(const std::string& path)
{
    return symlink((path + ".nowhere").c_str(), path.c_str()) == 0;
}

static bool sMakeLoopOfLinks(const std::string& path)
{
    // The link names itself, so following it fails with ELOOP. A relative target is resolved from
    // the link's own folder, so path must be absolute.
    return symlink(path.c_str(), path.c_str()) == 0;
}

static bool sMakeLinkToNull(const std::string& path)
{
    return symlink("/dev/null", path.c_str()) == 0;
}

static bool sMakeLinkToZero(const std::string& path)
{
    return symlink("/dev/zero", path.c_str()) == 0;
}

static bool sMakeLinkToPipe(const std::string& path)
{
    // Leaves two entries: for "/t/x", the pipe "/t/x.pipe" and the link "/t/x".
    return sMakePipe(path + ".pipe") && symlink((path + ".pipe").c_str(), path.c_str()) == 0;
}

const std::vector<NotRegularFileKind>& NotRegularFileKinds()
{
    static const std::vector<NotRegularFileKind> kKinds = {
        {"a named pipe", sMakePipe},
        {"a folder", sMakeFolder},
        {"a socket", sMakeSocket},
        {"a link to nothing", sMakeLinkToNothing},
        {"a loop of links", sMakeLoopOfLinks},
        {"a link to /dev/null", sMakeLinkToNull},
        {"a link to /dev/zero", sMakeLinkToZero},
        {"a link to a named pipe", sMakeLinkToPipe},
    };
    return kKinds;
}
