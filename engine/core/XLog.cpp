#include "XLog.h"

#include "XCallStack.h"
#include "XPlatform.h"

#include "WinDebug.h"
#include "WinException.h"
#include "WinFile.h"
#include "WinProcess.h"

#include <cstdio>
#include <cstring>

static char gLogPath[MAX_PATH];
static volatile bool gInExceptionHandler = false;
static bool gCopyDebugOutput = false;

// What the log file failed at, and why.
struct XLogFailure
{
    const char* mDoing;                      // "open" or "write"
    DWORD mError;
};

// Each reason the log file failed for is said once: every later line of a long run (a pack, a
// tool run over every asset) fails the same way and would say it again. Cleared when the log path
// is set; a run meets a handful of reasons at most, and any past the table's room goes unsaid.
constexpr int XLOG_FAILURES_MAX = 16;
static XLogFailure gLogFailuresSaid[XLOG_FAILURES_MAX];
static int gLogFailuresSaidCount = 0;

int XVsnprintf(char* buffer, int size, const char* format, va_list args)
{
    if (size <= 0)
        return 0;
    // The C library answers the length the whole text would need, or a negative value on error.
    int length = vsnprintf(buffer, (size_t)size, format, args);
    if (length < 0)
    {
        buffer[0] = 0;
        return 0;
    }
    if (length >= size)
    {
        buffer[size - 1] = 0;
        return size - 1;
    }
    return length;
}

int XSnprintf(char* buffer, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = XVsnprintf(buffer, size, format, args);
    va_end(args);
    return length;
}

void XVsnprintfNewline(char* buffer, int size, const char* format, va_list args)
{
    int length = XVsnprintf(buffer, size, format, args);
    if (length > 0 && buffer[length - 1] == '\n')
        return;
    if (length < size - 1)
    {
        buffer[length] = '\n';
        buffer[length + 1] = 0;
    }
    else if (length > 0)
    {
        buffer[length - 1] = '\n';
    }
}

void XOutputDebugString(const char* text)
{
    OutputDebugStringA(text);
}

// True once for each reason: the first time the log fails for it.
static bool sXLogFailureIsNew(const char* doing, DWORD error)
{
    for (int i = 0; i < gLogFailuresSaidCount; i++)
    {
        if (gLogFailuresSaid[i].mError == error && strcmp(gLogFailuresSaid[i].mDoing, doing) == 0)
            return false;
    }
    if (gLogFailuresSaidCount == XLOG_FAILURES_MAX)
        return false;
    gLogFailuresSaid[gLogFailuresSaidCount++] = XLogFailure{doing, error};
    return true;
}

// Names the log and the system's reason, so the user knows what to mend.
static void sXLogSayFailure(const char* doing, DWORD error)
{
    if (!sXLogFailureIsNew(doing, error))
        return;
    char line[XLOG_MESSAGE_SIZE];
    XSnprintf(line, sizeof(line), "Can't %s the log file '%s': %s\n", doing, gLogPath, strerror((int)error));
    XOutputDebugString(line);
}

// A log path that names no regular file (a named pipe, a device, a folder) turns the log off, said
// once: writing there could wait for ever, or go nowhere a player looks. Any other failure may pass
// (a full disk, a folder made writable), so the next message tries again, without a word when it
// fails for a reason already said.
static void sXLogOpenFailed()
{
    DWORD error = GetLastError();
    if (error != ERROR_NOT_A_FILE)
    {
        sXLogSayFailure("open", error);
        return;
    }
    char line[XLOG_MESSAGE_SIZE];
    XSnprintf(line, sizeof(line), "'%s' is not a regular file; the program goes on without a log file\n", gLogPath);
    gLogPath[0] = 0;
    XOutputDebugString(line);
}

