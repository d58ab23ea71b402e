#include "XFileReplace.h"
#include "XFileReplaceLocal.h"

#include "XAscii.h"
#include "XAssert.h"
#include "XCrc.h"
#include "XLog.h"
#include "XPlatform.h"

#include "WinProcess.h"

#include <cstdarg>
#include <cstring>

static char gXFileReplaceFailure[XLOG_MESSAGE_SIZE];   // the latest failure; emptied by XFileReplaceClearFailure

const char* XFileReplaceGetFailure()
{
    return gXFileReplaceFailure;
}

void XFileReplaceClearFailure()
{
    gXFileReplaceFailure[0] = 0;
}

void XFileReplaceFail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    XVsnprintf(gXFileReplaceFailure, (int)sizeof(gXFileReplaceFailure), format, args);
    va_end(args);
    XDebugLogPrintf("XFileReplace: %s", gXFileReplaceFailure);
}

void XFileReplaceSystemReason(char* reason, int size)
{
    DWORD error = GetLastError();
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                       (DWORD)size, nullptr) == 0)
        XSnprintf(reason, size, "error %u", (unsigned)error);
}

void XFileReplaceReport(const char* step, const char* path)
{
    char reason[256];
    XFileReplaceSystemReason(reason, (int)sizeof(reason));
    XFileReplaceFail("can't %s '%s': %s", step, path, reason);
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
    XFileReplaceFail("'%s' is not a writable file", path);
    return false;
}

void XFileReplaceFolderOf(const char* path, char* folder)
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

// A cleanup's deletion holds a file for the moment it takes, during which an opening that would
// hold it fails; a thousand tries a millisecond apart outlast any such moment.
static const int kXFileReplaceOpenAttempts = 1000;

