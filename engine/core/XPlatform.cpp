/*
 * Wraps Win32 calls for the engine: where saves go, what a path leads to, folder creation and
 * enumeration, and a few desktop services. Failures travel through the system's last-error value,
 * so the code reads it straight after the failed call, before another call can replace it. The
 * save folder is worked out on demand and kept in one static buffer. An enumeration runs through
 * one XFindFileData: first, then next and the getters, then close.
 */
#include "XPlatform.h"

#include "XAssert.h"
#include "XFileReplace.h"
#include "XLog.h"
#include "XString.h"

#include "app/AppInterface.h"
#include "Windows/SDLController.h"
#include "Windows/WindowsApp.h"

#include "WinProcess.h"
#include "WinShell.h"
#include "WinUser.h"

#include <cstring>

bool gCompilingMode = true;

static char gSaveGameFolder[MAX_PATH];   // filled by the first query outside compiling mode; kept

// The per-user folder, or false when there is none or the whole path would not fit: a cut path
// would put saves and the log into another folder.
static bool sPerUserSaveFolder(char* folder)
{
    char appData[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, appData) != S_OK)
    {
        XDebugPrintf("Save folder: no usable application-data folder; saving in the working folder");
        return false;
    }
    // A result of MAX_PATH - 1 is taken as a full buffer, so a path of exactly that length is
    // turned down along with longer ones. The text left in folder is then overwritten by
    // sWorkingSaveFolder.
    int length = XSnprintf(folder, MAX_PATH, "%s/Brindlecove/%s/", appData, gAppInterface->mAppName);
    if (length == MAX_PATH - 1)
    {
        XDebugPrintf("Save folder: '%s/Brindlecove/%s/' is too long; saving in the working folder", appData,
                     gAppInterface->mAppName);
        return false;
    }
    return true;
}

// The working folder as it is now, ending in '/', so that saves stay there if it moves; "" (the
// working folder, whatever it is) when it cannot be read.
static void sWorkingSaveFolder(char* folder)
{
    // Asking for one byte less than the buffer holds leaves room for the '/'. The longest accepted
    // length is MAX_PATH - 2, which with the slash and the terminator fills the buffer exactly. A
    // folder that doesn't fit makes the call return the size it needs, which the check below also
    // catches.
    DWORD length = GetCurrentDirectoryA(MAX_PATH - 1, folder);
    if (length == 0 || length >= MAX_PATH - 1)
        folder[0] = 0;
    else
        strcat(folder, "/");
}

// The pointer leads to the static buffer, so callers must not free it. If both attempts leave the
// buffer empty, nothing counts as kept and the next query tries again. gAppInterface must be set
// before the first query outside compiling mode.
const char* XGetSaveGameFolder()
{
    if (gCompilingMode)
        return "";
    if (gSaveGameFolder[0] == 0 && !sPerUserSaveFolder(gSaveGameFolder))
        sWorkingSaveFolder(gSaveGameFolder);
    return gSaveGameFolder;
}

void XGetExecutableFolder(char* out)
{
    char path[MAX_PATH];
    if (GetModuleFileNameA(nullptr, path, sizeof(path)) == 0)
    {
        out[0] = 0;
        return;
    }
    // Cutting behind the last '/' keeps the slash: "/opt/game/run" gives "/opt/game/". A path
    // without one gives "", as a failed query does.
    char* slash = strrchr(path, '/');
    if (slash != nullptr)
        slash[1] = 0;
    else
        path[0] = 0;
    strcpy(out, path);
}

bool XFileExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void XLastErrorText(char* text, int size)
{
    DWORD error = GetLastError();
    // No arguments are passed for the placeholders some system messages contain, hence
    // IGNORE_INSERTS. Without a text for the code, its number is written instead.
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, (DWORD)size,
                       nullptr) == 0)
        XSnprintf(text, size, "error %u", (unsigned)error);
}

bool XFolderExists(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so the bit test alone
    // would take a missing path for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void XFileWhyNotThere(const char* path, char* text, int size)
{
    // The caller's own attempt came earlier, and the path may have appeared since.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
    {
        XSnprintf(text, size, "is there now");
        return;
    }
    // The query's own reason, read before another call can change it.
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND)
    {
        // "Not found" covers both an empty place and a dangling link; XFileGetKind tells them
        // apart, as a link is still something at the path.
        XSnprintf(text, size, "%s", XFileGetKind(path) == XFILE_KIND_OTHER ? "is a link to nothing" : "doesn't exist");
        return;
    }
    char reason[256];
    XLastErrorText(reason, (int)sizeof(reason));
    XSnprintf(text, size, "can't be reached (%s)", reason);
}

XFileKind XFileGetKind(const char* path)
{
    if (PlatformIsRegularFile(path))
        return XFILE_KIND_REGULAR;
    // Relies on the last error left by the failed check above, so no call may come between them.
    return GetLastError() == ERROR_NOT_A_FILE ? XFILE_KIND_OTHER : XFILE_KIND_NONE;
}

void XFileSayOpenFailure(const char* path, DWORD error)
{
    // A missing file stays silent here, so callers can pass on any open error without sorting it
    // first.
    if (error != ERROR_FILE_NOT_FOUND)
        XDebugLogPrintf("%s; it is not read", PlatformOpenFailure(path, error).c_str());
}