// Before XLogInitForApp, or with the log off, there is no file to fail at: a message for it is
// dropped without a word (one for both sinks is on the debugger output already).
bool XLogWrite(const char* text)
{
    if (gLogPath[0] == 0)
        return false;
    HANDLE file = CreateFileA(gLogPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        sXLogOpenFailed();
        return false;
    }
    bool written = WriteFile(file, text, (DWORD)strlen(text), nullptr, nullptr) != FALSE;
    DWORD error = written ? 0 : GetLastError();
    bool closed = CloseHandle(file) != FALSE;
    if (written && !closed)
        error = GetLastError();
    if (!written || !closed)
        sXLogSayFailure("write", error);
    return written && closed;
}

void XLogCopyDebugOutput(bool copy)
{
    gCopyDebugOutput = copy;
}

// The sinks a message goes to, the debugger output first.
constexpr int XLOG_TO_DEBUGGER = 1;
constexpr int XLOG_TO_FILE = 2;

// Formats on the stack, never the heap, so a report still comes out when the heap is broken.
XPRINTF_FORMAT(2, 0) static void sXLogSend(int sinks, const char* format, va_list args)
{
    char text[XLOG_MESSAGE_SIZE];
    XVsnprintfNewline(text, sizeof(text), format, args);
    if ((sinks & XLOG_TO_DEBUGGER) && gCopyDebugOutput)
        sinks |= XLOG_TO_FILE;
    if (sinks & XLOG_TO_DEBUGGER)
        XOutputDebugString(text);
    if (sinks & XLOG_TO_FILE)
        XLogWrite(text);
}

void XDebugPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    sXLogSend(XLOG_TO_DEBUGGER, format, args);
    va_end(args);
}

void XLogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    sXLogSend(XLOG_TO_FILE, format, args);
    va_end(args);
}

void XDebugLogPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    sXLogSend(XLOG_TO_DEBUGGER | XLOG_TO_FILE, format, args);
    va_end(args);
}

const char* XLogGetPath()
{
    return gLogPath;
}

// A new log has failed for nothing yet.
static void sXLogSetPath(const char* path, size_t length)
{
    memcpy(gLogPath, path, length + 1);
    gLogFailuresSaidCount = 0;
}

void XLogInitForApp()
{
    // An absolute path: the working folder moves while compiling, and the log must not follow it.
    char folder[MAX_PATH];
    const char* saveFolder = XGetSaveGameFolder();
    if (saveFolder[0] != 0)
        XSnprintf(folder, sizeof(folder), "%s", saveFolder);
    else if (GetCurrentDirectoryA(sizeof(folder) - 1, folder) < sizeof(folder) - 1)
        strcat(folder, "/");
    else
        folder[0] = 0;

    char path[MAX_PATH];
    int length = XSnprintf(path, sizeof(path), "%slog.txt", folder);
    if (length == (int)sizeof(path) - 1)
        XOutputDebugString("Log path too long; the log is off\n");
    else
        sXLogSetPath(path, (size_t)length);
    MakeDirectoriesInFullPath(gLogPath);
    SetUnhandledExceptionFilter(XUnhandledExceptionFilter);
}

bool XLogInitForCopy(const char* path)
{
    size_t length = strlen(path);
    if (length == 0 || length >= sizeof(gLogPath))
        return false;
    sXLogSetPath(path, length);
    return true;
}

// No heap and no stdio: a fault may have broken either.
void XLogWriteSignalSafe(const char* text)
{
    HANDLE file = CreateFileA(gLogPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    WriteFile(file, text, (DWORD)strlen(text), nullptr, nullptr);
    CloseHandle(file);
}

int32_t XUnhandledExceptionFilter(EXCEPTION_POINTERS* pointers)
{
    if (gInExceptionHandler)
    {
        XLogWriteSignalSafe("Exception during exception processing.\n");
        return EXCEPTION_EXECUTE_HANDLER;
    }
    gInExceptionHandler = true;
    XLogWriteSignalSafe("\nUnhandled Exception\n");
    XLogWriteSignalSafe("\nStack:\n");
    XCallStackLogContext(pointers);
    // The stand-in shows it without unsafe calls here (from a new process when a display is there).
    XMessageBox("Assert", "Unhandled Exception");
    gInExceptionHandler = false;
    return EXCEPTION_EXECUTE_HANDLER;
}
