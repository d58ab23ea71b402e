#include "XFileReplace.h"

#include "XAscii.h"
#include "XAssert.h"
#include "XLog.h"
#include "XPlatform.h"

#include "WinProcess.h"

#include <cstring>

// Reads the system's reason first, before another call can change it.
static void sXFileReplaceReport(const char* step, const char* path)
{
    DWORD error = GetLastError();
    char reason[256];
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                       sizeof(reason), nullptr) == 0)
        XSnprintf(reason, sizeof(reason), "error %u", (unsigned)error);
    XDebugLogPrintf("XFileReplace: can't %s '%s': %s", step, path, reason);
}

// Only a missing file or a writable plain file may be replaced; renaming over anything else
// would swap a folder or a device for a file, or overrule the file's read-only mark.
static bool sXFileReplaceTargetIsFile(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) == 0)
        return true;
    XDebugLogPrintf("XFileReplace: '%s' is not a writable file", path);
    return false;
}

// The folder part of a path without its last separator; "." for a bare name.
static void sXFileReplaceFolder(const char* path, char* folder)
{
    const char* end = path + strlen(path);
    while (end > path && end[-1] != '/' && end[-1] != '\\')
        end--;
    if (end == path)
    {
        strcpy(folder, ".");
        return;
    }
    size_t length = end - 1 == path ? 1 : (size_t)(end - 1 - path);
    memcpy(folder, path, length);
    folder[length] = 0;
}

bool XFileReplaceBegin(XFileReplace* pReplace, const char* path)
{
    memset(pReplace, 0, sizeof(*pReplace));
    if (strlen(path) >= sizeof(pReplace->mPath))
    {
        XDebugLogPrintf("XFileReplace: path too long: '%.200s...'", path);
        return false;
    }
    strcpy(pReplace->mPath, path);
    if (!sXFileReplaceTargetIsFile(path))
        return false;
    char folder[MAX_PATH];
    sXFileReplaceFolder(path, folder);
    if (GetTempFileNameA(folder, "xfr", 0, pReplace->mTempPath) == 0)
    {
        sXFileReplaceReport("make a temporary file for", path);
        return false;
    }
    // Opened without sharing: held until the commit or the abort lets it go, so that a cleanup
    // never takes it for a leftover.
    HANDLE file = CreateFileA(pReplace->mTempPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        sXFileReplaceReport("open", pReplace->mTempPath);
        DeleteFileA(pReplace->mTempPath);
        return false;
    }
    pReplace->mFile = file;
    return true;
}

// A file that cannot be opened or measured is never the same: every commit then replaces it.
bool XFileReplaceBeginKeepingSame(XFileReplace* pReplace, const char* path)
{
    if (!XFileReplaceBegin(pReplace, path))
        return false;
    HANDLE old = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (old == INVALID_HANDLE_VALUE)
        return true;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(old, &size))
    {
        CloseHandle(old);
        return true;
    }
    pReplace->mOld = old;
    pReplace->mOldSize = (uint64_t)size.QuadPart;
    return true;
}

// Reads the old file on from where it matched so far; a differing byte, or more bytes than it
// holds, ends the comparison.
static void sXFileReplaceCompare(XFileReplace* pReplace, const char* bytes, size_t size)
{
    if (pReplace->mOld == nullptr || pReplace->mDiffers)
        return;
    if (size > pReplace->mOldSize - pReplace->mMatched)
    {
        pReplace->mDiffers = true;
        return;
    }
    char old[4096];
    while (size > 0)
    {
        DWORD piece = (DWORD)(size < sizeof(old) ? size : sizeof(old));
        OVERLAPPED at = {};
        at.Offset = (DWORD)pReplace->mMatched;
        at.OffsetHigh = (DWORD)(pReplace->mMatched >> 32);
        DWORD read = 0;
        if (!ReadFile(pReplace->mOld, old, piece, &read, &at) || read != piece || memcmp(old, bytes, piece) != 0)
        {
            pReplace->mDiffers = true;
            return;
        }
        pReplace->mMatched += piece;
        bytes += piece;
        size -= piece;
    }
}

static void sXFileReplaceCloseOld(XFileReplace* pReplace)
{
    if (pReplace->mOld == nullptr)
        return;
    CloseHandle(pReplace->mOld);
    pReplace->mOld = nullptr;
}

