#include "WinFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Seconds from 1601-01-01 to 1970-01-01.
static const int64_t kUnixEpochInFileTimeSeconds = 11644473600LL;

// A held opening and a deletion each start again when the name came to name another file between
// their opening and their lock. Only a deletion, or a file made under the same name, in the moment
// between those two steps does that, so a try seldom fails and a hundred in a row never do.
static const int kHoldAttempts = 100;

static_assert(ERROR_FILE_NOT_FOUND == ENOENT && ERROR_NOT_A_FILE == ENXIO && ERROR_SHARING_VIOLATION == EBUSY,
              "GetLastError gives errno values");

struct FindState
{
    DIR* mDir;
    char* mFolder;          // the pattern's folder part, as long as it is
    char mName[MAX_PATH];   // wildcard name part of the pattern
};

// A time in seconds and nanoseconds since 1970 as a Windows file time.
static FILETIME sFileTimeFromUnix(int64_t seconds, int64_t nanoseconds)
{
    uint64_t units = (uint64_t)(seconds + kUnixEpochInFileTimeSeconds) * 10000000ULL + (uint64_t)(nanoseconds / 100);
    FILETIME time = {(DWORD)units, (DWORD)(units >> 32)};
    return time;
}

static DWORD sAttributesFromStat(const struct stat& info)
{
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// The attribute record and the find record share these fields.
template <typename Record>
static void sFillAttributeData(const struct stat& info, Record* data)
{
    data->dwFileAttributes = sAttributesFromStat(info);
    data->ftCreationTime = sFileTimeFromUnix(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    data->ftLastAccessTime = sFileTimeFromUnix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    data->ftLastWriteTime = sFileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    uint64_t size = S_ISDIR(info.st_mode) ? 0 : (uint64_t)info.st_size;
    data->nFileSizeHigh = (DWORD)(size >> 32);
    data->nFileSizeLow = (DWORD)size;
}

DWORD GetFileAttributesA(const char* path)
{
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0)
        return INVALID_FILE_ATTRIBUTES;
    return sAttributesFromStat(info);
}

BOOL GetFileAttributesExA(const char* path, GET_FILEEX_INFO_LEVELS level, void* data)
{
    struct stat info;
    if (level != GetFileExInfoStandard || path == nullptr || stat(path, &info) != 0)
        return FALSE;
    sFillAttributeData(info, (WIN32_FILE_ATTRIBUTE_DATA*)data);
    return TRUE;
}

static bool sNameMatches(const char* wildcard, const char* name)
{
    if (strcmp(wildcard, "*.*") == 0 || strcmp(wildcard, "*") == 0)
        return true;
    return fnmatch(wildcard, name, FNM_CASEFOLD) == 0;
}

// A link is reported as a reparse point with its target's attributes, as Windows does, so that
// walkers can leave it alone; a dangling one is a reparse point only.
static bool sFillEntry(const char* path, WIN32_FIND_DATAA* data)
{
    struct stat info;
    if (lstat(path, &info) != 0)
        return false;
    if (!S_ISLNK(info.st_mode))
    {
        sFillAttributeData(info, data);
        return true;
    }
    struct stat target;
    bool resolved = stat(path, &target) == 0;
    sFillAttributeData(resolved ? target : info, data);
    data->dwFileAttributes = (resolved ? data->dwFileAttributes : 0) | FILE_ATTRIBUTE_REPARSE_POINT;
    return true;
}

// Fills data with the next entry matching the state's wildcard; false at the end.
static bool sFindNext(FindState* state, WIN32_FIND_DATAA* data)
{
    while (dirent* entry = readdir(state->mDir))
    {
        if (!sNameMatches(state->mName, entry->d_name) || strlen(entry->d_name) >= (size_t)MAX_PATH)
            continue;
        size_t pathSize = strlen(state->mFolder) + strlen(entry->d_name) + 1;
        char* path = (char*)malloc(pathSize);
        if (path == nullptr)
            return false;
        snprintf(path, pathSize, "%s%s", state->mFolder, entry->d_name);
        bool found = sFillEntry(path, data);
        free(path);
        if (!found)
            continue;
        strcpy(data->cFileName, entry->d_name);
        return true;
    }
    return false;
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data)
{
    const char* slash = pattern != nullptr ? strrchr(pattern, '/') : nullptr;
    size_t folderLength = slash != nullptr ? (size_t)(slash - pattern) + 1 : 0;
    if (pattern == nullptr || strlen(pattern + folderLength) >= (size_t)MAX_PATH)
        return INVALID_HANDLE_VALUE;

    FindState* state = (FindState*)calloc(1, sizeof(FindState));
    if (state == nullptr)
        return INVALID_HANDLE_VALUE;
    state->mFolder = (char*)calloc(1, folderLength + 1);
    if (state->mFolder == nullptr)
    {
        FindClose(state);
        return INVALID_HANDLE_VALUE;
    }
    memcpy(state->mFolder, pattern, folderLength);
    strcpy(state->mName, pattern + folderLength);
    state->mDir = opendir(folderLength > 0 ? state->mFolder : ".");
    if (state->mDir == nullptr || !sFindNext(state, data))
    {
        FindClose(state);
        return INVALID_HANDLE_VALUE;
    }
    return state;
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data)
{
    if (find == nullptr || find == INVALID_HANDLE_VALUE)
        return FALSE;
    return sFindNext((FindState*)find, data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE find)
{
    if (find == nullptr || find == INVALID_HANDLE_VALUE)
        return FALSE;
    FindState* state = (FindState*)find;
    if (state->mDir != nullptr)
        closedir(state->mDir);
    free(state->mFolder);
    free(state);
    return TRUE;
}

BOOL CreateDirectoryA(const char* path, void*)
{
    return mkdir(path, 0755) == 0 ? TRUE : FALSE;
}

BOOL RemoveDirectoryA(const char* path)
{
    return rmdir(path) == 0 ? TRUE : FALSE;
}

// File handles carry the descriptor plus one, so descriptor 0 is not the null handle.
static HANDLE sHandleFromDescriptor(int fd)
{
    return fd < 0 ? INVALID_HANDLE_VALUE : (HANDLE)(intptr_t)(fd + 1);
}

static int sDescriptorFromHandle(HANDLE handle)
{
    return (int)(intptr_t)handle - 1;
}

// Closes the descriptor and keeps the errno of the step that failed.
static void sCloseKeepingError(int fd)
{
    int error = errno;
    close(fd);
    errno = error;
}

// Takes a lock of the open file description over the whole file without waiting: F_RDLCK needs a
// descriptor open for reading, F_WRLCK one open for writing. Such a lock conflicts with any other
// description's, in this process or another (a child that inherited the description shares it),
// goes when the last descriptor of its description closes, and is kept by network file systems.
static int sTakeHold(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int result;
    while ((result = fcntl(fd, F_OFD_SETLK, &lock)) != 0 && errno == EINTR)
    {
    }
    return result;
}

// True while the path names the open file itself (not a link to it).
static bool sPathNamesFile(const char* path, int fd)
{
    struct stat named;
    struct stat opened;
    if (lstat(path, &named) != 0 || fstat(fd, &opened) != 0)
        return false;
    return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Writing from empty with no sharing: the file is held by its open description's lock (see
// WinFile.h), which the system lets go when the last descriptor closes, so a killed process holds
// nothing. A file another handle holds fails at once, untouched. Where the system keeps no lock
// the file is written unheld rather than not at all.
static int sOpenHeld(const char* path)
{
    for (int attempt = 0; attempt < kHoldAttempts; attempt++)
    {
        int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        if (sTakeHold(fd, F_WRLCK) != 0 && (errno == EAGAIN || errno == EACCES))
        {
            close(fd);
            errno = EBUSY;
            return -1;
        }
        if (sPathNamesFile(path, fd))
        {
            if (ftruncate(fd, 0) == 0)
                return fd;
            sCloseKeepingError(fd);
            return -1;
        }
        close(fd);
    }
    errno = EBUSY;
    return -1;
}

// Keeps an open descriptor only when it is a regular file's; otherwise closes it and fails with
// ENXIO, as the system fails a named pipe's opening for writing that would wait for a reader.
static int sKeepRegularFile(int fd)
{
    struct stat info;
    if (fd < 0 || (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)))
        return fd;
    close(fd);
    errno = ENXIO;
    return -1;
}

HANDLE CreateFileA(const char* path, DWORD access, DWORD share, void*, DWORD disposition, DWORD, HANDLE)
{
    int mode = 0;
    if (access == FILE_APPEND_DATA && disposition == OPEN_ALWAYS)
    {
        int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        // A folder is no file to append to either, whatever the system calls its refusal.
        if (fd < 0 && errno == EISDIR)
            errno = ENXIO;
        return sHandleFromDescriptor(sKeepRegularFile(fd));
    }
    else if (access == GENERIC_WRITE && disposition == CREATE_ALWAYS && share == 0)
        return sHandleFromDescriptor(sOpenHeld(path));
    else if (access == GENERIC_WRITE && disposition == CREATE_ALWAYS)
        mode = O_WRONLY | O_TRUNC | O_CREAT | O_NOFOLLOW;
    else if (access == GENERIC_READ && disposition == OPEN_EXISTING)
        mode = O_RDONLY | O_NONBLOCK;
    else
        return INVALID_HANDLE_VALUE;
    return sHandleFromDescriptor(open(path, mode | O_CLOEXEC, 0666));
}

// A write to a file may be cut short by a signal or a nearly full disk: what is left goes again
// until the disk refuses.
BOOL WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void*)
{
    const char* bytes = (const char*)data;
    DWORD done = 0;
    while (done < size)
    {
        ssize_t n = write(sDescriptorFromHandle(file), bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += (DWORD)n;
    }
    if (written != nullptr)
        *written = done;
    return done == size ? TRUE : FALSE;
}

// As a write, a read may be cut short by a signal: it goes on until the end of the file or a failure.
BOOL ReadFile(HANDLE file, void* data, DWORD size, DWORD* read, OVERLAPPED* overlapped)
{
    uint8_t* bytes = (uint8_t*)data;
    uint64_t offset = overlapped != nullptr ? ((uint64_t)overlapped->OffsetHigh << 32) | overlapped->Offset : 0;
    DWORD done = 0;
    bool failed = overlapped == nullptr || offset > (uint64_t)INT64_MAX;
    while (!failed && done < size)
    {
        ssize_t n = pread(sDescriptorFromHandle(file), bytes + done, size - done, (off_t)(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        failed = n < 0;
        if (n <= 0)
            break;
        done += (DWORD)n;
    }
    if (read != nullptr)
        *read = done;
    return failed ? FALSE : TRUE;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size)
{
    struct stat info;
    if (fstat(sDescriptorFromHandle(file), &info) != 0 || !S_ISREG(info.st_mode))
        return FALSE;
    size->QuadPart = (LONGLONG)info.st_size;
    return TRUE;
}

// The volume and index together name the file itself, whatever names it now.
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info)
{
    struct stat status;
    if (fstat(sDescriptorFromHandle(file), &status) != 0)
        return FALSE;
    sFillAttributeData(status, info);
    uint64_t volume = (uint64_t)status.st_dev;
    info->dwVolumeSerialNumber = (DWORD)(volume ^ (volume >> 32));
    info->nNumberOfLinks = (DWORD)status.st_nlink;
    info->nFileIndexHigh = (DWORD)((uint64_t)status.st_ino >> 32);
    info->nFileIndexLow = (DWORD)status.st_ino;
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    return fsync(sDescriptorFromHandle(file)) == 0 ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE handle)
{
    return close(sDescriptorFromHandle(handle)) == 0 ? TRUE : FALSE;
}

BOOL PlatformIsRegularFile(const char* path)
{
    struct stat info;
    if (stat(path, &info) == 0)
    {
        if (S_ISREG(info.st_mode))
            return TRUE;
        errno = ENXIO;
        return FALSE;
    }
    // The name is there when only what it leads to is not: a link to nothing, or a loop of links.
    int error = errno;
    errno = lstat(path, &info) == 0 ? ENXIO : error;
    return FALSE;
}

FILE* PlatformOpenFileToRead(const char* path)
{
    int fd = sKeepRegularFile(open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (fd >= 0 && file == nullptr)
        sCloseKeepingError(fd);
    return file;
}

std::string PlatformOpenFailure(const char* path, DWORD error)
{
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of a literal + std::string here.
    std::string text = error == ERROR_NOT_A_FILE ? "'" : "Can't open '";
    text += path;
    if (error == ERROR_NOT_A_FILE)
        return text + "' is not a regular file";
    char reason[256];
    // GNU strerror_r may hand back its own text instead of filling the buffer.
    return text + "': " + strerror_r((int)error, reason, sizeof(reason));
}

bool PlatformReadWholeFile(const char* path, std::string* pBytes)
{
    pBytes->clear();
    FILE* file = PlatformOpenFileToRead(path);
    if (file == nullptr)
        return false;
    char buffer[65536];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        pBytes->append(buffer, count);
    bool read = ferror(file) == 0;
    int error = errno;
    fclose(file);
    errno = error;
    return read;
}

// How far this process's searches have gone: a folder holding many of its temporary files at once
// (old files a set of replacements keeps) is not searched from its first name again each time.
static UINT gTempNamesTaken = 0;

// Tries each temporary name from a number of this process and moment on, until make (which
// fails with EEXIST on a name taken) makes one; the number in the name, 0 on failure.
template <typename Make>
static UINT sMakeTempName(const char* folder, const char* prefix, char* tempPath, Make make)
{
    UINT start = ((UINT)getpid() * 2654435761u ^ (UINT)time(nullptr)) + gTempNamesTaken;
    for (UINT i = 0; i < 0xFFFF; i++)
    {
        UINT number = (start + i) % 0xFFFF + 1;
        int n = snprintf(tempPath, MAX_PATH, "%s/%.3s%04X.tmp", folder, prefix, number);
        if (n <= 0 || n >= MAX_PATH)
            return 0;
        if (make(tempPath))
        {
            gTempNamesTaken += i + 1;
            return number;
        }
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}

UINT GetTempFileNameA(const char* folder, const char* prefix, UINT, char* tempPath)
{
    return sMakeTempName(folder, prefix, tempPath, [](const char* path) {
        int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0)
            close(fd);
        return fd >= 0;
    });
}

UINT PlatformLinkToTempFileName(const char* existingPath, const char* folder, const char* prefix, char* tempPath)
{
    return sMakeTempName(folder, prefix, tempPath,
                         [existingPath](const char* path) { return link(existingPath, path) == 0; });
}

// A lock of the open file description, as the file holds are (see sTakeHold), but one that a folder
// opened only to read can take too.
HANDLE PlatformHoldFolder(const char* path)
{
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    int result;
    while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR)
    {
    }
    if (result == 0)
        return sHandleFromDescriptor(fd);
    if (errno == EWOULDBLOCK)
        errno = EBUSY;
    sCloseKeepingError(fd);
    return INVALID_HANDLE_VALUE;
}

// A line of the system's lock list ("1: FLOCK  ADVISORY  WRITE 4242 fe:00:10976365 0 EOF") that
// holds the file; a process waiting for a lock has a line of its own, marked "->".
static bool sLockLineHolds(const char* line, const struct stat& file, DWORD* pProcessId)
{
    int pid = 0;
    unsigned deviceMajor = 0, deviceMinor = 0;
    unsigned long long inode = 0;
    char kind[16];
    if (strstr(line, "->") != nullptr ||
        sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%llu", kind, &pid, &deviceMajor, &deviceMinor, &inode) != 5)
        return false;
    if (strcmp(kind, "FLOCK") != 0 || pid <= 0 || deviceMajor != major(file.st_dev) ||
        deviceMinor != minor(file.st_dev) || inode != (unsigned long long)file.st_ino)
        return false;
    *pProcessId = (DWORD)pid;
    return true;
}

// The arguments, each ended by a NUL, as one line: the program by its file's name.
static std::string sCommandLineOf(DWORD processId)
{
    std::string line;
    if (!PlatformReadWholeFile(("/proc/" + std::to_string(processId) + "/cmdline").c_str(), &line))
        return std::string();
    while (!line.empty() && line.back() == '\0')
        line.pop_back();
    std::replace(line.begin(), line.end(), '\0', ' ');
    size_t slash = line.rfind('/', line.find(' '));
    return slash == std::string::npos ? line : line.substr(slash + 1);
}

bool PlatformFolderHolder(const char* path, DWORD* pProcessId, std::string* pCommandLine)
{
    struct stat folder;
    std::string locks;
    if (stat(path, &folder) != 0 || !PlatformReadWholeFile("/proc/locks", &locks))
        return false;
    for (size_t at = 0; at < locks.size();)
    {
        size_t end = locks.find('\n', at);
        std::string line = locks.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? locks.size() : end + 1;
        if (sLockLineHolds(line.c_str(), folder, pProcessId))
        {
            *pCommandLine = sCommandLineOf(*pProcessId);
            return true;
        }
    }
    return false;
}

// The folder that holds a path's last component: "." for a bare name, "/" for one at the root.
static int sOpenParentFolder(const char* path)
{
    const char* slash = strrchr(path, '/');
    if (slash == nullptr)
        return open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    char folder[MAX_PATH];
    size_t length = slash == path ? 1 : (size_t)(slash - path);
    if (length >= sizeof(folder))
        return -1;
    memcpy(folder, path, length);
    folder[length] = 0;
    return open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A rename lasts only once the folder that holds the new name is on the disk.
static bool sSyncParentFolder(const char* path)
{
    int fd = sOpenParentFolder(path);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder; their renames last on their own terms.
    bool synced = fsync(fd) == 0 || errno == EINVAL;
    sCloseKeepingError(fd);
    return synced;
}

BOOL MoveFileExA(const char* from, const char* to, DWORD flags)
{
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0)
    {
        errno = EINVAL;
        return FALSE;
    }
    if (rename(from, to) != 0)
        return FALSE;
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0 && !sSyncParentFolder(to))
        return FALSE;
    return TRUE;
}

static int sOpenToRead(const char* path)
{
    return open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// This user's own plain file at the path (never one a link leads to), given read permission for its
// owner and opened to read; *pModeBefore keeps its mode, to be put back should the file stay. The
// file is changed and opened through a descriptor of it, so it is the file that was checked.
static int sOpenOwnFileMadeReadable(const char* path, int* pModeBefore)
{
    int fd = open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    char byDescriptor[32];
    snprintf(byDescriptor, sizeof(byDescriptor), "/proc/self/fd/%d", fd);
    int readable = -1;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        chmod(byDescriptor, (info.st_mode & 07777) | S_IRUSR) == 0)
    {
        *pModeBefore = (int)(info.st_mode & 07777);
        readable = open(byDescriptor, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (readable < 0)
            chmod(byDescriptor, (mode_t)*pModeBefore);
    }
    close(fd);
    errno = EACCES;
    return readable;
}

// Opens a file to take a lock on it: for reading, or for writing when this user may only write it
// (a file made under a umask that leaves it write-only). This user's own file that it may do
// neither with (made under a umask of 0777) is first made readable to it, which its owner may
// always do; *pModeBefore is then its mode before (-1 while it is unchanged).
static int sOpenToHold(const char* path, short* pLockType, int* pModeBefore)
{
    *pLockType = F_RDLCK;
    *pModeBefore = -1;
    int fd = sOpenToRead(path);
    if (fd >= 0 || errno != EACCES)
        return fd;
    *pLockType = F_WRLCK;
    fd = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    *pLockType = F_RDLCK;
    return sOpenOwnFileMadeReadable(path, pModeBefore);
}

// A file that stays gets back the mode its opening changed, and keeps the errno of its failure.
static void sCloseLeavingFile(int fd, int modeBefore)
{
    int error = errno;
    if (modeBefore >= 0)
        fchmod(fd, (mode_t)modeBefore);
    close(fd);
    errno = error;
}

// The name goes while the deletion itself holds the file, so no held opening takes it meanwhile.
// A file whose hold cannot be decided (another user's that opens in neither way, or the system
// refuses the lock for any reason) counts as held.
BOOL DeleteFileA(const char* path)
{
    for (int attempt = 0; attempt < kHoldAttempts; attempt++)
    {
        short lockType;
        int modeBefore;
        int fd = sOpenToHold(path, &lockType, &modeBefore);
        // Missing now, the name may be made and held before an unlink could follow.
        if (fd < 0 && errno == ENOENT)
            return FALSE;
        // A link is no file a handle of ours holds: those are never opened through a link.
        if (fd < 0 && errno == ELOOP)
            return unlink(path) == 0 ? TRUE : FALSE;
        if (fd >= 0 && sTakeHold(fd, lockType) != 0)
        {
            sCloseLeavingFile(fd, modeBefore);
            fd = -1;
        }
        if (fd < 0)
        {
            errno = EBUSY;
            return FALSE;
        }
        bool named = sPathNamesFile(path, fd);
        bool deleted = named && unlink(path) == 0;
        if (deleted)
            close(fd);
        else
            sCloseLeavingFile(fd, modeBefore);
        if (named)
            return deleted ? TRUE : FALSE;
    }
    errno = EBUSY;
    return FALSE;
}