void XFileSayNotRegular(const char* path)
{
    XFileSayOpenFailure(path, ERROR_NOT_A_FILE);
}

FILE* XFileOpenToRead(const char* path)
{
    FILE* pFile = PlatformOpenFileToRead(path);
    if (pFile == nullptr)
        XFileSayOpenFailure(path, GetLastError());
    return pFile;
}

static uint64_t sFileTimeValue(const FILETIME& time)
{
    // The cast comes first because the high half is a 32-bit value and would lose its bits in the
    // shift. High 1 and low 5 give 4294967301.
    return (uint64_t)time.dwHighDateTime << 32 | time.dwLowDateTime;
}

bool XGetFileLastWriteTime(const char* path, uint64_t* pTime)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
    {
        *pTime = 0;
        return false;
    }
    *pTime = sFileTimeValue(data.ftLastWriteTime);
    return true;
}

// Opens the path briefly just to ask for its numbers. *pIdentity is written only on success. The
// volume belongs to the identity because a file index is unique only within its volume.
bool XFileGetIdentity(const char* path, XFileIdentity* pIdentity)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool known = GetFileInformationByHandle(file, &info) == TRUE;
    CloseHandle(file);
    if (known)
        *pIdentity = XFileIdentity{info.dwVolumeSerialNumber, ((uint64_t)info.nFileIndexHigh << 32) | info.nFileIndexLow};
    return known;
}

bool XFileIdentityEqual(const XFileIdentity& a, const XFileIdentity& b)
{
    return a.volume == b.volume && a.index == b.index;
}

// Cuts the path at each separator and makes the folder in front of it: "/a/b/c.txt" tries "/a",
// then "/a/b", and never "c.txt", which has no separator behind it. Parents come first because
// CreateDirectoryA makes just one level.
void MakeDirectoriesInFullPath(const char* path)
{
    char prefix[MAX_PATH];
    int length = (int)strlen(path);
    // A leading separator is part of every prefix but never a folder on its own.
    int start = (path[0] == '/' || path[0] == '\\') ? 1 : 0;
    for (int i = start; i < length; i++)
    {
        if (path[i] != '/' && path[i] != '\\')
            continue;
        XASSERT(i > 0);
        // A prefix that doesn't fit the buffer with its terminator ends the work without a
        // message; the shorter folders have been made by then.
        if (i >= (int)sizeof(prefix))
            return;
        memcpy(prefix, path, (size_t)i);
        prefix[i] = 0;
        if (XFileExists(prefix))
            continue;
        // Another process may have made it in between.
        if (CreateDirectoryA(prefix, nullptr))
            XFileReplaceSetNoteFolder(prefix);
        else if (!XFileExists(prefix))
        {
            XDebugPrintf("Failed to create directory '%s'", prefix);
            return;
        }
    }
}

bool XFindFirstFile(const char* folder, XFindFileData* pData)
{
    XString pattern = XStringFormat("%s*.*", folder);
    pData->mFind = FindFirstFileA(pattern, &pData->mData);
    // On success pData already holds the first entry, so callers use it before asking for the
    // next. On failure mFind is the invalid handle, which XFindClose accepts.
    return pData->mFind != INVALID_HANDLE_VALUE;
}

bool XFindNextFile(XFindFileData* pData)
{
    return FindNextFileA(pData->mFind, &pData->mData) == TRUE;
}

bool XFindFileIsDirectory(const XFindFileData* pData)
{
    return (pData->mData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool XFindFileIsLink(const XFindFileData* pData)
{
    return (pData->mData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

const char* XFindFileGetName(const XFindFileData* pData)
{
    return pData->mData.cFileName;
}

uint64_t XFindFileGetLastWriteTime(const XFindFileData* pData)
{
    return sFileTimeValue(pData->mData.ftLastWriteTime);
}

void XFindClose(XFindFileData* pData)
{
    if (pData->mFind != INVALID_HANDLE_VALUE)
        FindClose(pData->mFind);
    // Marks the search as closed, so a second XFindClose does nothing.
    pData->mFind = INVALID_HANDLE_VALUE;
}

bool XShellOpen(const char* pathOrAddress)
{
    HINSTANCE result = ShellExecuteA(nullptr, "open", pathOrAddress, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports success as a value above 32; the handle type is only a leftover of its
    // signature.
    return (intptr_t)result > 32;
}

void XMessageBox(const char* caption, const char* text)
{
    // The box is owned by the foreground window only if that window belongs to this process;
    // otherwise it has no owner, so another program's window is not blocked by it.
    HWND owner = GetForegroundWindow();
    DWORD processId = 0;
    if (owner != nullptr)
        GetWindowThreadProcessId(owner, &processId);
    MessageBoxA(processId == GetCurrentProcessId() ? owner : nullptr, text, caption, MB_OK);
}

void XSleep(int ms)
{
    // A negative time would turn into a huge unsigned one; -1 would even mean waiting forever.
    Sleep(ms > 0 ? (DWORD)ms : 0);
}

void XQuitApp()
{
    WindowsAppQuit();
}

void XPlatformInitForApp()
{
    SDLControllerInitialize();
}

void XPlatformDisposeForApp()
{
    SDLControllerDispose();
}
