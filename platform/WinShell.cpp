#include "WinShell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static bool sMakeFolders(const char* path)
{
    char partial[MAX_PATH];
    size_t length = strlen(path);
    for (size_t i = 1; i <= length; i++)
    {
        if (path[i] != '/' && path[i] != 0)
            continue;
        memcpy(partial, path, i);
        partial[i] = 0;
        if (mkdir(partial, 0755) != 0 && errno != EEXIST)
            return false;
    }
    // What already existed may be a file of that name.
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// One candidate for the data home: the folder under base, when base is an absolute path and the
// whole fits (and, when asked, the folder exists or can be made).
static bool sDataHomeCandidate(const char* base, const char* under, bool create, char* path)
{
    if (base == nullptr || base[0] != '/')
        return false;
    int n = snprintf(path, MAX_PATH, "%s%s", base, under);
    if (n <= 0 || n >= MAX_PATH)
        return false;
    while (n > 1 && path[n - 1] == '/')
        path[--n] = 0;
    return !create || sMakeFolders(path);
}

// The home folder the user database names, for a process started without HOME.
static const char* sUserDatabaseHome(char* buffer, size_t size)
{
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer, size, &found) != 0 || found == nullptr)
        return nullptr;
    return found->pw_dir;
}

// The XDG data home: XDG_DATA_HOME, else ".local/share" in HOME, else in the home folder of the
// user database. A candidate that is unset, relative, too long or cannot be made is passed over.
HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, char* path)
{
    if ((folder & ~CSIDL_FLAG_CREATE) != CSIDL_APPDATA)
        return E_FAIL;
    bool create = (folder & CSIDL_FLAG_CREATE) != 0;
    char userDatabase[4096];
    if (sDataHomeCandidate(getenv("XDG_DATA_HOME"), "", create, path) ||
        sDataHomeCandidate(getenv("HOME"), "/.local/share", create, path) ||
        sDataHomeCandidate(sUserDatabaseHome(userDatabase, sizeof(userDatabase)), "/.local/share", create, path))
        return S_OK;
    path[0] = 0;
    return E_FAIL;
}

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char*, const char*, int)
{
    const intptr_t kFileNotFound = 2;
    const intptr_t kNoAssociation = 31;
    // A leading '-' would reach xdg-open as an option.
    if (file == nullptr || file[0] == 0 || file[0] == '-' || (operation != nullptr && strcmp(operation, "open") != 0))
        return (HINSTANCE)kFileNotFound;

    // An argument vector: the text can never be read as options or shell syntax.
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(file), nullptr};
    pid_t child;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return (HINSTANCE)kNoAssociation;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return (HINSTANCE)kNoAssociation;
    return (HINSTANCE)(intptr_t)33;
}