void XFileReplaceWrite(XFileReplace* pReplace, const void* data, size_t size)
{
    XASSERT(pReplace->mFile != nullptr);
    // Compared even after a failed write: an old file that holds the bytes needs no new one.
    sXFileReplaceCompare(pReplace, (const char*)data, size);
    // The system writes at most a DWORD at a time.
    const size_t kPiece = (size_t)1 << 30;
    const char* bytes = (const char*)data;
    while (size > 0 && !pReplace->mFailed)
    {
        DWORD piece = (DWORD)(size < kPiece ? size : kPiece);
        if (!WriteFile(pReplace->mFile, bytes, piece, nullptr, nullptr))
        {
            sXFileReplaceReport("write", pReplace->mPath);
            pReplace->mFailed = true;
        }
        bytes += piece;
        size -= piece;
    }
}

// False when the new bytes may not all be on the disk.
static bool sXFileReplaceFlush(XFileReplace* pReplace)
{
    if (pReplace->mFailed)
        return false;
    if (FlushFileBuffers(pReplace->mFile))
        return true;
    sXFileReplaceReport("flush", pReplace->mPath);
    return false;
}

// Lets go of the temporary file, which a start-up cleanup may then remove, and removes it itself
// unless it took the file's name.
static void sXFileReplaceClose(XFileReplace* pReplace, bool renamed)
{
    CloseHandle(pReplace->mFile);
    pReplace->mFile = nullptr;
    if (!renamed)
        DeleteFileA(pReplace->mTempPath);
}

// The temporary file stays open, and so held, until it has the file's name; its bytes are on the
// disk by then, so closing it can lose nothing.
bool XFileReplaceCommit(XFileReplace* pReplace)
{
    XASSERT(pReplace->mFile != nullptr);
    bool same = pReplace->mOld != nullptr && !pReplace->mDiffers && pReplace->mMatched == pReplace->mOldSize;
    sXFileReplaceCloseOld(pReplace);
    if (same)
    {
        XFileReplaceAbort(pReplace);
        return true;
    }
    bool replaced = sXFileReplaceFlush(pReplace);
    if (replaced && !MoveFileExA(pReplace->mTempPath, pReplace->mPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        sXFileReplaceReport("replace", pReplace->mPath);
        replaced = false;
    }
    sXFileReplaceClose(pReplace, replaced);
    return replaced;
}

void XFileReplaceAbort(XFileReplace* pReplace)
{
    sXFileReplaceCloseOld(pReplace);
    if (pReplace->mFile != nullptr)
        sXFileReplaceClose(pReplace, false);
}

static bool sXFileReplaceWithBytes(bool (*pfnBegin)(XFileReplace*, const char*), const char* path, const void* data,
                                   size_t size)
{
    XFileReplace replace;
    if (!pfnBegin(&replace, path))
        return false;
    XFileReplaceWrite(&replace, data, size);
    return XFileReplaceCommit(&replace);
}

bool XFileReplaceWithBytes(const char* path, const void* data, size_t size)
{
    return sXFileReplaceWithBytes(XFileReplaceBegin, path, data, size);
}

bool XFileReplaceWithBytesKeepingSame(const char* path, const void* data, size_t size)
{
    return sXFileReplaceWithBytes(XFileReplaceBeginKeepingSame, path, data, size);
}

// "xfr", hex digits, ".tmp": the names GetTempFileNameA gives this module's files.
static bool sXFileReplaceIsTempName(const char* name)
{
    size_t length = strlen(name);
    if (length < 8 || !XAsciiStartsWithNoCase(name, "xfr") || !XAsciiEqualNoCase(name + length - 4, ".tmp"))
        return false;
    return strspn(name + 3, "0123456789abcdefABCDEF") == length - 7;
}

int XFileReplaceRemoveLeftovers(const char* folder)
{
    int removed = 0;
    XFindFileData find;
    if (!XFindFirstFile(folder, &find))
        return 0;
    do
    {
        const char* name = XFindFileGetName(&find);
        if (XFindFileIsDirectory(&find) || XFindFileIsLink(&find) || !sXFileReplaceIsTempName(name))
            continue;
        char path[MAX_PATH];
        XSnprintf(path, sizeof(path), "%s%s", folder, name);
        if (DeleteFileA(path))
            removed++;
        // A replacement under way holds its file, or has just given it the real name.
        else if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_FILE_NOT_FOUND)
            sXFileReplaceReport("remove the leftover", path);
    } while (XFindNextFile(&find));
    XFindClose(&find);
    return removed;
}
