#include "WinShell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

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
    return true;
}

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, char* path)
{
    if ((folder & ~CSIDL_FLAG_CREATE) != CSIDL_APPDATA)
        return E_FAIL;
    const char* dataHome = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    int n;
    if (dataHome != nullptr && dataHome[0] == '/')
        n = snprintf(path, MAX_PATH, "%s", dataHome);
    else if (home != nullptr && home[0] == '/')
        n = snprintf(path, MAX_PATH, "%s/.local/share", home);
    else
        return E_FAIL;
    if (n <= 0 || n >= MAX_PATH)
        return E_FAIL;
    while (n > 1 && path[n - 1] == '/')
        path[--n] = 0;
    if ((folder & CSIDL_FLAG_CREATE) != 0 && !sMakeFolders(path))
        return E_FAIL;
    return S_OK;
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