// Makes the temporary file beside the file to replace and holds it.
static bool sXFileReplaceMakeTemp(XFileReplace* pReplace)
{
    char folder[MAX_PATH];
    XFileReplaceFolderOf(pReplace->mPath, folder);
    if (!XFileReplaceSetWritesBeside(pReplace->mPath))
        return false;
    if (GetTempFileNameA(folder, "xfr", 0, pReplace->mTempPath) == 0)
    {
        XFileReplaceReport("make a temporary file for", pReplace->mPath);
        return false;
    }
    // Opened without sharing: held until the commit or the abort lets it go, so that a cleanup
    // never takes it for a leftover.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kXFileReplaceOpenAttempts && file == INVALID_HANDLE_VALUE; attempt++)
    {
        if (attempt > 0)
            Sleep(1);
        file = CreateFileA(pReplace->mTempPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_SHARING_VIOLATION)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
    {
        XFileReplaceReport("open", pReplace->mTempPath);
        DeleteFileA(pReplace->mTempPath);
        return false;
    }
    pReplace->mFile = file;
    return true;
}

// Checks the path and takes it into the record, which it zeroes first.
static bool sXFileReplaceStart(XFileReplace* pReplace, const char* path)
{
    memset(pReplace, 0, sizeof(*pReplace));
    if (strlen(path) >= sizeof(pReplace->mPath))
    {
        XFileReplaceFail("path too long: '%.200s...'", path);
        return false;
    }
    strcpy(pReplace->mPath, path);
    return sXFileReplaceTargetIsFile(path);
}

bool XFileReplaceBegin(XFileReplace* pReplace, const char* path)
{
    pReplace->mOpen = sXFileReplaceStart(pReplace, path) && sXFileReplaceMakeTemp(pReplace);
    return pReplace->mOpen;
}

// A file that cannot be opened or measured is never the same: the temporary file is made at once.
bool XFileReplaceBeginKeepingSame(XFileReplace* pReplace, const char* path)
{
    if (!sXFileReplaceStart(pReplace, path))
        return false;
    HANDLE old = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size;
    if (old != INVALID_HANDLE_VALUE && GetFileSizeEx(old, &size))
    {
        pReplace->mOld = old;
        pReplace->mOldSize = (uint64_t)size.QuadPart;
        pReplace->mOpen = true;
        return true;
    }
    if (old != INVALID_HANDLE_VALUE)
        CloseHandle(old);
    pReplace->mOpen = sXFileReplaceMakeTemp(pReplace);
    return pReplace->mOpen;
}

static void sXFileReplaceCloseOld(XFileReplace* pReplace)
{
    if (pReplace->mOld == nullptr)
        return;
    CloseHandle(pReplace->mOld);
    pReplace->mOld = nullptr;
}

static bool sXFileReplaceReadOld(XFileReplace* pReplace, uint64_t offset, char* bytes, DWORD size, DWORD* pRead)
{
    OVERLAPPED at = {};
    at.Offset = (DWORD)offset;
    at.OffsetHigh = (DWORD)(offset >> 32);
    return ReadFile(pReplace->mOld, bytes, size, pRead, &at) != FALSE;
}

// Reads the old file on from where it matched so far, a piece at a time; returns how many leading
// bytes match in whole pieces (all of them when the old file holds them).
static size_t sXFileReplaceCompare(XFileReplace* pReplace, const char* bytes, size_t size)
{
    if (size > pReplace->mOldSize - pReplace->mMatched)
        return 0;
    char old[4096];
    size_t same = 0;
    while (same < size)
    {
        DWORD piece = (DWORD)(size - same < sizeof(old) ? size - same : sizeof(old));
        DWORD read = 0;
        if (!sXFileReplaceReadOld(pReplace, pReplace->mMatched, old, piece, &read) || read != piece ||
            memcmp(old, bytes + same, piece) != 0)
            break;
        pReplace->mMatchedCrc = memcrc32(old, (int)piece, pReplace->mMatchedCrc);
        pReplace->mMatched += piece;
        same += piece;
    }
    return same;
}

// The system writes at most a DWORD at a time.
static void sXFileReplaceWriteTemp(XFileReplace* pReplace, const char* bytes, size_t size)
{
    const size_t kPiece = (size_t)1 << 30;
    while (size > 0 && !pReplace->mFailed)
    {
        DWORD piece = (DWORD)(size < kPiece ? size : kPiece);
        if (!WriteFile(pReplace->mFile, bytes, piece, nullptr, nullptr))
        {
            XFileReplaceReport("write", pReplace->mPath);
            pReplace->mFailed = true;
        }
        bytes += piece;
        size -= piece;
    }
}

// Reads a piece of the matched bytes again; false, and says why, when it cannot.
static bool sXFileReplaceRereadPiece(XFileReplace* pReplace, uint64_t offset, char* bytes, DWORD piece)
{
    DWORD read = 0;
    if (!sXFileReplaceReadOld(pReplace, offset, bytes, piece, &read))
    {
        XFileReplaceReport("read the old bytes of", pReplace->mPath);
        return false;
    }
    if (read == piece)
        return true;
    XFileReplaceFail("another program cut '%s' short during the save; it is left as that program made it",
                      pReplace->mPath);
    return false;
}

// Reads the bytes that matched again from the old file, copying them into the temporary file when
// asked. Another program may have cut the file short or rewritten it in place (opened it emptied,
// as a copy over it does) since they were compared: then it says so and returns false.
static bool sXFileReplaceRereadMatched(XFileReplace* pReplace, bool copy)
{
    char bytes[16384];
    uint32_t crc = 0;
    for (uint64_t done = 0; done < pReplace->mMatched && !pReplace->mFailed;)
    {
        uint64_t left = pReplace->mMatched - done;
        DWORD piece = (DWORD)(left < sizeof(bytes) ? left : sizeof(bytes));
        if (!sXFileReplaceRereadPiece(pReplace, done, bytes, piece))
            return false;
        crc = memcrc32(bytes, (int)piece, crc);
        if (copy)
            sXFileReplaceWriteTemp(pReplace, bytes, piece);
        done += piece;
    }
    // A failed write has said why.
    if (pReplace->mFailed)
        return false;
    if (crc == pReplace->mMatchedCrc)
        return true;
    XFileReplaceFail("another program rewrote '%s' during the save; it is left as that program made it",
                      pReplace->mPath);
    return false;
}

// The bytes written so far differ from the old file, or the old file is no longer the path's:
// makes the temporary file and copies into it the bytes that matched, from the old file. The
// comparison ends.
static void sXFileReplaceStopComparing(XFileReplace* pReplace)
{
    pReplace->mFailed = !sXFileReplaceMakeTemp(pReplace) || !sXFileReplaceRereadMatched(pReplace, true);
    sXFileReplaceCloseOld(pReplace);
}

void XFileReplaceWrite(XFileReplace* pReplace, const void* data, size_t size)
{
    XASSERT(pReplace->mOpen);
    const char* bytes = (const char*)data;
    if (pReplace->mOld != nullptr)
    {
        size_t same = sXFileReplaceCompare(pReplace, bytes, size);
        if (same == size)
            return;
        sXFileReplaceStopComparing(pReplace);
        bytes += same;
        size -= same;
    }
    sXFileReplaceWriteTemp(pReplace, bytes, size);
}

// False when the new bytes may not all be on the disk.
static bool sXFileReplaceFlush(XFileReplace* pReplace)
{
    if (pReplace->mFailed)
        return false;
    if (FlushFileBuffers(pReplace->mFile))
        return true;
    XFileReplaceReport("flush", pReplace->mPath);
    return false;
}

// Lets go of the temporary file, which a start-up cleanup may then remove, and removes it itself
// unless it took the file's name.
static void sXFileReplaceClose(XFileReplace* pReplace, bool renamed)
{
    pReplace->mOpen = false;
    if (pReplace->mFile == nullptr)
        return;
    CloseHandle(pReplace->mFile);
    pReplace->mFile = nullptr;
    if (!renamed)
        DeleteFileA(pReplace->mTempPath);
}

// True while the path names the old file itself: another writer may have put a file in its place
// since the begin. The open old file keeps its index from going to another file, so anything else
// there (a named pipe, which opens without waiting for a writer) is not it.
static bool sXFileReplacePathHoldsOld(XFileReplace* pReplace)
{
    HANDLE named = CreateFileA(pReplace->mPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION namedInfo;
    BY_HANDLE_FILE_INFORMATION oldInfo;
    bool same = GetFileInformationByHandle(named, &namedInfo) && GetFileInformationByHandle(pReplace->mOld, &oldInfo) &&
                namedInfo.dwVolumeSerialNumber == oldInfo.dwVolumeSerialNumber &&
                namedInfo.nFileIndexHigh == oldInfo.nFileIndexHigh && namedInfo.nFileIndexLow == oldInfo.nFileIndexLow;
    CloseHandle(named);
    return same;
}

// Every byte written matched the old file, which the path still names at its size as at the begin.
static bool sXFileReplaceOldHoldsAll(XFileReplace* pReplace)
{
    LARGE_INTEGER size;
    return pReplace->mMatched == pReplace->mOldSize && sXFileReplacePathHoldsOld(pReplace) &&
           GetFileSizeEx(pReplace->mOld, &size) && (uint64_t)size.QuadPart == pReplace->mOldSize;
}

// The temporary file stays open, and so held, until it has the file's name; its bytes are on the
// disk by then, so closing it can lose nothing.
bool XFileReplaceCommit(XFileReplace* pReplace)
{
    XASSERT(pReplace->mOpen);
    if (pReplace->mOld != nullptr)
    {
        // A rewrite in place keeps the file and may keep its size: only its bytes tell.
        if (sXFileReplaceOldHoldsAll(pReplace))
        {
            bool kept = sXFileReplaceRereadMatched(pReplace, false);
            XFileReplaceAbort(pReplace);
            pReplace->mKept = kept;
            return kept;
        }
        sXFileReplaceStopComparing(pReplace);
    }
    bool replaced = sXFileReplaceFlush(pReplace) && XFileReplaceSetKeepOld(pReplace->mPath);
    if (replaced && !MoveFileExA(pReplace->mTempPath, pReplace->mPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        XFileReplaceReport("replace", pReplace->mPath);
        replaced = false;
    }
    sXFileReplaceClose(pReplace, replaced);
    return replaced;
}

void XFileReplaceAbort(XFileReplace* pReplace)
{
    sXFileReplaceCloseOld(pReplace);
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

bool XFileReplaceIsTempName(const char* name)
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
        if (XFindFileIsDirectory(&find) || XFindFileIsLink(&find) || !XFileReplaceIsTempName(name))
            continue;
        char path[MAX_PATH];
        XSnprintf(path, sizeof(path), "%s%s", folder, name);
        if (DeleteFileA(path))
            removed++;
        // A replacement under way holds its file, or has just given it the real name.
        else if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_FILE_NOT_FOUND)
            XFileReplaceReport("remove the leftover", path);
    } while (XFindNextFile(&find));
    XFindClose(&find);
    return removed;
}
